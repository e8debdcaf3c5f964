#pragma once
// Searching the concept list: the incremental look-up of typed text, and a
// find-next search for a text in the names of all concepts of the category
// database that walks every category and list item of each matching concept.

#include <cstdint>

#include "platform/base/CString.h"
#include "symboldb/dialogs/ConceptNameList.h"

namespace vesk {
class TListBox;
}

namespace vesk::glarvin {

class TCatView;

class TSearchData {
public:
    TSearchData() { Reset(); }
    void Reset();
    void SetText(const CString& text);
    void SetCaseSensitive(bool value);
    CString GetSearchText() const { return CaseSensitive ? Text : LowerText; }
    // The caller lower-cases itemText when the search ignores case. Every
    // occurrence counts, so a whole word later in the text is found too.
    bool MatchText(const CString& itemText) const;

    bool CaseSensitive = false;
    bool Forward = true;
    CString Text;
    CString LowerText;
    int TextLen = 0;
    bool WholeWord = false;
    int NamePos = -1;
    std::int32_t NameIndex = 1;
    std::int32_t Cc = 0;
    TCategory* Category = nullptr;
    int FoundIndex = -1;
    int PendingIndex = -1;
    bool FirstOnly = false;
};

void SelectListIndex(TListBox& list, int index);
// Selects the first item equal to text, else the first after it, else the
// last; cc gets its concept (0 when nothing). The selected index, -1 for an empty list.
int IncrementalFind(TListBox& list, const CString& text, std::int32_t& cc);
int FindInList(TListBox& list, std::int32_t cc, std::int32_t nameIndex, int start, bool forward, std::int32_t& outCc);
// The first item that begins with text (without regard to case); -1 when none.
int FindItemStartingWith(TListBox& list, const CString& text, std::int32_t& cc);

// One step of the search; true when something changed. Selecting a category
// in the view must make its owner refill the list with that category's
// concepts. Ends after one full round without a hit, with a beep.
bool FindNext(TSearchData& search, TListBox& list, TCatView& view, const TNameListSources& sources, bool forward,
              std::int32_t& cc);

}  // namespace vesk::glarvin
