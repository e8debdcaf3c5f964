#include "platform/gfx/Scan.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx::scan {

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
    // Compared before made int: a figure far above or below the rows asked
    // for gives row numbers no int holds.
    const double rowFrom = std::max<double>(firstRow, yMin), rowTo = std::min<double>(lastRow, yMax - 1.0);
    if (!(rowFrom <= rowTo))
        return;
    const int y0 = static_cast<int>(rowFrom), y1 = static_cast<int>(rowTo);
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
    // From the edge itself, not the line through it: inner points beyond
    // an end (on that line, or squashed onto it by a mapping) take the curve
    // past that end.
    const double dx = p3.x - p0.x, dy = p3.y - p0.y, len2 = dx * dx + dy * dy;
    auto off = [&](FPoint q) {
        const double along = len2 > 0 ? ((q.x - p0.x) * dx + (q.y - p0.y) * dy) / len2 : 0;
        const double u = std::clamp(along, 0.0, 1.0);
        return std::hypot(q.x - p0.x - u * dx, q.y - p0.y - u * dy);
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

namespace {

// Appends the points i0 + 1 .. i1 of a figure whose point i is at(i); where
// the curve between points i0 and i1 lies within bound(i0, i1) and that lies
// beyond a side of the reach box, only point i1. Runs are halved, so the cost
// follows the points near the box and the log of their count.
template <class At, class Bound>
void AppendSamplesNear(const Box& reach, Figure& out, int i0, int i1, const At& at, const Bound& bound)
{
    if (i1 <= i0)
        return;
    if (i1 - i0 > 1) {
        const Box b = bound(i0, i1);
        if (Outside(reach, b.left, b.top, b.right, b.bottom)) {
            out.push_back(at(i1));
            return;
        }
    }
    if (i1 - i0 <= 4) {
        for (int i = i0 + 1; i <= i1; ++i)
            out.push_back(at(i));
        return;
    }
    const int mid = i0 + (i1 - i0) / 2;
    AppendSamplesNear(reach, out, i0, mid, at, bound);
    AppendSamplesNear(reach, out, mid, i1, at, bound);
}

// The box of the arc of e between angles a0 and a1: its ends and the axis
// points it passes, a little grown for the rounding of the points.
Box ArcBox(const EllipseArc& e, double a0, double a1)
{
    const FPoint p = e.at(a0), q = e.at(a1);
    double l = std::min(p.x, q.x), r = std::max(p.x, q.x), t = std::min(p.y, q.y), b = std::max(p.y, q.y);
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    if (hi - lo >= 2 * kPi)
        return {e.cx - e.rx - 1, e.cy - e.ry - 1, e.cx + e.rx + 1, e.cy + e.ry + 1};
    const double first = std::ceil(lo / (kPi / 2));
    for (double k = first; k * (kPi / 2) <= hi && k <= first + 4; ++k) {
        switch (static_cast<long long>(k) & 3) {
        case 0: r = std::max(r, e.cx + e.rx); break;
        case 1: t = std::min(t, e.cy - e.ry); break;
        case 2: l = std::min(l, e.cx - e.rx); break;
        default: b = std::max(b, e.cy + e.ry); break;
        }
    }
    return {l - 1, t - 1, r + 1, b + 1};
}

}  // namespace

Figure EllipseFigureNear(const Box& reach, double left, double top, double right, double bottom)
{
    // The points of EllipseFigure, by the same sums.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
    const int n = SegmentsFor(rx, ry, 2 * kPi);
    const EllipseArc e{cx, cy, rx, ry};
    auto angle = [&](int i) { return 2 * kPi * i / n; };
    Figure f;
    f.push_back(e.at(angle(0)));
    AppendSamplesNear(reach, f, 0, n - 1, [&](int i) { return e.at(angle(i)); },
                      [&](int i0, int i1) { return ArcBox(e, angle(i0), angle(i1)); });
    return f;
}

Figure ArcFigureNear(const Box& reach, double left, double top, double right, double bottom, FPoint start, FPoint end,
                     bool clockwise)
{
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
    double a0, sweep;
    ArcAngles(cx, cy, rx, ry, start, end, clockwise, &a0, &sweep);
    const int n = SegmentsFor(rx, ry, std::abs(sweep));
    const EllipseArc e{cx, cy, rx, ry};
    auto angle = [&](int i) { return a0 + sweep * i / n; };
    Figure f;
    f.push_back(e.at(angle(0)));
    AppendSamplesNear(reach, f, 0, n, [&](int i) { return e.at(angle(i)); },
                      [&](int i0, int i1) { return ArcBox(e, angle(i0), angle(i1)); });
    return f;
}

Figure RoundRectFigureNear(const Box& reach, double left, double top, double right, double bottom, double cw,
                           double ch)
{
    const double w = right - left, h = bottom - top;
    const double rx = std::min(std::abs(cw) / 2, w / 2), ry = std::min(std::abs(ch) / 2, h / 2);
    if (rx <= 0 || ry <= 0)
        return RoundRectFigure(left, top, right, bottom, cw, ch);
    const int n = SegmentsFor(rx, ry, kPi / 2);
    Figure f;
    auto corner = [&](double cx, double cy, double from) {
        const EllipseArc e{cx, cy, rx, ry};
        auto angle = [&](int i) { return from + (kPi / 2) * i / n; };
        f.push_back(e.at(angle(0)));
        AppendSamplesNear(reach, f, 0, n, [&](int i) { return e.at(angle(i)); },
                          [&](int i0, int i1) { return ArcBox(e, angle(i0), angle(i1)); });
    };
    corner(right - rx, top + ry, 0);
    corner(left + rx, top + ry, kPi / 2);
    corner(left + rx, bottom - ry, kPi);
    corner(right - rx, bottom - ry, 3 * kPi / 2);
    return f;
}

void AppendBezierNear(const Box& reach, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3)
{
    // The points of AppendBezier, by the same sums.
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                       std::hypot(p3.x - p2.x, p3.y - p2.y);
    const int n = Steps(std::ceil(len / 2), 1, 1024);
    auto at = [&](int i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return FPoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
    };
    auto derivative = [&](double t) {
        const double u = 1 - t;
        const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
        return FPoint{a * (p1.x - p0.x) + b * (p2.x - p1.x) + c * (p3.x - p2.x),
                      a * (p1.y - p0.y) + b * (p2.y - p1.y) + c * (p3.y - p2.y)};
    };
    // The piece between t0 and t1 is the cubic with these control points;
    // it lies in their hull.
    auto bound = [&](int i0, int i1) {
        const double t0 = static_cast<double>(i0) / n, t1 = static_cast<double>(i1) / n, k = (t1 - t0) / 3;
        const FPoint q0 = at(i0), q3 = at(i1), d0 = derivative(t0), d1 = derivative(t1);
        const FPoint q1{q0.x + k * d0.x, q0.y + k * d0.y}, q2{q3.x - k * d1.x, q3.y - k * d1.y};
        return Box{std::min({q0.x, q1.x, q2.x, q3.x}) - 1, std::min({q0.y, q1.y, q2.y, q3.y}) - 1,
                   std::max({q0.x, q1.x, q2.x, q3.x}) + 1, std::max({q0.y, q1.y, q2.y, q3.y}) + 1};
    };
    if (!std::isfinite(len)) {
        AppendBezier(out, p0, p1, p2, p3);
        return;
    }
    AppendSamplesNear(reach, out, 0, n, at, bound);
}

}  // namespace vesk::gfx::scan
