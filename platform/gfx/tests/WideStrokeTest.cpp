// The outline of a wide stroke against the figure it stands for: the points
// within the pen's radius of the polyline, pixel centre by pixel centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Scan.h"
#include "platform/gfx/WideStroke.h"

namespace {

using namespace vesk::gfx;
using scan::FPoint;

constexpr double kPiStroke = 3.14159265358979323846;

// Projects (px, py) onto the line through a and b and clamps the foot to the side, so beyond
// either end the distance is to that end point. This is what gives the expected stroke round ends
// and corners.
double DistanceToSide(double px, double py, FPoint a, FPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A side of no length has no direction to project onto; t stays 0 and the distance is to a,
    // without dividing by zero.
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Needs at least one point. Starting from the first point makes an open line of a single point,
// which has no sides, a plain disc.
double DistanceToLine(double px, double py, const std::vector<FPoint>& pts, bool closed)
{
    double best = std::hypot(px - pts[0].x, py - pts[0].y);
    const std::size_t n = pts.size(), sides = closed ? n : n - 1;
    // The wrap to point 0 is reached only when closed, where the last side runs from the last
    // point back to the first.
    for (std::size_t i = 0; i < sides; ++i)
        best = std::min(best, DistanceToSide(px, py, pts[i], pts[(i + 1) % n]));
    return best;
}

// One stroke to check. The cases fill it by position, so the order of the fields matters; r is
// half the pen's width, and closed adds the side from the last point to the first.
struct StrokeCase {
    const char* what;
    std::vector<FPoint> pts;
    bool closed;
    double r;
};

// Pixel centres the outline and its corners' discs hold, against the
// distance: every centre within r·cos(π/corners) is held, none beyond r.
// Returns how many centres are wrong.
int WrongCentres(const StrokeCase& c, bool* ring = nullptr)
{
    const scan::WideOutline o = scan::OutlineOfStroke(c.pts, c.closed, c.r);
    if (ring)
        *ring = o.fillMode == ALTERNATE;
    // The limits start inverted so that the first point sets all four.
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const FPoint& p : c.pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // Two pixels more than the radius on each side, so that centres just beyond the stroke are
    // tested as well and an outline reaching too far is counted.
    const int x0 = static_cast<int>(std::floor(l - c.r - 2)), y0 = static_cast<int>(std::floor(t - c.r - 2));
    const int x1 = static_cast<int>(std::ceil(r + c.r + 2)), y1 = static_cast<int>(std::ceil(b + c.r + 2));
    const int w = x1 - x0;
    std::vector<char> held(static_cast<std::size_t>(w) * static_cast<std::size_t>(y1 - y0), 0);
    // Takes a row and a half-open span, a held and e not. It checks no bounds, so spans must stay
    // within the window given to Fill. Marks are only ever set, so overlapping spans do no harm.
    auto mark = [&](int y, int a, int e) {
        for (int x = a; x < e; ++x)
            held[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)] = 1;
    };
    scan::Fill(o.figures, o.fillMode, x0, y0, x1, y1, mark);
    // Each disc is filled by itself and added to the marks. Filled together with a ring under
    // ALTERNATE, the overlap would cancel instead.
    for (std::size_t k : o.discs) {
        const scan::Figure disc = scan::DiscFigure(c.pts[k].x, c.pts[k].y, c.r);
        scan::Fill(std::span<const scan::Figure>(&disc, 1), WINDING, x0, y0, x1, y1, mark);
    }
    // A polygon inscribed in the pen's circle comes nearest its centre at the middle of a side,
    // r·cos(π/corners) away. For r = 20, 125.66 / 1.5 rounds up to 84 corners and inner is about
    // 19.986; for r = 0.6 the lower limit of 8 applies and inner is about 0.554.
    const double corners = std::clamp(std::ceil(2 * kPiStroke * c.r / 1.5), 8.0, 256.0);
    const double inner = c.r * std::cos(kPiStroke / corners) - 1e-7;
    int wrong = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double d = DistanceToLine(x + 0.5, y + 0.5, c.pts, c.closed);
            const bool h = held[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)];
            // Centres between inner and r may be held or not; 1e-7 absorbs rounding at both
            // limits.
            if ((d <= inner && !h) || (d > c.r + 1e-7 && h))
                ++wrong;
        }
    return wrong;
}

std::vector<FPoint> RegularPolygon(int n, double side, FPoint centre, double turn)
{
    // The radius through the corners from the length of a side: for n = 6 the sine is 0.5 and the
    // radius equals the side.
    const double radius = side / (2 * std::sin(kPiStroke / n));
    std::vector<FPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * kPiStroke * i / n;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return pts;
}

// The points of a regular pentagon in the order a star is drawn.
std::vector<FPoint> Pentagram(double radius, FPoint centre)
{
    std::vector<FPoint> pts;
    for (int i = 0; i < 5; ++i) {
        // 2i mod 5 visits the corners as 0, 2, 4, 1, 3, so each side skips one and the closed star
        // goes round its centre twice.
        const double a = 0.3 + 2 * kPiStroke * ((2 * i) % 5) / 5;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return pts;
}

TEST(WideStroke, OutlinesHoldTheStrokeAndNothingBeyondIt)
{
    // A regular polygon whose sides are just long enough for every corner's
    // inner side, yet whose middle lies within the pen: the winding of the
    // outline alone cancels there all the way round.
    const double r = 20, side = 2 * r * std::sin(kPiStroke / 6) * 0.99;
    // In the hexagon case side and corner radius are both 19.8 and the middle of each side is
    // about 17.1 from the centre, less than r = 20, so the centre must be held. The thin ring has
    // radius about 31.9 against a pen of 3, which leaves a hole.
    const StrokeCase cases[] = {
        {"one side", {{10.5, 10.5}, {60.25, 30.75}}, false, 12},
        {"a point turned back on itself", {{10, 40}, {80, 40}, {20, 40.5}}, false, 15},
        {"short zigzag under a wide pen", {{40, 40}, {42, 41}, {40, 42}, {42, 43}, {40, 44}, {43, 46}}, false, 30},
        {"thin ring", RegularPolygon(40, 5, {60, 60}, 0.1), true, 3},
        {"ring filled by its pen", RegularPolygon(12, 4, {40, 40}, 0.3), true, 25},
        {"every corner cancels around the middle", RegularPolygon(6, side, {50, 50}, 0.2), true, r},
        {"figure eight", {{10, 10}, {60, 60}, {60, 10}, {10, 60}}, true, 8},
        {"square with a point on each side",
         {{10, 10}, {30, 10}, {50, 10}, {50, 30}, {50, 50}, {30, 50}, {10, 50}, {10, 30}}, true, 6},
        {"square turning the other way", {{10, 10}, {10, 50}, {50, 50}, {50, 10}}, true, 9},
        {"star", RegularPolygon(5, 40, {50, 50}, 0), false, 4},
        {"short sides turning about under a wider pen",
         {{34.7986, 87.5408}, {34.2365, 88.5134}, {34.1203, 89.6308}, {33.3972, 90.4906}, {32.2877, 90.6666},
          {31.5485, 91.5126}, {31.0283, 90.5169}, {29.9094, 90.6178}, {30.6315, 91.4784}, {31.3152, 90.5870},
          {30.8099, 89.5836}, {30.6909, 88.4666}},
         true, 8.646},
        {"star drawn once round its points twice, its middle within the pen", Pentagram(20, {50, 50}), true, 24},
    };
    for (const StrokeCase& c : cases)
        EXPECT_EQ(WrongCentres(c), 0) << c.what;

    bool ring = false;
    // Picked by index: 3 is the thin ring and 6 the figure eight, so a case inserted before them
    // shifts both checks.
    WrongCentres(cases[3], &ring);
    EXPECT_TRUE(ring) << "a convex outline is a ring";
    WrongCentres(cases[6], &ring);
    EXPECT_FALSE(ring) << "a figure eight is not convex";
}

TEST(WideStroke, RandomStrokesHoldTheStrokeAndNothingBeyondIt)
{
    // The fixed seed repeats the same strokes on each run with one standard library. Every draw
    // comes from this one generator, so adding or reordering a draw changes all strokes after it.
    std::mt19937 rng(64);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int failing = 0;
    for (int i = 0; i < 160; ++i) {
        // About half the radii stay below 6 and the rest range up to 40, so thin pens are well
        // represented.
        StrokeCase c{"random", {}, whole(0, 1) == 1, real(0.6, whole(0, 1) ? 6 : 40)};
        const int kind = whole(0, 2);
        if (kind == 0) {
            // Convex: points on an ellipse, some sides longer than others.
            const int n = whole(3, 40);
            const double rx = real(2, 50), ry = real(2, 50), a0 = real(0, 6);
            std::vector<double> at;
            for (int k = 0; k < n; ++k)
                at.push_back(real(0, 2 * kPiStroke));
            // In order of angle the points go once round the ellipse; unsorted, the sides would
            // cross and the figure would not be convex.
            std::sort(at.begin(), at.end());
            for (double a : at)
                c.pts.push_back({60 + rx * std::cos(a + a0), 60 + ry * std::sin(a + a0)});
        } else {
            // Wandering, in steps as a flattened curve gives them or longer.
            const double step = kind == 1 ? 2 : 30;
            FPoint p{real(20, 100), real(20, 100)};
            for (int k = whole(2, 24); k > 0; --k) {
                c.pts.push_back(p);
                p = {p.x + real(-step, step), p.y + real(-step, step)};
            }
        }
        // Drops points that practically coincide with the last one kept, so that no side is left
        // without a direction.
        std::vector<FPoint> distinct;
        for (const FPoint& p : c.pts)
            if (distinct.empty() || std::hypot(p.x - distinct.back().x, p.y - distinct.back().y) > 1e-6)
                distinct.push_back(p);
        c.pts = distinct;
        // The closing side needs the same check, since the loop above compares only neighbours in
        // the list and not the last point with the first.
        if (c.closed && c.pts.size() > 1 && std::hypot(c.pts[0].x - c.pts.back().x, c.pts[0].y - c.pts.back().y) < 1e-6)
            c.pts.pop_back();
        const int wrong = WrongCentres(c);
        // failing goes up only for a wrong stroke; the first five are described, and the final
        // check reports the full number.
        if (wrong != 0 && ++failing <= 5)
            ADD_FAILURE() << "stroke " << i << " (" << c.pts.size() << " points, r " << c.r
                          << (c.closed ? ", closed" : "") << "): " << wrong << " centres wrong";
    }
    EXPECT_EQ(failing, 0);
}

}  // namespace
