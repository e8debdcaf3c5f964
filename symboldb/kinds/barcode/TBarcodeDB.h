#pragma once
// TBarcodeDB: a database without stored pictures that draws, for every
// concept the library knows, a barcode made from the concept code and the
// synonym number. Drawing modifiers choose the symbology, a fixed-length text
// and a quarter turn.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/barcode/TBarcode.h"

namespace vesk::glarvin {

// One handed-out data value: (code, synonym), its handle and how often it is held.
class TBcHandleData : public TListObject {
public:
    std::int32_t CC = 0;
    std::int32_t Syn = 0;
    std::int32_t Handle = 0;
    std::int32_t RefCount = 1;
};

class TBarcodeDB : public TDrawableVocabulary {
public:
    static constexpr std::int32_t kFirstPrivateHandle = 1000000000;

    TBarcodeDB();

    void CreateFromIni(TGlarvinIniFile* ini, const CString& section);
    bool Open(std::uint8_t mode) override;
    void GetSupportedModifiers(TModifiers& modifiers) override;
    void GetCCList(TIntegerList& list) override;
    std::int32_t HasCC(std::int32_t cc) override;
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    bool ReleaseData(TListObject* data) override;
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t align) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t align) override;
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    bool GetScaledSizeByCC(std::int32_t cc, int syn, const TModifiers& modifiers, int target, int& width, int& height);
    bool GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height);

    // The barcode's text for a concept, as the symbology selector and fixed length ask.
    static CString BarcodeTextOf(std::int32_t cc, int syn, char selector, bool fixedLength);
    // A barcode for the concept, or none when its text does not suit the symbology.
    static std::unique_ptr<TBarcode> CreateBarcode(std::int32_t cc, int syn, char selector, bool fixedLength,
                                                   bool rotated);
    // The selector character of a modifier set (with the default {50, 67} when it names none); 0 for none.
    char EffectiveSelector(const TModifiers& given, TModifiers& effective) const;

    TModifiers DefaultModifiers;
    std::vector<std::unique_ptr<TBcHandleData>> Handles;
    std::int32_t NextPrivateHandle = kFirstPrivateHandle;

private:
    TBcHandleData* find(TListObject* data) const;
};

void RegisterBarcodeDB();

}  // namespace vesk::glarvin
