#pragma once
// TBlissDB: the Bliss symbols of the Bliss data files as a drawable
// vocabulary. Concept codes map to Bliss numbers through a concept map, or
// for the user's own symbols (numbers from 20001) as number + 86400; the
// words of the own symbols make a text database and one category.

#include <memory>

#include "symboldb/framework/CCtoSymId.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/texts/TextDB.h"

namespace bliss {
class BlissData;
}

namespace vesk::glarvin {

class TGlarvinIniFile;

// Bliss data handed out: the Bliss number of a concept.
class TBlissNumber : public TListObject {
public:
    explicit TBlissNumber(int number) : Number(number) {}
    int Number;
};

// The library's one set of Bliss data, searched and loaded on first use:
// win.ini [BLISS] BLISSPATH, the registry's BasePath (as it is, then with
// "Bliss"), then the program's folder.
const bliss::BlissData& GlarvinBlissData();
// Searches and loads again (after the settings changed); true when all four files loaded.
bool ReloadGlarvinBlissData();

// The rectangle a symbol measured measuredWidth wide at the rectangle's height is drawn into:
// a narrower rectangle keeps its width and takes the height that keeps the symbol whole, centred vertically.
TRect BlissDrawRect(const TRect& rect, int measuredWidth);

class TBlissDB : public TDrawableVocabulary, public TOwnWordsSource {
public:
    // Height of the reference rectangle for item sizes.
    static constexpr int kReferenceHeight = 250;

    TBlissDB();
    ~TBlissDB() override;

    void CreateFromIni(TGlarvinIniFile& ini, const CString& section);
    // Needs no file of its own: usable when the Bliss data hold any symbol.
    bool Open(std::uint8_t mode) override;
    // Whether the folder search finds the four Bliss files.
    static bool DataFileExists();

    // The concept map's codes and those of the own symbols.
    std::unique_ptr<TIntegerList> CreateCCList() override;
    void GetCCList(TIntegerList& list) override;
    std::int32_t HasCC(std::int32_t cc) override;
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    bool ReleaseData(TListObject* data) override;
    bool GetDescription(std::int32_t cc, int syn, CString& description) override;
    // extra is not used; flag is the alignment (0 left, 1 right, else centred).
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t flag) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t flag) override;
    // The width at the reference height; the height is always the reference height.
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    bool GetScaledItemSize(TListObject* data, int referenceHeight, int& width, int& height);

    // The Bliss number of a concept code; 0 when it has none.
    int NumberOfCode(std::int32_t cc) const;
    // The concept code of a number of the extended range; 0 below it.
    static std::int32_t CodeOfNumber(int number);
    // The words of the own symbols, made on first use.
    TTextDB* GetTextDB() override;
    // One category "eigen symbolen" with the codes of the own symbols, made on first use.
    TCategoryDB* GetCategoryDB() override;
    bool DrawNumber(TCanvas& canvas, const TRect& rect, int number, int alignment);

    TCCtoSymId* Map() const { return map_.get(); }
    int ExtendedCount = 0;

private:
    std::unique_ptr<TCCtoSymId> map_;
    std::unique_ptr<TTextDB> textDb_;
    std::unique_ptr<TCategoryDB> categoryDb_;
};

// Makes "TBlissDB" known to the registry of database kinds.
void RegisterBlissDB();

}  // namespace vesk::glarvin
