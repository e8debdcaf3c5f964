/*
 * Looks up Bliss symbols by concept code and draws them scaled into a rectangle, falling back on a
 * base database of the same kind. GetData turns a code and synonym into a handle that carries a
 * symbol id, and DrawH and the size methods work from that handle. To draw, DrawH passes low ids
 * to the base, has PrepareSymbol build a flat working copy with frame and indicator, then measures
 * and scales that copy. A store must have been made by one of the Create methods before any
 * lookup, because Store() dereferences the container.
 */
#include "symboldb/kinds/blisselements/TBlissDBEx.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Paths.h"
#include "platform/components/Canvas.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

constexpr TColor kDefaultColor = 0x1FFFFFFF;
constexpr TColor kNoColor = 0x20000000;
// Height of the drawing space in grid units: the 20 row intervals of 32 units that DrawGrid steps
// through.
constexpr int kSymbolHeight = 640;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Nint(double v) { return static_cast<int>(std::nearbyint(v)); }

// With kind left at -1 an indicator of any kind matches. A true result also makes a static_cast to
// TBlissIndicator valid, which PrepareSymbol relies on.
bool IsIndicator(const TBlissElement& e, int kind = -1)
{
    const auto* i = dynamic_cast<const TBlissIndicator*>(&e);
    return i && (kind < 0 || i->Kind == kind);
}

// The modifiers that choose an indicator, first present wins, and the kind each gives.
constexpr std::pair<int, int> kIndicatorModifiers[] = {
    {1, 12},  {2, 3},   {16, 0},  {17, 1},  {18, 2},  {19, 4},  {20, 14}, {21, 5},
    {22, 6},  {23, 7},  {24, 8},  {25, 9},  {26, 10}, {27, 16}, {28, 17}, {32, 11},
    {33, 18}, {34, 13}, {29, 19}, {30, 20}, {31, 21}, {36, 22}, {37, 23}, {71, 24},
};

std::unique_ptr<TBlissIndicator> MakeIndicator(int kind, int x, int y)
{
    auto i = std::make_unique<TBlissIndicator>();
    i->Kind = static_cast<std::uint8_t>(kind);
    i->X = x;
    i->Y = y;
    i->Scale = 64;
    return i;
}

}  // namespace

TBlissDB_Ex::TBlissDB_Ex() = default;

void TBlissDB_Ex::CreateFromIni(TGlarvinIniFile* ini, const CString& section)
{
    // The store registers its file handlers with this database as it is built. Its concept-code
    // path is set before the store is handed on, so it is in place whenever the file is read.
    auto store = std::make_unique<TBlissStore>(*this);
    if (ini && !section.IsEmpty()) {
        const CString codes = ini->ReadString(section, "CCFile", "");
        if (!codes.IsEmpty())
            store->ConceptCodeFile = TGlarvinIniFile::CombinePath(ini->GetDatabasePath(section), codes);
    }
    TDatabase::CreateFromIni(ini, section, std::move(store));
}

void TBlissDB_Ex::CreateFromFile(const CString& fileName)
{
    SetFileName(fileName);
    // A store that is already there is kept; just the file name changes.
    if (!Container())
        SetContainer(std::make_unique<TBlissStore>(*this));
}

bool TBlissDB_Ex::DataFileExists(TGlarvinIniFile& ini, const CString& section)
{
    const CString name = ini.ReadString(section, "DBFileName", "");
    const CString path = TGlarvinIniFile::CombinePath(ini.GetDatabasePath(section), name);
    return !name.IsEmpty() && !path.IsEmpty() && FileExists(path);
}

void TBlissDB_Ex::GetSupportedModifiers(TModifiers& m)
{
    m = TModifiers{};
    for (int e : {0, 1, 2, 7, 8, 71})
        m.Include(e);
    for (int e = 16; e <= 37; ++e)
        m.Include(e);
}

// Adds up the synonyms of the whole chain of bases, since each base asks its own base in turn.
int TBlissDB_Ex::ExtendsSynCount(std::int32_t cc)
{
    TBlissDB_Ex* base = BaseEx();
    return base ? base->HasCC(cc) + base->ExtendsSynCount(cc) : 0;
}

// The own store wins over the base when both hold the id. The search goes one level down and does
// not reach the base of the base.
TBlissSymbol* TBlissDB_Ex::FindSymbolAnywhere(std::int32_t id) const
{
    if (TBlissSymbol* s = Store().FindSymbol(id))
        return s;
    const TBlissDB_Ex* base = BaseEx();
    return base ? base->Store().FindSymbol(id) : nullptr;
}

// The map owns the handle, so callers must not delete it. The same id gives the same pointer for
// as long as this database lives.
TListObject* TBlissDB_Ex::HandleFor(std::int32_t id)
{
    auto& h = handles_[id];
    if (!h)
        h = std::make_unique<TBlissSymbolHandle>(id);
    return h.get();
}

bool TBlissDB_Ex::IsExtendedItem(std::int32_t cc, int syn)
{
    if (!LocalSynonyms())
        syn += ExtendsSynCount(cc);
    TBlissSymbol* s = Store().GetSymbol(cc, syn);
    if (!s && BaseEx())
        s = BaseEx()->Store().GetSymbol(cc, syn);
    // A code and synonym that lead to no symbol in either store count as extended.
    return !s || s->Id > kFirstOwnId;
}

bool TBlissDB_Ex::GetData(std::int32_t cc, int syn, TListObject*& data)
{
    TBlissDB_Ex* base = BaseEx();
    // With base synonyms first, the base's n synonyms take positions 1 to n and the own ones
    // follow. If the base has 2, synonym 2 is asked of the base and synonym 3 becomes the own
    // store's synonym 1. Otherwise n is 0 and positions from 1 up go straight to the own store.
    const int n = BaseSynonymsFirst() && base ? std::max(base->HasCC(cc), 0) : 0;
    std::int32_t id = -1;
    const bool found = syn <= n && base ? base->Store().GetSymbolId(cc, syn, id) : Store().GetSymbolId(cc, syn - n, id);
    if (!found)
        return false;
    data = HandleFor(id);
    return true;
}

// Walks the elements and nested sub-symbols, adding each sub-symbol's offset on the way down.
// Width is the furthest right edge measured from x = 0, so an element from 32 to 96 gives 96, not
// 64. Height is the fixed kSymbolHeight. When no drawable element is found, width and height are
// left as the caller set them.
bool TBlissDB_Ex::extentOf(const TBlissSymbol& symbol, int& width, int& height) const
{
    int left = 10000, bottom = 10000, right = 0, top = 0;
    bool found = false;
    int visitsLeft = kMaxSubSymbolVisits;
    const auto walk = [&](auto&& self, const TBlissSymbol& s, int dx, int dy, int depth) -> void {
        for (const auto& e : s.Elements) {
            if (const auto* sub = dynamic_cast<const TBlissSubSymbol*>(e.get())) {
                // A direct self-reference is skipped at once. A longer loop, such as A to B to A,
                // ends at the depth limit or when the visits shared by the whole walk run out. The
                // count goes down last, so a sub-symbol refused for the first two reasons costs no
                // visit.
                if (sub->SymbolId == s.Id || depth >= kMaxSubSymbolDepth || visitsLeft-- <= 0)
                    continue;
                if (const TBlissSymbol* target = FindSymbolAnywhere(sub->SymbolId))
                    self(self, *target, dx + sub->X, dy + sub->Y, depth + 1);
                continue;
            }
            TRect b;
            e->GetBounds(b);
            left = std::min(left, b.Left + dx);
            bottom = std::min(bottom, b.Bottom + dy);
            right = std::max(right, b.Right + dx);
            top = std::max(top, b.Top + dy);
            found = true;
        }
    };
    walk(walk, symbol, 0, 0, 0);
    if (!found)
        return false;
    width = right;
    height = kSymbolHeight;
    return true;
}

bool TBlissDB_Ex::itemSize(std::int32_t id, int& width, int& height)
{
    const TBlissSymbol* s = FindSymbolAnywhere(id);
    bool ok = s && extentOf(*s, width, height);
    // Asking the base's itemSize lets the base search its own base as well, one level further than
    // FindSymbolAnywhere goes.
    if (!ok && LocalSynonyms() && id != 0 && BaseEx())
        ok = BaseEx()->itemSize(id, width, height);
    if (!ok)
        return false;
    // Success means both sizes are from 1 to 5000, so GetScaledItemSize can divide by the height.
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;
    if (width > 5000)
        width = 256;
    if (height > 5000)
        height = 256;
    return true;
}

bool TBlissDB_Ex::GetItemSize(TListObject* data, const TModifiers&, int& width, int& height)
{
    const auto* h = dynamic_cast<const TBlissSymbolHandle*>(data);
    return h && itemSize(h->Id, width, height);
}

bool TBlissDB_Ex::GetScaledItemSize(TListObject* data, const TModifiers& m, int target, int& width, int& height)
{
    if (!GetItemSize(data, m, width, height))
        return false;
    // Keeps the proportions: a symbol 320 wide and 640 high at a target of 64 becomes 32 wide.
    width = Nint(static_cast<double>(width) * target / height);
    height = target;
    return true;
}

// Pixels per grid unit, taking the tighter of the two directions. A 100 by 64 rectangle and a
// symbol 320 wide give 0.3125 and 0.1, so 0.1 is used. The result is 0 for a missing or empty
// symbol, for one without width and for an inverted rectangle.
double TBlissDB_Ex::scaleFactor(const TRect& rect, const TBlissSymbol* symbol, const TModifiers& m) const
{
    int w = 0, h = 0;
    if (!symbol || !extentOf(*symbol, w, h) || w <= 0)
        return 0;
    const double fw = static_cast<double>(rect.Width()) / w;
    const double fh = static_cast<double>(rect.Height()) / (m.Has(7) ? h : kSymbolHeight);
    const double f = std::min(fw, fh);
    return f < 0 ? 0 : f;
}

// Appends shifted clones to into and leaves the stored symbols untouched; a sub-symbol is replaced
// by its contents. It follows the same limits as extentOf, so both see the same elements. depth
// belongs to one path, while visitsLeft is passed by reference and shared by all branches.
void TBlissDB_Ex::flatten(const TBlissSymbol& symbol, int dx, int dy, TBlissSymbol& into, int depth,
                          int& visitsLeft) const
{
    for (const auto& e : symbol.Elements) {
        if (const auto* sub = dynamic_cast<const TBlissSubSymbol*>(e.get())) {
            if (sub->SymbolId != symbol.Id && depth < kMaxSubSymbolDepth && visitsLeft-- > 0)
                if (const TBlissSymbol* target = FindSymbolAnywhere(sub->SymbolId))
                    flatten(*target, dx + sub->X, dy + sub->Y, into, depth + 1, visitsLeft);
            continue;
        }
        std::unique_ptr<TBlissElement> copy = e->Clone();
        copy->X += dx;
        copy->Y += dy;
        into.Elements.push_back(std::move(copy));
    }
}

bool TBlissDB_Ex::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers,
                       void* extra, std::uint8_t align)
{
    TListObject* data = nullptr;
    return GetData(cc, syn, data) && DrawH(canvas, rect, data, modifiers, extra, align);
}

void TBlissDB_Ex::PrepareSymbol(const TBlissSymbol& symbol, const TModifiers& m, int w, TBlissSymbol& work) const
{
    work.Elements.clear();
    work.Id = symbol.Id;
    int visitsLeft = kMaxSubSymbolVisits;
    // No frame is added around a single element, or when the symbol already starts with an
    // indicator of kind 13.
    const bool framed = m.Has(34) && symbol.Elements.size() > 1 && !IsIndicator(*symbol.Elements.front(), 13);
    if (framed) {
        // The symbol moves 128 units right to make room for the left mark. With w = 320 it spans
        // 128 to 448, and the marks stand at 48 and 528, each 80 units outside it. The left mark
        // is cloned before X changes, because the same object then serves as the right mark.
        auto frame = MakeIndicator(13, 48, 352);
        work.Elements.push_back(frame->Clone());
        flatten(symbol, 128, 0, work, 0, visitsLeft);
        frame->X = w + 208;
        work.Elements.push_back(std::move(frame));
    } else {
        flatten(symbol, 0, 0, work, 0, visitsLeft);
    }

    if (m.Has(0)) {
        // Modifier 0 strips the indicators but spares the frame marks of kind 13. The indicator
        // modifiers are then not looked at.
        std::erase_if(work.Elements, [](const auto& e) { return IsIndicator(*e) && !IsIndicator(*e, 13); });
    } else {
        TBlissIndicator* current = nullptr;
        // Searched from the end, so the last indicator that is not a frame mark is the one to
        // change. It keeps its place and takes a new kind.
        for (auto it = work.Elements.rbegin(); it != work.Elements.rend() && !current; ++it)
            if (IsIndicator(**it) && !IsIndicator(**it, 13))
                current = static_cast<TBlissIndicator*>(it->get());
        // Table order decides, not the number: with modifiers 1 and 16 both set, 1 comes first and
        // gives kind 12. The break ends the search after one match.
        for (auto [modifier, kind] : kIndicatorModifiers) {
            if (!m.Has(modifier))
                continue;
            if (current) {
                current->Kind = static_cast<std::uint8_t>(kind);
                break;
            }
            // A new mark sits above the elements at the far left that it would overlap.
            const bool frameFirst = work.Elements.size() > 1 && IsIndicator(*work.Elements.front(), 13);
            int x0 = (m.Has(34) || frameFirst) ? 160 : 32;
            int y0 = 352;
            // Repeats until x0 settles, because a wider reach can take in elements passed over
            // before. From x0 = 32, with elements at 50 to 120 and then 0 to 64, the first pass
            // reaches 64, the second 120 and the third changes nothing; the mark lands at x = 60.
            // x0 never shrinks, so the loop ends.
            for (int previous = x0 - 1; previous != x0;) {
                previous = x0;
                for (const auto& e : work.Elements) {
                    if (IsIndicator(*e))
                        continue;
                    TRect b;
                    e->GetBounds(b);
                    if (b.Left <= x0) {
                        x0 = std::max(x0, b.Right);
                        // Y grows upwards here, so the mark is kept at least 96 units above the
                        // top of each overlapped element: a top of 300 raises it from 352 to 396.
                        y0 = std::max(y0, b.Top + 96);
                    }
                }
            }
            work.Elements.push_back(MakeIndicator(kind, Nint(x0 / 2.0), y0));
            break;
        }
    }

}

namespace {

void DrawGrid(TCanvas& canvas, const TRect& grid, int symbolLeft, int symbolTop, double f)
{
    if (grid.Right <= grid.Left || grid.Bottom <= grid.Top)
        return;
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = canvas.Pen.Color;
    // Without a scale the grid's own height sets it, so 64 pixels give 0.1 pixels per unit.
    if (f == 0)
        f = static_cast<double>(grid.Height()) / kSymbolHeight;
    const int s = std::max(1, static_cast<int>(std::ceil(4 * f)));
    const int r = Nint(s / 2.0);
    for (int row = 0; row <= 20; ++row) {
        const int y = symbolTop + Nint(row * 32 * f);
        // Dots are 16 units apart on rows 8 and 16, 32 on the other even rows and 64 on odd rows.
        const double step = (row == 8 || row == 16) ? 16 * f : (row % 2 == 0 ? 32 * f : 64 * f);
        // A step that is not positive would never carry x past the grid's edge, and the loops
        // below would not end.
        if (step <= 0)
            continue;
        const auto dot = [&](int x) {
            if (r == 1)
                canvas.Handle().SetPixel(x, y, static_cast<gfx::COLORREF>(canvas.Pen.Color) & 0xFFFFFF);
            else
                canvas.Ellipse(x - r, y - r, x + r, y + r);
        };
        // Columns run outwards from the symbol's left edge so that the dots line up with its
        // units. Each x is computed from k, which keeps rounding errors from adding up, and the
        // leftward loop starts at 1 so the first column is not drawn twice.
        for (int k = 0;; ++k) {
            const int x = symbolLeft + Nint(k * step);
            if (x > grid.Right)
                break;
            dot(x);
        }
        for (int k = 1;; ++k) {
            const int x = symbolLeft - Nint(k * step);
            if (x < grid.Left)
                break;
            dot(x);
        }
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
}

}  // namespace

bool TBlissDB_Ex::DrawH(TCanvas& canvas, const TRect& rectIn, TListObject* data, const TModifiers& m, void* extra,
                        std::uint8_t align)
{
    const auto* handle = dynamic_cast<const TBlissSymbolHandle*>(data);
    if (!handle)
        return false;
    const std::int32_t id = handle->Id;
    // The handle given to the base comes from the base's own map. A database without a base draws
    // low ids itself.
    if (id < kFirstOwnId && BaseEx())
        return BaseEx()->DrawH(canvas, rectIn, BaseEx()->HandleFor(id), m, extra, align);
    const TBlissSymbol* symbol = FindSymbolAnywhere(id);
    if (!symbol)
        return false;

    TRect rect = rectIn;
    // The margin is half the scaled 16-unit stroke plus 2 pixels, which leaves room for the pen's
    // thickness. At a scale of 0.5 that is 8 / 2 + 2 = 6 pixels on each side.
    const int p = Nint(scaleFactor(rect, symbol, m) * 16) / 2;
    rect = {rect.Left + p + 2, rect.Top + p + 2, rect.Right - p - 2, rect.Bottom - p - 2};

    // The symbol's ink stands out against whatever the cell is filled with.
    const TColor background =
        (canvas.Brush.Color == kDefaultColor || canvas.Brush.Color == kNoColor ||
         canvas.Brush.Style == TBrushStyle::bsClear)
            ? 0xFFFFFF
            : canvas.Brush.Color;
    canvas.Pen.Style = TPenStyle::psSolid;
    if (canvas.Pen.Color == kDefaultColor || canvas.Pen.Color == kNoColor || canvas.Pen.Color == background)
        canvas.Pen.Color = ContrastColor(background);
    // Saved, and the background judged, before the style is cleared; a clear brush would make
    // every background count as white.
    const TBrush savedBrush = canvas.Brush;
    canvas.Brush.Style = TBrushStyle::bsClear;

    int w = 0, h = 0;
    if (!itemSize(id, w, h)) {
        if (w > 5000)
            w = 256;
    } else if (w == 0) {
        w = 1;
    }

    TBlissSymbol work;
    PrepareSymbol(*symbol, m, w, work);

    // Scaled afresh from the prepared copy, as a frame or an added mark can make it wider than the
    // stored symbol.
    const double f = scaleFactor(rect, &work, m);
    int ew = 0, eh = 0;
    extentOf(work, ew, eh);
    const int boxW = Nint(ew * f);
    const int boxH = m.Has(7) ? (eh < 256 ? Nint(eh * f) : rect.Height()) : Nint(kSymbolHeight * f);
    TRect box = FitAspectRect(rect, boxW, boxH);
    if (box.Right < box.Left || box.Bottom < box.Top)
        box = {};
    // Centred vertically; left, right or centred across.
    const int height = box.Bottom - box.Top;
    // A box 64 high in a rectangle 100 high starts 18 pixels below its top.
    box.Top = rect.Top + (rect.Height() - height) / 2;
    box.Bottom = box.Top + height;
    const int width = box.Right - box.Left;
    if (align == 0)
        box = {rect.Left, box.Top, rect.Left + width, box.Bottom};
    else if (align == 1)
        box = {rect.Right - width, box.Top, rect.Right, box.Bottom};

    if (m.Has(35)) {
        TRect grid = box;
        if (box.Left > rect.Left && f > 0) {
            const int unit = Nint(f * 256);
            const int n = static_cast<int>(std::ceil((box.Left - rect.Left) * f / 256));
            grid = {box.Left - n * unit, box.Top, rect.Right, box.Bottom};
        }
        // Drawn before the symbol so that the ink lies over the dots, with the box's corner as
        // origin for both.
        DrawGrid(canvas, grid, box.Left, box.Top, f);
    }

    // Strokes are 16 units wide but at least one pixel, so small symbols stay visible.
    canvas.Pen.Width = std::max(1, Nint(f * 16));
    work.Draw(canvas, box, f, 0, 0, -1);
    canvas.Brush = savedBrush;
    return true;
}

void RegisterBlissDBEx()
{
    // The first callback builds and configures a database for an ini section. The second checks
    // whether the section's data file exists, without creating a database.
    RegisterDatabaseClass("TBlissDBEx", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                             auto db = std::make_unique<TBlissDB_Ex>();
                                             db->CreateFromIni(&ini, section);
                                             return db;
                                         },
                                         [](TGlarvinIniFile& ini, const CString& section) {
                                             return TBlissDB_Ex::DataFileExists(ini, section);
                                         },
                                         vfDrawable});
}

}  // namespace vesk::glarvin
