/*
 * Plays the records of an enhanced metafile onto a DeviceContext so that its frame fills a
 * destination rectangle. Impl keeps the metafile's world and page mapping itself and folds them
 * with the frame mapping into one transform, `total`; most handlers map their points through it
 * and hand plain integer coordinates to the context. Each record goes through play(), which checks
 * the budgets and the record's length, and then dispatch(), which picks a handler. Creation
 * records fill an object table, and pens and fonts are scaled when they are selected. The
 * constructor saves the context and end() restores it, also when playback stops at an error. A
 * change to the mapping has to be followed by update().
 */
#include "platform/gfx/metafile/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/WorldFigures.h"

namespace vesk::gfx {

namespace {

// Differences and sums of stored 32-bit values are taken in 64 bits and
// clamped, since a file may hold any value in each.
int clamped(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// x' = a·x + c·y + e, y' = b·x + d·y + f (the layout of a stored transform).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This transform applied after `first`.
    Affine after(const Affine& first) const {
        // A matrix product with `first` on the right. With `first` moving by e = 5 and this one
        // scaling by a = 2, the result has e = 2 * 5 = 10: the move is scaled too.
        return {a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
};

// The metafile's own mapping, kept apart from the context's.
struct EmfMapping {
    // The extents start at 1 and the records that set them refuse zero, so pageTransform() can
    // divide by the window extent.
    int mode = MM_TEXT;
    Point windowOrg{};
    Size windowExt{1, 1};
    Point viewportOrg{};
    Size viewportExt{1, 1};
};

// What a save in the metafile keeps besides the context's own state. One entry is pushed for each
// SaveDC made by a record, so both stacks have to grow and shrink together.
struct SavedState {
    EmfMapping map;
    Affine world;
};

// The bit of an extended pen's style that marks it geometric, with a width in world units, rather
// than cosmetic.
constexpr uint32_t kPsGeometric = 0x00010000;
// Bounds the memory that a file made of nothing but save records could claim.
constexpr int kMaxSaveDepth = 1024;

Status shortRecord() { return Error::badFormat("enhanced metafile record too short"); }

// Copies the bits through memcpy because reading an integer's storage as a float through a cast
// pointer is undefined in C++. The value may be infinite or NaN; roundToInt() catches that for
// coordinates.
float readFloat(ByteReader& r) {
    uint32_t bits = r.u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

// The state of one playback, from the constructor's SaveDC to the RestoreDC in end().
struct EmfPlayer::Impl {
    // Held by reference: the context must outlive the player, whose destructor still restores it.
    DeviceContext& dc;
    // A copy, so no reference to the Emf is kept here.
    EmfHeader header;
    Rect dest;
    MetaObjectTable objects;
    EmfMapping map;
    // Set by the file's world transform records and applied first to a point.
    Affine world;
    // Fixed once setupFrame() has run. It has no rotation or shear, which framePoint() relies on.
    Affine frameToDest;
    // World, page and frame in one. It is a cached product, stale after a change to `map` or
    // `world` until update() runs.
    Affine total;
    std::vector<SavedState> saves;
    bool widened = false;  // WIDENPATH since the path was ended
    int startDepth = 0;
    bool finished = false;
    // The clip in force before playback. clipRecord() intersects with it, so the metafile can't
    // draw outside what the caller allowed.
    std::optional<Region> baseClip;
    // Both budgets are sized from the metafile's bytes and checked in play() before a record is
    // handled. Region work is charged to this one through add().
    ClipBudget budget;
    DrawBudget drawBudget;

    Impl(DeviceContext& d, const Emf& emf, const Rect& r)
        : dc(d), header(emf.header()), dest(r), objects(emf.header().handles), budget(d, emf.bits().size()),
          drawBudget(d, emf.bits().size()) {
        // Depth and clip are taken before SaveDC(), so that end() undoes that save as well and
        // baseClip is the caller's own.
        startDepth = dc.SaveDepth();
        baseClip = dc.state().clip;
        dc.SaveDC();
        // Playback starts from the platform's default attributes.
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(SYSTEM_FONT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(RGB(255, 255, 255));
        dc.SetBkMode(OPAQUE);
        dc.SetROP2(R2_COPYPEN);
        dc.SetPolyFillMode(ALTERNATE);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.SetArcDirection(AD_COUNTERCLOCKWISE);
        // The frame comes first, since update() multiplies it into `total`.
        setupFrame();
        update();
    }

    // The picture frame, in reference-device pixels, onto the destination.
    void setupFrame() {
        double fx0 = 0, fy0 = 0, fw = 0, fh = 0;
        const EmfHeader& h = header;
        if (h.device.cx > 0 && h.device.cy > 0 && h.millimeters.cx > 0 && h.millimeters.cy > 0) {
            // The frame is in hundredths of a millimetre. A device of 1920 pixels over 508 mm
            // gives 1920 / 50800 pixels per unit, so a frame 2540 units wide spans 96 pixels.
            double px = double(h.device.cx) / (double(h.millimeters.cx) * 100.0);
            double py = double(h.device.cy) / (double(h.millimeters.cy) * 100.0);
            fx0 = h.frame.left * px;
            fy0 = h.frame.top * py;
            // Subtracted as doubles: a frame from INT_MIN to INT_MAX is wider than int can hold.
            fw = (double(h.frame.right) - h.frame.left) * px;
            fh = (double(h.frame.bottom) - h.frame.top) * py;
        }
        // Without a usable frame the drawn bounds (inclusive pixels) stand in.
        if (fw <= 0 || fh <= 0) {
            fx0 = h.bounds.left;
            fy0 = h.bounds.top;
            // Inclusive bounds of 0..9 cover ten pixels, hence the + 1.
            fw = double(h.bounds.right) - h.bounds.left + 1;
            fh = double(h.bounds.bottom) - h.bounds.top + 1;
        }
        // Empty or reversed bounds would otherwise lead to a division by zero or an unwanted
        // mirroring below.
        if (fw <= 0)
            fw = 1;
        if (fh <= 0)
            fh = 1;
        // A destination with right < left gives a negative scale and so a mirrored picture: 10..0
        // over a frame of 10 pixels gives -1.
        double sx = (double(dest.right) - dest.left) / fw;
        double sy = (double(dest.bottom) - dest.top) / fh;
        // The offsets put the frame's top left corner exactly on the destination's: fx0 * sx +
        // (left - fx0 * sx) = left.
        frameToDest = {sx, 0, 0, sy, dest.left - fx0 * sx, dest.top - fy0 * sy};
    }

    // Builds the step from page units to reference-device pixels afresh from `map`. MM_TEXT keeps
    // a scale of 1 and applies just the two origins.
    Affine pageTransform() const {
        double sx = 1, sy = 1;
        const EmfHeader& h = header;
        auto metric = [&](double unitsPerMm) {
            if (h.millimeters.cx > 0 && h.millimeters.cy > 0) {
                // Pixels per millimetre divided by units per millimetre. With 1920 pixels over 480
                // mm, MM_LOMETRIC gives 4 / 10 = 0.4 pixels a unit. Without a usable size in
                // millimetres the scale stays 1.
                sx = double(h.device.cx) / (h.millimeters.cx * unitsPerMm);
                // Negative because y grows upward in the metric and English modes but downward on
                // the device.
                sy = -double(h.device.cy) / (h.millimeters.cy * unitsPerMm);
            }
        };
        switch (map.mode) {
        case MM_LOMETRIC: metric(10.0); break;
        case MM_HIMETRIC: metric(100.0); break;
        // The unit is a hundredth of an inch, and an inch is 25.4 mm. The next two modes use
        // thousandths and 1440ths in the same way.
        case MM_LOENGLISH: metric(100.0 / 25.4); break;
        case MM_HIENGLISH: metric(1000.0 / 25.4); break;
        case MM_TWIPS: metric(1440.0 / 25.4); break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC: {
            sx = double(map.viewportExt.cx) / map.windowExt.cx;
            sy = double(map.viewportExt.cy) / map.windowExt.cy;
            if (map.mode == MM_ISOTROPIC) {
                // Both axes take the smaller scale, each keeping its sign.
                double s = std::min(std::fabs(sx), std::fabs(sy));
                // Scales of 2 and -3 become 2 and -2: the flip of the y axis survives.
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        }
        default:
            break;
        }
        // Chosen so that the window origin lands on the viewport origin.
        return {sx, 0, 0, sy, map.viewportOrg.x - map.windowOrg.x * sx, map.viewportOrg.y - map.windowOrg.y * sy};
    }

    // Read from right to left: world first, then page, then frame. Swapping them would, for
    // instance, scale the frame's offset by the page scale.
    void update() { total = frameToDest.after(pageTransform().after(world)); }

    // Turns a mapped coordinate into an int without an undefined cast. NaN and infinity become 0,
    // and the limit of a thousand million keeps the difference of two results, at most
    // 2,000,000,000, within int as well.
    static int roundToInt(double v) {
        if (!std::isfinite(v))
            return 0;
        v = std::round(v);  // halves away from zero
        if (v > 1e9)
            return 1000000000;
        if (v < -1e9)
            return -1000000000;
        return int(v);
    }
    // Takes doubles so that callers can pass sums such as x + w that may not fit in int.
    Point pt(double x, double y) const {
        return {roundToInt(total.a * x + total.c * y + total.e), roundToInt(total.b * x + total.d * y + total.f)};
    }
    // Maps two opposite corners. A mirroring transform can leave left > right, so callers that
    // need an ordered box normalize the result, and under rotation or shear the two corners no
    // longer describe the shape, which is why the shape handlers test skewed() first.
    Rect rect(const Rect& r) const {
        Point a = pt(r.left, r.top);
        Point b = pt(r.right, r.bottom);
        return {a.x, a.y, b.x, b.y};
    }
    // The length of a mapped unit step along x. It is not negative even when the axis is flipped,
    // and it holds under rotation, where total.a alone would shrink.
    double scaleX() const { return std::hypot(total.a, total.b); }
    double scaleY() const { return std::hypot(total.c, total.d); }
    int lengthX(int v) const { return roundToInt(v * scaleX()); }
    int lengthY(int v) const { return roundToInt(v * scaleY()); }

    // True when the way from the metafile's device to ours mirrors the
    // picture: arcs then run the other way round on our device.
    bool mirrored() const {
        const Mapping& m = dc.state().map;
        // One flipped axis mirrors, while two make a half turn, so the signs are compared. In the
        // same way a mirror in the frame and another in the context cancel each other.
        bool frameFlip = (frameToDest.a < 0) != (frameToDest.d < 0);
        bool dcFlip = m.xLeft() != m.yUp();
        return frameFlip != dcFlip;
    }

    // ---- reading helpers -------------------------------------------------

    Point readPointL(ByteReader& r) {
        // Doesn't check for the end of the record; callers test r.failed() once their fields are
        // read.
        int x = r.i32();
        int y = r.i32();
        return {x, y};
    }

    // Points of 16 or 32 bits, mapped; the count is checked against the record.
    Result<std::vector<Point>> readPoints(ByteReader& r, uint64_t count, bool small) {
        size_t each = small ? 4 : 8;
        // Dividing the bytes left avoids a product that might wrap, and the test stands before the
        // vector is allocated. With 20 bytes left, five 16-bit points pass and six are refused.
        if (count > r.remaining() / each)
            return Error::badFormat("enhanced metafile point count exceeds its record");
        std::vector<Point> out(static_cast<size_t>(count));
        for (auto& p : out) {
            int x = small ? r.i16() : r.i32();
            int y = small ? r.i16() : r.i32();
            p = pt(x, y);
        }
        return out;
    }

    // A bitmap carried inside a record at the given offsets (from the record's start).
    Result<Dib> readDib(std::span<const uint8_t> rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                        uint32_t cbBits, uint32_t usage) {
        // Summed in 64 bits, since two large 32-bit offsets and sizes could wrap to a small value.
        // subspan() below requires ranges that lie inside the record.
        if (uint64_t(offBmi) + cbBmi > rec.size() || uint64_t(offBits) + cbBits > rec.size())
            return Error::badFormat("enhanced metafile bitmap outside its record");
        return Dib::fromInfoAndBits(rec.subspan(offBmi, cbBmi), rec.subspan(offBits, cbBits),
                                    usage == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors);
    }

    // ---- objects ----------------------------------------------------------

    Status select(uint32_t index) {
        // The remaining bits number the stock object: 0x80000004 selects stock object 4.
        if (index & Emf::kStockFlag) {
            // Stock objects the context lacks (the default palette) select without effect.
            dc.SelectStockObject(int(index & ~Emf::kStockFlag));
            return {};
        }
        const MetaObject* o = objects.get(index);
        if (!o)
            return Error::badFormat("enhanced metafile selects an object that does not exist");
        switch (o->kind) {
        case MetaObject::Kind::Pen: {
            // Works on a copy, so the table keeps the width as the file gave it. The scale is the
            // one in force now: a pen selected again after a transform change is scaled anew.
            LOGPEN lp = o->pen;
            // Geometric widths scale with the picture; cosmetic pens (the
            // flag clear in an extended pen) stay one pixel.
            if (lp.lopnWidth.x != 0 && lp.lopnWidth.y != -1)
                lp.lopnWidth.x = std::max(1, lengthX(lp.lopnWidth.x));
            else
                lp.lopnWidth.x = 0;
            // y carries just the cosmetic mark set by EMR_EXTCREATEPEN and must not reach
            // CreatePenIndirect.
            lp.lopnWidth.y = 0;
            // If no pen can be made, the one selected before stays.
            if (auto p = CreatePenIndirect(lp))
                dc.SelectObject(p);
            break;
        }
        case MetaObject::Kind::Brush:
            if (o->brush)
                dc.SelectObject(o->brush);
            break;
        case MetaObject::Kind::Font: {
            LOGFONT lf = o->font;
            // Sizes are taken as doubles: a file may store INT_MIN, whose magnitude int lacks.
            int h = roundToInt(std::fabs(double(lf.lfHeight)) * scaleY());
            // The sign tells character height from cell height and is kept, and 0 still asks for
            // the default. Other heights don't shrink to 0: -12 at a scale of 0.01 rounds to 0 and
            // becomes -1.
            lf.lfHeight = lf.lfHeight < 0 ? -std::max(1, h) : (lf.lfHeight > 0 ? std::max(1, h) : 0);
            lf.lfWidth = roundToInt(std::fabs(double(lf.lfWidth)) * scaleX());
            if (auto f = CreateFontIndirect(lf))
                dc.SelectObject(f);
            break;
        }
        // Palettes end up here and select without effect.
        default:
            break;
        }
        return {};
    }


    // ---- world transforms with rotation or shear --------------------------

    // True when the picture's axes do not stay the device's axes: a box is
    // then no longer a box, and shapes are drawn as curves carried through
    // the transform.
    bool skewed() const {
        // The limit is relative to the scale, so it works for tiny and huge pictures alike, and
        // rounding dust left by a rotation and its inverse isn't taken for a turn. A quarter turn
        // has a = d = 0 and counts as skewed.
        return std::fabs(total.b) + std::fabs(total.c) > 1e-12 * (std::fabs(total.a) + std::fabs(total.d));
    }

    // Device pixels per world unit, at most: the step of curves along arcs.
    double arcStep(double worldRadius) const {
        const Mapping& m = dc.state().map;
        // Measured over 65536 units and divided back, so that a scale below one pixel per unit
        // keeps its fraction. The lower limit in the next line keeps the result above zero.
        double dcScale = std::max(m.widthToDevice(1 << 16), m.heightToDevice(1 << 16)) / 65536.0;
        double s = std::max(scaleX(), scaleY()) * std::max(dcScale, 1.0 / 65536);
        return world::ArcStep(std::fabs(worldRadius) * s);
    }

    // Arcs turn counterclockwise (or clockwise) as the picture's device sees
    // them; on a y-down device growing angles turn clockwise, unless the
    // world and page mirror.
    bool increasingAngles() const {
        // Leaves the frame out on purpose: the direction is defined as the picture's own device
        // sees it, and a mirroring destination then carries the finished curve along.
        Affine w = pageTransform().after(world);
        bool mirror = w.a * w.d - w.b * w.c < 0;
        bool counter = dc.GetArcDirection() != AD_CLOCKWISE;
        // With the default counterclockwise direction and no mirroring, counter is true and mirror
        // false, so angles decrease. In MM_HIMETRIC the y axis is flipped, mirror is true and they
        // increase.
        return counter == mirror;
    }

    std::vector<Point> mapped(const world::Curves& c) const {
        std::vector<Point> out;
        out.reserve(c.size());
        for (const world::DPoint& p : c)
            out.push_back(pt(p.x, p.y));
        return out;
    }

    // A figure of curves in world units: added to the path being built, or
    // drawn as a path of its own (filled when closed).
    void drawCurves(const world::Curves& c, bool closed) {
        // One cubic curve needs a start point and three more.
        if (c.size() < 4)
            return;
        std::vector<Point> pts = mapped(c);
        // Has to be asked before BeginPath(). When the file is building a path, the figure just
        // joins it and is painted by the file's own fill or stroke record.
        bool own = !dc.InPath();
        if (own)
            dc.BeginPath();
        dc.PolyBezier(pts.data(), int(pts.size()));
        if (closed)
            dc.CloseFigure();
        if (own) {
            dc.EndPath();
            if (closed)
                dc.StrokeAndFillPath();
            else
                dc.StrokePath();
        }
    }

    // Continues the current figure along curves: a line to their start,
    // then the curves; the current position ends at their end.
    void continueCurves(const world::Curves& c) {
        // An empty curve list has no start to draw to, and pts[0] below needs one.
        if (c.empty())
            return;
        std::vector<Point> pts = mapped(c);
        dc.LineTo(pts[0]);
        // PolyBezierTo takes points in threes, the start being the current position: of 7 points,
        // 6 are passed. A single point leaves just the line.
        if (pts.size() >= 4)
            dc.PolyBezierTo(pts.data() + 1, int((pts.size() - 1) / 3 * 3));
    }

    // Draws a box-based shape under a rotated or sheared transform. dispatch() calls it with the
    // box already read and the reader standing at the fields after it, so corner sizes or arc ends
    // are still read here.
    Status shapeRecord(uint32_t type, const Rect& rc, ByteReader& r) {
        // Half the longer side stands for the radius. The sides are taken as doubles because their
        // difference may exceed int.
        double step = arcStep(std::max(std::fabs(double(rc.right) - rc.left), std::fabs(double(rc.bottom) - rc.top)) / 2);
        switch (type) {
        case EMR_RECTANGLE:
            drawCurves(world::Rectangle(rc.left, rc.top, rc.right, rc.bottom), true);
            return {};
        case EMR_ELLIPSE:
            drawCurves(world::Ellipse(rc.left, rc.top, rc.right, rc.bottom, step), true);
            return {};
        case EMR_ROUNDRECT: {
            int cw = r.i32(), ch = r.i32();
            if (r.failed())
                return shortRecord();
            drawCurves(world::RoundRect(rc.left, rc.top, rc.right, rc.bottom, cw, ch, step), true);
            return {};
        }
        // Arc, chord and pie share this layout: after the box come the points that set the start
        // and end directions.
        default: {
            Point s = readPointL(r);
            Point e = readPointL(r);
            if (r.failed())
                return shortRecord();
            world::Curves c = world::ArcOfBox(rc.left, rc.top, rc.right, rc.bottom, {double(s.x), double(s.y)},
                                              {double(e.x), double(e.y)}, increasingAngles(), step);
            if (c.empty())
                return {};
            // A pie runs through the centre before it closes, a chord closes straight across, and
            // an arc stays open and is stroked without a fill.
            if (type == EMR_PIE)
                world::AppendLine(c, {(double(rc.left) + rc.right) / 2, (double(rc.top) + rc.bottom) / 2});
            drawCurves(c, type != EMR_ARC);
            return {};
        }
        }
    }

    // A bitmap into the destination rectangle (x, y, w, h) in world units;
    // turned or sheared, it fills the transformed parallelogram.
    void drawDib(int x, int y, int w, int h, int xSrc, int top, int wSrc, int hSrc, const Dib& dib, DWORD rop) {
        if (skewed()) {
            // Top left, top right and bottom left; the fourth corner of the parallelogram follows
            // from these three.
            Point corners[3] = {pt(x, y), pt(double(x) + w, y), pt(x, double(y) + h)};
            dc.PlgDIBits(corners, xSrc, top, wSrc, hSrc, dib, rop);
            return;
        }
        Point a = pt(x, y);
        // Both corners are mapped and the size is their difference, so blits that touch in the
        // file still touch. At a scale of 1.5, x = 1 and w = 1 give 2..3, and the next blit starts
        // at 3; a width rounded by itself would be 2 and overlap it.
        Point b = pt(double(x) + w, double(y) + h);
        dc.StretchDIBits(a.x, a.y, clamped(int64_t(b.x) - a.x), clamped(int64_t(b.y) - a.y), xSrc, top, wSrc, hSrc, dib,
                         rop);
    }

    // ---- arcs that continue the current figure, point lists ---------------

    Status arcToRecord(ByteReader& r) {
        // Reads the fields of an ordinary arc, but works in world units with or without skew and
        // moves the current position to the arc's end.
        Rect rc = ReadRectL(r);
        Point s = readPointL(r);
        Point e = readPointL(r);
        if (r.failed())
            return shortRecord();
        double step = arcStep(std::max(std::fabs(double(rc.right) - rc.left), std::fabs(double(rc.bottom) - rc.top)) / 2);
        continueCurves(world::ArcOfBox(rc.left, rc.top, rc.right, rc.bottom, {double(s.x), double(s.y)},
                                       {double(e.x), double(e.y)}, increasingAngles(), step));
        return {};
    }

    // A line from the current position to a circle, then along it by an
    // angle in degrees (counterclockwise when positive).
    Status angleArcRecord(ByteReader& r) {
        Point c = readPointL(r);
        uint32_t radius = r.u32();
        float start = readFloat(r);
        float sweep = readFloat(r);
        if (r.failed())
            return shortRecord();
        // Infinite or NaN angles can't be drawn; the record is passed over and playback goes on.
        if (!std::isfinite(start) || !std::isfinite(sweep))
            return {};
        constexpr double kDeg = 3.14159265358979323846 / 180;
        // Whole turns are dropped from the start angle, so 450 degrees becomes 90.
        double a0 = std::fmod(double(start), 360.0) * kDeg;
        // Two turns draw all a longer sweep would.
        double sw = std::clamp(double(sweep), -720.0, 720.0) * kDeg;
        double rad = double(radius);
        // y is subtracted because it grows downward: at 90 degrees the start lies at c.y - rad,
        // above the centre.
        world::Curves curves{{c.x + rad * std::cos(a0), c.y - rad * std::sin(a0)}};
        // A circle with y turned over: growing angles turn counterclockwise.
        if (sw != 0)
            world::AppendArc(curves, c.x, c.y, rad, -rad, a0, sw, arcStep(rad));
        // With a sweep of zero the list holds just the start point, and a line to it is drawn.
        continueCurves(curves);
        return {};
    }

    // Points each with a kind: move, line, curve (three in a row), the
    // last two possibly closing the figure.
    Status polyDrawRecord(ByteReader& r, bool small) {
        ReadRectL(r);  // bounds
        uint32_t count = r.u32();
        if (r.failed())
            return shortRecord();
        // A point takes 4 or 8 bytes plus one byte for its kind, so 100 bytes left hold at most 20
        // small points.
        if (count > r.remaining() / ((small ? 4 : 8) + 1))
            return Error::badFormat("enhanced metafile point count exceeds its record");
        auto pts = readPoints(r, count, small);
        if (!pts.ok())
            return std::move(pts).takeError();
        // The kinds stand after the whole point array, so they can be read only once readPoints()
        // has consumed it.
        auto types = r.bytes(count);
        if (r.failed())
            return shortRecord();
        // A list that doesn't begin with a move continues from the current position, which is then
        // where its figure closes.
        Point figureStart = dc.GetCurrentPosition();
        // Outside a path there is no figure for the context to close, so the closing side is drawn
        // as a line.
        auto close = [&] {
            if (dc.InPath()) {
                dc.CloseFigure();
            } else {
                dc.LineTo(figureStart);
            }
        };
        for (size_t i = 0; i < count;) {
            uint8_t t = types[i];
            uint8_t kind = t & ~PT_CLOSEFIGURE;
            if (kind == PT_MOVETO) {
                dc.MoveTo((*pts)[i]);
                figureStart = (*pts)[i];
                ++i;
            } else if (kind == PT_LINETO) {
                dc.LineTo((*pts)[i]);
                if (t & PT_CLOSEFIGURE)
                    close();
                ++i;
            } else if (kind == PT_BEZIERTO && i + 2 < count && (types[i + 1] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
                       (types[i + 2] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) {
                // The current position is the curve's start, so three points complete it. Of the
                // three kinds, the last one's flag decides about closing.
                dc.PolyBezierTo(pts->data() + i, 3);
                if (types[i + 2] & PT_CLOSEFIGURE)
                    close();
                i += 3;
            } else {
                // A kind the platform refuses ends the list; what came before stays.
                break;
            }
        }
        return {};
    }

    // ---- regions in world units ------------------------------------------

    Result<BrushPtr> brushAt(uint32_t index) {
        if (index & Emf::kStockFlag)
            return DeviceContext::GetStockBrush(int(index & ~Emf::kStockFlag));
        const MetaObject* o = objects.get(index);
        if (!o)
            return Error::badFormat("enhanced metafile uses a brush that does not exist");
        // An object of another kind yields an empty brush, and fillWorldRects() then draws
        // nothing, whereas a missing object is an error.
        return o->kind == MetaObject::Kind::Brush ? o->brush : BrushPtr{};
    }

    // Region data (a 32-byte header, then rectangles), counted before use.
    Result<std::vector<Rect>> readRegion(ByteReader& r, uint32_t cb) {
        if (cb > r.remaining())
            return Error::badFormat("enhanced metafile region outside its record");
        // No region data means an empty region, not a broken record.
        if (cb == 0)
            return std::vector<Rect>{};
        // A reader over the region's own bytes: the count is then checked against cb and not
        // against whatever follows in the record.
        ByteReader d(r.bytes(cb));
        d.u32();
        d.u32();
        uint32_t count = d.u32();
        d.u32();
        d.skip(16);
        // A rectangle takes 16 bytes. Checked before the vector below is sized from the count.
        if (d.failed() || count > d.remaining() / 16)
            return Error::badFormat("enhanced metafile region count exceeds its record");
        std::vector<Rect> rects(count);
        for (Rect& rc : rects)
            rc = ReadRectL(d).Normalized();
        return rects;
    }

    // Rectangles in world units filled with a brush and no pen.
    void fillWorldRects(const std::vector<Rect>& rects, const BrushPtr& brush) {
        if (!brush || rects.empty())
            return;
        // Without skew the rectangles stay boxes and are joined into one region, so places where
        // they overlap are painted once.
        if (!skewed()) {
            std::vector<Rect> mappedRects;
            mappedRects.reserve(rects.size());
            for (const Rect& rc : rects)
                mappedRects.push_back(rect(rc).Normalized());
            Region region = Region::FromRects(mappedRects);
            // Charged by rectangles in and out; an overrun stops playback at the next record, when
            // play() looks at the budget.
            budget.add(rects.size() + region.RectCount());
            dc.FillRgn(region, brush);
            return;
        }
        // Turned, each rectangle is a parallelogram.
        std::vector<Point> pts;
        // Four corners for each rectangle, pushed below in order around it.
        std::vector<int> counts(rects.size(), 4);
        pts.reserve(rects.size() * 4);
        for (const Rect& rc : rects) {
            pts.push_back(pt(rc.left, rc.top));
            pts.push_back(pt(rc.right, rc.top));
            pts.push_back(pt(rc.right, rc.bottom));
            pts.push_back(pt(rc.left, rc.bottom));
        }
        // No pen, or the parallelograms would get outlines.
        PenPtr oldPen = dc.SelectObject(DeviceContext::GetStockPen(NULL_PEN));
        BrushPtr oldBrush = dc.SelectObject(brush);
        // The rectangles run the same way round, so with the winding rule overlaps are filled; the
        // alternate rule would leave holes there.
        int oldMode = dc.SetPolyFillMode(WINDING);
        dc.PolyPolygon(pts.data(), counts.data(), int(counts.size()));
        // Mode, brush and pen go back to what the file had set, as later records depend on them.
        dc.SetPolyFillMode(oldMode);
        if (oldBrush)
            dc.SelectObject(oldBrush);
        if (oldPen)
            dc.SelectObject(oldPen);
    }

    Status regionRecord(uint32_t type, ByteReader& r) {
        ReadRectL(r);  // bounds
        uint32_t cb = r.u32();
        // A paint record has no brush index and uses the current brush. Reading one would swallow
        // the first four bytes of the region.
        uint32_t brushIndex = type == EMR_PAINTRGN ? 0 : r.u32();
        int32_t w = 1, h = 1;
        if (type == EMR_FRAMERGN) {
            w = r.i32();
            h = r.i32();
        }
        if (r.failed())
            return shortRecord();
        auto rects = readRegion(r, cb);
        if (!rects.ok())
            return std::move(rects).takeError();
        BrushPtr brush = dc.GetCurrentBrush();
        if (type != EMR_PAINTRGN) {
            auto b = brushAt(brushIndex);
            if (!b.ok())
                return std::move(b).takeError();
            brush = *b;
        }
        if (type != EMR_FRAMERGN) {
            fillWorldRects(*rects, brush);
            return {};
        }
        // The frame is the region less the region shrunk by the frame's
        // width and height, all in world units.
        w = int32_t(std::clamp<int64_t>(std::llabs(int64_t(w)), 1, 1 << 24));
        // The magnitude is taken in 64 bits, where INT_MIN has one. A size of 0 becomes 1, since
        // without a shift the inner region would equal the whole and leave no frame.
        h = int32_t(std::clamp<int64_t>(std::llabs(int64_t(h)), 1, 1 << 24));
        Region whole = Region::FromRects(*rects);
        Region inner = whole;
        // A point stays inside if it lies in the region and in its four shifted copies. For a
        // region spanning 0..10 and w = 2, the copies span 2..12 and -2..8, so 2..8 remains and
        // the frame gets 0..2 and 8..10.
        for (Point d : {Point{w, 0}, Point{-w, 0}, Point{0, h}, Point{0, -h}}) {
            Region moved = whole;
            moved.Offset(d.x, d.y);
            inner = Region::Combine(inner, moved, RGN_AND);
            budget.add(inner.RectCount() + moved.RectCount());
        }
        Region frame = Region::Combine(whole, inner, RGN_DIFF);
        budget.add(rects->size() + frame.RectCount());
        std::vector<Rect> parts;
        // Takes the frame apart into plain rectangles, so that it passes through the same mapping
        // as the other region records.
        for (const Region::Band& band : frame.bands())
            for (const Region::Span& span : band.spans)
                parts.push_back({span.x0, band.y0, span.x1, band.y1});
        fillWorldRects(parts, brush);
        return {};
    }

    // ---- widened paths -----------------------------------------------------

    // A widened path is the outline of its stroke: filled, it covers what
    // stroking it with the pen covers, in the brush's colour.
    Status widenedFill(uint32_t type) {
        PenPtr pen = dc.GetCurrentPen();
        BrushPtr brush = dc.GetCurrentBrush();
        // The path is used up in both branches below, so the mark must not reach the next one.
        widened = false;
        if (!pen || pen->isNull() || !brush || brush->isNull() || brush->style() != BS_SOLID) {
            // Nothing to fill with: the path is used up as the platform uses it.
            if (type == EMR_STROKEANDFILLPATH)
                dc.StrokePath();
            else
                dc.AbortPath();
            return {};
        }
        // The current pen's width was already scaled by select(), so it is taken over as it is;
        // just the colour changes.
        PenPtr fillPen = CreatePen(PS_SOLID, std::max(1, pen->width()), brush->color());
        PenPtr old = dc.SelectObject(fillPen);
        dc.StrokePath();
        // The file's own pen must be back before its next stroke.
        if (old)
            dc.SelectObject(old);
        return {};
    }

    // ---- records ----------------------------------------------------------

    Status play(std::span<const uint8_t> rec) {
        // After end() the context is the caller's again, so a late record must not draw on it.
        if (finished)
            return Error::badArgument("playback already finished");
        if (budget.exceeded())
            return budget.stop();
        if (drawBudget.exceeded())
            return drawBudget.stop();
        ByteReader r(rec);
        uint32_t type = r.u32();
        uint32_t size = r.u32();
        if (r.failed())
            return Error::endOfData("enhanced metafile record truncated");
        // A record, rewritten or not, must be exactly as long as it says.
        if (size != rec.size() || size < 8)
            return Error::badFormat("enhanced metafile record size");
        // The reader now stands behind the type and size. `rec` goes along because bitmap and text
        // offsets count from the record's start.
        Status s = dispatch(type, r, rec);
        // Catches handlers that ran past the end without testing the reader themselves.
        if (s.ok() && r.failed())
            return shortRecord();
        return s;
    }

    template <class F>
    Status withU32(ByteReader& r, F apply) {
        // The value is applied after the check, so a record that is too short changes no state.
        uint32_t v = r.u32();
        if (r.failed())
            return shortRecord();
        apply(v);
        return {};
    }

    Status polyRecord(uint32_t type, ByteReader& r) {
        // The 16-bit types are numbered in the same order as the 32-bit ones. Subtracting the
        // fixed distance below maps them over, as EMR_POLYGON16 = 86 less 83 gives EMR_POLYGON =
        // 3.
        bool small = type >= EMR_POLYBEZIER16;
        ReadRectL(r);  // bounds
        uint32_t n = r.u32();
        if (r.failed())
            return shortRecord();
        auto pts = readPoints(r, n, small);
        if (!pts.ok())
            return std::move(pts).takeError();
        auto& p = *pts;
        int count = int(p.size());
        switch (small ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
        case EMR_POLYBEZIER: dc.PolyBezier(p.data(), count); break;
        case EMR_POLYGON: dc.Polygon(p.data(), count); break;
        case EMR_POLYLINE: dc.Polyline(p.data(), count); break;
        case EMR_POLYBEZIERTO: dc.PolyBezierTo(p.data(), count); break;
        case EMR_POLYLINETO:
            // Drawn one by one because LineTo moves the current position, from which the next
            // record continues.
            for (const Point& q : p)
                dc.LineTo(q);
            break;
        default: break;
        }
        return {};
    }

    Status polyPolyRecord(uint32_t type, ByteReader& r) {
        bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        ReadRectL(r);  // bounds
        uint32_t polys = r.u32();
        // A point count that hides the member transform of the same name in this method; pt(),
        // called from readPoints(), still uses the member.
        uint32_t total = r.u32();
        if (r.failed())
            return shortRecord();
        // Each polygon count takes 4 bytes. Tested before the vector is allocated.
        if (polys > r.remaining() / 4)
            return Error::badFormat("enhanced metafile polygon count exceeds its record");
        std::vector<int> counts(polys);
        // 64 bits wide, so that many large counts can't wrap round to the stated total.
        uint64_t sum = 0;
        for (int& c : counts) {
            uint32_t v = r.u32();
            if (v > total)
                return Error::badFormat("enhanced metafile polygon larger than its total");
            c = int(v);
            sum += v;
        }
        // The counts must add up to the total the record states.
        if (sum != total)
            return Error::badFormat("enhanced metafile polygon counts disagree");
        // Refuses a total larger than the bytes left, before the counts are used to walk the
        // points.
        auto pts = readPoints(r, total, small);
        if (!pts.ok())
            return std::move(pts).takeError();
        if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
            // Passed in one call so that the fill mode sees the polygons together: an inner one
            // can cut a hole.
            dc.PolyPolygon(pts->data(), counts.data(), int(counts.size()));
        } else {
            size_t at = 0;
            for (int c : counts) {
                // The counts add up to the number of points, so `at` stays within the array.
                dc.Polyline(pts->data() + at, c);
                at += size_t(c);
            }
        }
        return {};
    }

    Status textRecord(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        r.u32();       // graphics mode
        readFloat(r);  // x scale
        readFloat(r);  // y scale
        Point ref = readPointL(r);
        uint32_t chars = r.u32();
        uint32_t offString = r.u32();
        uint32_t options = r.u32();
        Rect box = ReadRectL(r);
        uint32_t offDx = r.u32();
        if (r.failed())
            return shortRecord();
        uint64_t unit = type == EMR_EXTTEXTOUTW ? 2 : 1;
        // The offset counts from the record's start. `unit` is 64 bits wide, so neither the
        // product nor the sum can wrap.
        if (uint64_t(offString) + chars * unit > rec.size())
            return Error::badFormat("enhanced metafile text outside its record");
        CString text = type == EMR_EXTTEXTOUTW
                           ? Utf16ToCp1252(rec.subspan(offString, size_t(chars) * 2))
                           : CString(reinterpret_cast<const char*>(rec.data() + offString), int(chars));
        // Advances are optional; they must lie inside the record when given.
        std::vector<int> dx;
        // The advances are one 32-bit value per character as stored in the file.
        if (offDx != 0 && chars > 0) {
            if (uint64_t(offDx) + uint64_t(chars) * 4 > rec.size())
                return Error::badFormat("enhanced metafile advances outside their record");
            ByteReader d(rec);
            d.seek(offDx);
            dx.resize(chars);
            for (int& v : dx)
                v = lengthX(d.i32());
            // A wide text converted to single bytes can only be shorter.
            dx.resize(size_t(text.GetLength()));
        }
        Point p = pt(ref.x, ref.y);
        Rect box2 = rect(box);
        // The stored box counts only with one of these options; without them no rectangle is
        // passed on.
        bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        // Turned, the baseline follows the world's x axis: the font's
        // escapement grows by the turn, as the device sees it.
        FontPtr turnedFrom;
        if (skewed() && dc.GetCurrentFont()) {
            // In tenths of a degree, counterclockwise, hence the minus on a y-down device. If the
            // x axis maps straight down (a = 0, b = 1), atan2 gives a quarter turn and the result
            // is -900.
            double turn = -std::atan2(total.b, total.a) * 1800 / 3.14159265358979323846;
            LOGFONT lf = dc.GetCurrentFont()->logFont();
            // Added in 64 bits, as the stored escapement may be any int; the remainder then fits
            // in 32.
            int64_t esc = (int64_t(lf.lfEscapement) + int64_t(std::lround(turn))) % 3600;
            lf.lfEscapement = int32_t(esc);
            lf.lfOrientation = int32_t(esc);
            if (auto f = CreateFontIndirect(lf))
                turnedFrom = dc.SelectObject(f);
        }
        dc.ExtTextOut(p.x, p.y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &box2 : nullptr, text,
                      dx.empty() ? nullptr : dx.data());
        // The turned font served this text alone. Left selected, it would be turned again by the
        // next one.
        if (turnedFrom)
            dc.SelectObject(turnedFrom);
        return {};
    }

    // Bit blits: a source bitmap, or none for a pattern fill.
    Status bltRecord(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        int x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32();
        DWORD rop = r.u32();
        int xSrc = r.i32(), ySrc = r.i32();
        for (int i = 0; i < 6; ++i)
            readFloat(r);  // source transform
        r.u32();           // source background colour
        uint32_t usage = r.u32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        // A plain blit copies one to one, so the source is as large as the destination; the
        // stretching record carries its own source size.
        int wSrc = w, hSrc = h;
        if (type == EMR_STRETCHBLT) {
            wSrc = r.i32();
            hSrc = r.i32();
        }
        if (r.failed())
            return shortRecord();
        Point a = pt(x, y);
        Point b = pt(double(x) + w, double(y) + h);
        if (cbBmi == 0 && rop == PATCOPY && skewed()) {
            // Turned, the box filled with the brush is a parallelogram.
            fillWorldRects({Rect{x, y, clamped(int64_t(x) + w), clamped(int64_t(y) + h)}.Normalized()},
                           dc.GetCurrentBrush());
            return {};
        }
        // Without a bitmap the operation works on the destination alone, so a normalized box is
        // enough.
        if (cbBmi == 0) {
            Rect rc = Rect{a.x, a.y, b.x, b.y}.Normalized();
            // The pattern fill is given in logical units of the context. An
            // inversion needs no brush, so it stays one whatever is selected.
            if (rop == DSTINVERT)
                dc.InvertRect(rc);
            else
                dc.PatBlt(rc.left, rc.top, clamped(int64_t(rc.right) - rc.left), clamped(int64_t(rc.bottom) - rc.top),
                          rop);
            return {};
        }
        auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
        if (!dib.ok())
            return std::move(dib).takeError();
        // Bottom-up rows are counted from the bottom: with a height of 10, ySrc = 2 and hSrc = 3,
        // the first row from the top is 10 - (2 + 3) = 5.
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (int64_t(ySrc) + hSrc));
        drawDib(x, y, w, h, xSrc, top, wSrc, hSrc, *dib, rop);
        return {};
    }

    Status stretchDibRecord(ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        // The fields stand in another order than in the blit records: the destination size comes
        // last, after the raster operation.
        int x = r.i32(), y = r.i32();
        int xSrc = r.i32(), ySrc = r.i32(), wSrc = r.i32(), hSrc = r.i32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        uint32_t usage = r.u32();
        DWORD rop = r.u32();
        int w = r.i32(), h = r.i32();
        if (r.failed())
            return shortRecord();
        auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
        if (!dib.ok())
            return std::move(dib).takeError();
        // The source rectangle of a bottom-up bitmap is counted from its bottom row.
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (int64_t(ySrc) + hSrc));
        drawDib(x, y, w, h, xSrc, top, wSrc, hSrc, *dib, rop);
        return {};
    }

    // Bits set unstretched: the record may carry only some scan lines of its
    // bitmap (counted from the bottom), and the header is told so.
    Status setDibitsRecord(ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        int x = r.i32(), y = r.i32();
        int xSrc = r.i32(), ySrc = r.i32(), w = r.i32(), h = r.i32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        uint32_t usage = r.u32();
        uint32_t startScan = r.u32(), scans = r.u32();
        if (r.failed())
            return shortRecord();
        // At least 16 bytes of header are required, since the height at offset 8 is read and may
        // be rewritten below.
        if (uint64_t(offBmi) + cbBmi > rec.size() || uint64_t(offBits) + cbBits > rec.size() || cbBmi < 16)
            return Error::badFormat("enhanced metafile bitmap outside its record");
        // A copy, because the height is changed and the record is read-only.
        std::vector<uint8_t> info(rec.begin() + offBmi, rec.begin() + offBmi + cbBmi);
        ByteReader hr(info);
        uint32_t headerSize = hr.u32();
        hr.i32();
        int32_t height = headerSize >= 40 ? hr.i32() : 0;
        if (headerSize >= 40 && scans > 0 && scans <= uint32_t(std::abs(int64_t(height)))) {
            // Only the scan lines present make up the bitmap we read.
            int32_t part = height < 0 ? -int32_t(scans) : int32_t(scans);
            // Writes the number of scans present over the height, keeping the sign that marks a
            // top-down bitmap. With the full height, the bits would seem to be cut short.
            std::memcpy(info.data() + 8, &part, 4);
        } else {
            // The header's own height stands, so no scan lines are missing below and nothing is to
            // be subtracted.
            startScan = 0;
        }
        auto dib = Dib::fromInfoAndBits(info, rec.subspan(offBits, cbBits),
                                        usage == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors);
        if (!dib.ok())
            return std::move(dib).takeError();
        // Moves ySrc from the full bitmap to the part held. With 20 scans starting at 40, ySrc =
        // 45 and h = 10, bottomY is 5 and the top row is 20 - (5 + 10) = 5.
        int64_t bottomY = int64_t(ySrc) - int64_t(startScan);
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (bottomY + h));
        drawDib(x, y, w, h, xSrc, top, w, h, *dib, SRCCOPY);
        return {};
    }

    Status dispatch(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        // Handlers read their fields, test the reader, and then act, so a short record usually
        // fails before it touches the context.
        switch (type) {
        case EMR_HEADER:
        case EMR_EOF:
        case EMR_GDICOMMENT:
        case EMR_REALIZEPALETTE:
            return {};
        case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            return polyRecord(type, r);
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
            return polyPolyRecord(type, r);
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX: {
            int cx = r.i32(), cy = r.i32();
            if (r.failed())
                return shortRecord();
            // Only the scalable modes take extents, and never a zero one.
            if ((map.mode != MM_ISOTROPIC && map.mode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
                return {};
            (type == EMR_SETWINDOWEXTEX ? map.windowExt : map.viewportExt) = {cx, cy};
            update();
            return {};
        }
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            (type == EMR_SETWINDOWORGEX ? map.windowOrg : map.viewportOrg) = p;
            update();
            return {};
        }
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX: {
            int xn = r.i32(), xd = r.i32(), yn = r.i32(), yd = r.i32();
            if (r.failed())
                return shortRecord();
            if ((map.mode != MM_ISOTROPIC && map.mode != MM_ANISOTROPIC) || xd == 0 || yd == 0)
                return {};
            Size& s = type == EMR_SCALEWINDOWEXTEX ? map.windowExt : map.viewportExt;
            int cx = int(int64_t(s.cx) * xn / xd), cy = int(int64_t(s.cy) * yn / yd);
            // Scaling can round to nothing (1 * 1 / 2 = 0). The old extents are then kept, because
            // pageTransform() divides by them.
            if (cx != 0 && cy != 0)
                s = {cx, cy};
            update();
            return {};
        }
        case EMR_SETMAPMODE:
            return withU32(r, [&](uint32_t m) {
                if (m < MM_TEXT || m > MM_ANISOTROPIC)
                    return;
                // Entering a mode resets the extents as the platform does.
                if (int(m) != map.mode && m != MM_ANISOTROPIC) {
                    // The anisotropic mode is left out: switching to it from the isotropic mode
                    // keeps the extents already set.
                    map.windowExt = {1, 1};
                    map.viewportExt = {1, 1};
                }
                map.mode = int(m);
                update();
            });
        case EMR_SETBRUSHORGEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            // The origin is handed on as stored, without passing through `total`.
            dc.SetBrushOrg(p.x, p.y);
            return {};
        }
        case EMR_SETPIXELV: {
            Point p = readPointL(r);
            uint32_t c = r.u32();
            if (r.failed())
                return shortRecord();
            Point q = pt(p.x, p.y);
            // The top byte of a stored colour is masked off, here and in the colour records below.
            dc.SetPixel(q.x, q.y, c & 0xFFFFFF);
            return {};
        }
        case EMR_SETBKMODE: return withU32(r, [&](uint32_t v) { dc.SetBkMode(int(v)); });
        case EMR_SETPOLYFILLMODE: return withU32(r, [&](uint32_t v) { dc.SetPolyFillMode(int(v)); });
        case EMR_SETROP2: return withU32(r, [&](uint32_t v) { dc.SetROP2(int(v)); });
        case EMR_SETSTRETCHBLTMODE: return withU32(r, [&](uint32_t v) { dc.SetStretchBltMode(int(v)); });
        case EMR_SETTEXTALIGN: return withU32(r, [&](uint32_t v) { dc.SetTextAlign(v); });
        case EMR_SETTEXTCOLOR: return withU32(r, [&](uint32_t v) { dc.SetTextColor(v & 0xFFFFFF); });
        case EMR_SETBKCOLOR: return withU32(r, [&](uint32_t v) { dc.SetBkColor(v & 0xFFFFFF); });
        case EMR_SETARCDIRECTION: return withU32(r, [&](uint32_t v) { dc.SetArcDirection(int(v)); });
        case EMR_MOVETOEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            dc.MoveTo(pt(p.x, p.y));
            return {};
        }
        case EMR_LINETO: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            dc.LineTo(pt(p.x, p.y));
            return {};
        }
        case EMR_INTERSECTCLIPRECT: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            // A mirrored mapping swaps the edges, so they are put back in order before clipping.
            dc.IntersectClip(rect(rc).Normalized());
            return {};
        }
        case EMR_EXCLUDECLIPRECT: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            dc.ExcludeClip(rect(rc));
            return {};
        }
        case EMR_SAVEDC:
            if (saves.size() >= kMaxSaveDepth)
                return Error::badFormat("enhanced metafile saves too deep");
            saves.push_back({map, world});
            // Paired with the entry just pushed; EMR_RESTOREDC relies on both stacks having the
            // same depth.
            dc.SaveDC();
            return {};
        case EMR_RESTOREDC: {
            int32_t rel = r.i32();
            if (r.failed())
                return shortRecord();
            // Only the metafile's own saves can be undone, never the caller's.
            if (rel >= 0 || size_t(-int64_t(rel)) > saves.size())
                return {};
            // With three saves and rel = -2, n is 2: entry 1 is restored and entry 0 remains.
            size_t n = size_t(-int64_t(rel));
            // Copied out before the resize destroys the entry.
            SavedState back = saves[saves.size() - n];
            saves.resize(saves.size() - n);
            map = back.map;
            world = back.world;
            // The context restores its attributes below, but the combined transform belongs to the
            // player and is rebuilt here.
            update();
            (void)dc.RestoreDC(rel);
            return {};
        }
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            Affine x;
            x.a = readFloat(r);
            x.b = readFloat(r);
            x.c = readFloat(r);
            x.d = readFloat(r);
            x.e = readFloat(r);
            x.f = readFloat(r);
            // Only the modifying record stores a mode. Mode 2 applies the new transform before the
            // existing one, mode 3 after it.
            uint32_t mode = type == EMR_MODIFYWORLDTRANSFORM ? r.u32() : 4;
            if (r.failed())
                return shortRecord();
            // 1 resets, 2 multiplies before, 3 after, 4 (and the set record) replaces.
            if (mode == 1)
                world = Affine{};
            else if (mode == 2)
                world = world.after(x);
            else if (mode == 3)
                world = x.after(world);
            else if (mode == 4)
                world = x;
            update();
            return {};
        }
        case EMR_SELECTOBJECT: return selectRecord(r);
        case EMR_DELETEOBJECT: {
            uint32_t i = r.u32();
            if (r.failed())
                return shortRecord();
            // Stock objects have no slot in the table, so deleting one does nothing.
            if (i & Emf::kStockFlag)
                return {};
            return objects.remove(i);
        }
        case EMR_SELECTPALETTE: {
            uint32_t i = r.u32();
            if (r.failed())
                return shortRecord();
            // The palette isn't used for drawing, but an index that names no object is still
            // refused.
            if (!(i & Emf::kStockFlag) && !objects.get(i))
                return Error::badFormat("enhanced metafile selects a palette that does not exist");
            return {};
        }
        case EMR_CREATEPEN: {
            uint32_t index = r.u32();
            MetaObject o;
            o.kind = MetaObject::Kind::Pen;
            o.pen.lopnStyle = r.u32();
            o.pen.lopnWidth.x = r.i32();
            r.i32();  // unused height of the width
            // lopnWidth.y isn't set from the file, so a stray -1 there can't be mistaken for the
            // cosmetic mark.
            o.pen.lopnColor = r.u32() & 0xFFFFFF;
            if (r.failed())
                return shortRecord();
            return objects.put(index, std::move(o));
        }
        case EMR_EXTCREATEPEN: {
            uint32_t index = r.u32();
            // Read to move the reader on to the style; a pattern bitmap for the pen isn't used.
            uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            (void)offBmi; (void)cbBmi; (void)offBits; (void)cbBits;
            uint32_t style = r.u32();
            uint32_t width = r.u32();
            r.u32();  // brush style
            uint32_t color = r.u32();
            if (r.failed())
                return shortRecord();
            MetaObject o;
            o.kind = MetaObject::Kind::Pen;
            o.pen.lopnStyle = style & PS_STYLE_MASK;
            // Capped at 1048576 while still unsigned, so a huge width can't turn negative in the
            // conversion to int.
            o.pen.lopnWidth.x = int(std::min<uint32_t>(width, 1u << 20));
            // A cosmetic pen keeps one pixel whatever the scale (marked for select()).
            if (!(style & kPsGeometric))
                o.pen.lopnWidth.y = -1;
            o.pen.lopnColor = color & 0xFFFFFF;
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEBRUSHINDIRECT: {
            uint32_t index = r.u32();
            LOGBRUSH lb;
            lb.lbStyle = r.u32();
            lb.lbColor = r.u32() & 0xFFFFFF;
            lb.lbHatch = long(r.u32());
            if (r.failed())
                return shortRecord();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            o.brush = CreateBrushIndirect(lb);
            // Stored even if no brush came of it: the slot exists, and selecting it keeps the
            // current brush.
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            uint32_t index = r.u32();
            uint32_t usage = r.u32();
            uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            if (r.failed())
                return shortRecord();
            auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
            if (!dib.ok())
                return std::move(dib).takeError();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            // The brush is made when the object is created, so a later selection needs nothing
            // from this record.
            o.brush = BrushFromDib(*dib);
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEPALETTE: {
            uint32_t index = r.u32();
            r.u16();  // version
            uint16_t count = r.u16();
            if (r.failed())
                return shortRecord();
            if (count > r.remaining() / 4)
                return Error::badFormat("enhanced metafile palette count exceeds its record");
            MetaObject o;
            o.kind = MetaObject::Kind::Palette;
            // The entries are counted but not kept. The slot is still filled, so that later
            // records can select or delete it.
            return objects.put(index, std::move(o));
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            uint32_t index = r.u32();
            MetaObject o;
            o.kind = MetaObject::Kind::Font;
            LOGFONT& lf = o.font;
            lf.lfHeight = r.i32();
            lf.lfWidth = r.i32();
            lf.lfEscapement = r.i32();
            lf.lfOrientation = r.i32();
            lf.lfWeight = r.i32();
            ReadFontFlags(r, lf);
            // 32 UTF-16 units of two bytes each.
            auto face = r.bytes(64);
            if (r.failed())
                return shortRecord();
            // The face name ends at its terminator or after 31 characters.
            size_t chars = 0;
            while (chars < 31 && (face[chars * 2] | face[chars * 2 + 1]) != 0)
                ++chars;
            // The bytes up to the terminator are converted, so whatever fills the rest of the
            // field stays out of the name.
            lf.lfFaceName = Utf16ToCp1252(face.first(chars * 2)).str();
            return objects.put(index, std::move(o));
        }
        case EMR_ELLIPSE:
        case EMR_RECTANGLE: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            // A turned box is no longer a box, so shapeRecord() draws it as curves; otherwise the
            // context's own shape is used.
            if (skewed())
                return shapeRecord(type, rc, r);
            Rect d = rect(rc);
            if (type == EMR_ELLIPSE)
                dc.Ellipse(d);
            else
                dc.Rectangle(d);
            return {};
        }
        case EMR_ROUNDRECT: {
            Rect rc = ReadRectL(r);
            // Branches before the corner size is read, because shapeRecord() reads it itself. A
            // failed read falls through to the check below.
            if (!r.failed() && skewed())
                return shapeRecord(type, rc, r);
            int cw = r.i32(), ch = r.i32();
            if (r.failed())
                return shortRecord();
            Rect d = rect(rc);
            dc.RoundRect(d.left, d.top, d.right, d.bottom, lengthX(cw), lengthY(ch));
            return {};
        }
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE: {
            Rect rc = ReadRectL(r);
            if (!r.failed() && skewed())
                return shapeRecord(type, rc, r);
            Point s = readPointL(r);
            Point e = readPointL(r);
            if (r.failed())
                return shortRecord();
            Rect d = rect(rc);
            Point a = pt(s.x, s.y), b = pt(e.x, e.y);
            // Swapping the ends makes the arc cover the same part of the ellipse after mirroring;
            // otherwise the complementary part would be drawn.
            if (mirrored())
                std::swap(a, b);
            if (type == EMR_ARC)
                dc.Arc(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            else if (type == EMR_CHORD)
                dc.Chord(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            else
                dc.Pie(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            return {};
        }
        case EMR_EXTFLOODFILL: {
            Point p = readPointL(r);
            uint32_t c = r.u32();
            uint32_t mode = r.u32();
            if (r.failed())
                return shortRecord();
            Point q = pt(p.x, p.y);
            dc.ExtFloodFill(q.x, q.y, c & 0xFFFFFF, int(mode));
            return {};
        }
        // The widened mark belongs to one path, so a new path starts without it, and aborting or
        // stroking clears it too.
        case EMR_BEGINPATH: widened = false; dc.BeginPath(); return {};
        case EMR_ENDPATH: dc.EndPath(); return {};
        case EMR_CLOSEFIGURE: dc.CloseFigure(); return {};
        case EMR_ABORTPATH: widened = false; dc.AbortPath(); return {};
        case EMR_FILLPATH:
        case EMR_STROKEANDFILLPATH:
            if (widened)
                return widenedFill(type);
            if (type == EMR_FILLPATH)
                dc.FillPath();
            else
                dc.StrokeAndFillPath();
            return {};
        case EMR_STROKEPATH: widened = false; dc.StrokePath(); return {};
        case EMR_WIDENPATH: {
            // Only a finished path and a geometric pen widen; a cosmetic pen
            // leaves the path as it was.
            PenPtr pen = dc.GetCurrentPen();
            // select() gives cosmetic pens a width of 0, so the width alone tells them apart here.
            // The path isn't changed; the mark makes the next fill go through widenedFill().
            if (!dc.InPath() && pen && !pen->isNull() && pen->width() > 1)
                widened = true;
            return {};
        }
        // Curves of a path are drawn as lines anyway, to within a fraction
        // of a pixel: flattening first changes nothing that shows.
        case EMR_FLATTENPATH: return {};
        case EMR_ARCTO: return arcToRecord(r);
        case EMR_ANGLEARC: return angleArcRecord(r);
        case EMR_POLYDRAW: return polyDrawRecord(r, false);
        case EMR_POLYDRAW16: return polyDrawRecord(r, true);
        case EMR_FILLRGN:
        case EMR_PAINTRGN:
        case EMR_FRAMERGN:
            return regionRecord(type, r);
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            return textRecord(type, r, rec);
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
            return bltRecord(type, r, rec);
        case EMR_STRETCHDIBITS:
            return stretchDibRecord(r, rec);
        case EMR_SETDIBITSTODEVICE:
            return setDibitsRecord(r, rec);
        case EMR_EXTSELECTCLIPRGN:
            return clipRecord(r);
        default:
            // Records without an effect on our surfaces are passed over.
            return {};
        }
    }

    // A clip region in the metafile's device units, combined with the
    // current clip; the caller's own clip always stays in force.
    Status clipRecord(ByteReader& r) {
        uint32_t cb = r.u32();
        uint32_t mode = r.u32();
        if (r.failed())
            return shortRecord();
        if (cb > r.remaining())
            return Error::badFormat("enhanced metafile region outside its record");
        // An unknown way of combining is passed over and leaves the clip as it is.
        if (mode < RGN_AND || mode > RGN_COPY)
            return {};
        if (cb == 0) {
            // Only a copy of no region means anything: back to the caller's clip.
            if (mode == RGN_COPY)
                dc.SelectClipRgn(baseClip ? &*baseClip : nullptr);
            return {};
        }
        // Region data: a 32-byte header (size, type, count, bytes, bounds), then rectangles.
        ByteReader d(r.bytes(cb));
        d.u32();
        d.u32();
        uint32_t count = d.u32();
        d.u32();
        d.skip(16);
        // Checked before reserve(), so the count can't claim more memory than the record
        // justifies.
        if (d.failed() || count > d.remaining() / 16)
            return Error::badFormat("enhanced metafile region count exceeds its record");
        std::vector<Rect> rects;
        rects.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            Rect rc = ReadRectL(d);
            // Device units of the metafile: through the frame only, then onto our device.
            Point a = framePoint(rc.left, rc.top), b = framePoint(rc.right, rc.bottom);
            Rect dev{a.x, a.y, b.x, b.y};
            // The context's clip is kept in device units, so its own mapping is applied here
            // rather than when clipping.
            dc.LPtoDP(&dev);
            rects.push_back(dev);
        }
        // Built at once: joined one rectangle at a time, thousands of them took minutes.
        Region region = Region::FromRects(rects);
        // A copy mode replaces the clip, so the new region is used as it stands; the other modes
        // overwrite this below.
        Region combined = region;
        budget.add(count + region.RectCount());
        if (mode != RGN_COPY) {
            // Without a clip the current region is the whole surface.
            const std::optional<Region>& current = dc.state().clip;
            // The region operations need something to work on, so a context without a clip is
            // given one of the surface's size.
            Size ds = dc.backend().deviceSize();
            Region all = current ? *current : Region::FromRect({0, 0, ds.cx, ds.cy});
            combined = Region::Combine(all, region, int(mode));
            budget.add(all.RectCount() + combined.RectCount());
        }
        if (baseClip) {
            // Applied whatever the mode: even a copy or a union ends inside the caller's clip.
            combined = Region::Combine(combined, *baseClip, RGN_AND);
            budget.add(baseClip->RectCount() + combined.RectCount());
        }
        dc.SelectClipRgn(&combined);
        return {};
    }

    Point framePoint(double x, double y) const {
        // Uses just the scale and offset, as frameToDest has b = c = 0. World and page are left
        // out because regions are stored in device units.
        return {roundToInt(frameToDest.a * x + frameToDest.e), roundToInt(frameToDest.d * y + frameToDest.f)};
    }

    Status selectRecord(ByteReader& r) {
        uint32_t i = r.u32();
        if (r.failed())
            return shortRecord();
        return select(i);
    }

    void end() {
        // finish() and the destructor both come here; the second call must not restore again.
        if (finished)
            return;
        finished = true;
        // Undoes saves the file left open along with the constructor's own. If the depth was 3 and
        // is now 6, the argument is -3.
        if (dc.SaveDepth() > startDepth)
            (void)dc.RestoreDC(startDepth - dc.SaveDepth());
    }
};

EmfPlayer::EmfPlayer(DeviceContext& dc, const Emf& emf, const Rect& dest)
    : impl_(std::make_unique<Impl>(dc, emf, dest)) {}

// Restores the context on the way out of a failed playback too, when finish() was not reached.
EmfPlayer::~EmfPlayer() { impl_->end(); }

// Gives a record callback the context being drawn on, with the playback's state in it.
DeviceContext& EmfPlayer::dc() { return impl_->dc; }

Status EmfPlayer::playRecord(std::span<const uint8_t> record) { return impl_->play(record); }

void EmfPlayer::finish() { impl_->end(); }

// Stops at the first record that fails and returns its error. What was drawn before stays on the
// surface, and the player's destructor restores the context.
Status PlayEnhMetaFile(DeviceContext& dc, const Emf& emf, const Rect& dest) {
    EmfPlayer player(dc, emf, dest);
    for (const EmfRecord& rec : emf.records()) {
        Status s = player.playRecord(rec.bytes);
        if (!s.ok())
            return s;
    }
    player.finish();
    return {};
}

// Hands the records to a callback instead of playing them. A record is drawn only if the callback
// passes it to the player's playRecord(), and an error from the callback ends the loop.
Status EnumEnhMetaFile(DeviceContext& dc, const Emf& emf, const Rect& dest, const EmfRecordCallback& callback) {
    EmfPlayer player(dc, emf, dest);
    std::vector<uint8_t> copy;
    for (const EmfRecord& rec : emf.records()) {
        // The callback gets bytes it may rewrite without touching the Emf. play() checks the
        // stored size again, so a record whose length was changed must state its new size.
        copy.assign(rec.bytes.begin(), rec.bytes.end());
        Status s = callback(player, copy);
        if (!s.ok())
            return s;
    }
    player.finish();
    return {};
}

}  // namespace vesk::gfx
