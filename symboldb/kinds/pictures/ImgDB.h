#pragma once
// TImgDB: a picture database that keeps one picture (bitmap, metafile, JPEG
// or GIF) per concept code and synonym in its data container: the compressed
// container file, or a folder of named picture files. TPCScDB keeps metafile
// pictures and draws them with its own alignment and black and white.

#include <memory>

#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/pictures/Graphic.h"

namespace vesk::glarvin {

class TGlarvinIniFile;

class TImgDB : public TDrawableVocabulary {
public:
    // The container from the section: "DBType" of exactly "Named2" gives named files in "Path", else compressed.
    void CreateFromIni(TGlarvinIniFile& ini, const CString& section);
    void CreateFromFile(const CString& fileName);
    // A compressed database copies its file to the new name and takes it only when the copy succeeded.
    void SetFileName(const CString& name) override;
    void GetSupportedModifiers(TModifiers& modifiers) override;

    bool GetData(std::int32_t cc, int syn, TListObject*& data) override;
    // The kind of the picture of (cc, first synonym).
    bool GetDataType(std::int32_t cc, std::uint8_t& kind) override;
    // The kind of handed-out data: 2 bitmap, 3 metafile, 4 JPEG, 5 GIF, else 0.
    bool GetDataKind(TListObject* data, std::uint8_t& kind);
    bool ReleaseData(TListObject* data) override;
    // extra is not used; flag is the alignment (0 left, 1 right, else centred).
    bool Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void* extra,
              std::uint8_t flag) override;
    bool DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void* extra,
               std::uint8_t flag) override;
    bool GetItemSize(TListObject* data, const TModifiers& modifiers, int& width, int& height) override;
    bool GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height);

    // The picture of a stream read from its start; bitmaps are made opaque.
    virtual std::unique_ptr<TGraphic> LoadPicture(TStream& stream);
    virtual void FreePicture(TListObject* data) { delete data; }
    virtual bool DrawPicture(const TGraphic& picture, TCanvas& canvas, int alignment, const TModifiers& modifiers,
                             const TRect& rect);
};

class TPCScDB : public TImgDB {
public:
    bool DrawPicture(const TGraphic& picture, TCanvas& canvas, int alignment, const TModifiers& modifiers,
                     const TRect& rect) override;
};

// Makes "TImgDB" and "TPCScDB" known to the registry of database kinds.
void RegisterImgDB();

}  // namespace vesk::glarvin
