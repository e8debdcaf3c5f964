#pragma once
// Concept-name lists: the names of a category's concepts as the concept
// dialog shows them, each with the concept, synonym and name it stands for.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/components/StringList.h"
#include "symboldb/framework/Category.h"

namespace vesk::glarvin {

class TDBManager;
class TDatabase;
class TVocabulary;

// What one line of a concept list stands for. A negative name index marks a
// name from the user's private names in strict-names mode.
class TCcRec : public TStringObject {
public:
    TCcRec() = default;
    TCcRec(std::int32_t cc, std::int32_t syn, std::int32_t nameIndex) : Cc(cc), Syn(syn), NameIndex(nameIndex) {}
    void Assign(const TCcRec& other) { *this = other; }
    std::int32_t Cc = 0;
    std::int32_t Syn = 0;
    std::int32_t NameIndex = 0;
};

struct TConceptName {
    CString Text;
    std::unique_ptr<TCcRec> Rec;
};
// Unsorted, duplicates allowed; the records go with the list.
using TConceptNameList = std::vector<TConceptName>;

struct TNameListSources {
    TDBManager* Manager = nullptr;
    // The representation database whose concepts are named.
    TDatabase* Representation = nullptr;
    bool ShowCodes = false;
    // Codes this vocabulary has no synonym for are left out; null keeps all.
    TVocabulary* Filter = nullptr;
    // The names database of the current language.
    TDatabase* Names = nullptr;
};

TConceptNameList BuildConceptNameList(const TCategory* category, bool includeSubcategories,
                                      const TNameListSources& sources);
// The names of the given codes, in their order.
TConceptNameList BuildConceptNameListForCodes(const std::vector<std::int32_t>& codes, const TNameListSources& sources);

}  // namespace vesk::glarvin
