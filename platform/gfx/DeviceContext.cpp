/*
 * Keeps the drawing state and turns drawing calls into DrawCall records for a backend. A setter
 * stores its value in state_, then reports it through changed(); a shape, fill, text or picture
 * call fills a DrawCall and passes it to send(), which first settles pending clip edits so that
 * the backend sees the final clip. Text is measured in device pixels with the realised font and
 * converted back to logical units. Clip edits are gathered in clipEdits_ and folded into the
 * region when something needs it. Two flags follow the path being built, so that calls out of
 * order are refused.
 */
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gfx/FontEngine.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

namespace {

// A call that carries only its operation.
DrawCall OpOnly(DrawOp op)
{
    DrawCall c;
    c.op = op;
    return c;
}

// Sums of caller coordinates, which may come from files, saturate instead
// of overflowing.
int Sat(long long v)
{
    // The limit is 2^30 − 1, so adding or subtracting two saturated values still fits in an int.
    constexpr long long kMax = 0x3FFFFFFF;
    return static_cast<int>(v > kMax ? kMax : (v < -kMax ? -kMax : v));
}

// One side is widened before the subtraction, because the distance between two ints can exceed
// int: −2000000000 to 2000000000 is 4000000000.
long long Span(int a, int b) { return std::llabs(static_cast<long long>(b) - a); }

// A logical rectangle in the context's device units, normalised.
Rect DeviceRect(const DeviceContext& dc, const Rect& logical)
{
    // Mapping can swap the edges, as when logical y runs upward, and the clip code below compares
    // edges, so they are put in order here.
    Rect r = logical;
    dc.LPtoDP(&r);
    return r.Normalized();
}

// The rectangle two normalised rectangles share; empty when they share none.
Rect Meet(const Rect& a, const Rect& b)
{
    // For rectangles that do not touch, the result has its edges crossed (left beyond right, or
    // top beyond bottom); callers test it with IsRectEmpty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

LOGFONT StockLogFont(int index)
{
    // A negative height asks for the height of the characters, a positive one for the height of
    // the whole cell, as the platform reads LOGFONT.
    LOGFONT lf;
    if (index == DEFAULT_GUI_FONT) {
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfFaceName = "MS Shell Dlg";
    } else {
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfFaceName = "System";
    }
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    return lf;
}

// The realised font of the state at its device size.
std::shared_ptr<fonts::RealFont> RealFontOf(const DcState& s) { return fonts::RealizeFor(s.font->logFont(), s.map); }

// Text with '&' prefixes resolved: the shown bytes and, per byte, whether it
// is underlined.
struct ShownText {
    // Both members grow together, one flag per byte, so an index into bytes is also valid in
    // underlined.
    std::string bytes;
    std::vector<bool> underlined;
};

// With prefixes on, "&File" becomes "File" with the F underlined, and "A&&B" becomes "A&B" with
// nothing underlined. With prefixes off, the bytes pass through unchanged and unmarked.
ShownText ResolvePrefixes(std::string_view text, bool prefixes)
{
    ShownText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (prefixes && c == '&') {
            if (i + 1 >= text.size())
                break;  // a trailing '&' marks nothing
            ++i;
            out.bytes += text[i];
            out.underlined.push_back(text[i] != '&');
            continue;
        }
        out.bytes += c;
        out.underlined.push_back(false);
    }
    return out;
}

// The logical coordinate nearest to `from` whose device image lies at
// `device` or beyond it in the direction `dir` (+1 or -1); `toDevice` is
// monotone with slope sign `slope`. Bounded steps: a degenerate mapping
// that never gets there gives the farthest one tried.
template <class ToDevice>
int ReachDevice(int from, int device, int dir, int slope, ToDevice toDevice)
{
    // The argument must fit in an int, which the clamp in at() ensures.
    auto reached = [&](long long l) {
        const int d = toDevice(static_cast<int>(l));
        return dir > 0 ? d >= device : d <= device;
    };
    if (reached(from))
        return from;
    // The logical step is the product of both signs: to go right on the device while logical x
    // runs left, the logical value has to fall.
    const long long step = static_cast<long long>(dir) * slope;
    auto at = [&](long long k) { return std::clamp<long long>(from + step * k, INT32_MIN, INT32_MAX); };
    // The step doubles until the target is reached, then the gap is bisected. With three logical
    // units to a pixel, going from 27 to device 11 tries 28, 29, 31 and 35, then 33 and 32, and
    // returns 32, the first value that rounds to 11.
    long long before = 0, after = 1;
    while (!reached(at(after))) {
        // From whatever start, 2^32 steps cross the whole int range, so at() has reached its end
        // and further doubling would change nothing.
        if (after >= (1LL << 32))
            return static_cast<int>(at(after));
        before = after;
        after *= 2;
    }
    // Throughout the bisection `before` falls short of the target and `after` reaches it; when
    // they are neighbours, `after` is the nearest value that does.
    while (after - before > 1) {
        const long long mid = before + (after - before) / 2;
        (reached(at(mid)) ? after : before) = mid;
    }
    return static_cast<int>(at(after));
}

}  // namespace

DeviceContext::DeviceContext(DcBackend& backend) : backend_(&backend)
{
    // The defaults go straight into the state without a stateChanged call; a backend meets them in
    // the state passed along with its first call. The font must be set, as the text functions
    // dereference it unchecked.
    state_.pen = GetStockPen(BLACK_PEN);
    state_.brush = GetStockBrush(WHITE_BRUSH);
    state_.font = GetStockFont(SYSTEM_FONT);
}

// The pointer must not be null, since the other constructor is run on *owned first. Moving the
// pointer afterwards leaves the backend at the same address, so backend_ stays valid.
DeviceContext::DeviceContext(std::unique_ptr<DcBackend> owned) : DeviceContext(*owned)
{
    owned_ = std::move(owned);
}

DeviceContext::~DeviceContext() = default;

int DeviceContext::GetDeviceCaps(int index) const
{
    switch (index) {
    // Millimetres are pixels × 25.4 ÷ pixels per inch, kept in integers by scaling both factors by
    // ten: 960 pixels at 96 per inch give 960 × 254 ÷ 960 = 254.
    case HORZSIZE: return MulDiv(backend_->deviceSize().cx, 254, backend_->pixelsPerInch() * 10);
    case VERTSIZE: return MulDiv(backend_->deviceSize().cy, 254, backend_->pixelsPerInch() * 10);
    case HORZRES: return backend_->deviceSize().cx;
    case VERTRES: return backend_->deviceSize().cy;
    case BITSPIXEL: return backend_->bitsPerPixel();
    case LOGPIXELSX:
    case LOGPIXELSY: return backend_->pixelsPerInch();
    default: return 0;
    }
}

// The backend receives the whole state, so the new value must be stored before this is called.
void DeviceContext::changed(DcItem item) { backend_->stateChanged(state_, item); }
void DeviceContext::send(const DrawCall& call)
{
    // Pending edits have to be folded in before drawing, or the backend would draw with a clip
    // that is out of date.
    applyClipEdits();
    backend_->draw(state_, call);
}

// --- mapping ---------------------------------------------------------------

void DeviceContext::setFixedMapping(int mode)
{
    Mapping& m = state_.map;
    int ppi = backend_->pixelsPerInch();
    int units = 1;
    switch (mode) {
    case MM_LOMETRIC: units = 254; break;    // tenths of a millimetre per inch
    case MM_HIMETRIC: units = 2540; break;   // hundredths of a millimetre
    case MM_LOENGLISH: units = 100; break;   // hundredths of an inch
    case MM_HIENGLISH: units = 1000; break;  // thousandths of an inch
    case MM_TWIPS: units = 1440; break;      // twentieths of a point
    default: break;
    }
    // Both branches set the extents alone; the origins keep their values across a change of mode.
    if (mode == MM_TEXT) {
        m.windowExt = {1, 1};
        m.viewportExt = {1, 1};
    } else {
        // The metric modes count y upward.
        m.windowExt = {units, units};
        // With MM_LOMETRIC at 96 pixels per inch the window is 254 and the viewport 96 by −96, so
        // logical y = 254 lands 96 pixels above the origin: one inch.
        m.viewportExt = {ppi, -ppi};
    }
}

int DeviceContext::SetMapMode(int mode)
{
    // The check relies on the mode constants being consecutive. Zero is not a mode, so callers can
    // tell a refusal from a previous mode.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int previous = state_.map.mode;
    state_.map.mode = mode;
    // The isotropic mode starts from the extents of tenths of millimetres;
    // the anisotropic one keeps the extents the previous mode had.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        setFixedMapping(mode);
    else if (mode == MM_ISOTROPIC)
        setFixedMapping(MM_LOMETRIC);
    // Reported once the extents are settled, so that a backend does not see the new mode with the
    // old extents.
    changed(DcItem::Mapping);
    return previous;
}

void DeviceContext::applyIsotropic()
{
    // Equal units on both axes: the axis with the larger scale is shrunk to
    // the other's, keeping the sign of each viewport extent. Worked in 64
    // bits, as extents from files can be anything.
    Mapping& m = state_.map;
    // Widened before taking the magnitude, because the lowest int has no positive counterpart in
    // an int.
    auto mag = [](int v) { return std::llabs(static_cast<long long>(v)); };
    long long wx = mag(m.windowExt.cx), wy = mag(m.windowExt.cy);
    long long vx = mag(m.viewportExt.cx), vy = mag(m.viewportExt.cy);
    if (wx == 0 || wy == 0)
        return;
    auto scaled = [](long long a, long long b, long long c) {
        long long q = (a * b + c / 2) / c;   // all positive: halves round up
        // At least 1, so that a very small result cannot turn a viewport extent into zero, which
        // would be a zero divisor in toLogical.
        return static_cast<int>(std::clamp<long long>(q, 1, 0x3FFFFFFF));
    };
    // Compare vx / wx with vy / wy (products fit: each factor is below 2^31).
    if (vx * wy > vy * wx) {
        // Window 100 × 100 with viewport 200 × 100: 200 × 100 exceeds 100 × 100, so the x extent
        // becomes 100 × 100 ÷ 100 = 100. The viewport is overwritten, so a later SetWindowExt
        // starts from the shrunk extent, not the one first asked for.
        int nx = scaled(wx, vy, wy);
        m.viewportExt.cx = m.viewportExt.cx < 0 ? -nx : nx;
    } else if (vx * wy < vy * wx) {
        // The same for y: window 200 × 100 with viewport 300 × 300 gives 100 × 300 ÷ 200 = 150,
        // and the viewport becomes 300 × 150.
        int ny = scaled(wy, vx, wx);
        m.viewportExt.cy = m.viewportExt.cy < 0 ? -ny : ny;
    }
}

Point DeviceContext::SetWindowOrg(int x, int y)
{
    Point old = state_.map.windowOrg;
    state_.map.windowOrg = {x, y};
    changed(DcItem::Mapping);
    return old;
}

Point DeviceContext::OffsetWindowOrg(int dx, int dy)
{
    Point o = state_.map.windowOrg;
    // Going through SetWindowOrg keeps the notification in one place and returns the origin from
    // before the move.
    return SetWindowOrg(Sat(static_cast<long long>(o.x) + dx), Sat(static_cast<long long>(o.y) + dy));
}

Size DeviceContext::SetWindowExt(int cx, int cy)
{
    int mode = state_.map.mode;
    // The extents can be set in the two free modes alone. Zero is refused because each extent is
    // the divisor in one direction of the mapping; {0, 0} reports the refusal.
    if ((mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return {0, 0};
    Size old = state_.map.windowExt;
    state_.map.windowExt = {cx, cy};
    // The viewport is adjusted before changed(), so a recorder writes the extents that will
    // actually be used.
    if (mode == MM_ISOTROPIC)
        applyIsotropic();
    changed(DcItem::Mapping);
    return old;
}

Point DeviceContext::SetViewportOrg(int x, int y)
{
    Point old = state_.map.viewportOrg;
    state_.map.viewportOrg = {x, y};
    changed(DcItem::Mapping);
    return old;
}

Point DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    Point o = state_.map.viewportOrg;
    return SetViewportOrg(Sat(static_cast<long long>(o.x) + dx), Sat(static_cast<long long>(o.y) + dy));
}

Size DeviceContext::SetViewportExt(int cx, int cy)
{
    int mode = state_.map.mode;
    if ((mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return {0, 0};
    Size old = state_.map.viewportExt;
    state_.map.viewportExt = {cx, cy};
    // As in SetWindowExt, the asked extent may be shrunk on one axis; the value returned is the
    // one in force before the call.
    if (mode == MM_ISOTROPIC)
        applyIsotropic();
    changed(DcItem::Mapping);
    return old;
}

void DeviceContext::LPtoDP(Point* points, int count) const
{
    // A null array or a count of zero or less leaves everything as it is.
    for (int i = 0; points && i < count; ++i)
        points[i] = state_.map.toDevice(points[i]);
}

void DeviceContext::LPtoDP(Rect* r) const
{
    if (!r)
        return;
    // The two corners are mapped separately and stored unsorted, so in a y-up mapping an upright
    // logical rectangle can come back with top greater than bottom. Callers that need order use
    // Normalized().
    Point a = state_.map.toDevice({r->left, r->top});
    Point b = state_.map.toDevice({r->right, r->bottom});
    *r = {a.x, a.y, b.x, b.y};
}

void DeviceContext::LPtoDP(Size* s) const
{
    if (!s)
        return;
    // A size is mapped as the difference of two mapped points. Unlike widthToDevice this keeps the
    // sign: with MM_LOMETRIC at 96 pixels per inch, (254, 254) becomes (96, −96).
    Point o = state_.map.toDevice({0, 0});
    Point p = state_.map.toDevice({s->cx, s->cy});
    *s = {p.x - o.x, p.y - o.y};
}

void DeviceContext::DPtoLP(Point* points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = state_.map.toLogical(points[i]);
}

void DeviceContext::DPtoLP(Rect* r) const
{
    if (!r)
        return;
    Point a = state_.map.toLogical({r->left, r->top});
    Point b = state_.map.toLogical({r->right, r->bottom});
    *r = {a.x, a.y, b.x, b.y};
}

void DeviceContext::DPtoLP(Size* s) const
{
    if (!s)
        return;
    // The signs survive here too, which SetDIBitsToDevice relies on to keep a picture upright when
    // logical y runs upward.
    Point o = state_.map.toLogical({0, 0});
    Point p = state_.map.toLogical({s->cx, s->cy});
    *s = {p.x - o.x, p.y - o.y};
}

// --- state stack -------------------------------------------------------------

int DeviceContext::SaveDC()
{
    // Pending edits live outside the state that is pushed, and RestoreDC discards them, so they
    // must be folded in first or the save would lack them.
    applyClipEdits();
    stack_.push_back(state_);
    int depth = static_cast<int>(stack_.size());
    backend_->saved(state_, depth);
    return depth;
}

bool DeviceContext::RestoreDC(int level)
{
    int depth = static_cast<int>(stack_.size());
    // Negative levels count back from the newest save, positive ones from the oldest. With three
    // saves, −1 means save 3 and −3 means save 1; level 2 returns to save 2 and drops two levels.
    int target = level < 0 ? depth + level + 1 : level;  // the save to return to
    // A bad level fails before anything has been touched, pending clip edits included.
    if (level == 0 || target < 1 || target > depth)
        return false;
    // Edits of the clip now left are dropped unseen with it.
    clipEdits_ = {};
    // The saved state is copied out before the resize destroys it, together with the saves made
    // after it.
    state_ = stack_[static_cast<std::size_t>(target - 1)];
    stack_.resize(static_cast<std::size_t>(target - 1));
    backend_->restored(state_, depth - target + 1);
    return true;
}

// --- objects -------------------------------------------------------------------

PenPtr DeviceContext::SelectObject(PenPtr pen)
{
    // Null is refused so that the state keeps a usable pen; the brush and font versions do the
    // same. The old object is returned for the caller to select back.
    if (!pen)
        return nullptr;
    PenPtr old = std::move(state_.pen);
    state_.pen = std::move(pen);
    changed(DcItem::Pen);
    return old;
}

BrushPtr DeviceContext::SelectObject(BrushPtr brush)
{
    if (!brush)
        return nullptr;
    BrushPtr old = std::move(state_.brush);
    state_.brush = std::move(brush);
    changed(DcItem::Brush);
    return old;
}

FontPtr DeviceContext::SelectObject(FontPtr font)
{
    if (!font)
        return nullptr;
    FontPtr old = std::move(state_.font);
    state_.font = std::move(font);
    changed(DcItem::Font);
    return old;
}

bool DeviceContext::SelectStockObject(int index)
{
    // The index is offered to each kind in turn, and a getter answers null for an index that is
    // not its own. SelectObject returns the previous object, which is set from the constructor on,
    // so success reads as non-null.
    if (PenPtr p = GetStockPen(index))
        return SelectObject(p) != nullptr;
    if (BrushPtr b = GetStockBrush(index))
        return SelectObject(b) != nullptr;
    if (FontPtr f = GetStockFont(index))
        return SelectObject(f) != nullptr;
    return false;
}

PenPtr DeviceContext::GetStockPen(int index)
{
    // The stock objects are made once and shared by all contexts. A width of 0 is the platform's
    // pen that stays one device pixel wide in any mapping.
    static const PenPtr white = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    static const PenPtr black = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    static const PenPtr null = CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    switch (index) {
    case WHITE_PEN: return white;
    case BLACK_PEN: return black;
    case NULL_PEN: return null;
    default: return nullptr;
    }
}

BrushPtr DeviceContext::GetStockBrush(int index)
{
    // The order must match the constants from WHITE_BRUSH, which is 0, up to NULL_BRUSH, because
    // the index is used directly as the subscript.
    static const BrushPtr brushes[] = {
        CreateSolidBrush(RGB(255, 255, 255)), CreateSolidBrush(RGB(192, 192, 192)),
        CreateSolidBrush(RGB(128, 128, 128)), CreateSolidBrush(RGB(64, 64, 64)),
        CreateSolidBrush(RGB(0, 0, 0)),       CreateBrushIndirect(LOGBRUSH{BS_NULL, 0, 0}),
    };
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return brushes[index];
}

FontPtr DeviceContext::GetStockFont(int index)
{
    static const FontPtr system = CreateFontIndirect(StockLogFont(SYSTEM_FONT));
    static const FontPtr gui = CreateFontIndirect(StockLogFont(DEFAULT_GUI_FONT));
    if (index == SYSTEM_FONT)
        return system;
    if (index == DEFAULT_GUI_FONT)
        return gui;
    return nullptr;
}

int DeviceContext::SelectClipRgn(const Region* deviceRegion)
{
    // The region replaces the clip entirely, so edits still pending against the old one are
    // dropped. It is taken in device units and not mapped, unlike the rectangles of IntersectClip
    // and ExcludeClip.
    clipEdits_ = {};
    if (deviceRegion)
        state_.clip = *deviceRegion;
    else
        state_.clip.reset();
    changed(DcItem::Clip);
    // With no clip the whole surface is visible, which is a single rectangle.
    return state_.clip ? state_.clip->Kind() : SIMPLEREGION;
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    IntersectClip({left, top, right, bottom});
    // The result has to be known now, so the edit is folded in at once. IntersectClip leaves it
    // pending, which is cheaper for a long series. The clip has a value afterwards in either case,
    // so it can be dereferenced.
    applyClipEdits();
    return state_.clip->Kind();
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom)
{
    ExcludeClip({left, top, right, bottom});
    applyClipEdits();
    return state_.clip->Kind();
}

void DeviceContext::IntersectClip(const Rect& logical)
{
    // Mapped at the time of the call, so a later change of mapping does not move an edit that is
    // still pending.
    const Rect r = DeviceRect(*this, logical);
    // Set even where the clip is replaced directly below, since it is what makes applyClipEdits
    // report the change.
    clipEdits_.any = true;
    if (!state_.clip) {
        state_.clip = Region::FromRect(r);
        return;
    }
    // Intersections shrink one pending box, which starts as the box of the clip and so takes
    // nothing away by itself. Box 0..100 met with 50..200 leaves 50..100. Intersections and
    // exclusions can be gathered separately because their order does not alter the resulting
    // region.
    Rect& w = clipEdits_.within ? *clipEdits_.within : clipEdits_.within.emplace(state_.clip->GetRgnBox());
    w = Meet(w, r);
    if (w.IsRectEmpty()) {
        // Nothing is left whatever else was pending.
        clipEdits_ = {true, {}, {}};
        state_.clip = Region();
    }
}

void DeviceContext::ExcludeClip(const Rect& logical)
{
    const Rect r = DeviceRect(*this, logical);
    clipEdits_.any = true;
    if (!state_.clip) {
        // Without a clip the current region is the whole surface.
        Size ds = backend_->deviceSize();
        // Something must exist to cut from, so "no clip" becomes an explicit rectangle of the
        // surface here, even if the rectangle turns out to miss it.
        state_.clip = Region::FromRect({0, 0, ds.cx, ds.cy});
    }
    // The region to come lies within this box: a rectangle that misses it
    // takes nothing out, one that holds it takes everything.
    Rect box = state_.clip->GetRgnBox();
    // The pending box counts as well: if the clip spans columns 0..100 and is already limited to
    // 0..50, an exclusion of 60..80 is skipped.
    if (clipEdits_.within)
        box = Meet(box, *clipEdits_.within);
    if (r.IsRectEmpty() || box.IsRectEmpty() || r.right <= box.left || r.left >= box.right || r.bottom <= box.top ||
        r.top >= box.bottom)
        return;
    // Nothing would remain, so the clip becomes the empty region now. An empty region hides
    // everything, whereas an absent clip hides nothing.
    if (r.left <= box.left && r.top <= box.top && r.right >= box.right && r.bottom >= box.bottom) {
        clipEdits_ = {true, {}, {}};
        state_.clip = Region();
        return;
    }
    // Partial overlaps are stored for applyClipEdits to subtract together.
    clipEdits_.excluded.push_back(r);
}

void DeviceContext::applyClipEdits() const
{
    // Reading the state of a context applies what it was asked to do; the
    // context itself is never made const, only looked at through const.
    const_cast<DeviceContext*>(this)->applyClipEdits();
}

void DeviceContext::applyClipEdits()
{
    if (!clipEdits_.any)
        return;
    ClipEdits edits = std::move(clipEdits_);
    // Cleared before changed() runs, so that a call back into this context from the backend finds
    // nothing pending and does not repeat the work.
    clipEdits_ = {};
    if (state_.clip && (edits.within || !edits.excluded.empty())) {
        Region r = *state_.clip;
        // The work is counted in rectangles: those of the clip before, of the excluded set as
        // given and merged, and of the result.
        clipWork_ += r.RectCount();
        if (edits.within)
            r = Region::Combine(r, Region::FromRect(*edits.within), RGN_AND);
        if (!edits.excluded.empty()) {
            // All at once: one walk over the clip, whatever the number of rectangles.
            Region out = Region::FromRects(edits.excluded);
            clipWork_ += edits.excluded.size() + out.RectCount();
            r = Region::Combine(r, out, RGN_DIFF);
        }
        clipWork_ += r.RectCount();
        state_.clip = std::move(r);
    }
    // One notification covers however many edits were gathered, so a recorder writes the clip
    // once.
    changed(DcItem::Clip);
}

int DeviceContext::GetClipBox(Rect* logical) const
{
    // The pending edits are part of the answer, so they are folded in even though the method is
    // const; the backend may receive a Clip change from this.
    applyClipEdits();
    Size ds = backend_->deviceSize();
    Rect box{0, 0, ds.cx, ds.cy};
    int kind = SIMPLEREGION;
    if (state_.clip) {
        box = state_.clip->GetRgnBox();
        kind = state_.clip->Kind();
    }
    if (logical) {
        // The kind describes the device region, while the box is handed out in logical units with
        // its edges in mapped order, not sorted.
        DPtoLP(&box);
        *logical = box;
    }
    return kind;
}

Rect DeviceContext::GetPaintBox() const
{
    Rect box;
    // This also folds in pending edits, so the test of state_.clip below sees the final clip.
    GetClipBox(&box);
    if (!state_.clip) {
        // Rounded outward, so that a fill reaches the last row and column
        // also where a logical unit is not a whole number of pixels.
        const Size ds = backend_->deviceSize();
        const Mapping& m = state_.map;
        auto x = [&m](int l) { return m.toDevice({l, 0}).x; };
        auto y = [&m](int l) { return m.toDevice({0, l}).y; };
        // The slope signs tell ReachDevice which way to move the logical value to get outward on
        // the device.
        const int sx = m.xLeft() ? -1 : 1, sy = m.yUp() ? -1 : 1;
        // With three pixels to a logical unit and 100 columns, column 100 converts to 33, which
        // maps back to 99 and misses the last column; ReachDevice moves on to 34, which maps to
        // 102.
        return Rect{ReachDevice(box.left, 0, -1, sx, x), ReachDevice(box.top, 0, -1, sy, y),
                    ReachDevice(box.right, ds.cx, 1, sx, x), ReachDevice(box.bottom, ds.cy, 1, sy, y)};
    }
    box = box.Normalized();
    // Two device pixels, at least one logical unit, each way.
    Size px{2, 2};
    DPtoLP(&px);
    // Where a logical unit covers many pixels, two pixels round to zero units; the minimum of 1
    // keeps a margin there too.
    const long long mx = std::max(1, std::abs(px.cx)), my = std::max(1, std::abs(px.cy));
    auto sat = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return Rect{sat(box.left - mx), sat(box.top - my), sat(box.right + mx), sat(box.bottom + my)};
}

// --- colours and modes -----------------------------------------------------------

COLORREF DeviceContext::SetTextColor(COLORREF c)
{
    COLORREF old = state_.textColor;
    // The top byte of a COLORREF is not part of the colour, so it is dropped before the value is
    // stored.
    state_.textColor = c & 0x00FFFFFF;
    changed(DcItem::TextColor);
    return old;
}

COLORREF DeviceContext::SetBkColor(COLORREF c)
{
    COLORREF old = state_.bkColor;
    state_.bkColor = c & 0x00FFFFFF;
    changed(DcItem::BkColor);
    return old;
}

int DeviceContext::SetBkMode(int mode)
{
    // An unknown mode changes nothing and returns 0, which is neither of the two modes; the other
    // checked setters below answer in the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    int old = state_.bkMode;
    state_.bkMode = mode;
    changed(DcItem::BkMode);
    return old;
}

int DeviceContext::SetROP2(int rop2)
{
    // The codes run without gaps from R2_BLACK to R2_WHITE, so a range check is enough.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    int old = state_.rop2;
    state_.rop2 = rop2;
    changed(DcItem::Rop2);
    return old;
}

int DeviceContext::SetArcDirection(int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    int old = state_.arcDirection;
    state_.arcDirection = direction;
    changed(DcItem::ArcDirection);
    return old;
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    int old = state_.polyFillMode;
    state_.polyFillMode = mode;
    changed(DcItem::PolyFillMode);
    return old;
}

unsigned DeviceContext::SetTextAlign(unsigned align)
{
    unsigned old = state_.textAlign;
    // Stored without a check: the value is a set of flags, among them TA_UPDATECP, which
    // ExtTextOut acts on.
    state_.textAlign = align;
    changed(DcItem::TextAlign);
    return old;
}

int DeviceContext::SetStretchBltMode(int mode)
{
    int old = state_.stretchBltMode;
    state_.stretchBltMode = mode;
    changed(DcItem::StretchBltMode);
    return old;
}

Point DeviceContext::SetBrushOrg(int x, int y)
{
    Point old = state_.brushOrg;
    // The origin is in device pixels and does not pass through the mapping.
    state_.brushOrg = {x, y};
    changed(DcItem::BrushOrg);
    return old;
}

// --- shapes ------------------------------------------------------------------------

bool DeviceContext::shapeCall(DrawOp op, int left, int top, int right, int bottom)
{
    DrawCall c;
    c.op = op;
    // The edges are passed on as given, so a mirrored rectangle reaches the backend with left
    // beyond right. Inside a path the same call is sent, and the backend adds it to the path.
    c.rect = {left, top, right, bottom};
    send(c);
    return true;
}

bool DeviceContext::Rectangle(int l, int t, int r, int b) { return shapeCall(DrawOp::Rectangle, l, t, r, b); }
bool DeviceContext::Ellipse(int l, int t, int r, int b) { return shapeCall(DrawOp::Ellipse, l, t, r, b); }

bool DeviceContext::RoundRect(int l, int t, int r, int b, int width, int height)
{
    DrawCall c;
    c.op = DrawOp::RoundRect;
    c.rect = {l, t, r, b};
    c.corner = {width, height};
    send(c);
    return true;
}

bool DeviceContext::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    DrawCall c;
    c.op = DrawOp::Arc;
    c.rect = {l, t, r, b};
    // The two points fix the directions of the start and end radials. Which way the arc runs
    // between them is not in the call; it is the arcDirection of the state sent along with it.
    c.points = {{xs, ys}, {xe, ye}};
    send(c);
    return true;
}

bool DeviceContext::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    DrawCall c;
    c.op = DrawOp::Chord;
    c.rect = {l, t, r, b};
    c.points = {{xs, ys}, {xe, ye}};
    send(c);
    return true;
}

bool DeviceContext::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    DrawCall c;
    c.op = DrawOp::Pie;
    c.rect = {l, t, r, b};
    c.points = {{xs, ys}, {xe, ye}};
    send(c);
    return true;
}

Point DeviceContext::MoveTo(int x, int y)
{
    Point old = state_.currentPos;
    // The position is updated before sending, because backends expect it to be current during a
    // MoveTo. There is no DcItem for the position, so this call is how a recorder learns of it.
    state_.currentPos = {x, y};
    DrawCall c;
    c.op = DrawOp::MoveTo;
    c.points = {{x, y}};
    send(c);
    return old;
}

bool DeviceContext::LineTo(int x, int y)
{
    DrawCall c;
    c.op = DrawOp::LineTo;
    c.from = state_.currentPos;
    c.points = {{x, y}};
    send(c);
    // Updated after sending, the reverse of MoveTo: during the call the state still holds the
    // start of the line, the same point as `from`.
    state_.currentPos = {x, y};
    return true;
}

bool DeviceContext::Polyline(const Point* points, int count)
{
    // One point makes no line, so the call is refused and nothing is sent. The current position is
    // neither used nor moved.
    if (!points || count < 2)
        return false;
    DrawCall c;
    c.op = DrawOp::Polyline;
    c.points.assign(points, points + count);
    send(c);
    return true;
}

bool DeviceContext::Polygon(const Point* points, int count)
{
    if (!points || count < 2)
        return false;
    DrawCall c;
    c.op = DrawOp::Polygon;
    c.points.assign(points, points + count);
    send(c);
    return true;
}

bool DeviceContext::PolyPolygon(const Point* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons <= 0)
        return false;
    DrawCall c;
    c.op = DrawOp::PolyPolygon;
    // The points of the polygons lie one after another: counts of 3 and 4 read seven points, and
    // the caller must supply that many.
    std::size_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        // One bad count refuses the whole call; nothing has been sent at this stage, so no part of
        // the figure appears.
        if (counts[i] < 2)
            return false;
        total += static_cast<std::size_t>(counts[i]);
        c.counts.push_back(counts[i]);
    }
    c.points.assign(points, points + total);
    send(c);
    return true;
}

bool DeviceContext::PolyBezier(const Point* points, int count)
{
    // A start point and three points per segment.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return false;
    DrawCall c;
    c.op = DrawOp::PolyBezier;
    c.points.assign(points, points + count);
    send(c);
    return true;
}

bool DeviceContext::PolyBezierTo(const Point* points, int count)
{
    // The start is the current position, so the count is a plain multiple of three: six points
    // make two segments.
    if (!points || count < 3 || count % 3 != 0)
        return false;
    DrawCall c;
    c.op = DrawOp::PolyBezierTo;
    c.from = state_.currentPos;
    c.points.assign(points, points + count);
    send(c);
    // The next connected call continues from the end of the last segment, so the position moves
    // there, again after sending.
    state_.currentPos = points[count - 1];
    return true;
}

// --- paths ---------------------------------------------------------------------------

bool DeviceContext::BeginPath()
{
    // The path flags are not part of DcState, so SaveDC and RestoreDC leave them as they are.
    inPath_ = true;
    send(OpOnly(DrawOp::BeginPath));
    return true;
}

bool DeviceContext::EndPath()
{
    if (!inPath_)
        return false;
    inPath_ = false;
    // The path is now finished and can be used by one stroke or fill; see pathOp.
    hasPath_ = true;
    send(OpOnly(DrawOp::EndPath));
    return true;
}

bool DeviceContext::CloseFigure()
{
    if (!inPath_)
        return false;
    send(OpOnly(DrawOp::CloseFigure));
    return true;
}

bool DeviceContext::AbortPath()
{
    // Works whether a path is open, finished or absent, and the backend is told in each case.
    inPath_ = false;
    hasPath_ = false;
    send(OpOnly(DrawOp::AbortPath));
    return true;
}

bool DeviceContext::pathOp(DrawOp op)
{
    // A path is drawn once, after EndPath; drawing uses it up.
    if (inPath_ || !hasPath_)
        return false;
    hasPath_ = false;
    send(OpOnly(op));
    return true;
}

bool DeviceContext::StrokePath() { return pathOp(DrawOp::StrokePath); }
bool DeviceContext::FillPath() { return pathOp(DrawOp::FillPath); }
bool DeviceContext::StrokeAndFillPath() { return pathOp(DrawOp::StrokeAndFillPath); }

// --- fills and pixels ----------------------------------------------------------------------

void DeviceContext::FillRect(const Rect& r, BrushPtr brush)
{
    // Without a brush nothing is sent. The brush travels in the call, so the selected one stays as
    // it is and no state change is reported.
    if (!brush)
        return;
    DrawCall c;
    c.op = DrawOp::FillRect;
    c.rect = r;
    c.brush = std::move(brush);
    send(c);
}

void DeviceContext::FillSolidRect(const Rect& r, COLORREF color) { FillRect(r, CreateSolidBrush(color)); }

void DeviceContext::FrameRect(const Rect& r, BrushPtr brush)
{
    if (!brush)
        return;
    DrawCall c;
    c.op = DrawOp::FrameRect;
    c.rect = r;
    c.brush = std::move(brush);
    send(c);
}

void DeviceContext::InvertRect(const Rect& r)
{
    DrawCall c;
    c.op = DrawOp::InvertRect;
    c.rect = r;
    send(c);
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    DrawCall c;
    c.op = DrawOp::PatBlt;
    // A negative width or height gives an edge before the origin, and the rectangle is passed on
    // that way.
    c.rect = {x, y, Sat(static_cast<long long>(x) + width), Sat(static_cast<long long>(y) + height)};
    c.rop = rop;
    send(c);
    return true;
}

void DeviceContext::DrawFocusRect(const Rect& r)
{
    // Every other pixel, in a pattern anchored to the device, inverted.
    static const BrushPtr dots = Brush::Pattern(2, 2, {RGB(255, 255, 255), 0, 0, RGB(255, 255, 255)});
    // The rectangle is taken to device units because the frame is built from single rows and
    // columns of pixels.
    Rect d = r;
    LPtoDP(&d);
    d = d.Normalized();
    if (d.IsRectEmpty())
        return;
    // The edges are one device pixel wide whatever the mapping.
    Rect edges[] = {{d.left, d.top, d.right, d.top + 1},
                    {d.left, d.bottom - 1, d.right, d.bottom},
                    {d.left, d.top + 1, d.left + 1, d.bottom - 1},
                    {d.right - 1, d.top + 1, d.right, d.bottom - 1}};
    // PATINVERT combines the pattern with the surface by XOR: white dots flip a pixel and black
    // ones leave it. Drawing the same frame a second time therefore removes it, so the upright
    // edges leave out the corner rows, which the horizontal edges already cover.
    BrushPtr old = SelectObject(dots);
    // The fixed origin puts the dots on the same pixels at each call, which the removal depends
    // on; a brush origin set by the caller would shift them.
    Point org = SetBrushOrg(0, 0);
    for (Rect e : edges) {
        if (e.IsRectEmpty())
            continue;
        // PatBlt takes logical units, so each edge is mapped back. Width and height may come out
        // negative in a mirrored mapping.
        DPtoLP(&e);
        PatBlt(e.left, e.top, e.right - e.left, e.bottom - e.top, PATINVERT);
    }
    // The origin and brush go back to the caller's values, and a recorder sees these changes too.
    SetBrushOrg(org.x, org.y);
    SelectObject(old);
}

bool DeviceContext::FillRgn(const Region& logicalRegion, BrushPtr brush)
{
    if (!brush)
        return false;
    DrawCall c;
    c.op = DrawOp::FillRegion;
    // The region is copied into shared storage, so a backend may keep the call's region after the
    // caller's own is gone.
    c.region = std::make_shared<const Region>(logicalRegion);
    c.brush = std::move(brush);
    send(c);
    return true;
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    DrawCall c;
    c.op = DrawOp::SetPixel;
    c.points = {{x, y}};
    c.color = color & 0x00FFFFFF;
    send(c);
    // Returns the colour that was asked for, less its top byte, not one read back from the
    // surface.
    return c.color;
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    // Read straight from the backend without regard to the clip. A backend that has no pixels
    // answers CLR_INVALID.
    return backend_->pixel(state_.map.toDevice({x, y}));
}

bool DeviceContext::ExtFloodFill(int x, int y, COLORREF color, int fillType)
{
    if (fillType != FLOODFILLBORDER && fillType != FLOODFILLSURFACE)
        return false;
    COLORREF start = GetPixel(x, y);
    color &= 0x00FFFFFF;
    // Nothing to fill: the start is outside, on the border, or (surface
    // fill) not of the surface colour. A backend without pixels records it.
    bool hasPixels = backend_->pixel({0, 0}) != CLR_INVALID;
    // Pixel (0, 0) shows whether the backend can be read at all. The start alone cannot tell,
    // since CLR_INVALID there could also mean a point off the surface.
    if (hasPixels) {
        if (start == CLR_INVALID)
            return false;
        // A border fill spreads until it meets `color`, so it cannot start on it; a surface fill
        // covers the area that has `color`, so it must start on it.
        if (fillType == FLOODFILLBORDER ? start == color : start != color)
            return false;
    }
    DrawCall c;
    c.op = DrawOp::FloodFill;
    c.points = {{x, y}};
    c.color = color;
    c.mode = fillType;
    send(c);
    return true;
}

// --- text -------------------------------------------------------------------------------

Size DeviceContext::GetTextExtent(const CString& text) const
{
    // The whole string is measured in pixels and converted once, so rounding does not add up from
    // character to character.
    auto f = RealFontOf(state_);
    int w = f->textWidth(text.c_str(), static_cast<std::size_t>(text.GetLength()));
    return {state_.map.widthToLogical(w), state_.map.heightToLogical(f->metrics().height())};
}

bool DeviceContext::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return false;
    auto f = RealFontOf(state_);
    const fonts::Metrics& m = f->metrics();
    const Mapping& map = state_.map;
    const LOGFONT& lf = state_.font->logFont();
    *tm = TEXTMETRIC{};
    // Each value is converted on its own, so with rounding the logical height can differ by a unit
    // from ascent plus descent.
    tm->tmAscent = map.heightToLogical(m.ascent);
    tm->tmDescent = map.heightToLogical(m.descent);
    tm->tmHeight = map.heightToLogical(m.height());
    tm->tmInternalLeading = map.heightToLogical(m.internalLeading);
    tm->tmExternalLeading = map.heightToLogical(m.externalLeading);
    tm->tmAveCharWidth = map.widthToLogical(m.aveCharWidth);
    tm->tmMaxCharWidth = map.widthToLogical(m.maxCharWidth);
    // A weight of 0 leaves the choice to the platform, so it is reported as normal.
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    // The platform sets this bit for variable-pitch fonts (the name is inverted).
    bool fixed = f->advance('i') == f->advance('W');
    // The upper four bits keep the family asked for. A variable-pitch font with FF_SWISS (0x20)
    // gives 0x20 | 1 | 0x04 = 0x25.
    tm->tmPitchAndFamily = static_cast<unsigned char>((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : 1) | 0x04);
    tm->tmCharSet = lf.lfCharSet;
    // The metrics are filled in either way; the result tells whether the realised font is valid.
    return f->valid();
}

bool DeviceContext::TextOut(int x, int y, const CString& text) { return ExtTextOut(x, y, 0, nullptr, text, nullptr); }

bool DeviceContext::ExtTextOut(int x, int y, unsigned options, const Rect* rect, const CString& text, const int* dx)
{
    // With TA_UPDATECP the x and y arguments are ignored: the text starts at the current position,
    // which then moves along by its advance.
    bool updateCp = (state_.textAlign & TA_UPDATECP) != 0;
    if (updateCp) {
        x = state_.currentPos.x;
        y = state_.currentPos.y;
    }
    DrawCall c;
    c.op = DrawOp::TextOut;
    c.points = {{x, y}};
    c.options = options;
    // Without a rectangle the two options that refer to one are cleared; otherwise a backend would
    // fill or clip to the empty default.
    if (rect)
        c.rect = *rect;
    else
        c.options &= ~(ETO_OPAQUE | ETO_CLIPPED);
    c.text = text.str();
    // The array must hold one advance for each byte of the text; a shorter one would be read past
    // its end.
    if (dx)
        c.dx.assign(dx, dx + text.GetLength());
    send(c);
    // The position moves after sending, so that the backend still sees the start of the text in
    // the state.
    if (updateCp) {
        // Advances from a file may add up beyond int.
        long long advance = 0;
        if (dx) {
            for (int i = 0; i < text.GetLength(); ++i)
                advance += dx[i];
        } else {
            advance = GetTextExtent(text).cx;
        }
        // When logical x runs to the left, going forward on the device means a smaller logical x,
        // so the advance is subtracted.
        long long x1 = state_.currentPos.x + (state_.map.xLeft() ? -advance : advance);
        state_.currentPos.x = static_cast<int>(std::clamp<long long>(x1, INT32_MIN, INT32_MAX));
    }
    return true;
}

// Works in three stages: '&' prefixes are resolved, the text is split into lines measured in
// device pixels, and then either the rectangle is sized (DT_CALCRECT) or the lines are placed and
// sent through ExtTextOut in runs. Positions are logical, so measured widths are converted where
// they are used. The result is a height in logical units, or 0 without a rectangle.
int DeviceContext::DrawText(const CString& text, Rect* rect, unsigned format)
{
    if (!rect)
        return 0;
    auto font = RealFontOf(state_);
    const Mapping& map = state_.map;
    // Logical y runs up the device in y-up mappings: lines then advance by
    // subtracting, and a measured rectangle's bottom lies below its top.
    const int ydir = map.yUp() ? -1 : 1;
    const int xdir = map.xLeft() ? -1 : 1;
    const bool single = (format & DT_SINGLELINE) != 0;
    // DT_SINGLELINE wins over DT_WORDBREAK.
    const bool wrap = (format & DT_WORDBREAK) != 0 && !single;
    ShownText shown = ResolvePrefixes(text.view(), (format & DT_NOPREFIX) == 0);

    const int lineHeightDev = font->metrics().height();
    const int lineHeight = map.heightToLogical(lineHeightDev);
    // The width available is converted to pixels, because lines are broken by adding up glyph
    // advances in pixels.
    const int maxWidthDev = map.widthToDevice(Sat(Span(rect->left, rect->right)));

    // Split into lines of [begin, end) byte ranges of the shown text.
    struct Line {
        // A half-open range into the shown bytes, after prefixes are resolved, so it also indexes
        // the underline flags.
        std::size_t begin, end;
        int widthDev;
    };
    std::vector<Line> lines;
    const std::string& s = shown.bytes;
    auto widthOf = [&](std::size_t b, std::size_t e) {
        return font->textWidth(s.data() + b, e - b);
    };
    std::size_t pos = 0;
    while (true) {
        std::size_t end = pos;
        // In single-line mode CR and LF do not end the line; they stay in it as ordinary bytes.
        while (end < s.size() && (single || (s[end] != '\r' && s[end] != '\n')))
            ++end;
        // Break the paragraph [pos, end) into lines.
        std::size_t b = pos;
        if (!wrap) {
            lines.push_back({b, end, widthOf(b, end)});
        } else {
            // The body runs at least once, so an empty paragraph still gives one empty line and a
            // blank line keeps its height.
            do {
                std::size_t lineEnd = b, lastBreak = std::string::npos;
                long long w = 0;  // spaces add up past int in a long enough text
                while (lineEnd < end) {
                    int cw = font->advance(static_cast<unsigned char>(s[lineEnd]));
                    // A space is noted as a place to break and does not itself overflow the line.
                    // The test lineEnd > b lets at least one character through, so the loop
                    // advances even when the rectangle has no width.
                    if (s[lineEnd] == ' ')
                        lastBreak = lineEnd;
                    else if (w + cw > maxWidthDev && lineEnd > b)
                        break;
                    w += cw;
                    ++lineEnd;
                }
                std::size_t next = lineEnd;
                if (lineEnd < end) {
                    // With characters 10 wide and 50 available, "aaa bbb" overflows at the sixth
                    // character; the line goes back to the space at index 3 and the next one
                    // starts with "bbb".
                    if (lastBreak != std::string::npos && lastBreak > b) {
                        lineEnd = lastBreak;
                        next = lastBreak;
                    }
                    // A word wider than the line is cut where it overflows.
                }
                // Trailing spaces are left out of the line and its width, so they do not shift
                // centred or right-aligned text.
                std::size_t trimmed = lineEnd;
                while (trimmed > b && s[trimmed - 1] == ' ')
                    --trimmed;
                lines.push_back({b, trimmed, widthOf(b, trimmed)});
                // Spaces at the break are skipped, so the next line starts with a word. If nothing
                // but spaces is left, the paragraph ends without a further line.
                while (next < end && s[next] == ' ')
                    ++next;
                b = next;
            } while (b < end);
        }
        if (end >= s.size() || single)
            break;
        // One line end: CR LF, LF or CR.
        pos = end + ((s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ? 2 : 1);
        if (pos > s.size())
            break;
    }
    if (lines.empty())
        lines.push_back({0, 0, 0});

    int maxWidthLineDev = 0;
    for (const Line& l : lines)
        maxWidthLineDev = std::max(maxWidthLineDev, l.widthDev);
    const int totalHeight = Sat(static_cast<long long>(lineHeight) * static_cast<long long>(lines.size()));

    // Measuring moves the right and bottom edges alone and draws nothing. The width becomes that
    // of the widest line. With y upward, a top of 0 and a height of 40 give a bottom of −40.
    if (format & DT_CALCRECT) {
        rect->right = Sat(rect->left + static_cast<long long>(xdir) * map.widthToLogical(maxWidthLineDev));
        rect->bottom = Sat(rect->top + static_cast<long long>(ydir) * totalHeight);
        return totalHeight;
    }

    // Vertical start for single lines; multi-line text starts at the top.
    int top = rect->top;
    int boxHeight = Sat(Span(rect->top, rect->bottom));
    int offset = 0;
    // A 16-unit line in a box of 40 starts 12 down when centred and 24 down at the bottom. If the
    // line is taller than the box the offset is negative and the text begins above it.
    if (single) {
        if (format & DT_VCENTER)
            offset = (boxHeight - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            offset = boxHeight - lineHeight;
    }
    top = Sat(top + static_cast<long long>(ydir) * offset);

    // Text is laid out from the left, at the top of each line, whatever the
    // caller's alignment was; clipped to the rectangle unless DT_NOCLIP.
    unsigned oldAlign = state_.textAlign;
    // Changed when it differs, so that a recorder is not given needless records. This also
    // switches TA_UPDATECP off; with it on, ExtTextOut would ignore the positions computed below.
    if (oldAlign != (TA_LEFT | TA_TOP))
        SetTextAlign(TA_LEFT | TA_TOP);
    unsigned options = (format & DT_NOCLIP) ? 0u : static_cast<unsigned>(ETO_CLIPPED);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int widthLog = map.widthToLogical(l.widthDev);
        int boxWidth = Sat(Span(rect->left, rect->right));
        int x = rect->left;
        if (format & DT_CENTER)
            x = Sat(x + static_cast<long long>(xdir) * ((boxWidth - widthLog) / 2));
        else if (format & DT_RIGHT)
            x = Sat(x + static_cast<long long>(xdir) * (boxWidth - widthLog));
        // Computed from the top for each line, in whole logical line heights, so that the lines
        // add up to the height returned.
        int y = Sat(top + static_cast<long long>(ydir) * lineHeight * static_cast<long long>(i));
        // Runs of plain and underlined characters; an underlined one is drawn
        // with the same font underlined, so every backend sees plain text.
        std::size_t k = l.begin;
        long long penDev = 0;  // runs of a long line add up past int
        while (k < l.end) {
            bool u = shown.underlined[k];
            std::size_t e = k;
            while (e < l.end && shown.underlined[e] == u)
                ++e;
            // The pen is kept in pixels from the start of the line and converted afresh for each
            // run, so rounding errors do not build up from run to run.
            int xk = Sat(x + static_cast<long long>(xdir) * map.widthToLogical(Sat(penDev)));
            CString run(s.data() + k, static_cast<int>(e - k));
            if (u) {
                // A copy of the selected font with underlining on is selected for this run and
                // then replaced by the old one. The local `font` stays the plain one, which
                // measures runs of both kinds.
                LOGFONT lf = state_.font->logFont();
                lf.lfUnderline = 1;
                FontPtr old = SelectObject(CreateFontIndirect(lf));
                ExtTextOut(xk, y, options, rect, run, nullptr);
                SelectObject(old);
            } else {
                ExtTextOut(xk, y, options, rect, run, nullptr);
            }
            penDev += widthOf(k, e);
            k = e;
        }
    }
    if (oldAlign != (TA_LEFT | TA_TOP))
        SetTextAlign(oldAlign);
    // The distance from the top of the rectangle to the lower edge of the text: a centred 16-unit
    // line in a box of 40 returns 12 + 16 = 28.
    return Sat(static_cast<long long>(offset) + totalHeight);
}

// --- pictures ------------------------------------------------------------------------

int DeviceContext::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                                 const Dib& dib, DWORD rop)
{
    // Sizes of zero are refused, but negative ones pass: they put the far edge before the near
    // one, which is how a mirrored picture is expressed.
    if (dib.isNull() || wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0)
        return 0;
    DrawCall c;
    c.op = DrawOp::StretchDib;
    c.rect = {xDest, yDest, Sat(static_cast<long long>(xDest) + wDest), Sat(static_cast<long long>(yDest) + hDest)};
    c.source = {xSrc, ySrc, Sat(static_cast<long long>(xSrc) + wSrc), Sat(static_cast<long long>(ySrc) + hSrc)};
    // The picture is borrowed, not copied. StretchBlt passes a temporary one, so a backend must
    // finish with it, or copy it, before draw() returns.
    c.dib = &dib;
    c.rop = rop;
    send(c);
    // The count of picture rows asked for, whatever part of them the clip lets through.
    return Sat(std::llabs(static_cast<long long>(hSrc)));
}

int DeviceContext::PlgDIBits(const Point dest[3], int xSrc, int ySrc, int wSrc, int hSrc, const Dib& dib, DWORD rop)
{
    if (dib.isNull() || wSrc == 0 || hSrc == 0)
        return 0;
    DrawCall c;
    c.op = DrawOp::StretchDib;
    // The points mark this as a parallelogram; StretchDIBits leaves them empty. The fourth corner
    // is the second plus the third minus the first: (0, 0), (10, 0) and (5, 8) give (15, 8), and a
    // box from (0, 0) to (15, 8).
    c.points = {dest[0], dest[1], dest[2]};
    // The box around the parallelogram, for backends that draw boxes only.
    long long x3 = static_cast<long long>(dest[1].x) + dest[2].x - dest[0].x;
    long long y3 = static_cast<long long>(dest[1].y) + dest[2].y - dest[0].y;
    c.rect = {Sat(std::min({static_cast<long long>(dest[0].x), static_cast<long long>(dest[1].x),
                            static_cast<long long>(dest[2].x), x3})),
              Sat(std::min({static_cast<long long>(dest[0].y), static_cast<long long>(dest[1].y),
                            static_cast<long long>(dest[2].y), y3})),
              Sat(std::max({static_cast<long long>(dest[0].x), static_cast<long long>(dest[1].x),
                            static_cast<long long>(dest[2].x), x3})),
              Sat(std::max({static_cast<long long>(dest[0].y), static_cast<long long>(dest[1].y),
                            static_cast<long long>(dest[2].y), y3}))};
    c.source = {xSrc, ySrc, Sat(static_cast<long long>(xSrc) + wSrc), Sat(static_cast<long long>(ySrc) + hSrc)};
    c.dib = &dib;
    c.rop = rop;
    send(c);
    return Sat(std::llabs(static_cast<long long>(hSrc)));
}

int DeviceContext::SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, const Dib& dib)
{
    // One device pixel per picture pixel: the destination size is the
    // device size expressed in logical units.
    Size s{width, height};
    // With y upward the height turns negative, so the rectangle extends down the device from yDest
    // and the picture stays upright.
    DPtoLP(&s);
    // A picture smaller than half a logical unit rounds to nothing and is not drawn.
    if (s.cx == 0 || s.cy == 0)
        return 0;
    return StretchDIBits(xDest, yDest, s.cx, s.cy, xSrc, ySrc, width, height, dib, SRCCOPY);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc, DWORD rop)
{
    // The same logical size is used on both sides, but each context applies its own mapping, so
    // the picture is still scaled if the mappings differ.
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc,
                               int wSrc, int hSrc, DWORD rop)
{
    // The source's device rectangle, read pixel by pixel into a picture
    // that is then drawn like any other.
    Rect s{xSrc, ySrc, Sat(static_cast<long long>(xSrc) + wSrc), Sat(static_cast<long long>(ySrc) + hSrc)};
    // The source rectangle goes through the source's mapping. Its edges stay unsorted in s, as
    // their order decides the mirroring below.
    src.LPtoDP(&s);
    Size ds = src.backend_->deviceSize();
    Rect n = s.Normalized();
    n.left = std::max(n.left, 0);
    n.top = std::max(n.top, 0);
    n.right = std::min(n.right, ds.cx);
    n.bottom = std::min(n.bottom, ds.cy);
    // The first pixel serves as a probe: a source without pixels to read, such as a recorder,
    // makes the call fail.
    if (n.IsRectEmpty() || src.backend_->pixel({n.left, n.top}) == CLR_INVALID)
        return false;
    auto dib = Dib::create(n.Width(), n.Height(), 32, RowOrder::TopDown);
    if (!dib)
        return false;
    for (int yy = 0; yy < n.Height(); ++yy)
        for (int xx = 0; xx < n.Width(); ++xx) {
            COLORREF c = src.backend_->pixel({n.left + xx, n.top + yy});
            // COLORREF has red in the lowest byte and the picture has blue there, so the bytes are
            // swapped: RGB(1, 2, 3) is 0x00030201 and is stored as 0x00010203.
            dib->setPixel(xx, yy, static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)));
        }
    // A source given right to left or bottom to top mirrors, as it does for pictures.
    int sx = s.left <= s.right ? 0 : n.Width(), sw = s.left <= s.right ? n.Width() : -n.Width();
    // Mirroring is expressed by starting at the far edge with a negative size: 10 rows read upward
    // become start 10 and height −10.
    int sy = s.top <= s.bottom ? 0 : n.Height(), sh = s.top <= s.bottom ? n.Height() : -n.Height();
    // The pixels were all read before drawing starts, so source and destination may be the same
    // context, with overlapping areas.
    return StretchDIBits(x, y, width, height, sx, sy, sw, sh, *dib, rop) != 0;
}

}  // namespace vesk::gfx
