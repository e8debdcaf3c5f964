/*
 * Serves pictures by concept code and synonym: the container yields a stream, LoadPicture decodes
 * it, and the result is handed out as data or drawn at once and dropped. Data from GetData belongs
 * to the caller until it goes back through ReleaseData. Draw and DrawH both end in the virtual
 * DrawPicture, which is where the two database classes differ. RegisterImgDB has to run before
 * either class can be made by name from an ini section.
 */
#include "symboldb/kinds/pictures/ImgDB.h"

#include <filesystem>

#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/NamedFilesDB2.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/kinds/pictures/PictureDrawing.h"

namespace vesk::glarvin {

void TImgDB::CreateFromIni(TGlarvinIniFile& ini, const CString& section)
{
    std::unique_ptr<TDB> container;
    if (ini.ReadString(section, "DBType", "Compressed") == "Named2")
        container = std::make_unique<TNamedFilesDB2>(*this, ini.GetDatabasePath(section));
    else
        container = std::make_unique<TCompressedDB>(*this);
    TDatabase::CreateFromIni(&ini, section, std::move(container));
}

void TImgDB::CreateFromFile(const CString& fileName)
{
    TDatabase::CreateFromFile(fileName);
    // A container that the base call already set is kept; the compressed one is the fallback.
    if (!Container())
        SetContainer(std::make_unique<TCompressedDB>(*this));
}

void TImgDB::SetFileName(const CString& name)
{
    if (name.IsEmpty() || name == FileName())
        return;
    // For another kind of container the name changes without a file being touched here.
    if (dynamic_cast<TCompressedDB*>(Container())) {
        auto from = ResolvePath(FileName());
        auto to = ResolvePath(name);
        std::error_code ec;
        if (!from || !to || !std::filesystem::exists(*from, ec))
            return;
        // A file already standing under the new name is overwritten. File errors arrive in ec
        // instead of as exceptions, and the old name then stays in force.
        std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            return;
    }
    TDatabase::SetFileName(name);
}

void TImgDB::GetSupportedModifiers(TModifiers& modifiers)
{
    modifiers = TModifiers{};
    for (int m = 5; m <= 14; ++m)
        modifiers.Include(m);
}

std::unique_ptr<TGraphic> TImgDB::LoadPicture(TStream& stream)
{
    auto picture = CreateGraphic(stream);
    if (picture && picture->Kind == TGraphicKind::Bitmap)
        picture->SetTransparent(false);
    return picture;
}

bool TImgDB::GetData(std::int32_t cc, int syn, TListObject*& data)
{
    // Cleared before the first return, so a caller's stale pointer does not survive a failed
    // lookup.
    data = nullptr;
    if (!Container())
        return false;
    if (auto stream = Container()->GetData(cc, syn))
        data = LoadPicture(*stream).release();
    return data != nullptr;
}

bool TImgDB::GetDataKind(TListObject* data, std::uint8_t& kind)
{
    const auto* graphic = dynamic_cast<const TGraphic*>(data);
    // Null or data of another class fails the cast and gives kind 0, yet the answer is still true.
    kind = graphic ? graphic->DataKind() : 0;
    return true;
}

bool TImgDB::GetDataType(std::int32_t cc, std::uint8_t& kind)
{
    kind = 0;
    TListObject* data = nullptr;
    // The whole picture is decoded to learn its kind and then freed again. A code without a
    // picture leaves kind 0, also with true.
    if (GetData(cc, 1, data)) {
        GetDataKind(data, kind);
        ReleaseData(data);
    }
    return true;
}

bool TImgDB::ReleaseData(TListObject* data)
{
    FreePicture(data);
    return true;
}

bool TImgDB::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers, void*,
                  std::uint8_t flag)
{
    if (!Container())
        return false;
    auto stream = Container()->GetData(cc, syn);
    if (!stream)
        return false;
    // Decoded anew on each call and freed on return. To draw the same picture repeatedly, hold the
    // data from GetData and use DrawH.
    auto picture = LoadPicture(*stream);
    return picture && DrawPicture(*picture, canvas, flag, modifiers, rect);
}

bool TImgDB::DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void*,
                   std::uint8_t flag)
{
    const auto* graphic = dynamic_cast<const TGraphic*>(data);
    return graphic && DrawPicture(*graphic, canvas, flag, modifiers, rect);
}

bool TImgDB::DrawPicture(const TGraphic& picture, TCanvas& canvas, int, const TModifiers& modifiers,
                         const TRect& rect)
{
    // Pictures of this kind are always centred, whatever alignment was asked.
    return DrawGraphicInRect(canvas, picture, rect, 2, modifiers);
}

bool TImgDB::GetItemSize(TListObject* data, const TModifiers&, int& width, int& height)
{
    const auto* graphic = dynamic_cast<const TGraphic*>(data);
    if (!graphic)
        return false;
    width = graphic->Width();
    height = graphic->Height();
    return true;
}

bool TImgDB::GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height)
{
    if (!GetItemSize(data, modifiers, width, height))
        return false;
    // The width may reach 1.5 times the target. With target 40, 300 x 100 becomes 60 x 20, and 2 x
    // 4 becomes 20 x 40.
    ScaleSizeToFit(target, width, height, 1.5);
    return true;
}

bool TPCScDB::DrawPicture(const TGraphic& picture, TCanvas& canvas, int alignment, const TModifiers& modifiers,
                          const TRect& rect)
{
    // With dmStretch the target stays the whole rectangle, so the alignment has no effect.
    TRect target = rect;
    if (!modifiers.Has(dmStretch)) {
        if (!FitPictureRect(rect, picture.Width(), picture.Height(), target))
            return false;
        AlignPictureRect(rect, alignment, target);
    }
    // Black and white plays metafiles record by record; other pictures go the shared drawer's way.
    if (modifiers.Has(dmBlackWhite) && picture.IsMetafile()) {
        DrawMetafileMonochrome(canvas, target, picture);
        DrawModifierMarks(canvas, target, modifiers);
        return true;
    }
    if (modifiers.Has(dmBlackWhite)) {
        // The target is already fitted and aligned here, so the shared drawer is told to fill it
        // rather than fit a second time. It also draws the marks itself, which is why none are
        // drawn in this branch.
        TModifiers stretched = modifiers;
        stretched.Include(dmStretch);
        return DrawGraphicInRect(canvas, picture, target, alignment, stretched);
    }
    canvas.StretchDraw(target, picture.Picture);
    DrawModifierMarks(canvas, target, modifiers);
    return true;
}

void RegisterImgDB()
{
    // The registered name is the one an ini section gives as its Class. The maker returns a
    // database whose container is already set up from that section.
    RegisterDatabaseClass("TImgDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                         auto db = std::make_unique<TImgDB>();
                                         db->CreateFromIni(ini, section);
                                         return db;
                                     },
                                     nullptr, vfDrawable});
    RegisterDatabaseClass("TPCScDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                          auto db = std::make_unique<TPCScDB>();
                                          db->CreateFromIni(ini, section);
                                          return db;
                                      },
                                      nullptr, vfDrawable});
}

}  // namespace vesk::glarvin
