#pragma once
// TPCSDB: a picture-symbol database made of up to eleven read-only ".pcs"
// part files in one folder and a map from concept codes to symbol ids that
// run through the opened parts in their fixed order.

#include <memory>
#include <vector>

#include "symboldb/framework/CCtoSymId.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/pcs/PCSFile.h"

namespace vesk::glarvin {

class TGlarvinIniFile;
class TGraphic;

class TPCSDB : public TDrawableVocabulary {
public:
    // The part names in id order.
    static const char* const kPartNames[11];

    TPCSDB();
    ~TPCSDB() override;

    // Reads "Language" and "CCFile" and opens the parts found in the database folder; throws TPCSException.
    void CreateFromIni(TGlarvinIniFile& ini, const CString& section);
    void InitIOHandlers() override;

    void GetCCList(TIntegerList& list) override;
    std::int32_t HasCC(std::int32_t cc) override;
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    bool GetDataType(std::int32_t cc, std::uint8_t& kind) override;
    // 2 for a bitmap, else 0.
    bool GetDataKind(TListObject* data, std::uint8_t& kind);
    bool ReleaseData(TListObject* data) override;
    bool GetDescription(std::int32_t cc, int syn, CString& description) override;
    // extra and modifiers are not used; flag is the alignment (0 left, 1 right, else centred).
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t flag) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t flag) override;
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    // The longer side becomes target; false for a picture with an empty side.
    bool GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height);

    // Symbol ids count from 1 through the opened parts; none outside 1..TotalCount.
    std::unique_ptr<TGraphic> GetBitmapById(std::int32_t id);
    bool DrawSymbol(std::int32_t id, TCanvas& canvas, int alignment, const TRect& rect);
    bool DrawBitmapAligned(const TGraphic* bitmap, TCanvas& canvas, int alignment, const TRect& rect);
    // The part file of an id and the entry index within it; null outside the range.
    TPCSFile* FindFile(std::int32_t id, int& index) const;

    TCCtoSymId* Map() const { return map_.get(); }
    int PartCount() const { return static_cast<int>(files_.size()); }
    int Language = 0;
    std::int32_t TotalCount = 0;

private:
    std::unique_ptr<TCCtoSymId> map_;
    std::vector<std::unique_ptr<TPCSFile>> files_;
};

// Makes "TPCSDB" known to the registry of database kinds.
void RegisterPCSDB();

}  // namespace vesk::glarvin
