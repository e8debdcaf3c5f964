// Shapes and paths drawn as their exact figure: pixel centres well inside a
// stroke's band are painted, those well outside are not, whatever pen is
// chosen after a path is built, however far the curve runs beyond the
// surface, and whether the drawing is clipped or not. Ordinary pictures draw
// byte for byte as the raster backend did before paths kept their curves.
#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/tests/Reference1c44Raster.h"
#include "platform/gfx/tests/WidePenEdges.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr COLORREF kInk = RGB(200, 0, 40);

// ---- the exact model -------------------------------------------------------------

struct P {
    double x, y;
};
struct Seg {
    P a, b;
};

// The parts of exact curves that come within `reach` of a w x h surface, as
// chords within a hundredth of a pixel of the curve.
class Model {
public:
    Model(int w, int h, double reach) : w_(w), h_(h), reach_(reach) {}

    void line(P a, P b) { lineIn(a, b); }
    void bezier(P p0, P p1, P p2, P p3, int depth = 0)
    {
        const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
        const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
        if (away(l, t, r, b))
            return;
        // Flat enough when the inner points lie near the chord segment.
        auto off = [&](P q) {
            const double dx = p3.x - p0.x, dy = p3.y - p0.y, len2 = dx * dx + dy * dy;
            const double u = len2 > 0 ? std::clamp(((q.x - p0.x) * dx + (q.y - p0.y) * dy) / len2, 0.0, 1.0) : 0;
            return std::hypot(q.x - p0.x - u * dx, q.y - p0.y - u * dy);
        };
        if ((off(p1) < 0.01 && off(p2) < 0.01) || depth > 80) {
            segs_.push_back({p0, p3});
            return;
        }
        auto mid = [](P a, P c) { return P{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
        const P a = mid(p0, p1), m1 = mid(p1, p2), c = mid(p2, p3), ab = mid(a, m1), bc = mid(m1, c), m = mid(ab, bc);
        bezier(p0, a, ab, m, depth + 1);
        bezier(m, bc, c, p3, depth + 1);
    }
    // The arc of the ellipse about (cx, cy) from angle a0 to a1 (y up).
    void arc(double cx, double cy, double rx, double ry, double a0, double a1, int depth = 0)
    {
        // Split at the axes, so that each piece runs one way in x and y and
        // its box is that of its ends.
        const double lo = std::min(a0, a1), hi = std::max(a0, a1);
        const double k = std::floor(lo / (kPi / 2)) + 1;
        if (k * (kPi / 2) < hi && depth == 0) {
            arc(cx, cy, rx, ry, lo, k * (kPi / 2), 0);
            arc(cx, cy, rx, ry, k * (kPi / 2), hi, 0);
            return;
        }
        const P p{cx + rx * std::cos(lo), cy - ry * std::sin(lo)}, q{cx + rx * std::cos(hi), cy - ry * std::sin(hi)};
        if (away(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)))
            return;
        if ((1 - std::cos((hi - lo) / 2)) * std::max(rx, ry) < 0.01 || depth > 90) {
            segs_.push_back({p, q});
            return;
        }
        arc(cx, cy, rx, ry, lo, (lo + hi) / 2, depth + 1);
        arc(cx, cy, rx, ry, (lo + hi) / 2, hi, depth + 1);
    }
    void ellipse(double l, double t, double r, double b)
    {
        arc((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi);
    }
    // A rectangle with elliptic corners of full width cw and height ch.
    void roundRect(double l, double t, double r, double b, double cw, double ch)
    {
        const double rx = cw / 2, ry = ch / 2;
        arc(r - rx, t + ry, rx, ry, 0, kPi / 2);
        line({r - rx, t}, {l + rx, t});
        arc(l + rx, t + ry, rx, ry, kPi / 2, kPi);
        line({l, t + ry}, {l, b - ry});
        arc(l + rx, b - ry, rx, ry, kPi, 3 * kPi / 2);
        line({l + rx, b}, {r - rx, b});
        arc(r - rx, b - ry, rx, ry, 3 * kPi / 2, 2 * kPi);
        line({r, b - ry}, {r, t + ry});
    }

    double distance(P c) const
    {
        double best = 1e300;
        for (const Seg& s : segs_) {
            const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
            const double u = len2 > 0 ? std::clamp(((c.x - s.a.x) * dx + (c.y - s.a.y) * dy) / len2, 0.0, 1.0) : 0;
            best = std::min(best, std::hypot(c.x - s.a.x - u * dx, c.y - s.a.y - u * dy));
        }
        return best;
    }

private:
    bool away(double l, double t, double r, double b) const
    {
        return r < -reach_ || l > w_ + reach_ || b < -reach_ || t > h_ + reach_;
    }
    void lineIn(P a, P b)
    {
        // Long lines are halved until the parts far off are left out.
        if (away(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)))
            return;
        if (std::hypot(b.x - a.x, b.y - a.y) < 64) {
            segs_.push_back({a, b});
            return;
        }
        const P m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        lineIn(a, m);
        lineIn(m, b);
    }

    int w_, h_;
    double reach_;
    std::vector<Seg> segs_;
};

struct Exact {
    const char* name;
    int w, h;
    double penWidth;  // in device pixels, as stroked
    std::function<void(DeviceContext&)> draw;
    std::function<void(Model&)> figure;  // in continuous device coordinates
    int atLeast = 0;                     // painted pixels, at least
    int atMost = 1 << 30;                // and at most
};

// Pixels painted by the pen, and those the exact band says must (or must
// not) be painted but are not (or are), outside a ring of 1.5 px.
struct Outcome {
    int painted = 0, missing = 0, extra = 0;
};

Outcome Compare(const Exact& c)
{
    RasterSurface s(c.w, c.h);
    {
        RasterBackend backend(s);
        DeviceContext dc(backend);
        dc.FillSolidRect({0, 0, c.w, c.h}, kWhite);
        dc.SelectStockObject(NULL_BRUSH);
        c.draw(dc);
    }
    Model m(c.w, c.h, c.penWidth / 2 + 4);
    c.figure(m);
    Outcome o;
    const double half = c.penWidth / 2;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const bool on = s.getPixel(x, y) == kInk;
            o.painted += on ? 1 : 0;
            const double d = m.distance({x + 0.5, y + 0.5});
            if (d < half - 1.5 && !on)
                ++o.missing;
            if (d > half + 1.5 && on)
                ++o.extra;
        }
    return o;
}

PenPtr Ink(int width, int style = PS_SOLID) { return CreatePen(style, width, kInk); }

TEST(ExactFigure, StrokesMatchTheExactBand)
{
    const std::vector<Exact> cases{
        {"ellipse in a path, stroked with a wider pen chosen after it was ended", 80, 60, 1941,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(284));
             dc.BeginPath();
             dc.Ellipse(-651210927, -10545, 1496272721, 251599);
             dc.EndPath();
             dc.SelectObject(Ink(1941));
             dc.StrokePath();
         },
         // Device coordinates are kept within ±2^28.
         [](Model& m) { m.ellipse(-(1 << 28) + 0.5, -10545 + 0.5, (1 << 28) - 0.5, 251599 - 0.5); }, 0, 0},
        {"rounded rectangle in a path, stroked with a wider pen chosen after it was ended", 80, 60, 1622,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(219));
             dc.BeginPath();
             dc.RoundRect(-134217728, -134217728, -438, -397, 539, 539);
             dc.EndPath();
             dc.SelectObject(Ink(1622));
             dc.StrokePath();
         },
         [](Model& m) { m.roundRect(-134217728 + 0.5, -134217728 + 0.5, -438 - 0.5, -397 - 0.5, 539, 539); }, 4800},
        {"ellipse far above, stroked after the mapping scaled the pen up", 80, 60, 1600,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(100));
             dc.BeginPath();
             dc.Ellipse(-(1 << 28), -(1 << 29), 1 << 28, -700);
             dc.EndPath();
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(1, 1);
             dc.SetViewportExt(16, 16);
             dc.StrokePath();
         },
         [](Model& m) { m.ellipse(-(1 << 28) + 0.5, -(1 << 29) + 0.5, (1 << 28) - 0.5, -700 - 0.5); }},
        {"Bezier path beside the surface, stroked with a wider pen chosen after it was ended", 80, 60, 1500,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(1));
             dc.BeginPath();
             const Point pts[] = {{-3000, 9000}, {-900000, -4000}, {700000, -9000}, {5000, -600}};
             dc.PolyBezier(pts, 4);
             dc.EndPath();
             dc.SelectObject(Ink(1500));
             dc.StrokePath();
         },
         [](Model& m) { m.bezier({-2999.5, 9000.5}, {-899999.5, -3999.5}, {700000.5, -8999.5}, {5000.5, -599.5}); }},
        {"Bezier whose control points lie beyond its ends on the line through them", 64, 48, 101,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(101));
             const Point pts[] = {{200, -40}, {-100000000, -40}, {-1000, -40}, {150, -40}};
             dc.PolyBezier(pts, 4);
         },
         [](Model& m) { m.bezier({200.5, -39.5}, {-99999999.5, -39.5}, {-999.5, -39.5}, {150.5, -39.5}); }, 576},
        {"long line 400,000 px beside the surface with a pen of 2^20 pixels", 80, 60, 1 << 20,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(1 << 20));
             dc.MoveTo(-400000, -3000000);
             dc.LineTo(-400000, 3000000);
         },
         [](Model& m) { m.line({-399999.5, -2999999.5}, {-399999.5, 3000000.5}); }, 4800},
        {"huge ellipse beside the surface with a pen of 2^20 pixels", 80, 60, 1 << 20,
         [](DeviceContext& dc) {
             dc.SelectObject(Ink(1 << 20));
             dc.Ellipse(-(1 << 30), 400000, 1 << 30, 1 << 30);
         },
         [](Model& m) { m.ellipse(-(1 << 28) + 0.5, 400000.5, (1 << 28) - 0.5, (1 << 28) - 0.5); }, 4800},
    };
    for (const Exact& c : cases) {
        const Outcome o = Compare(c);
        EXPECT_EQ(o.missing, 0) << c.name << ": " << o.painted << " painted";
        EXPECT_EQ(o.extra, 0) << c.name << ": " << o.painted << " painted";
        EXPECT_GE(o.painted, c.atLeast) << c.name;
        EXPECT_LE(o.painted, c.atMost) << c.name;
    }
}

// ---- clipped and unclipped ------------------------------------------------------

// A shape far larger than the surface, with a pen from hairline to wide,
// solid or dashed.
void DrawFar(DeviceContext& dc, std::mt19937& rng, int w, int h)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int kFar[] = {1 << 12, 1 << 16, 1 << 20, 1 << 26, 1 << 29};
    auto far = [&] { return (pick(0, 1) ? 1 : -1) * kFar[pick(0, 4)] + pick(-w, w); };
    auto near = [&](int side) { return pick(-side / 2, side + side / 2); };
    static const int kWidths[] = {0, 1, 3, 20, 300, 3000};
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOTDOT};
    dc.SelectObject(CreatePen(kStyles[pick(0, 3)], kWidths[pick(0, 5)], kInk));
    dc.SelectObject(CreateSolidBrush(RGB(0, 90, 200)));
    // One side of the box near the surface, so that the outline crosses it.
    int l = far(), t = far(), r = near(w), b = near(h);
    if (pick(0, 1))
        std::swap(l, r);
    const bool inPath = pick(0, 2) == 0;
    if (inPath)
        dc.BeginPath();
    switch (pick(0, 3)) {
    case 0: dc.Ellipse(l, t, r, b); break;
    case 1: dc.RoundRect(l, t, r, b, std::abs(far()), std::abs(far())); break;
    case 2: dc.Arc(l, t, r, b, near(w), near(h), far(), far()); break;
    default: {
        const Point pts[] = {{near(w), near(h)}, {far(), far()}, {far(), near(h)}, {near(w), near(h)}};
        dc.PolyBezier(pts, 4);
        break;
    }
    }
    if (inPath) {
        dc.EndPath();
        dc.SelectObject(CreatePen(kStyles[pick(0, 3)], kWidths[pick(0, 5)], kInk));
        dc.StrokePath();
    }
}

TEST(ExactFigure, FarShapesDrawTheSameInsideTheClipAsUnclipped)
{
    constexpr int w = 64, h = 48;
    int differing = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RasterSurface clipped(w, h), whole(w, h);
        for (RasterSurface* s : {&clipped, &whole}) {
            RasterBackend backend(*s);
            DeviceContext dc(backend);
            dc.FillSolidRect({0, 0, w, h}, kWhite);
            if (s == &clipped)
                dc.IntersectClipRect(9, 7, 41, 33);
            std::mt19937 rng(seed);
            DrawFar(dc, rng, w, h);
        }
        bool same = true;
        for (int y = 7; y < 33; ++y)
            for (int x = 9; x < 41; ++x)
                same = same && clipped.getPixel(x, y) == whole.getPixel(x, y);
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "far shape " << seed << " differs inside the clip";
    }
    EXPECT_EQ(differing, 0);
}

// ---- ordinary pictures, as the raster backend drew them before ------------------

// Random calls whose shapes reach at most three times the surface beyond its
// edges (well inside the margin within which shapes were drawn whole), with
// pens and mappings changed between the end of a path and its drawing.
void DrawOrdinary(DeviceContext& dc, std::mt19937& rng, int w, int h)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto x = [&] { return pick(-3 * w, 4 * w); };
    auto y = [&] { return pick(-3 * h, 4 * h); };
    auto nearX = [&] { return pick(-w / 2, w + w / 2); };
    auto nearY = [&] { return pick(-h / 2, h + h / 2); };
    static const int kWidths[] = {0, 1, 2, 3, 7, 20, 64, 255, 300};
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOTDOT, PS_INSIDEFRAME, PS_NULL};
    auto pen = [&] { return CreatePen(kStyles[pick(0, 5)], kWidths[pick(0, 8)], RGB(pick(0, 255), 0, 200)); };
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
        dc.SelectObject(pen());
        switch (pick(0, 2)) {
        case 0: dc.SelectObject(CreateSolidBrush(RGB(0, pick(0, 255), 90))); break;
        case 1: dc.SelectObject(CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10))); break;
        default: dc.SelectStockObject(NULL_BRUSH); break;
        }
        dc.SetROP2(pick(0, 5) == 0 ? R2_XORPEN : R2_COPYPEN);
        dc.SetBkMode(pick(0, 1) ? OPAQUE : TRANSPARENT);
        const bool inPath = pick(0, 2) == 0;
        if (inPath)
            dc.BeginPath();
        const int figures = inPath ? pick(1, 3) : 1;
        for (int f = 0; f < figures; ++f) {
            std::vector<Point> pts(static_cast<std::size_t>(1 + 3 * pick(1, 3)));
            for (Point& p : pts)
                p = pick(0, 1) ? Point{x(), y()} : Point{nearX(), nearY()};
            switch (pick(0, 8)) {
            case 0: dc.Ellipse(x(), y(), x(), y()); break;
            case 1: dc.RoundRect(x(), y(), x(), y(), pick(0, 3 * w), pick(0, 3 * h)); break;
            case 2: dc.Arc(x(), y(), x(), y(), nearX(), nearY(), x(), y()); break;
            case 3: dc.Chord(x(), y(), x(), y(), x(), y(), nearX(), nearY()); break;
            case 4: dc.Pie(nearX(), nearY(), x(), y(), x(), y(), x(), y()); break;
            case 5: dc.PolyBezier(pts.data(), static_cast<int>(pts.size())); break;
            case 6:
                dc.MoveTo(nearX(), nearY());
                dc.PolyBezierTo(pts.data() + 1, static_cast<int>(pts.size()) - 1);
                dc.LineTo(x(), y());
                break;
            case 7: dc.Rectangle(x(), y(), x(), y()); break;
            default: dc.Polyline(pts.data(), static_cast<int>(pts.size())); break;
            }
            if (inPath && pick(0, 1))
                dc.CloseFigure();
        }
        if (inPath) {
            dc.EndPath();
            // A pen, and now and then a larger scale, chosen after the path
            // was ended: the path is drawn with them.
            if (pick(0, 1))
                dc.SelectObject(pen());
            // Only this path is drawn at the larger scale.
            const int saved = dc.SaveDC();
            if (pick(0, 3) == 0) {
                dc.SetMapMode(MM_ANISOTROPIC);
                dc.SetWindowExt(1, 1);
                dc.SetViewportExt(pick(1, 4), pick(1, 4));
            }
            switch (pick(0, 2)) {
            case 0: dc.StrokePath(); break;
            case 1: dc.FillPath(); break;
            default: dc.StrokeAndFillPath(); break;
            }
            dc.RestoreDC(saved);
        }
    }
}

// Dashed ellipses and rounded rectangles that go round the surface, pass
// close by its corners or lie beside it: a dashed pen's phase needs every
// point of an outline that comes onto the surface, and none of one that does
// not. Against the earlier drawing, every pixel alike.
TEST(ExactFigure, DashedOutlinesRoundTheSurfaceDrawAsBefore)
{
    int differing = 0;
    for (unsigned seed = 1; seed <= 800; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int w = pick(8, 80), h = pick(8, 60);
        // Round the surface with 0 to 40 pixels to spare, or beside it.
        int l = -pick(0, 40), t = -pick(0, 40), r = w + pick(0, 40), b = h + pick(0, 40);
        if (pick(0, 3) == 0) {
            const int dx = pick(0, 1) ? r + pick(-6, 6) : 0, dy = dx ? 0 : b + pick(-6, 6);
            l += dx, r += dx, t += dy, b += dy;
        }
        // Enough to reach the corners sometimes, and sometimes not.
        const int grow = pick(0, 2) ? pick(0, std::max(w, h)) : 0;
        l -= grow, t -= grow, r += grow, b += grow;
        const int styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
        const PenPtr pen = CreatePen(styles[pick(0, 3)], pick(0, 1), RGB(9, 9, 200));
        const BrushPtr brush = pick(0, 2) == 0 ? CreateHatchBrush(HS_CROSS, RGB(200, 9, 9)) : CreateSolidBrush(RGB(9, 200, 9));
        const bool round = pick(0, 1) == 1;
        const int cw = pick(0, 2 * (r - l)), ch = pick(0, 2 * (b - t));
        const bool opaque = pick(0, 1) == 1;
        auto draw = [&](DeviceContext& dc) {
            dc.SelectObject(pen);
            dc.SelectObject(brush);
            dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
            if (round)
                dc.RoundRect(l, t, r, b, cw, ch);
            else
                dc.Ellipse(l, t, r, b);
        };
        RasterSurface now(w, h), before(w, h);
        {
            RasterBackend backend(now);
            DeviceContext dc(backend);
            draw(dc);
        }
        {
            reference1c44::Reference1c44Backend backend(before);
            DeviceContext dc(backend);
            draw(dc);
        }
        if (now.pixels() != before.pixels() && ++differing <= 5)
            ADD_FAILURE() << (round ? "rounded rectangle " : "ellipse ") << seed << " (" << l << ", " << t << ", " << r
                          << ", " << b << " on " << w << " x " << h << ") differs";
    }
    EXPECT_EQ(differing, 0);
}

TEST(ExactFigure, OrdinaryPicturesDrawAsBeforePathsKeptTheirCurves)
{
    // Where a wide pen strokes, its edge may fall the other way (see
    // WidePenEdges.h); every other pixel is alike.
    int differing = 0, edgesMoved = 0;
    auto under = [](int xx, int yy) { return RGB(xx * 3, yy * 5, 77); };
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 rng(seed);
        const int w = std::uniform_int_distribution<int>(8, 80)(rng);
        const int h = std::uniform_int_distribution<int>(8, 60)(rng);
        RasterSurface now(w, h), before(w, h);
        for (RasterSurface* s : {&now, &before})
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx)
                    s->setPixel(xx, yy, under(xx, yy));
        bool wide = false;
        RasterSurface marks(w, h), marksBefore(w, h);
        {
            vesk::gfx::edges::WidePenWatch<RasterBackend> backend(now);
            DeviceContext dc(backend);
            std::mt19937 calls(seed * 7919u);
            DrawOrdinary(dc, calls, w, h);
            wide = backend.sawWidePen;
            marks = backend.marks;
        }
        {
            vesk::gfx::edges::WidePenWatch<reference1c44::Reference1c44Backend> backend(before);
            DeviceContext dc(backend);
            std::mt19937 calls(seed * 7919u);
            DrawOrdinary(dc, calls, w, h);
            marksBefore = backend.marks;
        }
        bool same = true;
        for (int yy = 0; yy < h && same; ++yy)
            for (int xx = 0; xx < w && same; ++xx)
                same = now.getPixel(xx, yy) == before.getPixel(xx, yy);
        if (!same && wide && vesk::gfx::edges::OnlyEdgesMoved(now, before, marks, marksBefore)) {
            ++edgesMoved;
            continue;
        }
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "picture " << seed << " (" << w << " x " << h << ") differs";
    }
    EXPECT_EQ(differing, 0);
    std::cout << edgesMoved << " of 2000 pictures differ at a wide pen's edge only\n";
}

}  // namespace
