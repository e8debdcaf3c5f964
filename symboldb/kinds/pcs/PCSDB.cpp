/*
 * Answers concept-code requests for names, pictures and drawing from a set of symbol part files.
 * CreateFromIni has to run first: it sets the language, builds the code map if its file exists,
 * and opens the parts. A request by concept code then goes through the map to a symbol id, through
 * FindFile to a part and an index, and from there to the part's name or bitmap. Work by id or on
 * an already decoded picture needs no map. Pictures are decoded anew on every request and are not
 * cached here.
 */
#include "symboldb/kinds/pcs/PCSDB.h"

#include <algorithm>

#include "platform/base/Paths.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/pictures/Graphic.h"
#include "symboldb/kinds/pictures/PictureDrawing.h"

namespace vesk::glarvin {

// The order fixes the symbol ids: moving or inserting a name shifts the ids of the parts behind
// it, and the concept-code map would then point at other symbols.
const char* const TPCSDB::kPartNames[11] = {"Descrip", "Food",   "Misc",   "Nouns1", "Nouns2", "Nouns3",
                                            "Nouns4",  "People", "Social", "Verbs",  "Sexual"};

TPCSDB::TPCSDB() { TPCSDB::InitIOHandlers(); }

// Left to themselves the members would go in reverse order, files first. The map was built on this
// database, so it is dropped while the parts still exist.
TPCSDB::~TPCSDB()
{
    map_.reset();
    files_.clear();
}

void TPCSDB::InitIOHandlers()
{
    // The database's own file is read only by the concept-code map, which registers its own pair.
    SetFileHandlers([](TStream&) { return true; }, [](TStream&) { return true; });
}

void TPCSDB::CreateFromIni(TGlarvinIniFile& ini, const CString& section)
{
    TDatabase::CreateFromIni(&ini, section, nullptr);
    // Clamped to a valid name slot: 12 becomes 9 and -3 becomes 0.
    Language = std::clamp(ini.ReadInteger(section, "Language", 0), 0, TPCSFile::kLanguages - 1);
    const CString folder = ini.GetDatabasePath(section);
    const CString ccFile = ini.ReadString(section, "CCFile", "");
    // The file is accepted as written or relative to the database folder. If neither exists map_
    // stays null: lookups by code then fail, while lookups by id still work.
    if (!ccFile.IsEmpty() && (FileExists(ccFile) || FileExists(TGlarvinIniFile::CombinePath(folder, ccFile))))
        map_ = std::make_unique<TCCtoSymId>(*this);
    // A "c" file wins over the plain one of the same part, and the two are never both opened. A
    // part with neither is skipped and takes up no ids, so the next part found continues the
    // count.
    for (const char* part : kPartNames) {
        // Joined without a separator, so folder must already end in one.
        CString name = folder + part + "c.pcs";
        if (!FileExists(name)) {
            name = folder + part + ".pcs";
            if (!FileExists(name))
                continue;
        }
        // A broken part throws from here and ends the whole creation; it is not skipped like an
        // absent one.
        auto file = std::make_unique<TPCSFile>(name);
        TotalCount += static_cast<std::int32_t>(file->Count());
        files_.push_back(std::move(file));
    }
}

void TPCSDB::GetCCList(TIntegerList& list)
{
    if (map_)
        map_->GetCCList(list);
}

std::int32_t TPCSDB::HasCC(std::int32_t cc) { return map_ ? map_->HasCC(cc) : 0; }

// Subtracts the counts of the parts passed until the id falls inside one. With parts of 2 and 1
// symbols, id 3 exceeds 2, becomes 1 in the second part and gives index 0.
TPCSFile* TPCSDB::FindFile(std::int32_t id, int& index) const
{
    index = -1;
    if (files_.empty() || id < 1 || id > TotalCount)
        return nullptr;
    size_t f = 0;
    while (id > files_[f]->Count() && f + 1 < files_.size()) {
        id -= files_[f]->Count();
        ++f;
    }
    index = static_cast<int>(id) - 1;
    return files_[f].get();
}

std::unique_ptr<TGraphic> TPCSDB::GetBitmapById(std::int32_t id)
{
    int index = -1;
    TPCSFile* file = FindFile(id, index);
    if (!file || index < 0 || index >= file->Count())
        return nullptr;
    return file->GetBitmap(index);
}

// On success the caller owns data and hands it back through ReleaseData. A code whose id lies
// beyond the last part gives false, but a damaged symbol block throws TPCSException.
bool TPCSDB::GetData(std::int32_t cc, int, TListObject*& data)
{
    data = nullptr;
    std::int32_t id = 0;
    if (!map_ || !map_->GetSymId(cc, id))
        return false;
    data = GetBitmapById(id).release();
    return data != nullptr;
}

// Null or a foreign object fails the cast and gives kind 0; the result is true either way.
bool TPCSDB::GetDataKind(TListObject* data, std::uint8_t& kind)
{
    const auto* g = dynamic_cast<const TGraphic*>(data);
    kind = g && g->Kind == TGraphicKind::Bitmap ? 2 : 0;
    return true;
}

// Decodes the whole picture just to learn its kind. An unknown code still returns true, with kind
// 0.
bool TPCSDB::GetDataType(std::int32_t cc, std::uint8_t& kind)
{
    kind = 0;
    TListObject* data = nullptr;
    if (GetData(cc, 1, data)) {
        GetDataKind(data, kind);
        ReleaseData(data);
    }
    return true;
}

bool TPCSDB::ReleaseData(TListObject* data)
{
    delete data;
    return true;
}

// Reads only the index, so a symbol with a damaged bitmap still has its name. The text is emptied
// first and stays empty on failure.
bool TPCSDB::GetDescription(std::int32_t cc, int, CString& description)
{
    description.Empty();
    std::int32_t id = 0;
    if (!map_ || !map_->GetSymId(cc, id))
        return false;
    int index = -1;
    TPCSFile* file = FindFile(id, index);
    if (!file || !file->GetEntry(index))
        return false;
    file->GetName(index, Language, description);
    return true;
}

bool TPCSDB::DrawBitmapAligned(const TGraphic* bitmap, TCanvas& canvas, int alignment, const TRect& rect)
{
    if (!bitmap)
        return false;
    TRect target;
    // Fitting settles the size of target, then aligning places it within rect; the order cannot be
    // swapped.
    if (!FitPictureRect(rect, bitmap->Width(), bitmap->Height(), target))
        return false;
    AlignPictureRect(rect, alignment, target);
    return canvas.StretchDraw(target, bitmap->Picture);
}

bool TPCSDB::DrawSymbol(std::int32_t id, TCanvas& canvas, int alignment, const TRect& rect)
{
    if (id < 1 || id > TotalCount)
        return false;
    const auto bitmap = GetBitmapById(id);
    return DrawBitmapAligned(bitmap.get(), canvas, alignment, rect);
}

bool TPCSDB::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int, const TModifiers&, void*,
                  std::uint8_t flag)
{
    std::int32_t id = 0;
    if (!map_ || !map_->GetSymId(cc, id))
        return false;
    return DrawSymbol(id, canvas, flag, rect);
}

// Draws a picture fetched earlier with GetData and leaves it with the caller; null is refused by
// the cast.
bool TPCSDB::DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers&, void*, std::uint8_t flag)
{
    const auto* g = dynamic_cast<const TGraphic*>(data);
    return g && g->Kind == TGraphicKind::Bitmap && DrawBitmapAligned(g, canvas, flag, rect);
}

bool TPCSDB::GetItemSize(TListObject* data, const TModifiers&, int& width, int& height)
{
    const auto* g = dynamic_cast<const TGraphic*>(data);
    if (!g || g->Kind != TGraphicKind::Bitmap)
        return false;
    width = g->Width();
    height = g->Height();
    return true;
}

bool TPCSDB::GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height)
{
    // Empty sides are refused here because the longer side is the divisor below.
    if (!GetItemSize(data, modifiers, width, height) || width < 1 || height < 1)
        return false;
    // The short side is worked out before the long one is overwritten, since it needs both old
    // values. The product is taken in 64 bits against overflow and the division truncates: 8 x 4
    // at target 40 gives 40 x 20, and 2 x 6 at 100 gives 33 x 100.
    if (height > width) {
        width = static_cast<int>(static_cast<std::int64_t>(width) * target / height);
        height = target;
    } else {
        height = static_cast<int>(static_cast<std::int64_t>(height) * target / width);
        width = target;
    }
    return true;
}

void RegisterPCSDB()
{
    RegisterDatabaseClass("TPCSDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                         auto db = std::make_unique<TPCSDB>();
                                         db->CreateFromIni(ini, section);
                                         return db;
                                     },
                                     nullptr, vfDrawable});
}

}  // namespace vesk::glarvin
