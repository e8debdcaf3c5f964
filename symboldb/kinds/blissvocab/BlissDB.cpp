/*
 * Finds, measures and draws Bliss symbols by concept code. A code is turned into a Bliss number,
 * first through an optional concept map and then by a fixed offset for the user's own symbols, and
 * the number goes to the renderer together with the Bliss data. Those data are one process-wide
 * set, loaded on first use, while each database derives its texts and category from them once and
 * keeps them. Load or reload the data before creating a database, because CreateFromIni takes the
 * count of own symbols from them.
 */
#include "symboldb/kinds/blissvocab/BlissDB.h"

#include <cmath>
#include <cstdio>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "platform/components/Registry.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsPaths.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

// Both values lie above 0xFFFFFF, so no plain 24-bit colour can equal them.
constexpr TColor kDefaultColour = 0x1FFFFFFF;
constexpr TColor kNoColour = 0x20000000;

// tried is kept apart from whether the data loaded, so that a failed search is not repeated at
// each access; after a failure it takes ReloadGlarvinBlissData to search again.
struct BlissUnit {
    bliss::BlissData data;
    bliss::BlissPens pens;
    bool tried = false;
};

BlissUnit& unit()
{
    static BlissUnit u;
    return u;
}

bliss::BlissFolderSearch folderSearch()
{
    // Candidates go in by order of preference. An empty or unresolvable path is dropped, while the
    // shared folder is added in any case, as the last.
    bliss::BlissFolderSearch search;
    auto add = [&](const CString& folder) {
        if (folder.IsEmpty())
            return;
        if (auto resolved = ResolvePath(folder); resolved.ok())
            search.candidates.push_back(*resolved);
    };
    add(IniFile(WinIni()).ReadString("BLISS", "BLISSPATH"));
    TRegistry reg(RegRoot::LocalMachine);
    if (reg.OpenKeyReadOnly(kGlarvinKey)) {
        const CString base = reg.ReadString("BasePath").Left(255);
        if (!base.IsEmpty()) {
            add(base);
            add(IncludeTrailingBackslash(base) + "Bliss");
        }
    }
    search.candidates.push_back(SharedDataFolder());
    return search;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool hasOwnColour(TColor c) { return c != kDefaultColour && c != kNoColour; }

}  // namespace

// For a rectangle 40 wide and 100 high and a measured width of 60 the height becomes 100 * 40 /
// 60, rounded to 67; with the middle at 50 the top is 50 - 33 = 17 and the bottom 84. Bottom is
// counted from Top, so halving an odd height loses nothing. A measured width below 1 returns
// before the division.
TRect BlissDrawRect(const TRect& rect, int measuredWidth)
{
    TRect target = rect;
    if (measuredWidth < 1 || rect.Width() >= measuredWidth)
        return target;
    const int middle = (rect.Top + rect.Bottom) / 2;
    const int h = roundHalfEven(double(rect.Height()) * rect.Width() / measuredWidth);
    target.Top = middle - h / 2;
    target.Bottom = target.Top + h;
    return target;
}

bool ReloadGlarvinBlissData()
{
    BlissUnit& u = unit();
    u.tried = true;
    // The old data go first: when no folder is found, the set stays empty rather than outdated.
    u.data.Free();
    const auto folder = bliss::BlissData::FindDBFolder(folderSearch());
    return folder && u.data.LoadFromFolder(*folder);
}

const bliss::BlissData& GlarvinBlissData()
{
    if (!unit().tried)
        ReloadGlarvinBlissData();
    return unit().data;
}

TBlissDB::TBlissDB() = default;

TBlissDB::~TBlissDB()
{
    categoryDb_.reset();
    textDb_.reset();
    map_.reset();
}

void TBlissDB::CreateFromIni(TGlarvinIniFile& ini, const CString& section)
{
    TDatabase::CreateFromIni(&ini, section, nullptr);
    CString ccFile = ini.ReadString(section, "CCFile", "");
    // Without a concept-map file there is no map; an unreadable one leaves the map empty.
    if (!ccFile.IsEmpty()) {
        // A name that exists as written wins; otherwise it is taken relative to the section's
        // database path.
        if (!FileExists(ccFile))
            ccFile = TGlarvinIniFile::CombinePath(ini.GetDatabasePath(section), ccFile);
        map_ = TCCtoSymId::CreateFromFile(ccFile);
        map_->FileIO().SetNoWarnings(true);
        if (!map_->Open())
            std::fprintf(stderr, "TBlissDB: concept map %s could not be read\n", ccFile.c_str());
    }
    const bliss::BlissData& data = GlarvinBlissData();
    // Codes of own symbols are 16-bit numbers; a count that would pass 65535 would wrap onto standard symbols.
    ExtendedCount = std::clamp(data.ExtendedCount(), 0, 65535 - bliss::kExtendedBase);
}

bool TBlissDB::Open(std::uint8_t)
{
    const bliss::BlissData& data = GlarvinBlissData();
    return data.Loaded() && data.LastIndex() > 0;
}

bool TBlissDB::DataFileExists() { return bliss::BlissData::FindDBFolder(folderSearch()).has_value(); }

std::int32_t TBlissDB::CodeOfNumber(int number)
{
    return number >= bliss::kExtendedBase ? number + kFirstPrivateCode : 0;
}

// A map entry whose number is not valid falls through to the offset rule. There 86400 + 20001
// gives 20001, while 86400 + 1 gives 1, which is below the extended range, so standard symbols are
// reached through the map alone. The subtraction is done in 64 bits because a very low code would
// overflow 32.
int TBlissDB::NumberOfCode(std::int32_t cc) const
{
    const bliss::BlissData& data = GlarvinBlissData();
    std::int32_t mapped = 0;
    if (map_ && map_->GetSymId(cc, mapped) && data.ValidBlissNr(mapped))
        return mapped;
    const std::int64_t derived = std::int64_t(cc) - kFirstPrivateCode;
    if (derived >= bliss::kExtendedBase && derived <= bliss::kExtendedBase + ExtendedCount &&
        data.ValidBlissNr(static_cast<int>(derived)))
        return static_cast<int>(derived);
    return 0;
}

std::int32_t TBlissDB::HasCC(std::int32_t cc)
{
    // A positive count from the map is passed on as it is; a code known by the offset alone counts
    // as 1.
    const int mapped = map_ ? map_->HasCC(cc) : 0;
    if (mapped > 0)
        return mapped;
    return NumberOfCode(cc) > 0 ? 1 : 0;
}

std::unique_ptr<TIntegerList> TBlissDB::CreateCCList()
{
    // The concept map's codes, and the own symbols' too: without them a dialog that shows the
    // codes of this list would never offer the own symbols, for which the category exists.
    std::unique_ptr<TIntegerList> list = map_ ? map_->CreateCCList() : std::make_unique<TIntegerList>();
    for (const TTextItem& item : GetTextDB()->Items())
        if (!list->Contains(item.CC))
            list->Add(item.CC);
    return list;
}

// Appends the own symbols' codes in the sorted order of the text database, without looking at what
// the list already holds.
void TBlissDB::GetCCList(TIntegerList& list)
{
    TTextDB* texts = GetTextDB();
    for (const TTextItem& item : texts->Items())
        list.Add(item.CC);
}

bool TBlissDB::GetData(std::int32_t cc, int, TListObject*& data)
{
    const int number = NumberOfCode(cc);
    if (number <= 0)
        return false;
    // The caller owns the object and gives it back through ReleaseData. On failure data is left as
    // it was.
    data = new TBlissNumber(number);
    return true;
}

bool TBlissDB::ReleaseData(TListObject* data)
{
    delete data;
    return true;
}

bool TBlissDB::GetDescription(std::int32_t cc, int, CString& description)
{
    description.Empty();
    const int number = NumberOfCode(cc);
    std::string word;
    if (number <= 0 || !bliss::BlissWord(GlarvinBlissData(), number, bliss::BlissData::kMaxWord, word))
        return false;
    description = CString(word);
    return true;
}

// A number without a word gets no text here, though GetCategoryDB lists it when it is valid. The
// result is kept, so ExtendedCount must be set before the first call.
TTextDB* TBlissDB::GetTextDB()
{
    if (textDb_)
        return textDb_.get();
    textDb_ = std::make_unique<TTextDB>();
    const bliss::BlissData& data = GlarvinBlissData();
    for (int n = bliss::kExtendedBase; n <= bliss::kExtendedBase + ExtendedCount; ++n) {
        std::string word;
        if (data.ValidBlissNr(n) && bliss::BlissWord(data, n, bliss::BlissData::kMaxWord, word))
            textDb_->Append(CodeOfNumber(n), CString(word));
    }
    textDb_->Sort();
    return textDb_.get();
}

TCategoryDB* TBlissDB::GetCategoryDB()
{
    if (categoryDb_)
        return categoryDb_.get();
    categoryDb_ = std::make_unique<TCategoryDB>();
    categoryDb_->Root().SetName(categoryDb_->Language, "Bliss");
    TCategory* own = categoryDb_->AddNewSubCategory("", "eigen symbolen");
    if (own) {
        own->SetKeyChar(255);
        const bliss::BlissData& data = GlarvinBlissData();
        for (int n = bliss::kExtendedBase; n <= bliss::kExtendedBase + ExtendedCount; ++n)
            if (data.ValidBlissNr(n))
                own->AddCC(CodeOfNumber(n));
    }
    return categoryDb_.get();
}

// The cast yields null for null and for data of another class, and the size is then 0 by 0. The
// height handed back is the reference height; the box height from the renderer is dropped. Local
// pens keep measuring apart from the pens shared by drawing.
bool TBlissDB::GetScaledItemSize(TListObject* data, int referenceHeight, int& width, int& height)
{
    const auto* n = dynamic_cast<const TBlissNumber*>(data);
    width = height = 0;
    if (!n)
        return false;
    bliss::BlissPens pens;
    bliss::BlissRenderer renderer(GlarvinBlissData(), pens);
    int boxHeight = 0;
    if (!renderer.MeasureItem(n->Number, referenceHeight, 100, width, boxHeight))
        return false;
    height = referenceHeight;
    return width > 0;
}

bool TBlissDB::GetItemSize(TListObject* data, const TModifiers&, int& width, int& height)
{
    return GetScaledItemSize(data, kReferenceHeight, width, height);
}

// Changes the canvas pen's style, and its colour where needed, and leaves them so. A caller who
// draws several symbols must set the pen colour again if it should follow a new background.
bool TBlissDB::DrawNumber(TCanvas& canvas, const TRect& rect, int number, int alignment)
{
    const bliss::BlissData& data = GlarvinBlissData();
    if (number <= 0 || !data.Loaded())
        return false;
    // The ink contrasts with the background when the pen has no colour of its own, or the background's.
    canvas.Pen.Style = TPenStyle::psSolid;
    const TColor background =
        canvas.Brush.Style == TBrushStyle::bsClear || !hasOwnColour(canvas.Brush.Color) ? 0xFFFFFF : canvas.Brush.Color;
    if (!hasOwnColour(canvas.Pen.Color) || canvas.Pen.Color == background)
        canvas.Pen.Color = ContrastColor(background);

    TBlissNumber item(number);
    int measured = 0, unused = 0;
    const TRect target = GetScaledItemSize(&item, rect.Height(), measured, unused) ? BlissDrawRect(rect, measured) : rect;
    gfx::DeviceContext& dc = canvas.Handle();
    // The pen selection and arc direction last until RestoreDC, so they do not leak into the
    // caller's later drawing.
    const int saved = dc.SaveDC();
    dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, std::max(canvas.Pen.Width, 1),
                                   static_cast<gfx::COLORREF>(canvas.Pen.Color) & 0xFFFFFF));
    dc.SetArcDirection(gfx::AD_COUNTERCLOCKWISE);
    bliss::BlissRenderOptions options;
    options.inkOfSelectedPen = true;
    options.intoDeviceUnits = true;
    bliss::BlissPlacement place;
    place.x = target.Left;
    place.y = target.Top;
    place.width = target.Width();
    place.height = target.Height();
    place.sizePercent = 100;
    place.alignV = 2;
    place.right = alignment == 1;
    place.centre = alignment != 0 && alignment != 1;
    bliss::BlissRenderer renderer(data, unit().pens, options);
    const int drawn = renderer.Draw(dc, number, place);
    dc.RestoreDC(saved);
    return drawn > 0;
}

// A code without a number becomes 0, which DrawNumber turns down before it touches the canvas.
bool TBlissDB::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int, const TModifiers&, void*,
                    std::uint8_t flag)
{
    return DrawNumber(canvas, rect, NumberOfCode(cc), flag);
}

// The number is checked here because a handle can be built with any number, without passing
// through NumberOfCode.
bool TBlissDB::DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers&, void*, std::uint8_t flag)
{
    const auto* n = dynamic_cast<const TBlissNumber*>(data);
    return n && GlarvinBlissData().ValidBlissNr(n->Number) && DrawNumber(canvas, rect, n->Number, flag);
}

// Hands over how to create the database, how to tell beforehand whether its data exist, and its
// family. It has to run before a database is created from an ini section that names this class.
void RegisterBlissDB()
{
    RegisterDatabaseClass("TBlissDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                           auto db = std::make_unique<TBlissDB>();
                                           db->CreateFromIni(ini, section);
                                           return db;
                                       },
                                       [](TGlarvinIniFile&, const CString&) { return TBlissDB::DataFileExists(); },
                                       vfDrawable});
}

}  // namespace vesk::glarvin
