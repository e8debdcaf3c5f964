#pragma once
// TBlissDB_Ex: Bliss symbols drawn from vector elements, answering the
// vocabulary lookups and drawing with the modifiers (indicator marks,
// framing, a background grid, alignment). It usually extends a base of the
// same kind: ids below 20000 are the base's.

#include <cstdint>
#include <map>
#include <memory>

#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/blisselements/BlissStore.h"

namespace vesk::glarvin {

// The data a lookup hands out: a symbol id.
class TBlissSymbolHandle : public TListObject {
public:
    explicit TBlissSymbolHandle(std::int32_t id) : Id(id) {}
    std::int32_t Id;
};

class TBlissDB_Ex : public TDrawableVocabulary {
public:
    static constexpr std::int32_t kFirstOwnId = 20000;
    // Sub-symbols nested deeper than this are not followed,
    static constexpr int kMaxSubSymbolDepth = 16;
    // nor more than this many in all for one symbol: a few on each of the 16
    // levels would multiply without end.
    static constexpr int kMaxSubSymbolVisits = 1024;

    TBlissDB_Ex();

    // Each makes the store; a database is made by one of them.
    void CreateFromIni(TGlarvinIniFile* ini, const CString& section);
    void CreateFromFile(const CString& fileName);
    static bool DataFileExists(TGlarvinIniFile& ini, const CString& section);
    void GetSupportedModifiers(TModifiers& modifiers) override;
    bool IsExtendedItem(std::int32_t cc, int syn);
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    bool ReleaseData(TListObject*) override { return true; }
    bool GetDescription(std::int32_t, int, CString&) override { return false; }
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t align) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t align) override;
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    bool GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height);
    int ExtendsSynCount(std::int32_t cc);
    TBlissSymbol* FindSymbolAnywhere(std::int32_t id) const;
    // The symbol as it is drawn: sub-symbols flattened, framed and given the
    // indicator that the modifiers ask for; w is the symbol's width.
    void PrepareSymbol(const TBlissSymbol& symbol, const TModifiers& m, int w, TBlissSymbol& work) const;
    // The handed-out data for a symbol id (one per id, kept by the database).
    TListObject* HandleFor(std::int32_t id);

    TBlissStore& Store() const { return *static_cast<TBlissStore*>(Container()); }
    TBlissDB_Ex* BaseEx() const { return dynamic_cast<TBlissDB_Ex*>(Base); }
    bool LocalSynonyms() const { return BaseFlag; }
    bool BaseSynonymsFirst() const { return UseBase; }

private:
    // Width and height of a symbol's elements in grid units; false when it has none.
    bool extentOf(const TBlissSymbol& symbol, int& width, int& height) const;
    bool itemSize(std::int32_t id, int& width, int& height);
    void flatten(const TBlissSymbol& symbol, int dx, int dy, TBlissSymbol& into, int depth, int& visitsLeft) const;
    double scaleFactor(const TRect& rect, const TBlissSymbol* symbol, const TModifiers& m) const;

    std::map<std::int32_t, std::unique_ptr<TBlissSymbolHandle>> handles_;
};

void RegisterBlissDBEx();

}  // namespace vesk::glarvin
