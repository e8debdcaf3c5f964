#include "platform/gfx/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

namespace {

// A square of pixels from (kOrigin, kOrigin), wide enough for every region
// of the random cases after an offset.
constexpr int kOrigin = -8;
constexpr int kSide = 36;
using Pixels = std::array<std::array<bool, kSide>, kSide>;

Pixels PixelsOf(const std::vector<Rect>& rects)
{
    Pixels p{};
    for (const Rect& raw : rects) {
        Rect r = raw.Normalized();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                p[y - kOrigin][x - kOrigin] = true;
    }
    return p;
}

// The bands a region of these pixels must have: the runs of each row, and
// neighbouring rows with equal runs as one band.
std::vector<Region::Band> BandsOf(const Pixels& p)
{
    std::vector<Region::Band> bands;
    for (int row = 0; row < kSide; ++row) {
        std::vector<Region::Span> spans;
        for (int col = 0; col < kSide; ++col) {
            if (!p[row][col])
                continue;
            int x = col + kOrigin;
            if (!spans.empty() && spans.back().x1 == x)
                spans.back().x1 = x + 1;
            else
                spans.push_back({x, x + 1});
        }
        int y = row + kOrigin;
        if (spans.empty())
            continue;
        if (!bands.empty() && bands.back().y1 == y && bands.back().spans == spans)
            bands.back().y1 = y + 1;
        else
            bands.push_back({y, y + 1, spans});
    }
    return bands;
}

Pixels Apply(const Pixels& a, const Pixels& b, const std::function<bool(bool, bool)>& op)
{
    Pixels p{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            p[y][x] = op(a[y][x], b[y][x]);
    return p;
}

// Up to six rectangles on a 12-pixel grid, some given corner first, some
// empty: small enough that edges meet, spans touch and rows repeat often.
std::vector<Rect> RandomRects(std::mt19937& rng)
{
    std::vector<Rect> rects(rng() % 7);
    for (Rect& r : rects) {
        r = {int(rng() % 13), int(rng() % 13), int(rng() % 13), int(rng() % 13)};
        if (rng() % 4 == 0)
            r = r.Normalized();
    }
    return rects;
}

struct Case {
    const char* name;
    // The operation on regions, and the same on pixels.
    std::function<Region(const Region& a, const Region& b, const Rect& r, int dx, int dy)> region;
    std::function<Pixels(const Pixels& a, const Pixels& b, const Rect& r, int dx, int dy)> pixels;
};

Region ClipAfter(const Region& a, const std::function<void(DeviceContext&)>& change)
{
    RasterSurface surface(4, 4);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    dc.SelectClipRgn(&a);
    change(dc);
    return dc.state().clip.value_or(Region());
}

std::vector<Case> Cases()
{
    auto combine = [](int mode, std::function<bool(bool, bool)> op) {
        return std::pair{[mode](const Region& a, const Region& b, const Rect&, int, int) {
                             return Region::Combine(a, b, mode);
                         },
                         [op](const Pixels& a, const Pixels& b, const Rect&, int, int) { return Apply(a, b, op); }};
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto both) { cases.push_back({name, both.first, both.second}); };
    add("and", combine(RGN_AND, [](bool x, bool y) { return x && y; }));
    add("or", combine(RGN_OR, [](bool x, bool y) { return x || y; }));
    add("xor", combine(RGN_XOR, [](bool x, bool y) { return x != y; }));
    add("diff", combine(RGN_DIFF, [](bool x, bool y) { return x && !y; }));
    add("copy", combine(RGN_COPY, [](bool x, bool) { return x; }));
    cases.push_back({"offset",
                     [](const Region& a, const Region&, const Rect&, int dx, int dy) {
                         Region m = a;
                         m.Offset(dx, dy);
                         return m;
                     },
                     [](const Pixels& a, const Pixels&, const Rect&, int dx, int dy) {
                         Pixels p{};
                         for (int y = 0; y < kSide; ++y)
                             for (int x = 0; x < kSide; ++x)
                                 if (a[y][x])
                                     p[y + dy][x + dx] = true;
                         return p;
                     }});
    cases.push_back({"intersect clip rect",
                     [](const Region& a, const Region&, const Rect& r, int, int) {
                         return ClipAfter(a, [&](DeviceContext& dc) {
                             dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
                         });
                     },
                     [](const Pixels& a, const Pixels&, const Rect& r, int, int) {
                         return Apply(a, PixelsOf({r}), [](bool x, bool y) { return x && y; });
                     }});
    cases.push_back({"exclude clip rect",
                     [](const Region& a, const Region&, const Rect& r, int, int) {
                         return ClipAfter(a, [&](DeviceContext& dc) { dc.ExcludeClip(r); });
                     },
                     [](const Pixels& a, const Pixels&, const Rect& r, int, int) {
                         return Apply(a, PixelsOf({r}), [](bool x, bool y) { return x && !y; });
                     }});
    return cases;
}

}  // namespace

// Every operation on small random regions (fixed seeds), checked pixel by
// pixel and for the one band layout those pixels have.
TEST(Region, OperationsMatchAPixelByPixelCheck)
{
    for (const Case& c : Cases()) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            std::mt19937 rng(seed);
            std::vector<Rect> ra = RandomRects(rng), rb = RandomRects(rng);
            Rect r{int(rng() % 13), int(rng() % 13), int(rng() % 13), int(rng() % 13)};
            int dx = int(rng() % 7) - 3, dy = int(rng() % 7) - 3;
            Pixels pa = PixelsOf(ra), pb = PixelsOf(rb);
            Region a = Region::FromRects(ra), b = Region::FromRects(rb);
            ASSERT_EQ(a.bands(), BandsOf(pa)) << "from rectangles, seed " << seed;
            // The order of the rectangles does not matter.
            std::reverse(rb.begin(), rb.end());
            ASSERT_EQ(Region::FromRects(rb), b) << "from reversed rectangles, seed " << seed;

            Region got = c.region(a, b, r, dx, dy);
            Pixels want = c.pixels(pa, pb, r, dx, dy);
            ASSERT_EQ(got.bands(), BandsOf(want)) << c.name << ", seed " << seed;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    ASSERT_EQ(got.PtInRegion(x + kOrigin, y + kOrigin), want[y][x])
                        << c.name << ", seed " << seed << " at " << x + kOrigin << "," << y + kOrigin;
        }
    }
}

// Staggered rectangles, one per row, so that every row is a band of its own:
// region operations walk the bands of both once, so regions of thousands of
// bands combine at once.
TEST(Region, RegionsOfSixteenThousandBandsCombine)
{
    constexpr int n = 16000;
    // Row y holds [10 (y mod 7), 10 (y mod 7) + 5) in a and the same moved
    // 3 to the right in b.
    std::vector<Rect> ra, rb;
    for (int y = 0; y < n; ++y) {
        int x = 10 * (y % 7);
        ra.push_back({x, y, x + 5, y + 1});
        rb.push_back({x + 3, y, x + 8, y + 1});
    }
    // b is given bottom row first, as a flipped mapping turns region data.
    std::reverse(rb.begin(), rb.end());
    Region a = Region::FromRects(ra), b = Region::FromRects(rb);

    auto area = [](const Region& g) {
        long long sum = 0;
        for (const Region::Band& band : g.bands())
            for (const Region::Span& s : band.spans)
                sum += static_cast<long long>(band.y1 - band.y0) * (s.x1 - s.x0);
        return sum;
    };
    struct Expect {
        const char* name;
        Region got;
        std::size_t bands;
        long long area;
        std::size_t spansPerBand;
    };
    const Expect cases[] = {
        {"a", a, n, 5LL * n, 1},
        {"b", b, n, 5LL * n, 1},
        {"and", Region::Combine(a, b, RGN_AND), n, 2LL * n, 1},
        {"or", Region::Combine(a, b, RGN_OR), n, 8LL * n, 1},
        {"xor", Region::Combine(a, b, RGN_XOR), n, 6LL * n, 2},
        {"diff", Region::Combine(a, b, RGN_DIFF), n, 3LL * n, 1},
        {"clip", ClipAfter(a, [](DeviceContext& dc) { dc.IntersectClipRect(0, n / 4, 100, n / 4 * 3); }), n / 2,
         5LL * n / 2, 1},
        {"exclude", ClipAfter(a, [](DeviceContext& dc) { dc.ExcludeClip({0, 100, 100, n}); }), 100, 500, 1},
    };
    for (const Expect& c : cases) {
        EXPECT_EQ(c.got.bands().size(), c.bands) << c.name;
        EXPECT_EQ(area(c.got), c.area) << c.name;
        for (const Region::Band& band : c.got.bands())
            ASSERT_EQ(band.spans.size(), c.spansPerBand) << c.name << " at " << band.y0;
    }
    // Row 12345 is the 12345 mod 7 = 4th step: a holds [40, 45), b [43, 48).
    Region x = Region::Combine(a, b, RGN_XOR);
    EXPECT_TRUE(x.PtInRegion(42, 12345));
    EXPECT_FALSE(x.PtInRegion(44, 12345));
    EXPECT_TRUE(x.PtInRegion(47, 12345));
    EXPECT_FALSE(x.PtInRegion(42, 12346));
}

// Edges at the ends of int: no edge may be taken for the end of a row.
TEST(Region, CombinesAtTheEndsOfInt)
{
    constexpr int lo = INT_MIN, hi = INT_MAX;
    const Rect ra[] = {{lo, lo, 0, lo + 2}, {hi - 4, hi - 2, hi, hi}};
    Region a = Region::FromRects(ra);
    Region b = Region::FromRect({-10, lo, hi, hi});
    using Bands = std::vector<Region::Band>;
    struct Case {
        int mode;
        Bands want;
    };
    const Case cases[] = {
        {RGN_AND, {{lo, lo + 2, {{-10, 0}}}, {hi - 2, hi, {{hi - 4, hi}}}}},
        {RGN_OR, {{lo, lo + 2, {{lo, hi}}}, {lo + 2, hi, {{-10, hi}}}}},
        {RGN_XOR, {{lo, lo + 2, {{lo, -10}, {0, hi}}}, {lo + 2, hi - 2, {{-10, hi}}}, {hi - 2, hi, {{-10, hi - 4}}}}},
        {RGN_DIFF, {{lo, lo + 2, {{lo, -10}}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Region::Combine(a, b, c.mode).bands(), c.want) << "mode " << c.mode;
}
