#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/tests/ReferenceRaster.h"
#include "platform/gfx/tests/WidePenEdges.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

// Random drawing calls whose shapes reach at most three times the surface
// beyond its edges, with pens from hairlines to wider than the nib table.
void DrawNearShapes(DeviceContext& dc, std::mt19937& rng, int w, int h)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto x = [&] { return pick(-3 * w, 4 * w); };
    auto y = [&] { return pick(-3 * h, 4 * h); };
    auto nearX = [&] { return pick(-w / 2, w + w / 2); };
    auto nearY = [&] { return pick(-h / 2, h + h / 2); };
    if (pick(0, 3) == 0) {
        // Scaled down or flipped, never up: the shapes stay near the surface.
        const int wx = pick(1, 40), wy = pick(1, 40);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(wx, wy);
        dc.SetViewportExt(pick(-wx, wx) | 1, pick(-wy, wy) | 1);
        dc.SetViewportOrg(pick(0, w), pick(0, h));
    }
    if (pick(0, 4) == 0)
        dc.IntersectClipRect(pick(-5, w / 2), pick(-5, h / 2), pick(w / 2, w + 5), pick(h / 2, h + 5));
    dc.SetArcDirection(pick(0, 1) ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    dc.SetPolyFillMode(pick(0, 1) ? WINDING : ALTERNATE);
    const int calls = pick(1, 6);
    for (int i = 0; i < calls; ++i) {
        static const int kWidths[] = {0, 1, 2, 3, 7, 20, 64, 255, 300};
        static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_INSIDEFRAME, PS_NULL};
        dc.SelectObject(CreatePen(kStyles[pick(0, 4)], kWidths[pick(0, 8)], RGB(pick(0, 255), 0, 200)));
        switch (pick(0, 2)) {
        case 0: dc.SelectObject(CreateSolidBrush(RGB(0, pick(0, 255), 90))); break;
        case 1: dc.SelectObject(CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10))); break;
        default: dc.SelectStockObject(NULL_BRUSH); break;
        }
        dc.SetROP2(pick(0, 5) == 0 ? R2_XORPEN : R2_COPYPEN);
        dc.SetBkMode(pick(0, 1) ? OPAQUE : TRANSPARENT);
        const bool inPath = pick(0, 3) == 0;
        if (inPath)
            dc.BeginPath();
        std::vector<Point> pts(static_cast<std::size_t>(1 + 3 * pick(1, 3)));
        for (Point& p : pts)
            p = pick(0, 1) ? Point{x(), y()} : Point{nearX(), nearY()};
        switch (pick(0, 7)) {
        case 0: dc.Ellipse(x(), y(), x(), y()); break;
        case 1: dc.RoundRect(x(), y(), x(), y(), pick(0, 3 * w), pick(0, 3 * h)); break;
        case 2: dc.Arc(x(), y(), x(), y(), nearX(), nearY(), x(), y()); break;
        case 3: dc.Chord(x(), y(), x(), y(), x(), y(), nearX(), nearY()); break;
        case 4: dc.Pie(nearX(), nearY(), x(), y(), x(), y(), x(), y()); break;
        case 5: dc.PolyBezier(pts.data(), static_cast<int>(pts.size())); break;
        case 6:
            dc.MoveTo(nearX(), nearY());
            dc.PolyBezierTo(pts.data() + 1, static_cast<int>(pts.size()) - 1);
            break;
        default: dc.Polyline(pts.data(), static_cast<int>(pts.size())); break;
        }
        if (inPath) {
            dc.CloseFigure();
            dc.EndPath();
            switch (pick(0, 2)) {
            case 0: dc.StrokePath(); break;
            case 1: dc.FillPath(); break;
            default: dc.StrokeAndFillPath(); break;
            }
        }
    }
}

TEST(HugeShapes, ShapesNearTheSurfaceDrawAsTheReferenceDoes)
{
    // Many random pictures, each drawn by the backend and by the code it
    // replaced onto the same start content: every pixel alike, but where a
    // wide pen's edge falls the other way (see WidePenEdges.h).
    int differing = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        std::mt19937 rng(seed);
        const int w = std::uniform_int_distribution<int>(8, 72)(rng);
        const int h = std::uniform_int_distribution<int>(8, 56)(rng);
        RasterSurface now(w, h), before(w, h);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) {
                now.setPixel(xx, yy, RGB(xx * 3, yy * 5, 77));
                before.setPixel(xx, yy, RGB(xx * 3, yy * 5, 77));
            }
        bool wide = false;
        RasterSurface marks(w, h), marksBefore(w, h);
        {
            vesk::gfx::edges::WidePenWatch<RasterBackend> backend(now);
            DeviceContext dc(backend);
            std::mt19937 calls(seed * 7919u);
            DrawNearShapes(dc, calls, w, h);
            wide = backend.sawWidePen;
            marks = backend.marks;
        }
        {
            vesk::gfx::edges::WidePenWatch<reference::ReferenceBackend> backend(before);
            DeviceContext dc(backend);
            std::mt19937 calls(seed * 7919u);
            DrawNearShapes(dc, calls, w, h);
            marksBefore = backend.marks;
        }
        bool same = true;
        for (int yy = 0; yy < h && same; ++yy)
            for (int xx = 0; xx < w && same; ++xx)
                same = now.getPixel(xx, yy) == before.getPixel(xx, yy);
        if (!same && wide && vesk::gfx::edges::OnlyEdgesMoved(now, before, marks, marksBefore))
            continue;
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "picture " << seed << " (" << w << " x " << h << ") differs";
    }
    EXPECT_EQ(differing, 0);
}

constexpr int kW = 80, kH = 60;
// Logical offsets map to at most 2^28 device pixels.
constexpr double kHuge = 1 << 28;

// Filled with a null pen onto a white 80 x 60 surface: which pixels turned black.
std::vector<bool> Filled(const std::function<void(DeviceContext&)>& draw)
{
    RasterSurface s(kW, kH);
    RasterBackend backend(s);
    DeviceContext dc(backend);
    dc.FillSolidRect({0, 0, kW, kH}, RGB(255, 255, 255));
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    draw(dc);
    std::vector<bool> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out.push_back(s.getPixel(x, y) == RGB(0, 0, 0));
    return out;
}

// Each pixel whose centre, and every point a pixel from it, the exact figure
// holds is filled; each whose centre and neighbours it leaves out is not.
int FarFromTruth(const std::vector<bool>& filled, const std::function<bool(double, double)>& inside)
{
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int in = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    in += inside(x + 0.5 + dx, y + 0.5 + dy);
            if ((in == 9 && !filled[static_cast<std::size_t>(y * kW + x)]) ||
                (in == 0 && filled[static_cast<std::size_t>(y * kW + x)]))
                ++wrong;
        }
    return wrong;
}

bool InEllipse(double px, double py, double l, double t, double r, double b)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    const double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v < 1;
}

TEST(HugeShapes, FarLargerThanTheSurfaceDrawWithinAPixelOfTheExactFigure)
{
    struct Case {
        const char* what;
        std::function<void(DeviceContext&)> draw;
        std::function<bool(double, double)> inside;
        int filledAtLeast;  // pixels, so that an empty picture does not pass
    };
    // With a null pen the fill of a box l..r covers pixel centres from
    // l + ½ to r − ½: the exact figures below are in those terms.
    const int L = -(1 << 28), R = 40;  // an ellipse whose right end lies on the surface
    const std::vector<Case> cases{
        {"ellipse ending on the surface", [&](DeviceContext& dc) { dc.Ellipse(L, 30 - (1 << 27), R, 30 + (1 << 27)); },
         [&](double px, double py) { return InEllipse(px, py, L + 0.5, 30.5 - (1 << 27), R - 0.5, 29.5 + (1 << 27)); },
         1000},
        // A circle of radius 2^27 whose boundary passes (40, 30) at 0.6
        // radians, where no even division of the circle has a corner.
        {"ellipse across the surface at an angle",
         [&](DeviceContext& dc) { dc.Ellipse(-244992359, -58432668, 23443097, 210002788); },
         [&](double px, double py) { return InEllipse(px, py, -244992358.5, -58432667.5, 23443096.5, 210002787.5); },
         1000},
        {"flat ellipse of an anisotropic mapping",
         [&](DeviceContext& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(1, 1);
             dc.SetViewportExt(1 << 27, 1);
             dc.Ellipse(-2, 10, 1, 50);
         },
         [&](double px, double py) { return InEllipse(px, py, 0.5 - kHuge, 10.5, kHuge / 2 - 0.5, 49.5); }, 1000},
        // Its bottom-right corner, of half-axes 2^27, passes (40, 30) at 0.6
        // radians below its right end.
        {"rounded rectangle with huge corners",
         [&](DeviceContext& dc) { dc.RoundRect(-(1 << 28), -(1 << 28), 23443097, 58432728, 1 << 28, 1 << 28); },
         [&](double px, double py) {
             const double r = 23443096.5, b = 58432727.5, a = kHuge / 2;
             if (px >= r || py >= b)
                 return false;
             const double cx = r - a, cy = b - a;
             if (px > cx && py > cy)
                 return (px - cx) * (px - cx) / (a * a) + (py - cy) * (py - cy) / (a * a) < 1;
             return true;
         },
         1000},
        // The upper half of an ellipse around the surface, its rays through
        // points far out left and right: only the chord shows.
        {"chord of a huge ellipse",
         [&](DeviceContext& dc) {
             dc.Chord(40 - (1 << 28), 30 - (1 << 28), 40 + (1 << 28), 30 + (1 << 28), 40 + (1 << 28), 30, 40 - (1 << 28), 30);
         },
         [&](double px, double py) {
             const double l = 40.5 - kHuge, t = 30.5 - kHuge, r = 39.5 + kHuge, b = 29.5 + kHuge;
             const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
             // The chord's ends: where the rays through the given points (as
             // pixel centres) meet the ellipse.
             auto end = [&](double x, double y) {
                 const double a = std::atan2((cy - y) / ry, (x - cx) / rx);
                 return std::pair{cx + rx * std::cos(a), cy - ry * std::sin(a)};
             };
             const auto [x0, y0] = end(40.5 + kHuge, 30.5);
             const auto [x1, y1] = end(40.5 - kHuge, 30.5);
             // The side of the chord the ellipse's top lies on.
             auto side = [&](double x, double y) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
             return InEllipse(px, py, l, t, r, b) && (side(px, py) > 0) == (side(cx, t) > 0);
         },
         1000},
        {"filled path of a parabola",
         [&](DeviceContext& dc) {
             // A quadratic through (40 ± S, 20 + S) with its vertex at (40, 20), as a cubic.
             const int S = 30000;
             const Point q0{40 - S, 20 + S}, q1{40, 20 - S}, q2{40 + S, 20 + S};
             const Point c[3] = {{q0.x + 2 * (q1.x - q0.x) / 3, q0.y + 2 * (q1.y - q0.y) / 3},
                                 {q2.x + 2 * (q1.x - q2.x) / 3, q2.y + 2 * (q1.y - q2.y) / 3},
                                 q2};
             dc.BeginPath();
             dc.MoveTo(q0.x, q0.y);
             dc.PolyBezierTo(c, 3);
             dc.CloseFigure();
             dc.EndPath();
             dc.FillPath();
         },
         [&](double px, double py) {
             // Path points are pixel centres: the curve is y = 20.5 + x²/S around x = 40.5.
             const double S = 30000, u = px - 40.5;
             return py > 20.5 + u * u / S;
         },
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<bool> filled = Filled(c.draw);
        int count = 0;
        for (bool f : filled)
            count += f;
        EXPECT_GE(count, c.filledAtLeast);
        EXPECT_EQ(FarFromTruth(filled, c.inside), 0);
    }
}

}  // namespace
