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

Figure ArcFigure(double left, double top, double right, double bottom, FPoint start, FPoint end, bool clockwise)
{
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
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

}  // namespace vesk::gfx::scan
