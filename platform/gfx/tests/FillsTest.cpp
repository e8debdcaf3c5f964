// Flood fills, pattern and hatched brushes and wide pens against the
// drawing they replace (the prior backend) and against models of what
// they must paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/tests/Reference1c44Raster.h"
#include "platform/gfx/tests/WidePenEdges.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

using Rng = std::mt19937;

int Pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

const COLORREF kPalette[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 30, 40), RGB(10, 160, 90)};

// A surface of blobs in a few colours: runs along rows, some copied from
// the row above, so areas have holes, bays and thin passages.
void PaintBlobs(RasterSurface& s, Rng& rng)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width();) {
            const int len = Pick(rng, 1, 12);
            const bool copy = y > 0 && Pick(rng, 0, 2) > 0;
            const COLORREF c = kPalette[Pick(rng, 0, 3)];
            for (int i = 0; i < len && x < s.width(); ++i, ++x)
                s.setPixel(x, y, copy ? s.getPixel(x, y - 1) : c);
        }
}

// A clip of none, a box partly off the surface, or a region of a few boxes.
std::optional<Region> RandomClip(Rng& rng, int w, int h)
{
    switch (Pick(rng, 0, 2)) {
    case 0: return std::nullopt;
    case 1: return Region::FromRect({Pick(rng, -5, w / 2), Pick(rng, -5, h / 2), Pick(rng, w / 2, w + 5), Pick(rng, h / 2, h + 5)});
    default: {
        std::vector<Rect> rects;
        for (int i = Pick(rng, 1, 5); i > 0; --i) {
            const int x = Pick(rng, -3, w), y = Pick(rng, -3, h);
            rects.push_back({x, y, x + Pick(rng, 1, w / 2 + 1), y + Pick(rng, 1, h / 2 + 1)});
        }
        return Region::FromRects(rects);
    }
    }
}

bool SameSurface(const RasterSurface& a, const RasterSurface& b) { return a.pixels() == b.pixels(); }

// The pixels a flood fill must paint, found the plain way: a search over
// pixels from the start, by their four neighbours.
std::vector<bool> ModelFlood(const RasterSurface& s, int sx, int sy, COLORREF key, bool border, const Region* clip)
{
    const int w = s.width(), h = s.height();
    std::vector<bool> in(static_cast<std::size_t>(w * h), false);
    auto ok = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || in[static_cast<std::size_t>(y * w + x)])
            return false;
        if (clip && !clip->PtInRegion(x, y))
            return false;
        return border ? s.getPixel(x, y) != key : s.getPixel(x, y) == key;
    };
    std::deque<std::pair<int, int>> todo;
    if (ok(sx, sy)) {
        in[static_cast<std::size_t>(sy * w + sx)] = true;
        todo.push_back({sx, sy});
    }
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (ok(x + dx, y + dy)) {
                in[static_cast<std::size_t>((y + dy) * w + x + dx)] = true;
                todo.push_back({x + dx, y + dy});
            }
    }
    return in;
}

TEST(FloodFillTest, PaintsWhatAPixelSearchFindsOnRandomSurfaces)
{
    int wrong = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Rng rng(seed);
        const int w = Pick(rng, 1, 70), h = Pick(rng, 1, 50);
        RasterSurface s(w, h);
        PaintBlobs(s, rng);
        const RasterSurface before = s;
        const std::optional<Region> clip = RandomClip(rng, w, h);
        const int sx = Pick(rng, -2, w + 1), sy = Pick(rng, -2, h + 1);
        const COLORREF key = kPalette[Pick(rng, 0, 3)];
        const bool border = Pick(rng, 0, 1) == 1;
        const COLORREF paint = RGB(1, 2, 3);  // in no blob
        {
            RasterBackend backend(s);
            DeviceContext dc(backend);
            dc.SelectObject(CreateSolidBrush(paint));
            if (clip)
                dc.SelectClipRgn(&*clip);
            dc.ExtFloodFill(sx, sy, key, border ? FLOODFILLBORDER : FLOODFILLSURFACE);
        }
        const std::vector<bool> in = ModelFlood(before, sx, sy, key, border, clip ? &*clip : nullptr);
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w && same; ++x)
                same = s.getPixel(x, y) == (in[static_cast<std::size_t>(y * w + x)] ? paint : before.getPixel(x, y));
        if (!same && ++wrong <= 5)
            ADD_FAILURE() << "surface " << seed << " (" << w << " x " << h << ") filled otherwise";
    }
    EXPECT_EQ(wrong, 0);
}

// Draws the same random calls through the backend and the prior one onto
// equal surfaces; true when every pixel agrees, or with a wide pen, when
// only its edges moved (see WidePenEdges.h).
template <class Draw>
bool SameAsPrior(unsigned seed, int w, int h, Draw&& draw)
{
    RasterSurface now(w, h), before(w, h);
    {
        Rng rng(seed);
        PaintBlobs(now, rng);
    }
    before = now;
    bool wide = false;
    RasterSurface marks(w, h), marksBefore(w, h);
    {
        edges::WidePenWatch<RasterBackend> backend(now);
        DeviceContext dc(backend);
        Rng rng(seed * 7919u);
        draw(dc, rng);
        wide = backend.sawWidePen;
        marks = backend.marks;
    }
    {
        edges::WidePenWatch<reference1c44::Reference1c44Backend> backend(before);
        DeviceContext dc(backend);
        Rng rng(seed * 7919u);
        draw(dc, rng);
        marksBefore = backend.marks;
    }
    if (wide)
        return edges::OnlyEdgesMoved(now, before, marks, marksBefore);
    return SameSurface(now, before);
}

// A brush of any kind: solid, hatched in every style (and one unknown), or a
// pattern of a random size.
BrushPtr RandomBrush(Rng& rng)
{
    switch (Pick(rng, 0, 3)) {
    case 0: return CreateSolidBrush(RGB(Pick(rng, 0, 255), 7, 9));
    case 1: {
        LOGBRUSH lb{BS_HATCHED, RGB(Pick(rng, 0, 255), 40, 50), Pick(rng, HS_HORIZONTAL, HS_DIAGCROSS + 1)};
        return std::make_shared<const Brush>(lb);
    }
    default: {
        const int pw = Pick(rng, 1, 19), ph = Pick(rng, 1, 13);
        std::vector<COLORREF> px;
        for (int i = 0; i < pw * ph; ++i)
            px.push_back(RGB(Pick(rng, 0, 255), Pick(rng, 0, 255), Pick(rng, 0, 255)));
        return Brush::Pattern(pw, ph, std::move(px));
    }
    }
}

// Brush state a fill depends on: origin anywhere an int reaches, mix mode,
// background, and the clip.
void RandomFillState(DeviceContext& dc, Rng& rng, int w, int h)
{
    dc.SelectObject(RandomBrush(rng));
    const int far = Pick(rng, 0, 3);
    dc.SetBrushOrg(far == 0 ? Pick(rng, -2147483647, 2147483647) : Pick(rng, -20, 20),
                   far == 1 ? Pick(rng, -2147483647, 2147483647) : Pick(rng, -20, 20));
    dc.SetBkMode(Pick(rng, 0, 1) ? OPAQUE : TRANSPARENT);
    dc.SetBkColor(RGB(Pick(rng, 0, 255), 99, 1));
    dc.SetROP2(Pick(rng, 0, 2) == 0 ? Pick(rng, R2_BLACK, R2_WHITE) : R2_COPYPEN);
    if (std::optional<Region> clip = RandomClip(rng, w, h))
        dc.SelectClipRgn(&*clip);
}

TEST(FloodFillTest, SameAsThePriorFillWithEveryBrushAndMixMode)
{
    int differing = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Rng size(seed);
        const int w = Pick(size, 1, 64), h = Pick(size, 1, 48);
        const bool same = SameAsPrior(seed, w, h, [&](DeviceContext& dc, Rng& rng) {
            RandomFillState(dc, rng, w, h);
            for (int i = Pick(rng, 1, 3); i > 0; --i)
                dc.ExtFloodFill(Pick(rng, -1, w), Pick(rng, -1, h), kPalette[Pick(rng, 0, 3)],
                                Pick(rng, 0, 1) ? FLOODFILLBORDER : FLOODFILLSURFACE);
        });
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "picture " << seed << " differs";
    }
    EXPECT_EQ(differing, 0);
}

// Pattern and hatched brushes through every way a brush fills: shapes (the
// mask), rectangles of raster operations, regions and filled rectangles.
TEST(BrushRowsTest, SameAsThePriorFillForEveryBrushShapeAndOperation)
{
    const DWORD rops[] = {PATCOPY, PATINVERT, 0x00A000C9 /* PDna-ish */, DSTINVERT, BLACKNESS, 0x005A0049};
    int differing = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Rng size(seed);
        const int w = Pick(size, 1, 64), h = Pick(size, 1, 48);
        const bool same = SameAsPrior(seed, w, h, [&](DeviceContext& dc, Rng& rng) {
            RandomFillState(dc, rng, w, h);
            // No pen, a dashed one (its gaps drawn in the background when
            // opaque) or a wide one.
            switch (Pick(rng, 0, 3)) {
            case 0: dc.SelectStockObject(NULL_PEN); break;
            case 1: dc.SelectObject(CreatePen(PS_DOT, 0, RGB(9, 9, Pick(rng, 0, 255)))); break;
            case 2: dc.SelectObject(CreatePen(PS_SOLID, Pick(rng, 2, 9), RGB(9, Pick(rng, 0, 255), 9))); break;
            default: break;
            }
            for (int i = Pick(rng, 1, 4); i > 0; --i) {
                const int l = Pick(rng, -10, w + 5), t = Pick(rng, -10, h + 5);
                const int r = l + Pick(rng, -3, w + 10), b = t + Pick(rng, -3, h + 10);
                switch (Pick(rng, 0, 5)) {
                case 0: dc.Rectangle(l, t, r, b); break;
                case 1: dc.Ellipse(l, t, r, b); break;
                case 2: dc.PatBlt(l, t, r - l, b - t, rops[Pick(rng, 0, 5)]); break;
                case 3: dc.FillRect({l, t, r, b}, RandomBrush(rng)); break;
                case 4: {
                    const Point pts[] = {{l, t}, {r, t + 3}, {(l + r) / 2, b}, {l - 4, (t + b) / 2}};
                    dc.Polygon(pts, 4);
                    break;
                }
                default: dc.ExtFloodFill(Pick(rng, 0, w), Pick(rng, 0, h), kPalette[Pick(rng, 0, 3)], FLOODFILLSURFACE);
                }
            }
        });
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "picture " << seed << " differs";
    }
    EXPECT_EQ(differing, 0);
}

// A flood fill over a large surface costs about its area, not the surface
// many times: a fill of a small pocket is far cheaper than one of the page.
TEST(FloodFillTest, CostFollowsTheAreaFilled)
{
    RasterSurface s(1000, 1000);
    RasterBackend backend(s);
    DeviceContext dc(backend);
    dc.SelectObject(CreateSolidBrush(RGB(0, 0, 255)));
    // A 10 x 10 pocket walled in black.
    dc.SelectObject(CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(100, 100, 112, 112);
    dc.SelectObject(CreateSolidBrush(RGB(0, 0, 255)));
    const std::uint64_t w0 = dc.DrawWork();
    dc.ExtFloodFill(105, 105, RGB(0, 0, 0), FLOODFILLBORDER);
    const std::uint64_t pocket = dc.DrawWork() - w0;
    EXPECT_EQ(s.getPixel(105, 105), RGB(0, 0, 255));
    EXPECT_EQ(s.getPixel(99, 99), RGB(255, 255, 255));
    // One surface of a million pixels is 125,000 units at eight pixels a unit.
    EXPECT_LT(pocket, 200u);
    const std::uint64_t w1 = dc.DrawWork();
    dc.ExtFloodFill(5, 5, RGB(0, 0, 0), FLOODFILLBORDER);
    const std::uint64_t page = dc.DrawWork() - w1;
    EXPECT_EQ(s.getPixel(999, 999), RGB(0, 0, 255));
    EXPECT_GT(page, 1'000'000u / 8);
    EXPECT_LT(page, 4 * 1'000'000u / 8);
}

}  // namespace

namespace {

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Distance from a pixel's centre to the polyline through the centres of
// the pixels of `pts` (a closed one back to its start).
double PolylineDistance(int x, int y, const std::vector<Point>& pts, bool closed)
{
    double best = 1e300;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 == n && !closed && n > 1)
            break;
        const Point a = pts[i], b = pts[(i + 1) % n];
        best = std::min(best, SegmentDistance(x + 0.5, y + 0.5, a.x + 0.5, a.y + 0.5, b.x + 0.5, b.y + 0.5));
    }
    return best;
}

struct WideCase {
    int w, h, width;
    bool closed;
    std::vector<Point> pts;
};

WideCase RandomWideCase(Rng& rng)
{
    WideCase c;
    c.w = Pick(rng, 4, 80);
    c.h = Pick(rng, 4, 60);
    // Ordinary widths mostly, some beyond the nib table.
    c.width = Pick(rng, 0, 5) == 0 ? Pick(rng, 257, 900) : Pick(rng, 2, Pick(rng, 0, 1) ? 12 : 120);
    c.closed = Pick(rng, 0, 2) == 0;
    const int reach = c.width;
    const int count = Pick(rng, 2, 12);
    const bool curve = Pick(rng, 0, 1) == 1;  // many short steps, as flattened curves give
    Point at{Pick(rng, -reach / 2, c.w + reach / 2), Pick(rng, -reach / 2, c.h + reach / 2)};
    for (int i = 0; i < (curve ? count * 8 : count); ++i) {
        c.pts.push_back(at);
        const int step = curve ? 3 : c.w + reach;
        at = {at.x + Pick(rng, -step, step), at.y + Pick(rng, -step, step)};
    }
    return c;
}

void DrawWide(DeviceContext& dc, const WideCase& c)
{
    dc.SelectObject(CreatePen(PS_SOLID, c.width, RGB(0, 0, 0)));
    dc.SelectStockObject(NULL_BRUSH);
    if (c.closed)
        dc.Polygon(c.pts.data(), static_cast<int>(c.pts.size()));
    else
        dc.Polyline(c.pts.data(), static_cast<int>(c.pts.size()));
}

// Pixel centres within w/2 of the polyline are painted, those beyond
// w/2 + 1.5 are not. The pen's disc is a polygon of at most 256 corners,
// whose edges come within r·cos(π/n) of its centre: that much is allowed
// on the inside.
TEST(WidePenTest, PolylinesPaintTheExactFigure)
{
    int wrong = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Rng rng(seed);
        const WideCase c = RandomWideCase(rng);
        RasterSurface s(c.w, c.h);
        {
            RasterBackend backend(s);
            DeviceContext dc(backend);
            DrawWide(dc, c);
        }
        const double r = c.width / 2.0;
        const double corners = std::clamp(std::ceil(2 * 3.14159265358979 * r / 1.5), 8.0, 256.0);
        const double inner = r * std::cos(3.14159265358979 / corners) - 1e-6;
        bool ok = true;
        for (int y = 0; y < c.h && ok; ++y)
            for (int x = 0; x < c.w && ok; ++x) {
                const double d = PolylineDistance(x, y, c.pts, c.closed);
                const bool painted = s.getPixel(x, y) == RGB(0, 0, 0);
                if ((d <= inner && !painted) || (d > r + 1.5 && painted))
                    ok = false;
            }
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << "stroke " << seed << " (width " << c.width << ") leaves the exact figure";
    }
    EXPECT_EQ(wrong, 0);
}

// Against the prior drawing, many random wide strokes, with short steps
// as flattened curves give and long ones across the surface: alike but
// where the edge falls the other way (see WidePenEdges.h).
TEST(WidePenTest, PolylinesDrawAsThePriorDrawingButForTheirEdges)
{
    int differing = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Rng rng(seed + 5000);
        const WideCase c = RandomWideCase(rng);
        RasterSurface now(c.w, c.h), before(c.w, c.h), marks(c.w, c.h), marksBefore(c.w, c.h);
        {
            edges::WidePenWatch<RasterBackend> backend(now);
            DeviceContext dc(backend);
            DrawWide(dc, c);
            marks = backend.marks;
        }
        {
            edges::WidePenWatch<reference1c44::Reference1c44Backend> backend(before);
            DeviceContext dc(backend);
            DrawWide(dc, c);
            marksBefore = backend.marks;
        }
        if (!edges::OnlyEdgesMoved(now, before, marks, marksBefore) &&
            ++differing <= 5)
            ADD_FAILURE() << "stroke " << seed << " (width " << c.width << ") differs";
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
