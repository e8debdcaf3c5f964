// Links: vesk_gfx
// Pictures of shapes that may be far larger than the surface they are played
// onto: the bytes are a program of enhanced-metafile records (rounded
// rectangles, ellipses, arcs, chords, pies, Bezier paths filled and stroked,
// pens up to very wide, stretching mappings), made into a picture and played
// onto a cell (80 x 60) and a printed page (1000 x 1000). What it costs must
// follow what it shows: an input that takes long is a finding.
//
// The first shapes of the program are also drawn alone onto a cell through a
// device context, with a solid pen of their width, their mapping and fill
// mode, and checked against their exact figure: every pixel centre more than
// 1.5 px inside the pen's band is the pen's, one more than 1.5 px outside it
// is the brush's inside the figure and untouched outside it.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr std::size_t kMaxInput = 1024;

class Program {
public:
    explicit Program(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    uint8_t u8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    int32_t i32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // A coordinate: near the frame, within ±32,768, or at the far places.
    int32_t coord()
    {
        static constexpr std::array<int32_t, 8> kFar{1 << 30, -(1 << 30), 1 << 28, -(1 << 28),
                                                     INT32_MAX, INT32_MIN, 1 << 20, -(1 << 20)};
        const uint8_t how = u8();
        switch (how % 4) {
        case 0: return static_cast<int32_t>(u8()) * 4 - 100;
        case 1: return static_cast<int16_t>(i32());
        case 2: {
            // Near a far place, kept inside int.
            const int64_t v = int64_t{kFar[(how / 4) % kFar.size()]} + static_cast<int8_t>(u8());
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        }
        default: return i32();
        }
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

void record(std::vector<uint8_t>& out, uint32_t type, std::initializer_list<int32_t> params)
{
    put32(out, type);
    put32(out, static_cast<uint32_t>(8 + 4 * params.size()));
    for (int32_t v : params)
        put32(out, static_cast<uint32_t>(v));
}

// A shape of the program with the state it is drawn in, for the exact check.
struct Check {
    enum Kind { kEllipse, kRoundRect, kBezier } kind = kEllipse;
    std::vector<Point> pts;  // the box's corners (and the corners' size), or the curve's points
    int penWidth = 0;
    bool pen = true;
    bool fill = false;
    bool closed = false;
    int fillMode = ALTERNATE;
    bool mapped = false;
    Size windowExt{1, 1}, viewportExt{1, 1};
};

std::vector<uint8_t> Picture(Program& p, std::vector<Check>& checks)
{
    std::vector<uint8_t> body;
    int records = 0;
    Check state;  // the pen, fill mode and mapping in force
    while (!p.done()) {
        ++records;
        const uint8_t op = p.u8();
        switch (op % 14) {
        case 0: {
            static constexpr std::array<int32_t, 8> kWidths{0, 1, 3, 40, 200, 300, 5000, 1 << 22};
            const uint8_t w = p.u8();
            const int style = w % 2 ? PS_SOLID : PS_DASH + (w / 2) % 5;
            record(body, EMR_CREATEPEN, {1, style, kWidths[(w / 8) % 8], 0, static_cast<int32_t>(p.i32() & 0xFFFFFF)});
            state.penWidth = kWidths[(w / 8) % 8];
            state.pen = style != PS_NULL;
            record(body, EMR_SELECTOBJECT, {1});
            ++records;
            break;
        }
        case 1:
            record(body, EMR_CREATEBRUSHINDIRECT,
                   {2, p.u8() % 2 ? BS_SOLID : BS_HATCHED, static_cast<int32_t>(p.i32() & 0xFFFFFF), p.u8() % 6});
            record(body, EMR_SELECTOBJECT, {2});
            ++records;
            break;
        case 2: {
            // A stretching mapping: window 1 : viewport up to 2^30 or down.
            static constexpr std::array<int32_t, 6> kExt{1, 7, 1 << 10, 1 << 20, 1 << 30, -(1 << 30)};
            record(body, EMR_SETMAPMODE, {MM_ANISOTROPIC});
            state.mapped = true;
            state.windowExt = {kExt[p.u8() % 2], kExt[p.u8() % 3]};
            state.viewportExt = {kExt[p.u8() % kExt.size()], kExt[p.u8() % kExt.size()]};
            record(body, EMR_SETWINDOWEXTEX, {state.windowExt.cx, state.windowExt.cy});
            record(body, EMR_SETVIEWPORTEXTEX, {state.viewportExt.cx, state.viewportExt.cy});
            records += 2;
            break;
        }
        case 3: {
            const int32_t l = p.coord(), t = p.coord(), r = p.coord(), b = p.coord();
            record(body, EMR_ELLIPSE, {l, t, r, b});
            Check c = state;
            c.kind = Check::kEllipse;
            c.pts = {{l, t}, {r, b}};
            c.fill = c.closed = true;
            checks.push_back(c);
            break;
        }
        case 4: {
            const int32_t l = p.coord(), t = p.coord(), r = p.coord(), b = p.coord(), cw = p.coord(), ch = p.coord();
            record(body, EMR_ROUNDRECT, {l, t, r, b, cw, ch});
            Check c = state;
            c.kind = Check::kRoundRect;
            c.pts = {{l, t}, {r, b}, {cw, ch}};
            c.fill = c.closed = true;
            checks.push_back(c);
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8: {
            static constexpr std::array<uint32_t, 4> kArcs{EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARC};
            record(body, kArcs[op % 14 - 5],
                   {p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord()});
            break;
        }
        case 9:
        case 10: {
            // A path of Beziers with control points within ±32,768, or a
            // curve drawn on its own.
            const bool path = op % 14 == 9;
            const int curves = 1 + p.u8() % 8;
            if (path)
                record(body, EMR_BEGINPATH, {});
            std::vector<uint8_t> pts;
            Check c = state;
            c.kind = Check::kBezier;
            for (int i = 0; i < 1 + 3 * curves; ++i) {
                const int32_t x = p.coord(), y = p.coord();
                c.pts.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
                for (int32_t v : {x, y}) {
                    pts.push_back(static_cast<uint8_t>(v));
                    pts.push_back(static_cast<uint8_t>(v >> 8));
                }
            }
            put32(body, EMR_POLYBEZIER16);
            put32(body, static_cast<uint32_t>(8 + 16 + 4 + pts.size()));
            for (int32_t v : {-32768, -32768, 32767, 32767, 1 + 3 * curves})
                put32(body, static_cast<uint32_t>(v));
            body.insert(body.end(), pts.begin(), pts.end());
            if (path) {
                record(body, EMR_CLOSEFIGURE, {});
                record(body, EMR_ENDPATH, {});
                static constexpr std::array<uint32_t, 3> kUse{EMR_FILLPATH, EMR_STROKEPATH, EMR_STROKEANDFILLPATH};
                const uint8_t use = p.u8() % 3;
                record(body, kUse[use], {-32768, -32768, 32767, 32767});
                records += 4;
                c.closed = true;
                c.fill = use != 1;
                c.pen = c.pen && use != 0;
            }
            checks.push_back(c);
            break;
        }
        case 11:
            state.fillMode = p.u8() % 2 ? WINDING : ALTERNATE;
            record(body, EMR_SETPOLYFILLMODE, {state.fillMode});
            break;
        case 12: record(body, EMR_SETARCDIRECTION, {p.u8() % 2 ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE}); break;
        default: record(body, EMR_SETROP2, {p.u8() % 2 ? R2_XORPEN : R2_COPYPEN}); break;
        }
    }
    // Header: bounds, frame of 1000 x 1000 pixels at a pixel a millimetre,
    // signature, version, size, records, handles, reserved, description,
    // palette, device size in pixels and millimetres; then the end record.
    std::vector<uint8_t> out;
    put32(out, EMR_HEADER);
    put32(out, 88);
    for (int32_t v : {0, 0, 999, 999, 0, 0, 100000, 100000})
        put32(out, static_cast<uint32_t>(v));
    put32(out, 0x464D4520);
    put32(out, 0x10000);
    put32(out, static_cast<uint32_t>(88 + body.size() + 20));
    put32(out, static_cast<uint32_t>(records + 2));
    put32(out, 3);
    for (int i = 0; i < 3; ++i)
        put32(out, 0);
    for (int32_t v : {100, 100, 100, 100})
        put32(out, static_cast<uint32_t>(v));
    out.insert(out.end(), body.begin(), body.end());
    record(out, EMR_EOF, {0, 16, 20});
    return out;
}

// ---- the exact check ---------------------------------------------------------------

constexpr int kCellW = 80, kCellH = 60;
constexpr double kPi = 3.14159265358979323846;
constexpr COLORREF kPen = RGB(255, 0, 0), kBrush = RGB(0, 0, 255), kPaper = RGB(255, 255, 255);

struct FP {
    double x, y;
};

// The exact outline near the cell as chords within a twentieth of a pixel;
// parts that cannot come within `reach` become their chord, which lies beyond
// the same side and keeps the winding of a fill.
class Outline {
public:
    explicit Outline(double reach) : reach_(reach) {}
    std::vector<std::pair<FP, FP>> segs;

    void line(FP a, FP b) { segs.push_back({a, b}); }
    void bezier(FP p0, FP p1, FP p2, FP p3, int depth = 0)
    {
        const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
        const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
        auto off = [&](FP q) {
            const double dx = p3.x - p0.x, dy = p3.y - p0.y, len2 = dx * dx + dy * dy;
            const double u = len2 > 0 ? std::clamp(((q.x - p0.x) * dx + (q.y - p0.y) * dy) / len2, 0.0, 1.0) : 0;
            return std::hypot(q.x - p0.x - u * dx, q.y - p0.y - u * dy);
        };
        if (away(l, t, r, b) || (off(p1) < 0.05 && off(p2) < 0.05) || depth > 70) {
            segs.push_back({p0, p3});
            return;
        }
        auto mid = [](FP a, FP c) { return FP{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
        const FP a = mid(p0, p1), m1 = mid(p1, p2), c = mid(p2, p3), ab = mid(a, m1), bc = mid(m1, c), m = mid(ab, bc);
        bezier(p0, a, ab, m, depth + 1);
        bezier(m, bc, c, p3, depth + 1);
    }
    // The point at the angle (y up); exact on the axes, so that the
    // quadrants meet and the outline stays closed.
    static FP at(double cx, double cy, double rx, double ry, double angle)
    {
        const double k = std::round(angle / (kPi / 2));
        if (std::abs(angle - k * (kPi / 2)) < 1e-12) {
            static constexpr double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
            const int i = static_cast<int>(static_cast<long long>(k) & 3);
            return {cx + rx * kCos[i], cy - ry * kSin[i]};
        }
        return {cx + rx * std::cos(angle), cy - ry * std::sin(angle)};
    }
    // The arc from angle lo to hi (y up) within one quadrant.
    void quadrant(double cx, double cy, double rx, double ry, double lo, double hi, int depth = 0)
    {
        const FP p = at(cx, cy, rx, ry, lo), q = at(cx, cy, rx, ry, hi);
        if (away(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)) ||
            (1 - std::cos((hi - lo) / 2)) * std::max(rx, ry) < 0.05 || depth > 70) {
            segs.push_back({p, q});
            return;
        }
        quadrant(cx, cy, rx, ry, lo, (lo + hi) / 2, depth + 1);
        quadrant(cx, cy, rx, ry, (lo + hi) / 2, hi, depth + 1);
    }

private:
    bool away(double l, double t, double r, double b) const
    {
        return r < -reach_ || l > kCellW + reach_ || b < -reach_ || t > kCellH + reach_;
    }
    double reach_;
};

// Checks one shape drawn alone; returns false where a pixel is wrong.
bool CheckShape(const Check& c)
{
    RasterSurface surface(kCellW, kCellH);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    dc.FillSolidRect({0, 0, kCellW, kCellH}, kPaper);
    if (c.mapped) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(c.windowExt.cx, c.windowExt.cy);
        dc.SetViewportExt(c.viewportExt.cx, c.viewportExt.cy);
    }
    const Mapping& map = dc.state().map;
    const int penWidth = !c.pen ? 0 : c.penWidth <= 0 ? 1 : std::clamp(map.widthToDevice(c.penWidth), 1, 1 << 20);
    // Pens wider than this are another kind of drawing; the chords of the
    // model would be too many.
    if (penWidth > 512)
        return true;
    dc.SetPolyFillMode(c.fillMode);
    if (c.pen)
        dc.SelectObject(CreatePen(PS_SOLID, c.penWidth, kPen));
    else
        dc.SelectStockObject(NULL_PEN);
    if (c.fill)
        dc.SelectObject(CreateSolidBrush(kBrush));
    else
        dc.SelectStockObject(NULL_BRUSH);
    auto dev = [&](Point q) {
        const Point d = map.toDevice(q);
        return FP{d.x + 0.5, d.y + 0.5};
    };
    Outline o(penWidth / 2.0 + 4);
    switch (c.kind) {
    case Check::kEllipse:
    case Check::kRoundRect: {
        if (c.kind == Check::kEllipse)
            dc.Ellipse(c.pts[0].x, c.pts[0].y, c.pts[1].x, c.pts[1].y);
        else
            dc.RoundRect(c.pts[0].x, c.pts[0].y, c.pts[1].x, c.pts[1].y, c.pts[2].x, c.pts[2].y);
        // The box as the backend frames it: through the centres of its edge pixels.
        const Point a = map.toDevice(c.pts[0]), b = map.toDevice(c.pts[1]);
        const double l = std::min(a.x, b.x) + 0.5, t = std::min(a.y, b.y) + 0.5;
        const double r = std::max(l, std::max(a.x, b.x) - 0.5), bt = std::max(t, std::max(a.y, b.y) - 0.5);
        double rx = (r - l) / 2, ry = (bt - t) / 2;
        if (c.kind == Check::kRoundRect) {
            rx = std::min(std::abs(double(map.widthToDevice(c.pts[2].x))) / 2, rx);
            ry = std::min(std::abs(double(map.heightToDevice(c.pts[2].y))) / 2, ry);
        }
        if (rx <= 0 || ry <= 0) {
            // A box of no width or height, or corners of none: a rectangle.
            o.line({l, t}, {r, t});
            o.line({r, t}, {r, bt});
            o.line({r, bt}, {l, bt});
            o.line({l, bt}, {l, t});
            break;
        }
        const double cx[4] = {r - rx, l + rx, l + rx, r - rx}, cy[4] = {t + ry, t + ry, bt - ry, bt - ry};
        for (int k = 0; k < 4; ++k) {
            o.quadrant(cx[k], cy[k], rx, ry, k * kPi / 2, (k + 1) * kPi / 2);
            const int n = (k + 1) % 4;
            o.line(Outline::at(cx[k], cy[k], rx, ry, (k + 1) * kPi / 2), Outline::at(cx[n], cy[n], rx, ry, (k + 1) * kPi / 2));
        }
        break;
    }
    case Check::kBezier: {
        for (std::size_t i = 0; i + 3 < c.pts.size(); i += 3)
            o.bezier(dev(c.pts[i]), dev(c.pts[i + 1]), dev(c.pts[i + 2]), dev(c.pts[i + 3]));
        if (c.closed) {
            o.line(dev(c.pts.back()), dev(c.pts.front()));
            dc.BeginPath();
            dc.PolyBezier(c.pts.data(), static_cast<int>(c.pts.size()));
            dc.CloseFigure();
            dc.EndPath();
            if (c.pen && c.fill)
                dc.StrokeAndFillPath();
            else if (c.pen)
                dc.StrokePath();
            else
                dc.FillPath();
        } else {
            dc.PolyBezier(c.pts.data(), static_cast<int>(c.pts.size()));
        }
        break;
    }
    }
    // The distance of each pixel centre from the outline, segment by
    // segment over the pixels each can come near.
    const double half = penWidth / 2.0, near = half + 2;
    std::vector<double> dist(static_cast<std::size_t>(kCellW * kCellH), 1e300);
    for (const auto& [a, b] : o.segs) {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const int x0 = static_cast<int>(std::clamp(std::floor(std::min(a.x, b.x) - near), 0.0, double(kCellW)));
        const int x1 = static_cast<int>(std::clamp(std::ceil(std::max(a.x, b.x) + near), 0.0, double(kCellW)));
        const int y0 = static_cast<int>(std::clamp(std::floor(std::min(a.y, b.y) - near), 0.0, double(kCellH)));
        const int y1 = static_cast<int>(std::clamp(std::ceil(std::max(a.y, b.y) + near), 0.0, double(kCellH)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double u = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0;
                double& d = dist[static_cast<std::size_t>(y * kCellW + x)];
                d = std::min(d, std::hypot(px - a.x - u * dx, py - a.y - u * dy));
            }
    }
    for (int y = 0; y < kCellH; ++y) {
        // The winding of the closed outline left of each pixel centre.
        const double yc = y + 0.5;
        std::vector<std::pair<double, int>> xs;
        if (c.fill)
            for (const auto& [a, b] : o.segs)
                if ((a.y <= yc) != (b.y <= yc))
                    xs.push_back({a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y), a.y < b.y ? 1 : -1});
        std::sort(xs.begin(), xs.end());
        std::size_t k = 0;
        int wind = 0, crossings = 0;
        for (int x = 0; x < kCellW; ++x) {
            const double xc = x + 0.5;
            for (; k < xs.size() && xs[k].first < xc; ++k) {
                wind += xs[k].second;
                ++crossings;
            }
            const bool inside = c.fill && (c.fillMode == WINDING ? wind != 0 : crossings % 2 != 0);
            const double d = dist[static_cast<std::size_t>(y * kCellW + x)];
            const COLORREF got = surface.getPixel(x, y);
            COLORREF want;
            if (c.pen && d < half - 1.5)
                want = kPen;
            else if (d > half + 1.5)
                want = inside ? kBrush : kPaper;
            else
                continue;  // the ring where the pen's or the fill's edge may fall
            if (got != want) {
                std::fprintf(stderr, "shape %d pixel (%d, %d): 0x%06x, exact figure 0x%06x; pen %d, fill %d, mode %d,",
                             int(c.kind), x, y, unsigned(got), unsigned(want), penWidth, int(c.fill), c.fillMode);
                std::fprintf(stderr, " window %d x %d, viewport %d x %d, points", c.windowExt.cx, c.windowExt.cy,
                             c.viewportExt.cx, c.viewportExt.cy);
                for (const Point& q : c.pts)
                    std::fprintf(stderr, " (%d, %d)", q.x, q.y);
                std::fprintf(stderr, "\n");
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    Program program(std::span<const uint8_t>(data, size));
    std::vector<Check> checks;
    auto emf = Emf::fromBytes(Picture(program, checks));
    // The first few shapes, so that an input costs a few cells more.
    for (std::size_t i = 0; i < checks.size() && i < 3; ++i)
        if (!CheckShape(checks[i]))
            std::abort();
    if (!emf.ok())
        return 0;
    for (const Size s : {Size{80, 60}, Size{1000, 1000}}) {
        RasterSurface surface(s.cx, s.cy);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        (void)PlayEnhMetaFile(dc, *emf, {0, 0, s.cx, s.cy});
    }
    return 0;
}
