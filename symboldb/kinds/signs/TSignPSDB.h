#pragma once
// TSignPSDB: the database kind that shows a concept as a sign-language
// picture. Its file is a composition file; the glyphs come from the glyph
// database that its configuration names by id ("Uses").

#include <cstdint>
#include <map>
#include <memory>

#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/signs/CompositionDB.h"

namespace vesk::glarvin {

class TGlyphDB;

// The data a lookup hands out: a composition number.
class TCompositionHandle : public TListObject {
public:
    explicit TCompositionHandle(std::int32_t no) : No(no) {}
    std::int32_t No;
};

class TSignPSDB : public TDrawableVocabulary {
public:
    TSignPSDB();

    void CreateFromIni(TGlarvinIniFile* ini, const CString& section);
    static bool DataFileExists(TGlarvinIniFile& ini, const CString& section);
    // Reads the compositions and binds the glyph database; raises " GlyphDb is missing!" without it.
    bool Open(std::uint8_t mode) override;
    void GetSupportedModifiers(TModifiers& modifiers) override;
    bool Merge(TDatabase& source) override;
    // Appends the compositions of the database of that id, read from its file.
    bool ImportDatabase(std::int32_t id) override;
    void GetCCList(TIntegerList& list) override;
    std::int32_t HasCC(std::int32_t cc) override;
    bool IsExtendedItem(std::int32_t cc, int syn);
    int ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC);
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    bool ReleaseData(TListObject*) override { return true; }
    bool GetDescription(std::int32_t, int, CString&) override { return false; }
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t flag) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t flag) override;
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    bool GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height);

    TCompositionDB CompositionDB{*this};
    TGlyphDB* GlyphDB = nullptr;
    std::int32_t UsesId = 0;
    int LineWeight = 100;

private:
    std::map<std::int32_t, std::unique_ptr<TCompositionHandle>> handles_;
};

void RegisterSignPSDB();

}  // namespace vesk::glarvin
