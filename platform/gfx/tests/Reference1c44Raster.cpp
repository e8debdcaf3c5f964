// The raster backend and scan conversion as they drew before paths kept
// their curves until stroked and curves were flattened by their own size:
// the reference that ordinary pictures still draw byte for byte like.
#include "platform/gfx/tests/Reference1c44Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>
#include <vector>

#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx::reference1c44::scan {

// Internal to the drawing layer: scan conversion and curve flattening in
// continuous device coordinates, where pixel (x, y) covers the unit square
// from (x, y) to (x + 1, y + 1) and its centre is (x + ½, y + ½).



struct FPoint {
    double x;
    double y;
};

using Figure = std::vector<FPoint>;

// Calls onRun(y, x0, x1) for every run of pixels [x0, x1) on row y whose
// centres lie inside the closed figures by the fill mode (ALTERNATE or
// WINDING). Rows outside [yMin, yMax) and columns outside [xMin, xMax) are
// left out, so the cost is bounded by the clip, not by the coordinates.
void Fill(std::span<const Figure> figures, int fillMode, int xMin, int yMin, int xMax, int yMax,
          const std::function<void(int y, int x0, int x1)>& onRun);

// An ellipse in the box, as a closed figure (first point not repeated).
Figure EllipseFigure(double left, double top, double right, double bottom);
// A disc for round pen ends; fewer points than an ellipse of its size, as
// many are drawn per stroke.
Figure DiscFigure(double cx, double cy, double r);
// The arc of the ellipse in the box from the ray through the start point to
// the ray through the end point; counter-clockwise as seen on the device
// unless clockwise is set. Equal rays give the whole ellipse.
Figure ArcFigure(double left, double top, double right, double bottom, FPoint start, FPoint end, bool clockwise);
// A rectangle with elliptic corners of the given full width and height.
Figure RoundRectFigure(double left, double top, double right, double bottom, double cw, double ch);
// Appends the flattened cubic from p0 to p3 (p0 itself not appended).
void AppendBezier(Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3);

// The same figures for shapes far larger than the part of the device that
// can show them. What comes near the fine box is flattened to the tolerance
// of the functions above; what lies beyond it but within reach (where only a
// wide pen's stroke can come from) to within half a pixel of the curve; a
// piece whose hull lies wholly outside the reach becomes one straight edge
// between its ends, which lies outside as well, so a fill keeps its winding.
// The cost follows the curve's length near the boxes and the log of its
// size, not its whole length.
struct Box {
    double left, top, right, bottom;
};
struct Cut {
    Box fine;
    Box reach;  // holds fine
};
Figure EllipseFigureIn(const Cut& cut, double left, double top, double right, double bottom);
Figure ArcFigureIn(const Cut& cut, double left, double top, double right, double bottom, FPoint start, FPoint end,
                   bool clockwise);
Figure RoundRectFigureIn(const Cut& cut, double left, double top, double right, double bottom, double cw, double ch);
void AppendBezierIn(const Cut& cut, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3);

namespace {

struct Edge {
    double yTop;     // smaller y
    double yBottom;  // larger y
    double xAtTop;
    double slope;    // dx / dy
    int dir;         // +1 downward in the figure's order, −1 upward
};

constexpr double kPi = 3.14159265358979323846;

// A count of steps kept in [lo, hi] before it becomes an int: a figure as
// wide as int gives counts beyond it.
int Steps(double v, int lo, int hi)
{
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int>(v);
}

int SegmentsFor(double rx, double ry, double sweep)
{
    // About one segment per device pixel of arc length keeps the outline
    // connected and its steps below a pixel.
    double approxLen = sweep * std::max(rx, ry);
    return Steps(std::ceil(approxLen / 1.5), 8, 4096);
}

}  // namespace

void Fill(std::span<const Figure> figures, int fillMode, int xMin, int yMin, int xMax, int yMax,
          const std::function<void(int, int, int)>& onRun)
{
    std::vector<Edge> edges;
    double top = 1e300, bottom = -1e300;
    for (const Figure& f : figures) {
        std::size_t n = f.size();
        if (n < 2)
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            FPoint a = f[i];
            FPoint b = f[(i + 1) % n];
            if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(b.x))
                continue;
            Edge e;
            e.dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            e.yTop = a.y;
            e.yBottom = b.y;
            e.xAtTop = a.x;
            e.slope = (b.x - a.x) / (b.y - a.y);
            edges.push_back(e);
            top = std::min(top, a.y);
            bottom = std::max(bottom, b.y);
        }
    }
    if (edges.empty())
        return;
    // Rows whose centre can lie inside: centre y + ½ in [top, bottom).
    double firstRow = std::ceil(top - 0.5);
    double lastRow = std::ceil(bottom - 0.5) - 1;
    int y0 = static_cast<int>(std::max<double>(firstRow, yMin));
    int y1 = static_cast<int>(std::min<double>(lastRow, yMax - 1.0));
    if (y0 > y1)
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    struct Cross {
        double x;
        int dir;
    };
    std::vector<const Edge*> active;
    std::vector<Cross> xs;
    std::size_t next = 0;
    for (int y = y0; y <= y1; ++y) {
        double yc = y + 0.5;
        while (next < edges.size() && edges[next].yTop <= yc) {
            active.push_back(&edges[next]);
            ++next;
        }
        xs.clear();
        std::size_t keep = 0;
        for (const Edge* e : active) {
            if (e->yBottom <= yc)
                continue;  // finished
            active[keep++] = e;
            xs.push_back({e->xAtTop + (yc - e->yTop) * e->slope, e->dir});
        }
        active.resize(keep);
        if (xs.size() < 2)
            continue;
        std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
        int wind = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            if (fillMode == WINDING)
                wind += xs[i].dir;
            else
                wind ^= 1;
            if (wind == 0)
                continue;
            // Pixels whose centre x + ½ lies in [xa, xb).
            double xa = std::ceil(xs[i].x - 0.5);
            double xb = std::ceil(xs[i + 1].x - 0.5);
            xa = std::max<double>(xa, xMin);
            xb = std::min<double>(xb, xMax);
            if (xa < xb)
                onRun(y, static_cast<int>(xa), static_cast<int>(xb));
        }
    }
}

Figure EllipseFigure(double left, double top, double right, double bottom)
{
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
    int n = SegmentsFor(rx, ry, 2 * kPi);
    Figure f;
    f.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        f.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return f;
}

Figure DiscFigure(double cx, double cy, double r)
{
    int n = Steps(std::ceil(2 * kPi * r / 1.5), 8, 256);
    Figure f;
    f.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        f.push_back({cx + r * std::cos(t), cy - r * std::sin(t)});
    }
    return f;
}

namespace {

// The start angle and signed sweep of ArcFigure's arc.
void ArcAngles(double cx, double cy, double rx, double ry, FPoint start, FPoint end, bool clockwise, double* from,
               double* sweepOut)
{
    // Angles with y pointing up on the device, so counter-clockwise on the
    // screen is a growing angle; scaled by the radii so the ray meets the
    // ellipse where the angle says.
    auto angleOf = [&](FPoint p) {
        double dx = p.x - cx, dy = cy - p.y;
        if (rx > 0)
            dx /= rx;
        if (ry > 0)
            dy /= ry;
        return std::atan2(dy, dx);
    };
    double a0 = angleOf(start);
    double a1 = angleOf(end);
    double sweep;
    if (!clockwise) {
        sweep = a1 - a0;
        while (sweep <= 1e-12)
            sweep += 2 * kPi;
    } else {
        sweep = a1 - a0;
        while (sweep >= -1e-12)
            sweep -= 2 * kPi;
    }
    *from = a0;
    *sweepOut = sweep;
}

}  // namespace

Figure ArcFigure(double left, double top, double right, double bottom, FPoint start, FPoint end, bool clockwise)
{
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
    double a0, sweep;
    ArcAngles(cx, cy, rx, ry, start, end, clockwise, &a0, &sweep);
    int n = SegmentsFor(rx, ry, std::abs(sweep));
    Figure f;
    f.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double t = a0 + sweep * i / n;
        f.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return f;
}

Figure RoundRectFigure(double left, double top, double right, double bottom, double cw, double ch)
{
    double w = right - left, h = bottom - top;
    double rx = std::min(std::abs(cw) / 2, w / 2), ry = std::min(std::abs(ch) / 2, h / 2);
    Figure f;
    if (rx <= 0 || ry <= 0) {
        f = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        return f;
    }
    int n = SegmentsFor(rx, ry, kPi / 2);
    auto corner = [&](double cx, double cy, double from) {
        for (int i = 0; i <= n; ++i) {
            double t = from + (kPi / 2) * i / n;
            f.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
        }
    };
    corner(right - rx, top + ry, 0);            // top right, from east to north
    corner(left + rx, top + ry, kPi / 2);        // top left
    corner(left + rx, bottom - ry, kPi);         // bottom left
    corner(right - rx, bottom - ry, 3 * kPi / 2);  // bottom right
    return f;
}

void AppendBezier(Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3)
{
    double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                 std::hypot(p3.x - p2.x, p3.y - p2.y);
    int n = Steps(std::ceil(len / 2), 1, 1024);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

namespace {

// Pieces no longer than this are flattened at once, as the functions above
// would flatten them.
constexpr double kPieceLength = 32;
// Halving a piece of 2^31 pixels down to a pixel takes 31 steps; more only
// comes from coordinates that are not numbers.
constexpr int kMaxDepth = 64;

bool Outside(const Box& box, double l, double t, double r, double b)
{
    return r < box.left || l > box.right || b < box.top || t > box.bottom;
}

// Which sides of the box a point lies beyond, one bit each.
unsigned Beyond(const Box& box, FPoint p)
{
    return (p.x < box.left ? 1u : 0u) | (p.x > box.right ? 2u : 0u) | (p.y < box.top ? 4u : 0u) |
           (p.y > box.bottom ? 8u : 0u);
}

// Appends the end of a piece that lies outside the box. Where it and the
// last two points all lie beyond one side, the middle one is dropped: the
// edges around it and the one that replaces them lie beyond that side.
void AppendOutside(const Box& box, Figure& out, FPoint q)
{
    const std::size_t n = out.size();
    if (n >= 2 && (Beyond(box, out[n - 2]) & Beyond(box, out[n - 1]) & Beyond(box, q)) != 0) {
        out[n - 1] = q;
        return;
    }
    out.push_back(q);
}

struct EllipseArc {
    double cx, cy, rx, ry;
    FPoint at(double t) const { return {cx + rx * std::cos(t), cy - ry * std::sin(t)}; }
};

// Appends the arc from angle a0 (at p) to a1 (at q), q and not p.
void AppendArcIn(const Cut& cut, Figure& out, const EllipseArc& e, double a0, FPoint p, double a1, FPoint q, int depth)
{
    double l = std::min(p.x, q.x), r = std::max(p.x, q.x), t = std::min(p.y, q.y), b = std::max(p.y, q.y);
    // The arc's box: its ends and the axis points it passes.
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    const double first = std::ceil(lo / (kPi / 2));
    bool oneQuadrant = true;
    for (double k = first; k * (kPi / 2) <= hi && k <= first + 4; ++k) {
        oneQuadrant = oneQuadrant && (k * (kPi / 2) == lo || k * (kPi / 2) == hi);
        switch (static_cast<long long>(k) & 3) {
        case 0: r = std::max(r, e.cx + e.rx); break;
        case 1: t = std::min(t, e.cy - e.ry); break;
        case 2: l = std::min(l, e.cx - e.rx); break;
        default: b = std::max(b, e.cy + e.ry); break;
        }
    }
    if (Outside(cut.reach, l, t, r, b)) {
        AppendOutside(cut.reach, out, q);
        return;
    }
    const double mid = (a0 + a1) / 2;
    if (Outside(cut.fine, l, t, r, b)) {
        // The ellipse is the unit circle scaled: its arc strays from the
        // chord by at most the circle's sagitta times the larger radius.
        const double sagitta = (1 - std::cos((hi - lo) / 2)) * std::max(e.rx, e.ry);
        if (!(sagitta > 0.5) || depth >= kMaxDepth) {
            out.push_back(q);
            return;
        }
        const FPoint m = e.at(mid);
        AppendArcIn(cut, out, e, a0, p, mid, m, depth + 1);
        AppendArcIn(cut, out, e, mid, m, a1, q, depth + 1);
        return;
    }
    // Within a quadrant the arc runs one way in x and in y, so it is no
    // longer than its box is wide and high; a thin ellipse seen near its end
    // is far shorter there than its angle times its long radius.
    double len = (hi - lo) * std::max(e.rx, e.ry);
    if (oneQuadrant)
        len = std::min(len, (r - l) + (b - t));
    if (!(len > kPieceLength) || depth >= kMaxDepth) {
        int n = Steps(std::ceil(len / 1.5), 1, 4096);
        for (int i = 1; i < n; ++i)
            out.push_back(e.at(a0 + (a1 - a0) * i / n));
        out.push_back(q);
        return;
    }
    const FPoint m = e.at(mid);
    AppendArcIn(cut, out, e, a0, p, mid, m, depth + 1);
    AppendArcIn(cut, out, e, mid, m, a1, q, depth + 1);
}

void AppendArcIn(const Cut& cut, Figure& out, const EllipseArc& e, double a0, double a1)
{
    const FPoint p = e.at(a0);
    out.push_back(p);
    AppendArcIn(cut, out, e, a0, p, a1, e.at(a1), 0);
}

// How far the curve can stray from the edge between its ends: no further
// than its inner points lie from that edge.
double BezierFlatness(FPoint p0, FPoint p1, FPoint p2, FPoint p3)
{
    const double dx = p3.x - p0.x, dy = p3.y - p0.y, len = std::hypot(dx, dy);
    auto off = [&](FPoint q) {
        if (len == 0)
            return std::hypot(q.x - p0.x, q.y - p0.y);
        return std::abs((q.x - p0.x) * dy - (q.y - p0.y) * dx) / len;
    };
    return std::max(off(p1), off(p2));
}

void AppendBezierIn(const Cut& cut, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3, int depth)
{
    double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
    double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
    // The curve lies in the hull of its points, and so does the edge between its ends.
    if (!std::isfinite(l + r + t + b)) {
        out.push_back(p3);
        return;
    }
    if (Outside(cut.reach, l, t, r, b)) {
        AppendOutside(cut.reach, out, p3);
        return;
    }
    const bool fine = !Outside(cut.fine, l, t, r, b);
    if (!fine && (!(BezierFlatness(p0, p1, p2, p3) > 0.5) || depth >= kMaxDepth)) {
        out.push_back(p3);
        return;
    }
    double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                 std::hypot(p3.x - p2.x, p3.y - p2.y);
    if (fine && (!(len > kPieceLength) || depth >= kMaxDepth)) {
        AppendBezier(out, p0, p1, p2, p3);
        return;
    }
    auto half = [](FPoint a, FPoint c) { return FPoint{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
    FPoint a = half(p0, p1), bb = half(p1, p2), c = half(p2, p3);
    FPoint ab = half(a, bb), bc = half(bb, c);
    FPoint m = half(ab, bc);
    AppendBezierIn(cut, out, p0, a, ab, m, depth + 1);
    AppendBezierIn(cut, out, m, bc, c, p3, depth + 1);
}

}  // namespace

Figure EllipseFigureIn(const Cut& cut, double left, double top, double right, double bottom)
{
    EllipseArc e{(left + right) / 2, (top + bottom) / 2, std::abs(right - left) / 2, std::abs(bottom - top) / 2};
    Figure f;
    AppendArcIn(cut, f, e, 0, 2 * kPi);
    f.pop_back();  // the start again
    return f;
}

Figure ArcFigureIn(const Cut& cut, double left, double top, double right, double bottom, FPoint start, FPoint end,
                   bool clockwise)
{
    EllipseArc e{(left + right) / 2, (top + bottom) / 2, std::abs(right - left) / 2, std::abs(bottom - top) / 2};
    double a0, sweep;
    ArcAngles(e.cx, e.cy, e.rx, e.ry, start, end, clockwise, &a0, &sweep);
    Figure f;
    AppendArcIn(cut, f, e, a0, a0 + sweep);
    return f;
}

Figure RoundRectFigureIn(const Cut& cut, double left, double top, double right, double bottom, double cw, double ch)
{
    double w = right - left, h = bottom - top;
    double rx = std::min(std::abs(cw) / 2, w / 2), ry = std::min(std::abs(ch) / 2, h / 2);
    if (rx <= 0 || ry <= 0)
        return RoundRectFigure(left, top, right, bottom, cw, ch);
    Figure f;
    auto corner = [&](double cx, double cy, double from) {
        AppendArcIn(cut, f, EllipseArc{cx, cy, rx, ry}, from, from + kPi / 2);
    };
    corner(right - rx, top + ry, 0);
    corner(left + rx, top + ry, kPi / 2);
    corner(left + rx, bottom - ry, kPi);
    corner(right - rx, bottom - ry, 3 * kPi / 2);
    return f;
}

void AppendBezierIn(const Cut& cut, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3)
{
    AppendBezierIn(cut, out, p0, p1, p2, p3, 0);
}

}  // namespace vesk::gfx::reference1c44::scan

namespace vesk::gfx::reference1c44 {

namespace {

using scan::Figure;
using scan::FPoint;

// Mask values while one shape is being drawn; the pen wins over the fill so
// that every pixel is written once (XOR and invert stay reversible).
enum : std::uint8_t { kNone = 0, kFill = 1, kPenOn = 2, kPenGap = 3 };

// Dash patterns of one-pixel pens, in pixels: on, off, on, off …
const std::vector<int>& DashPattern(int style)
{
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst)
{
    // The code minus one is the truth table over (pen, destination) bits:
    // bit 3 for (1,1), bit 2 for (1,0), bit 1 for (0,1), bit 0 for (0,0).
    unsigned t = static_cast<unsigned>(rop - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 8) r |= pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 1) r |= ~pen & ~dst;
    return r & 0x00FFFFFF;
}

std::uint32_t Rop3(DWORD rop, std::uint32_t pat, std::uint32_t src, std::uint32_t dst)
{
    unsigned t = (rop >> 16) & 0xFF;
    switch (t) {
    case 0xCC: return src;
    case 0xF0: return pat;
    case 0x55: return ~dst & 0x00FFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0x00FFFFFF;
    default: break;
    }
    // Bit index = pattern × 4 + source × 2 + destination.
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i)))
            continue;
        std::uint32_t p = (i & 4) ? pat : ~pat;
        std::uint32_t s = (i & 2) ? src : ~src;
        std::uint32_t d = (i & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return r & 0x00FFFFFF;
}

bool HatchBit(int hatch, int ux, int uy)
{
    switch (hatch) {
    case HS_HORIZONTAL: return uy == 0;
    case HS_VERTICAL: return ux == 0;
    case HS_FDIAGONAL: return ux == uy;
    case HS_BDIAGONAL: return ux + uy == 7;
    case HS_CROSS: return ux == 0 || uy == 0;
    case HS_DIAGCROSS: return ux == uy || ux + uy == 7;
    default: return false;
    }
}

struct IPoint {
    int x, y;
};

IPoint Floor(FPoint p) { return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}; }

}  // namespace

// The runs of a round nib scanned around pixel (0, 0).
struct NibRun {
    int dy, x0, x1;
};

struct Reference1c44Backend::Impl {
    // The last pen's nib, kept from call to call: a picture strokes many
    // shapes with one pen.
    int nibWidth = 0;
    std::vector<NibRun> nib;
    struct PathFigure {
        Figure points;
        bool closed = false;
    };
    bool inPath = false;
    std::vector<PathFigure> path;
    bool figureOpen = false;
};

namespace {

// Draws one call onto the surface with the state that applies.
class Painter {
public:
    Painter(RasterSurface& s, const DcState& st, std::uint64_t& work, int& nibWidth, std::vector<NibRun>& nib)
        : s_(s), st_(st), work_(work), nibWidth_(nibWidth), nib_(nib)
    {
        clipL_ = 0;
        clipT_ = 0;
        clipR_ = s.width();
        clipB_ = s.height();
        if (st.clip) {
            Rect box = st.clip->GetRgnBox();
            clipIsBox_ = st.clip->Kind() == SIMPLEREGION;
            clipBox_ = box;
            clipL_ = std::max(clipL_, box.left);
            clipT_ = std::max(clipT_, box.top);
            clipR_ = std::min(clipR_, box.right);
            clipB_ = std::min(clipB_, box.bottom);
        }
    }

    IPoint dev(Point l) const
    {
        Point d = st_.map.toDevice(l);
        return {d.x, d.y};
    }
    // A logical point as the centre of its device pixel.
    FPoint devCentre(Point l) const
    {
        Point d = st_.map.toDevice(l);
        return {d.x + 0.5, d.y + 0.5};
    }
    Rect devRect(const Rect& r) const
    {
        Point a = st_.map.toDevice({r.left, r.top});
        Point b = st_.map.toDevice({r.right, r.bottom});
        return Rect{a.x, a.y, b.x, b.y}.Normalized();
    }

    int penWidth() const
    {
        // Width 0 is one pixel at any scale; other widths are logical units
        // and grow and shrink with the mapping, never below one pixel.
        const Pen& p = *st_.pen;
        if (p.width() <= 0)
            return 1;
        return std::clamp(st_.map.widthToDevice(p.width()), 1, 1 << 20);
    }
    bool hasPen() const { return st_.pen && !st_.pen->isNull(); }

    // Whether a shape's device box reaches far beyond the part of the
    // surface it can be drawn on (the clip's box; the whole surface for a
    // path, drawn later through whatever clip then holds). Such shapes are
    // cut to that part before they are flattened; nearer ones are flattened
    // whole, as they always were.
    bool farBeyond(double l, double t, double r, double b, bool forPath) const
    {
        const double m = 2.0 * (s_.width() + s_.height()) + 256 + penWidth();
        if (forPath)
            return l < -m || t < -m || r > s_.width() + m || b > s_.height() + m;
        return l < clipL_ - m || t < clipT_ - m || r > clipR_ + m || b > clipB_ + m;
    }
    // Where such shapes are cut: finely flattened near the part they can be
    // drawn on, to half a pixel as far out as the pen can reach in from; for
    // a path, with room for a somewhat wider pen chosen before it is drawn.
    scan::Cut cutBox(bool forPath) const
    {
        if (forPath) {
            const double w = s_.width(), h = s_.height(), g = w + h + penWidth() + 4.0;
            return {{-4, -4, w + 4, h + 4}, {-g, -g, w + g, h + g}};
        }
        const double g = penWidth() + 4.0;
        return {{clipL_ - 4.0, clipT_ - 4.0, clipR_ + 4.0, clipB_ + 4.0}, {clipL_ - g, clipT_ - g, clipR_ + g, clipB_ + g}};
    }
    Figure ellipse(double l, double t, double r, double b, bool forPath) const
    {
        if (farBeyond(l, t, r, b, forPath))
            return scan::EllipseFigureIn(cutBox(forPath), l, t, r, b);
        return scan::EllipseFigure(l, t, r, b);
    }
    Figure roundRect(double l, double t, double r, double b, double cw, double ch, bool forPath) const
    {
        if (farBeyond(l, t, r, b, forPath))
            return scan::RoundRectFigureIn(cutBox(forPath), l, t, r, b, cw, ch);
        return scan::RoundRectFigure(l, t, r, b, cw, ch);
    }
    void appendBezier(Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3, bool forPath) const
    {
        const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
        const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
        if (farBeyond(l, t, r, b, forPath))
            scan::AppendBezierIn(cutBox(forPath), out, p0, p1, p2, p3);
        else
            scan::AppendBezier(out, p0, p1, p2, p3);
    }
    bool hasBrush() const { return st_.brush && !st_.brush->isNull(); }

    // --- mask over the shape's bounding box -----------------------------------
    void beginMask(int l, int t, int r, int b)
    {
        mx0_ = std::max(l, clipL_);
        my0_ = std::max(t, clipT_);
        mx1_ = std::min(r, clipR_);
        my1_ = std::min(b, clipB_);
        // Compared before subtracted: a clip far off the surface leaves its
        // left edge a whole int away from a shape's right one. Once ordered,
        // both lie on the surface.
        mw_ = mx1_ > mx0_ ? mx1_ - mx0_ : 0;
        const int mh = my1_ > my0_ ? my1_ - my0_ : 0;
        mask_.assign(static_cast<std::size_t>(mw_) * static_cast<std::size_t>(mh), kNone);
        work_ += mask_.size() / 8 + 1;
        penRuns_.clear();
        dashIndex_ = 0;
        dashLeft_ = -1;
        allPen_ = false;
    }
    void beginMaskFor(const std::vector<Figure>& figures)
    {
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        for (const Figure& f : figures)
            for (const FPoint& p : f) {
                l = std::min(l, p.x);
                t = std::min(t, p.y);
                r = std::max(r, p.x);
                b = std::max(b, p.y);
            }
        if (l > r) {
            beginMask(0, 0, 0, 0);
            return;
        }
        int grow = penWidth() / 2 + 2;
        auto clampI = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        beginMask(clampI(std::floor(l)) - grow, clampI(std::floor(t)) - grow, clampI(std::ceil(r)) + grow,
                  clampI(std::ceil(b)) + grow);
    }
    std::uint8_t* maskAt(int x, int y)
    {
        if (x < mx0_ || x >= mx1_ || y < my0_ || y >= my1_)
            return nullptr;
        return &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_) + static_cast<std::size_t>(x - mx0_)];
    }

    void fillFigures(const std::vector<Figure>& figures, int fillMode)
    {
        commitPen();
        if (!hasBrush() || mask_.empty())
            return;
        countFill(figures);
        scan::Fill(figures, fillMode, mx0_, my0_, mx1_, my1_, [&](int y, int x0, int x1) {
            std::uint8_t* row = maskAt(x0, y);
            for (int x = x0; x < x1; ++x, ++row)
                if (*row == kNone)
                    *row = kFill;
        });
    }

    void penPixel(int x, int y, std::uint8_t v)
    {
        if (std::uint8_t* m = maskAt(x, y))
            *m = v;
    }

    void stamp(int cx, int cy)
    {
        if (penWidth() <= 1) {
            penPixel(cx, cy, currentDash());
            return;
        }
        // A round nib of the pen's width centred on the pixel.
        double r = penWidth() / 2.0;
        if (!nearMask(cx + 0.5 - r, cy + 0.5 - r, cx + 0.5 + r, cy + 0.5 + r))
            return;
        // Very wide pens (from odd mappings or files) are scanned where they
        // meet the mask only. A nib that covers the whole mask marks it all at
        // once, and nothing later can add to it: a file that strokes a long
        // outline with such a pen costs one stamp, not thousands.
        if (penWidth() > kMaxNibWidth) {
            if (allPen_)
                return;
            if (nibCoversMask(cx + 0.5, cy + 0.5, r)) {
                std::fill(mask_.begin(), mask_.end(), std::uint8_t(kPenOn));
                allPen_ = true;
                return;
            }
            markDisc(cx + 0.5, cy + 0.5, r);
            return;
        }
        // The nib's runs are worked out once per width and reused at every
        // pixel; they are those of the disc scanned around pixel (0, 0).
        if (nibWidth_ != penWidth()) {
            nibWidth_ = penWidth();
            nib_.clear();
            scan::Figure disc = scan::DiscFigure(0.5, 0.5, r);
            int reach = nibWidth_ + 2;
            scan::Fill(std::span<const Figure>(&disc, 1), WINDING, -reach, -reach, reach, reach,
                       [&](int y, int x0, int x1) { nib_.push_back({y, x0, x1}); });
        }
        // Kept as runs and written once: the nibs along a stroke overlap
        // almost wholly, and writing each would cost the pen's width squared
        // at every step.
        work_ += nib_.size();
        for (const NibRun& run : nib_)
            addPenRun(cy + run.dy, cx + run.x0, cx + run.x1);
    }

    // A run of pen pixels of row y, joined to the row's last run where they
    // meet, which along a stroke they mostly do.
    void addPenRun(int y, int x0, int x1)
    {
        if (y < my0_ || y >= my1_)
            return;
        x0 = std::max(x0, mx0_);
        x1 = std::min(x1, mx1_);
        if (x0 >= x1)
            return;
        if (penRuns_.empty())
            penRuns_.resize(static_cast<std::size_t>(my1_ - my0_));
        std::vector<PenRun>& row = penRuns_[static_cast<std::size_t>(y - my0_)];
        if (!row.empty() && x0 <= row.back().x1 && x1 >= row.back().x0) {
            row.back().x0 = std::min(row.back().x0, x0);
            row.back().x1 = std::max(row.back().x1, x1);
            return;
        }
        row.push_back({x0, x1});
    }

    // Writes the kept pen runs into the mask, each pixel once.
    void commitPen()
    {
        if (penRuns_.empty())
            return;
        for (std::size_t i = 0; i < penRuns_.size(); ++i) {
            std::vector<PenRun>& row = penRuns_[i];
            if (row.empty())
                continue;
            std::sort(row.begin(), row.end(), [](const PenRun& a, const PenRun& b) { return a.x0 < b.x0; });
            const int y = my0_ + static_cast<int>(i);
            int done = mx0_;
            for (const PenRun& run : row) {
                const int from = std::max(run.x0, done);
                if (from < run.x1)
                    std::fill(maskAt(from, y), maskAt(from, y) + (run.x1 - from), std::uint8_t(kPenOn));
                done = std::max(done, run.x1);
            }
            work_ += row.size();
        }
        penRuns_.clear();
    }

    // Scanning costs the rows of the mask it visits and the edges it sorts.
    void countFill(const std::vector<Figure>& figures)
    {
        std::uint64_t edges = 0;
        double top = my1_, bottom = my0_;
        for (const Figure& f : figures) {
            edges += f.size();
            for (const FPoint& q : f) {
                top = std::min(top, q.y);
                bottom = std::max(bottom, q.y);
            }
        }
        const double rows = std::max(0.0, std::min<double>(bottom, my1_) - std::max<double>(top, my0_)) + 1;
        work_ += edges * 4 + static_cast<std::uint64_t>(rows);
    }

    // Whether the scanned disc of radius r holds the centre of every mask
    // pixel. A disc this wide is a polygon of 256 sides, whose edges come
    // within r·cos(π/256) of its centre; a pixel of margin is kept.
    bool nibCoversMask(double cx, double cy, double r) const
    {
        if (mask_.empty())
            return false;
        const double inner = r * std::cos(3.14159265358979323846 / 256) - 1;
        const double dx = std::max(std::abs(mx0_ + 0.5 - cx), std::abs(mx1_ - 0.5 - cx));
        const double dy = std::max(std::abs(my0_ + 0.5 - cy), std::abs(my1_ - 0.5 - cy));
        return dx * dx + dy * dy <= inner * inner;
    }

    bool nearMask(double l, double t, double r, double b) const
    {
        return !mask_.empty() && r >= mx0_ - 1 && l <= mx1_ + 1 && b >= my0_ - 1 && t <= my1_ + 1;
    }

    // An edge as scan::Fill takes it, from its upper end down; level edges
    // and those not at a number cross no row and are left out.
    struct ScanEdge {
        double yTop, yBottom, xAtTop, slope;
        double xAt(double y) const { return xAtTop + (y - yTop) * slope; }
    };
    static bool ScanEdgeOf(FPoint a, FPoint b, ScanEdge* e)
    {
        if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(b.x))
            return false;
        if (a.y > b.y)
            std::swap(a, b);
        *e = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
        return true;
    }

    // The mask rows whose centres lie between top and bottom, as scan::Fill
    // takes them, counted as work with `edges` more.
    void scanRows(double top, double bottom, std::uint64_t edges, int* y0, int* y1)
    {
        const double firstRow = std::ceil(top - 0.5), lastRow = std::ceil(bottom - 0.5) - 1;
        *y0 = static_cast<int>(std::max<double>(firstRow, my0_));
        *y1 = static_cast<int>(std::min<double>(lastRow, my1_ - 1.0));
        work_ += edges + static_cast<std::uint64_t>(std::max(0, *y1 - *y0 + 1));
    }

    // The pen pixels of row y whose centres lie between the crossings x0
    // and x1, rounded as scan::Fill rounds them.
    void addCrossingRun(int y, double x0, double x1)
    {
        const double xa = std::max<double>(std::ceil(std::min(x0, x1) - 0.5), mx0_);
        const double xb = std::min<double>(std::ceil(std::max(x0, x1) - 0.5), mx1_);
        if (xa < xb)
            addPenRun(y, static_cast<int>(xa), static_cast<int>(xb));
    }

    // The pen pixels scan::Fill finds in scan::DiscFigure(cx, cy, r), made
    // for every step of a very wide pen: its corners are the disc's around
    // (0, 0) moved, which gives the same numbers, and a convex figure's rows
    // cross one edge going down and one going up, found by a walk down each
    // side rather than by the general scan's sorted lists. The same
    // crossings, so the same pixels.
    void markDisc(double cx, double cy, double r)
    {
        if (mask_.empty())
            return;
        if (discRadius_ != r) {
            discRadius_ = r;
            disc_ = scan::DiscFigure(0, 0, r);
        }
        std::vector<ScanEdge> down, up;
        down.reserve(disc_.size());
        up.reserve(disc_.size());
        double top = 1e300, bottom = -1e300;
        const std::size_t n = disc_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const FPoint a{cx + disc_[i].x, cy + disc_[i].y};
            const FPoint b{cx + disc_[(i + 1) % n].x, cy + disc_[(i + 1) % n].y};
            ScanEdge e;
            if (!ScanEdgeOf(a, b, &e))
                continue;
            (a.y < b.y ? down : up).push_back(e);
            top = std::min(top, e.yTop);
            bottom = std::max(bottom, e.yBottom);
        }
        if (down.empty() || up.empty())
            return;
        auto byTop = [](const ScanEdge& a, const ScanEdge& b) { return a.yTop < b.yTop; };
        std::stable_sort(down.begin(), down.end(), byTop);
        std::stable_sort(up.begin(), up.end(), byTop);
        int y0, y1;
        scanRows(top, bottom, n, &y0, &y1);
        std::size_t i = 0, j = 0;
        for (int y = y0; y <= y1; ++y) {
            const double yc = y + 0.5;
            while (i < down.size() && down[i].yBottom <= yc)
                ++i;
            while (j < up.size() && up[j].yBottom <= yc)
                ++j;
            if (i == down.size() || j == up.size() || down[i].yTop > yc || up[j].yTop > yc)
                continue;
            addCrossingRun(y, down[i].xAt(yc), up[j].xAt(yc));
        }
    }

    // The pen pixels scan::Fill finds in one quadrilateral, without the
    // general scan's lists: a wide stroke is made of one per step. The same
    // edges, rows and crossings as scan::Fill, so the same pixels.
    void markQuad(const std::array<FPoint, 4>& q)
    {
        if (mask_.empty())
            return;
        ScanEdge edges[4];
        int n = 0;
        double top = 1e300, bottom = -1e300;
        for (int i = 0; i < 4; ++i) {
            ScanEdge& e = edges[n];
            if (!ScanEdgeOf(q[static_cast<std::size_t>(i)], q[static_cast<std::size_t>((i + 1) % 4)], &e))
                continue;
            top = std::min(top, e.yTop);
            bottom = std::max(bottom, e.yBottom);
            ++n;
        }
        if (n == 0)
            return;
        int y0, y1;
        scanRows(top, bottom, 16, &y0, &y1);
        for (int y = y0; y <= y1; ++y) {
            const double yc = y + 0.5;
            // A quadrilateral of a stroke is convex: its rows cross it twice
            // or not at all, and the run lies between the outermost crossings.
            double left = 0, right = 0;
            int k = 0;
            for (int i = 0; i < n; ++i)
                if (edges[i].yTop <= yc && edges[i].yBottom > yc) {
                    const double x = edges[i].xAt(yc);
                    left = k == 0 ? x : std::min(left, x);
                    right = k == 0 ? x : std::max(right, x);
                    ++k;
                }
            if (k >= 2)
                addCrossingRun(y, left, right);
        }
    }

    // A wide pen: the band around the segment plus round ends, as polygons,
    // so the cost follows the pixels covered and not the pen's width squared.
    void wideSegment(IPoint a, IPoint b)
    {
        double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
        double r = penWidth() / 2.0;
        // Segments that cannot touch the mask, or meet a mask that is all pen
        // already, cost nothing.
        ++work_;
        if (allPen_ || !nearMask(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r))
            return;
        double len = std::hypot(bx - ax, by - ay);
        stamp(a.x, a.y);
        if (len <= 0)
            return;
        double nx = -(by - ay) / len * r, ny = (bx - ax) / len * r;
        markQuad({{{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}});
    }

    std::uint8_t currentDash()
    {
        const std::vector<int>& pat = DashPattern(st_.pen->style());
        if (pat.empty())
            return kPenOn;
        if (dashLeft_ < 0)
            dashLeft_ = pat[0];
        while (dashLeft_ == 0) {
            dashIndex_ = (dashIndex_ + 1) % pat.size();
            dashLeft_ = pat[dashIndex_];
        }
        --dashLeft_;
        return (dashIndex_ % 2 == 0) ? kPenOn : kPenGap;
    }

    // The dash as after `steps` calls of currentDash, in at most one pattern's length of steps.
    void skipDash(long long steps)
    {
        const std::vector<int>& pat = DashPattern(st_.pen->style());
        if (pat.empty() || steps <= 0)
            return;
        long long period = 0;
        for (int len : pat)
            period += len;
        if (period <= 0)
            return;
        for (long long n = steps % period + (steps >= period ? period : 0); n > 0; --n)
            (void)currentDash();
    }

    // One segment, leaving out its last pixel.
    void segment(IPoint a, IPoint b)
    {
        long long dx = std::llabs(static_cast<long long>(b.x) - a.x), dy = std::llabs(static_cast<long long>(b.y) - a.y);
        int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        // Segments far outside the surface are not walked pixel by pixel.
        long long limit = 4LL * (s_.width() + s_.height()) + 4LL * penWidth() + 64;
        if (dx > limit || dy > limit) {
            clipSegment(a, b);
            return;
        }
        if (penWidth() > 1) {
            wideSegment(a, b);
            return;
        }
        // A segment wholly off the mask (the many short pieces of a huge
        // rounded outline) only moves the dash on by the pixels it would step.
        if (!nearMask(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) {
            skipDash(std::max(dx, dy));
            return;
        }
        work_ += static_cast<std::uint64_t>(std::max(dx, dy));
        long long err = dx - dy;
        int x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            stamp(x, y);
            long long e2 = 2 * err;
            if (e2 > -dy) { err -= dy; x += sx; }
            if (e2 < dx) { err += dx; y += sy; }
        }
    }

    // A long segment is cut to the part near the surface first.
    void clipSegment(IPoint a, IPoint b)
    {
        double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        double m = penWidth() + 2.0;
        double lo[2] = {-m, -m}, hi[2] = {s_.width() + m, s_.height() + m};
        double t0 = 0, t1 = 1, d[2] = {x1 - x0, y1 - y0}, p0[2] = {x0, y0};
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0) {
                if (p0[k] < lo[k] || p0[k] > hi[k])
                    return;
                continue;
            }
            double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 >= t1)
            return;
        IPoint c{static_cast<int>(std::lround(x0 + d[0] * t0)), static_cast<int>(std::lround(y0 + d[1] * t0))};
        IPoint e{static_cast<int>(std::lround(x0 + d[0] * t1)), static_cast<int>(std::lround(y0 + d[1] * t1))};
        if (std::llabs(static_cast<long long>(e.x) - c.x) > 1'000'000 || std::llabs(static_cast<long long>(e.y) - c.y) > 1'000'000)
            return;
        segment(c, e);
    }

    void strokePoints(const std::vector<IPoint>& pts, bool closed, bool includeLast)
    {
        if (!hasPen() || pts.empty() || mask_.empty())
            return;
        work_ += pts.size();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            segment(pts[i], pts[i + 1]);
        if (closed && pts.size() > 1)
            segment(pts.back(), pts.front());
        else if (includeLast || pts.size() == 1 || penWidth() > 1)
            stamp(pts.back().x, pts.back().y);   // wide pens end in a round cap
    }

    void strokeFigure(const Figure& f, bool closed, bool includeLast)
    {
        std::vector<IPoint> pts;
        pts.reserve(f.size());
        for (const FPoint& p : f) {
            IPoint q = Floor(p);
            if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y)
                pts.push_back(q);
        }
        if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
            pts.pop_back();
        strokePoints(pts, closed, includeLast);
    }

    // --- writing the mask -------------------------------------------------------
    std::uint32_t brushColorAt(const Brush& b, int x, int y, bool* draw) const
    {
        *draw = true;
        switch (b.style()) {
        case BS_HATCHED: {
            // The origin comes from callers and files as any int: offsets in 64 bits.
            int ux = static_cast<int>((static_cast<long long>(x) - st_.brushOrg.x) & 7);
            int uy = static_cast<int>((static_cast<long long>(y) - st_.brushOrg.y) & 7);
            if (HatchBit(b.hatch(), ux, uy))
                return RasterSurface::toNative(b.color());
            if (st_.bkMode == OPAQUE)
                return RasterSurface::toNative(st_.bkColor);
            *draw = false;
            return 0;
        }
        case BS_PATTERN:
        case BS_DIBPATTERN: {
            int pw = b.patternWidth(), ph = b.patternHeight();
            if (pw <= 0 || ph <= 0)
                return 0;
            int ux = static_cast<int>(((static_cast<long long>(x) - st_.brushOrg.x) % pw + pw) % pw);
            int uy = static_cast<int>(((static_cast<long long>(y) - st_.brushOrg.y) % ph + ph) % ph);
            return RasterSurface::toNative(b.patternPixels()[static_cast<std::size_t>(uy * pw + ux)]);
        }
        case BS_NULL:
            *draw = false;
            return 0;
        default:
            return RasterSurface::toNative(b.color());
        }
    }

    bool clipped(int x, int y) const
    {
        if (!st_.clip)
            return false;
        // A single rectangle, the usual region of a paint, is its box: no
        // search through the region's bands for every pixel.
        if (clipIsBox_)
            return x < clipBox_.left || x >= clipBox_.right || y < clipBox_.top || y >= clipBox_.bottom;
        return !st_.clip->PtInRegion(x, y);
    }
    // Hands fn(x0, x1) each run of columns l .. r - 1 of row y that the clip
    // lets through: a fill through a region of many bands searches once a
    // row, not once a pixel. Every run handed on lies on the surface and is
    // not empty, whatever row and columns the caller asks for: a shape wholly
    // off one edge asks for a row or columns the surface does not have.
    template <class Fn>
    void forEachClipRun(int y, int l, int r, Fn&& fn) const
    {
        // clipL_ .. clipB_ are the surface cut to the clip's box.
        if (y < clipT_ || y >= clipB_)
            return;
        l = std::max(l, clipL_);
        r = std::min(r, clipR_);
        if (l >= r)
            return;
        if (!st_.clip || clipIsBox_) {
            fn(l, r);
            return;
        }
        const std::vector<Region::Band>& bands = st_.clip->bands();
        auto band = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Region::Band& b) { return v < b.y1; });
        if (band == bands.end() || band->y0 > y)
            return;
        auto span = std::upper_bound(band->spans.begin(), band->spans.end(), l,
                                     [](int v, const Region::Span& s) { return v < s.x1; });
        for (; span != band->spans.end() && span->x0 < r; ++span) {
            const int x0 = std::max(l, span->x0), x1 = std::min(r, span->x1);
            if (x0 < x1)
                fn(x0, x1);
        }
    }

    // fn(y, x0, x1) for each run of the device rectangle r (normalised) the
    // clip lets through, row by row; only rows of the surface are visited.
    template <class Fn>
    void forEachClipRun(const Rect& r, Fn&& fn) const
    {
        const int t = std::max(r.top, clipT_), b = std::min(r.bottom, clipB_);
        // Compared before subtracted, as in beginMask: a clip far off the
        // surface leaves its left edge a whole int away from r's right one.
        const int l = std::max(r.left, clipL_), rr = std::min(r.right, clipR_);
        if (t < b)
            work_ += static_cast<std::uint64_t>(b - t) * (1 + static_cast<std::uint64_t>(rr > l ? rr - l : 0) / 8);
        for (int y = t; y < b; ++y)
            forEachClipRun(y, r.left, r.right, [&](int x0, int x1) { fn(y, x0, x1); });
    }

    void flushMask()
    {
        commitPen();
        if (mask_.empty())
            return;
        std::uint32_t pen = hasPen() ? RasterSurface::toNative(st_.pen->color()) : 0;
        std::uint32_t bk = RasterSurface::toNative(st_.bkColor);
        // The usual case, copied colours and a brush of one colour, by a
        // table of what each mask value writes: a shape filling a printed
        // page costs a pass over it, not a branchy call per pixel.
        const int brushStyle = hasBrush() ? st_.brush->style() : BS_NULL;
        if (st_.rop2 == R2_COPYPEN && brushStyle != BS_HATCHED && brushStyle != BS_PATTERN &&
            brushStyle != BS_DIBPATTERN) {
            std::uint32_t colour[4] = {0, 0, Rop2(R2_COPYPEN, pen, 0), Rop2(R2_COPYPEN, bk, 0)};
            bool writes[4] = {false, false, true, st_.bkMode == OPAQUE};
            if (brushStyle != BS_NULL) {
                bool draw;
                colour[kFill] = Rop2(R2_COPYPEN, brushColorAt(*st_.brush, 0, 0, &draw), 0);
                writes[kFill] = draw;
            }
            forEachClipRun(Rect{mx0_, my0_, mx1_, my1_}, [&](int y, int x0, int x1) {
                std::uint32_t* row = s_.row(y);
                const std::uint8_t* mrow = &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_)];
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t m = mrow[x - mx0_];
                    if (writes[m])
                        row[x] = colour[m];
                }
            });
            mask_.clear();
            return;
        }
        forEachClipRun(Rect{mx0_, my0_, mx1_, my1_}, [&](int y, int x0, int x1) {
            std::uint32_t* row = s_.row(y);
            const std::uint8_t* mrow = &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_)];
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t m = mrow[x - mx0_];
                if (m == kNone)
                    continue;
                std::uint32_t c;
                if (m == kPenOn) {
                    c = pen;
                } else if (m == kPenGap) {
                    if (st_.bkMode != OPAQUE)
                        continue;
                    c = bk;
                } else {
                    bool draw;
                    c = brushColorAt(*st_.brush, x, y, &draw);
                    if (!draw)
                        continue;
                }
                row[x] = Rop2(st_.rop2, c, row[x]);
            }
        });
        mask_.clear();
    }

    // A device rectangle filled with a brush, raster operation given as a
    // ternary code (pattern, destination).
    void blitRect(const Rect& r, const Brush* brush, DWORD rop)
    {
        // The common case, a solid fill, by runs of a row.
        const bool solid = brush && brush->style() == BS_SOLID && rop == PATCOPY;
        const std::uint32_t colour = solid ? RasterSurface::toNative(brush->color()) : 0;
        // Raster operations that ignore the pattern (DSTINVERT, BLACKNESS …)
        // work whatever brush is selected, a null brush included: in the
        // operation's index the pattern is the high nibble.
        const unsigned index = (rop >> 16) & 0xFF;
        const bool usesPattern = ((index >> 4) & 0x0F) != (index & 0x0F);
        forEachClipRun(r, [&](int y, int x0, int x1) {
            std::uint32_t* row = s_.row(y);
            if (solid) {
                std::fill(row + x0, row + x1, colour);
                return;
            }
            for (int x = x0; x < x1; ++x) {
                bool draw = true;
                std::uint32_t p = brush && usesPattern ? brushColorAt(*brush, x, y, &draw) : 0;
                if (!draw)
                    continue;
                row[x] = Rop3(rop, p, 0, row[x]);
            }
        });
    }

    // --- shapes -------------------------------------------------------------------
    // The outline of a box runs through the centres of its edge pixels, so
    // outline and fill together cover left .. right − 1; the fill alone, as
    // with a null pen, one pixel less.
    void frameBox(const Rect& logical, double* l, double* t, double* r, double* b)
    {
        Rect d = devRect(logical);
        double inset = 0.5;
        if (hasPen() && st_.pen->style() == PS_INSIDEFRAME && penWidth() > 1)
            inset = penWidth() / 2.0;
        *l = d.left + inset;
        *t = d.top + inset;
        *r = d.right - inset;
        *b = d.bottom - inset;
        if (*r < *l) *r = *l;
        if (*b < *t) *b = *t;
    }

    void drawClosed(const std::vector<Figure>& figures, int fillMode, bool fill)
    {
        beginMaskFor(figures);
        for (const Figure& f : figures)
            strokeFigure(f, true, false);
        if (fill)
            fillFigures(figures, fillMode);
        flushMask();
    }

    RasterSurface& s_;
    const DcState& st_;
    std::uint64_t& work_;
    struct PenRun {
        int x0, x1;
    };
    std::vector<std::vector<PenRun>> penRuns_;  // per mask row, while a wide pen strokes
    int clipL_, clipT_, clipR_, clipB_;
    bool clipIsBox_ = false;
    Rect clipBox_{};
    int mx0_ = 0, my0_ = 0, mx1_ = 0, my1_ = 0, mw_ = 0;
    std::vector<std::uint8_t> mask_;
    std::size_t dashIndex_ = 0;
    int dashLeft_ = -1;
    bool allPen_ = false;  // a wide nib has covered the whole mask
    static constexpr int kMaxNibWidth = 256;
    double discRadius_ = -1;
    Figure disc_;  // scan::DiscFigure(0, 0, discRadius_)
    int& nibWidth_;
    std::vector<NibRun>& nib_;
};

}  // namespace

Reference1c44Backend::Reference1c44Backend(RasterSurface& surface, int pixelsPerInch)
    : surface_(surface), ppi_(pixelsPerInch), impl_(std::make_unique<Impl>())
{
}

Reference1c44Backend::~Reference1c44Backend() = default;

Size Reference1c44Backend::deviceSize() const { return {surface_.width(), surface_.height()}; }

void Reference1c44Backend::restored(const DcState&, int) {}

namespace {

Figure ArcOf(Painter& p, const DrawCall& c, bool clockwise, bool forPath)
{
    double l, t, r, b;
    p.frameBox(c.rect, &l, &t, &r, &b);
    FPoint s = p.devCentre(c.points[0]);
    FPoint e = p.devCentre(c.points[1]);
    if (p.farBeyond(l, t, r, b, forPath))
        return scan::ArcFigureIn(p.cutBox(forPath), l, t, r, b, s, e, clockwise);
    return scan::ArcFigure(l, t, r, b, s, e, clockwise);
}

void DrawText(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c)
{
    const LOGFONT& lf = st.font->logFont();
    auto font = fonts::RealizeFor(lf, st.map);
    const fonts::Metrics& m = font->metrics();
    const std::string& text = c.text;

    // Pen positions of the characters, device pixels from the start.
    std::vector<int> pos(text.size() + 1, 0);
    if (!c.dx.empty()) {
        long long sum = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            sum += i < c.dx.size() ? c.dx[i] : 0;
            pos[i + 1] = st.map.widthToDevice(static_cast<int>(std::clamp<long long>(sum, -(1 << 28), 1 << 28)));
        }
    } else {
        // Held at the limit of the advances above: a long text at the largest
        // size would pass int.
        for (std::size_t i = 0; i < text.size(); ++i)
            pos[i + 1] = std::min(pos[i] + font->advance(static_cast<unsigned char>(text[i])), 1 << 28);
    }
    int width = pos.back();
    IPoint ref = p.dev(c.points[0]);
    int x = ref.x;
    unsigned hAlign = st.textAlign & TA_CENTER;
    if (hAlign == TA_CENTER)
        x -= width / 2;
    else if (hAlign == TA_RIGHT)
        x -= width;
    int top = ref.y;
    unsigned vAlign = st.textAlign & TA_BASELINE;
    if (vAlign == TA_BASELINE)
        top -= m.ascent;
    else if (vAlign == TA_BOTTOM)
        top -= m.height();
    int baseline = top + m.ascent;

    Rect clip{0, 0, surface.width(), surface.height()};
    auto intersect = [&](const Rect& r) {
        clip.left = std::max(clip.left, r.left);
        clip.top = std::max(clip.top, r.top);
        clip.right = std::min(clip.right, r.right);
        clip.bottom = std::min(clip.bottom, r.bottom);
    };
    Rect optRect = p.devRect(c.rect);
    if (c.options & ETO_CLIPPED)
        intersect(optRect);
    auto put = [&](int px, int py, std::uint32_t color) {
        if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom || p.clipped(px, py))
            return;
        surface.row(py)[px] = color;
    };
    std::uint32_t bk = RasterSurface::toNative(st.bkColor);
    if (c.options & ETO_OPAQUE) {
        p.forEachClipRun(optRect, [&](int y, int x0, int x1) {
            std::fill(surface.row(y) + x0, surface.row(y) + x1, bk);
        });
    }
    if (st.bkMode == OPAQUE) {
        for (int y = std::max(top, clip.top); y < std::min(top + m.height(), clip.bottom); ++y)
            for (int xx = std::max(x, clip.left); xx < std::min(x + width, clip.right); ++xx)
                put(xx, y, bk);
    }
    std::uint32_t fg = RasterSurface::toNative(st.textColor);
    // Glyphs wholly outside the clip are not rendered at all.
    int reach = m.maxCharWidth + m.height();
    bool rowsVisible = top + m.height() + reach > clip.top && top - reach < clip.bottom;
    for (std::size_t i = 0; i < text.size() && rowsVisible; ++i) {
        if (x + pos[i] - reach >= clip.right || x + pos[i + 1] + reach <= clip.left)
            continue;
        const fonts::Glyph& g = font->glyph(static_cast<unsigned char>(text[i]));
        int gx = x + pos[i] + g.left;
        int gy = baseline - g.top;
        if (gx >= clip.right || gx + g.width <= clip.left || gy >= clip.bottom || gy + g.rows <= clip.top)
            continue;
        // Only the part of the glyph inside the clip is walked: a font from a
        // file may be far larger than the surface.
        const int y0 = static_cast<int>(std::max<long long>(0, static_cast<long long>(clip.top) - gy));
        const int y1 = static_cast<int>(std::min<long long>(g.rows, static_cast<long long>(clip.bottom) - gy));
        const int x0 = static_cast<int>(std::max<long long>(0, static_cast<long long>(clip.left) - gx));
        const int x1 = static_cast<int>(std::min<long long>(g.width, static_cast<long long>(clip.right) - gx));
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx)
                if (g.at(xx, yy))
                    put(gx + xx, gy + yy, fg);
    }
    auto line = [&](int y0, int thickness) {
        const long long top = std::max<long long>(y0, clip.top);
        const long long bottom = std::min<long long>(static_cast<long long>(y0) + thickness, clip.bottom);
        const long long left = std::max<long long>(x, clip.left);
        const long long right = std::min<long long>(static_cast<long long>(x) + width, clip.right);
        for (long long y = top; y < bottom; ++y)
            for (long long xx = left; xx < right; ++xx)
                put(static_cast<int>(xx), static_cast<int>(y), fg);
    };
    if (lf.lfUnderline)
        line(baseline + m.underlinePos, m.underlineThickness);
    if (lf.lfStrikeOut)
        line(baseline - m.strikePos, m.strikeThickness);
}

void DrawDib(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c)
{
    if (!c.dib || c.dib->isNull())
        return;
    const Dib& dib = *c.dib;
    IPoint a = p.dev({c.rect.left, c.rect.top});
    IPoint b = p.dev({c.rect.right, c.rect.bottom});
    int dw = std::abs(b.x - a.x), dh = std::abs(b.y - a.y);
    long long sw = std::llabs(static_cast<long long>(c.source.right) - c.source.left);
    long long sh = std::llabs(static_cast<long long>(c.source.bottom) - c.source.top);
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    bool flipX = (b.x < a.x) != (c.source.right < c.source.left);
    bool flipY = (b.y < a.y) != (c.source.bottom < c.source.top);
    int sx0 = std::min(c.source.left, c.source.right), sy0 = std::min(c.source.top, c.source.bottom);
    int dx0 = std::min(a.x, b.x), dy0 = std::min(a.y, b.y);
    // Only the source pixels that land somewhere are read, so a huge
    // picture drawn small costs no more than its destination.
    bool alpha = dib.hasAlpha();
    std::uint32_t pat = 0;
    if (st.brush && st.brush->style() == BS_SOLID)
        pat = RasterSurface::toNative(st.brush->color());
    // dx0 + dw and dy0 + dh are the larger device edges, inside int.
    p.forEachClipRun(Rect{dx0, dy0, dx0 + dw, dy0 + dh}, [&](int y, int r0, int r1) {
        long long vy = flipY ? (dh - 1 - (y - dy0)) : (y - dy0);
        long long sy = sy0 + (vy * sh) / dh;
        if (sy < 0 || sy >= dib.height())
            return;
        std::uint32_t* row = surface.row(y);
        for (int x = r0; x < r1; ++x) {
            long long vx = flipX ? (dw - 1 - (x - dx0)) : (x - dx0);
            long long sx = sx0 + (vx * sw) / dw;
            if (sx < 0 || sx >= dib.width())
                continue;
            // Aliased transparency: a pixel is drawn or it is not.
            if (alpha && dib.alpha(static_cast<int>(sx), static_cast<int>(sy)) < 128)
                continue;
            std::uint32_t sp = dib.pixel(static_cast<int>(sx), static_cast<int>(sy));
            row[x] = Rop3(c.rop, pat, sp & 0x00FFFFFF, row[x]);
        }
    });
}

void Flood(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c)
{
    IPoint start = p.dev(c.points[0]);
    int w = surface.width(), h = surface.height();
    if (start.x < 0 || start.y < 0 || start.x >= w || start.y >= h)
        return;
    std::uint32_t key = RasterSurface::toNative(c.color);
    bool border = c.mode == FLOODFILLBORDER;
    auto fillable = [&](int x, int y) {
        std::uint32_t v = surface.row(y)[x] & 0x00FFFFFF;
        return border ? v != key : v == key;
    };
    // Find the area first and paint it after, so the brush colour cannot
    // change what counts as inside.
    p.beginMask(0, 0, w, h);
    std::vector<IPoint> stack{start};
    while (!stack.empty()) {
        IPoint q = stack.back();
        stack.pop_back();
        std::uint8_t* m = p.maskAt(q.x, q.y);
        if (!m || *m != kNone || !fillable(q.x, q.y) || p.clipped(q.x, q.y))
            continue;
        int l = q.x, r = q.x;
        while (l - 1 >= p.mx0_ && *p.maskAt(l - 1, q.y) == kNone && fillable(l - 1, q.y) && !p.clipped(l - 1, q.y))
            --l;
        while (r + 1 < p.mx1_ && *p.maskAt(r + 1, q.y) == kNone && fillable(r + 1, q.y) && !p.clipped(r + 1, q.y))
            ++r;
        for (int x = l; x <= r; ++x) {
            *p.maskAt(x, q.y) = kFill;
            if (q.y > 0)
                stack.push_back({x, q.y - 1});
            if (q.y + 1 < h)
                stack.push_back({x, q.y + 1});
        }
    }
    p.flushMask();
}

}  // namespace

void Reference1c44Backend::draw(const DcState& st, const DrawCall& c)
{
    Impl& im = *impl_;
    Painter p(surface_, st, work_, im.nibWidth, im.nib);
    const bool clockwise = st.arcDirection == AD_CLOCKWISE;

    // Inside a path, shapes add figures instead of drawing.
    auto addFigure = [&](Figure f, bool closed) {
        im.path.push_back({std::move(f), closed});
        im.figureOpen = !closed;
    };
    auto currentFigure = [&](Point from) -> Figure& {
        if (!im.figureOpen) {
            im.path.push_back({{p.devCentre(from)}, false});
            im.figureOpen = true;
        }
        return im.path.back().points;
    };

    auto centres = [&](const std::vector<Point>& pts, std::size_t from, std::size_t count) {
        Figure f;
        f.reserve(count);
        for (std::size_t i = from; i < from + count && i < pts.size(); ++i)
            f.push_back(p.devCentre(pts[i]));
        return f;
    };
    auto bezier = [&](Figure f, const std::vector<Point>& pts, std::size_t first) {
        for (std::size_t i = first; i + 2 < pts.size(); i += 3)
            p.appendBezier(f, f.back(), p.devCentre(pts[i]), p.devCentre(pts[i + 1]), p.devCentre(pts[i + 2]),
                           im.inPath);
        return f;
    };

    switch (c.op) {
    case DrawOp::BeginPath:
        im.inPath = true;
        im.path.clear();
        im.figureOpen = false;
        return;
    case DrawOp::EndPath:
        im.inPath = false;
        return;
    case DrawOp::AbortPath:
        im.inPath = false;
        im.path.clear();
        im.figureOpen = false;
        return;
    case DrawOp::CloseFigure:
        if (!im.path.empty() && im.figureOpen)
            im.path.back().closed = true;
        im.figureOpen = false;
        return;
    case DrawOp::StrokePath:
    case DrawOp::FillPath:
    case DrawOp::StrokeAndFillPath: {
        std::vector<Figure> figs;
        for (const auto& f : im.path)
            figs.push_back(f.points);
        p.beginMaskFor(figs);
        if (c.op != DrawOp::FillPath)
            for (const auto& f : im.path)
                p.strokeFigure(f.points, f.closed, true);
        if (c.op != DrawOp::StrokePath)
            p.fillFigures(figs, st.polyFillMode);
        p.flushMask();
        im.path.clear();
        im.figureOpen = false;
        return;
    }
    default:
        break;
    }

    if (im.inPath) {
        switch (c.op) {
        case DrawOp::MoveTo:
            im.figureOpen = false;
            im.path.push_back({{p.devCentre(c.points[0])}, false});
            im.figureOpen = true;
            return;
        case DrawOp::LineTo:
            currentFigure(c.from).push_back(p.devCentre(c.points[0]));
            return;
        case DrawOp::Polyline:
            addFigure(centres(c.points, 0, c.points.size()), false);
            return;
        case DrawOp::Polygon:
            addFigure(centres(c.points, 0, c.points.size()), true);
            return;
        case DrawOp::PolyPolygon: {
            std::size_t at = 0;
            for (int n : c.counts) {
                addFigure(centres(c.points, at, static_cast<std::size_t>(n)), true);
                at += static_cast<std::size_t>(n);
            }
            return;
        }
        case DrawOp::PolyBezier:
            addFigure(bezier(centres(c.points, 0, 1), c.points, 1), false);
            return;
        case DrawOp::PolyBezierTo: {
            Figure& f = currentFigure(c.from);
            f = bezier(std::move(f), c.points, 0);
            return;
        }
        case DrawOp::Rectangle: {
            double l, t, r, b;
            p.frameBox(c.rect, &l, &t, &r, &b);
            addFigure({{l, t}, {r, t}, {r, b}, {l, b}}, true);
            return;
        }
        case DrawOp::Ellipse: {
            double l, t, r, b;
            p.frameBox(c.rect, &l, &t, &r, &b);
            addFigure(p.ellipse(l, t, r, b, true), true);
            return;
        }
        case DrawOp::RoundRect: {
            double l, t, r, b;
            p.frameBox(c.rect, &l, &t, &r, &b);
            addFigure(p.roundRect(l, t, r, b, st.map.widthToDevice(c.corner.cx), st.map.heightToDevice(c.corner.cy), true),
                      true);
            return;
        }
        case DrawOp::Arc:
            addFigure(ArcOf(p, c, clockwise, true), false);
            return;
        case DrawOp::Chord:
            addFigure(ArcOf(p, c, clockwise, true), true);
            return;
        case DrawOp::Pie: {
            Figure f = ArcOf(p, c, clockwise, true);
            double l, t, r, b;
            p.frameBox(c.rect, &l, &t, &r, &b);
            f.push_back({(l + r) / 2, (t + b) / 2});
            addFigure(std::move(f), true);
            return;
        }
        default:
            break;  // fills, blits, pixels and text draw directly
        }
    }

    switch (c.op) {
    case DrawOp::Rectangle: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        p.drawClosed({{{l, t}, {r, t}, {r, b}, {l, b}}}, ALTERNATE, true);
        break;
    }
    case DrawOp::RoundRect: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        double cw = st.map.widthToDevice(c.corner.cx), ch = st.map.heightToDevice(c.corner.cy);
        p.drawClosed({p.roundRect(l, t, r, b, cw, ch, false)}, ALTERNATE, true);
        break;
    }
    case DrawOp::Ellipse: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        p.drawClosed({p.ellipse(l, t, r, b, false)}, ALTERNATE, true);
        break;
    }
    case DrawOp::Arc: {
        Figure f = ArcOf(p, c, clockwise, false);
        p.beginMaskFor({f});
        p.strokeFigure(f, false, true);
        p.flushMask();
        break;
    }
    case DrawOp::Chord:
        p.drawClosed({ArcOf(p, c, clockwise, false)}, ALTERNATE, true);
        break;
    case DrawOp::Pie: {
        Figure f = ArcOf(p, c, clockwise, false);
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        f.push_back({(l + r) / 2, (t + b) / 2});
        p.drawClosed({f}, ALTERNATE, true);
        break;
    }
    case DrawOp::MoveTo:
        break;
    case DrawOp::LineTo: {
        Figure f{p.devCentre(c.from), p.devCentre(c.points[0])};
        p.beginMaskFor({f});
        p.strokeFigure(f, false, false);
        p.flushMask();
        break;
    }
    case DrawOp::Polyline:
    case DrawOp::PolyBezier:
    case DrawOp::PolyBezierTo: {
        Figure f;
        if (c.op == DrawOp::Polyline)
            f = centres(c.points, 0, c.points.size());
        else if (c.op == DrawOp::PolyBezier)
            f = bezier(centres(c.points, 0, 1), c.points, 1);
        else
            f = bezier({p.devCentre(c.from)}, c.points, 0);
        p.beginMaskFor({f});
        p.strokeFigure(f, false, false);
        p.flushMask();
        break;
    }
    case DrawOp::Polygon:
        p.drawClosed({centres(c.points, 0, c.points.size())}, st.polyFillMode, true);
        break;
    case DrawOp::PolyPolygon: {
        std::vector<Figure> figs;
        std::size_t at = 0;
        for (int n : c.counts) {
            figs.push_back(centres(c.points, at, static_cast<std::size_t>(n)));
            at += static_cast<std::size_t>(n);
        }
        p.drawClosed(figs, st.polyFillMode, true);
        break;
    }
    case DrawOp::FillRect:
        if (c.brush)
            p.blitRect(p.devRect(c.rect), c.brush.get(), PATCOPY);
        break;
    case DrawOp::FrameRect: {
        if (!c.brush)
            break;
        Rect d = p.devRect(c.rect);
        if (d.IsRectEmpty())
            break;
        p.blitRect({d.left, d.top, d.right, d.top + 1}, c.brush.get(), PATCOPY);
        p.blitRect({d.left, d.bottom - 1, d.right, d.bottom}, c.brush.get(), PATCOPY);
        p.blitRect({d.left, d.top + 1, d.left + 1, d.bottom - 1}, c.brush.get(), PATCOPY);
        p.blitRect({d.right - 1, d.top + 1, d.right, d.bottom - 1}, c.brush.get(), PATCOPY);
        break;
    }
    case DrawOp::InvertRect:
        p.blitRect(p.devRect(c.rect), nullptr, DSTINVERT);
        break;
    case DrawOp::PatBlt:
        p.blitRect(p.devRect(c.rect), st.brush.get(), c.rop);
        break;
    case DrawOp::FillRegion:
        if (c.region && c.brush)
            for (const auto& band : c.region->bands())
                for (const auto& span : band.spans)
                    p.blitRect(p.devRect({span.x0, band.y0, span.x1, band.y1}), c.brush.get(), PATCOPY);
        break;
    case DrawOp::SetPixel: {
        IPoint d = p.dev(c.points[0]);
        if (!p.clipped(d.x, d.y))
            surface_.setPixel(d.x, d.y, c.color);
        break;
    }
    case DrawOp::FloodFill:
        Flood(surface_, p, st, c);
        break;
    case DrawOp::TextOut:
        DrawText(surface_, p, st, c);
        break;
    case DrawOp::StretchDib:
        DrawDib(surface_, p, st, c);
        break;
    default:
        break;
    }
}

}  // namespace vesk::gfx::reference1c44
