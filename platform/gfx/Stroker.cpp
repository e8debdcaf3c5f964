#include "platform/gfx/Stroker.h"

#include <algorithm>
#include <cmath>

namespace vesk::gfx::stroke {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Corners of the disc per fan: few edges a row to cross.
constexpr long long kFanCorners = 16;

// The disc polygon's corner i lies at angle 2πi/n counted with y up; this
// is a device vector's angle counted the same way.
double DiscAngle(double x, double y) { return std::atan2(-y, x); }

}  // namespace

void AppendJoinPieces(scan::FPoint centre, scan::FPoint base, const scan::Figure& disc, long long d0x, long long d0y,
                      long long d1x, long long d1y, std::vector<scan::Figure>& pieces)
{
    const long long n = static_cast<long long>(disc.size());
    if (n < 3)
        return;
    // In 128 bits: the coordinates are any int.
    const __int128 cross = static_cast<__int128>(d0x) * d1y - static_cast<__int128>(d0y) * d1x;
    const __int128 dot = static_cast<__int128>(d0x) * d1x + static_cast<__int128>(d0y) * d1y;
    if (cross == 0 && dot > 0)
        return;  // straight on: the bands meet edge to edge
    // The outer side's normals of the two segments: the left one (−dy, dx)
    // when the turn goes right, else the right one; a turn back has its
    // wedge ahead, from the left normal round to the right one.
    const double sideSign = cross > 0 ? -1.0 : 1.0;
    const double o0x = -static_cast<double>(d0y) * sideSign, o0y = static_cast<double>(d0x) * sideSign;
    const double a0 = DiscAngle(o0x, o0y);
    const double ad = DiscAngle(static_cast<double>(d0x), static_cast<double>(d0y));
    // The wedge turns from the first normal towards the direction in by
    // the angle of the turn.
    double toward = ad - a0;
    while (toward > kTwoPi / 2)
        toward -= kTwoPi;
    while (toward <= -kTwoPi / 2)
        toward += kTwoPi;
    const double cr = static_cast<double>(cross), dt = static_cast<double>(dot);
    const double turn = std::atan2(std::abs(cr), dt);
    const double a1 = a0 + (toward >= 0 ? turn : -turn);
    const double step = kTwoPi / static_cast<double>(n);
    const long long k0 = static_cast<long long>(std::floor(std::min(a0, a1) / step));
    long long k1 = static_cast<long long>(std::ceil(std::max(a0, a1) / step));
    if (k1 <= k0)
        k1 = k0 + 1;
    auto corner = [&](long long k) {
        const scan::FPoint& d = disc[static_cast<std::size_t>(((k % n) + n) % n)];
        return scan::FPoint{base.x + d.x, base.y + d.y};
    };
    for (long long k = k0; k < k1; k += kFanCorners) {
        scan::Figure fan{centre};
        for (long long i = k; i <= std::min(k1, k + kFanCorners); ++i)
            fan.push_back(corner(i));
        pieces.push_back(std::move(fan));
    }
}

std::uint64_t ConvexCrossings(const scan::Figure& polygon, int yMin, int yMax,
                              const std::function<void(int y, double x0, double x1)>& onRow)
{
    struct Edge {
        double yTop, yBottom, xAtTop, slope;
    };
    std::vector<Edge> edges;
    edges.reserve(polygon.size());
    double top = 1e300, bottom = -1e300;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        scan::FPoint a = polygon[i], b = polygon[(i + 1) % n];
        if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(b.x))
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
        top = std::min(top, a.y);
        bottom = std::max(bottom, b.y);
    }
    if (edges.empty())
        return 1;
    // Rows whose centre y + ½ lies in [top, bottom), as scan::Fill takes them.
    const double firstRow = std::ceil(top - 0.5), lastRow = std::ceil(bottom - 0.5) - 1;
    const int y0 = static_cast<int>(std::max<double>(firstRow, yMin));
    const int y1 = static_cast<int>(std::min<double>(lastRow, yMax - 1.0));
    std::uint64_t work = edges.size();
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        // A convex polygon's row crosses it twice or not at all; the run
        // lies between the outermost crossings.
        double left = 0, right = 0;
        int k = 0;
        for (const Edge& e : edges)
            if (e.yTop <= yc && e.yBottom > yc) {
                const double x = e.xAtTop + (yc - e.yTop) * e.slope;
                left = k == 0 ? x : std::min(left, x);
                right = k == 0 ? x : std::max(right, x);
                ++k;
            }
        ++work;
        if (k >= 2)
            onRow(y, left, right);
    }
    return work;
}

}  // namespace vesk::gfx::stroke
