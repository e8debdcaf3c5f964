// Clip edits of a device context against the way they were made before:
// each edit combined at once with the whole clip by the band walk kept
// below as it was. The context now keeps edits and applies them together;
// the regions must come out the same, band for band.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"

using namespace vesk::gfx;

namespace {

using Bands = std::vector<Region::Band>;
using Spans = std::vector<Region::Span>;

// ---- the combine as it was, kept as the reference ----------------------------

bool OldHolds(int mode, bool inA, bool inB)
{
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    default: return inA && !inB;
    }
}

Spans OldCombineSpans(const Spans& a, const Spans& b, int mode)
{
    constexpr long long kEnd = LLONG_MAX;
    Spans out;
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false;
    long long start = 0;
    while (i < a.size() || j < b.size()) {
        long long xa = i < a.size() ? (inA ? a[i].x1 : a[i].x0) : kEnd;
        long long xb = j < b.size() ? (inB ? b[j].x1 : b[j].x0) : kEnd;
        long long x = std::min(xa, xb);
        bool before = OldHolds(mode, inA, inB);
        if (xa == x) {
            i += inA ? 1 : 0;
            inA = !inA;
        }
        if (xb == x) {
            j += inB ? 1 : 0;
            inB = !inB;
        }
        bool after = OldHolds(mode, inA, inB);
        if (!before && after) {
            start = x;
        } else if (before && !after && start < x) {
            if (!out.empty() && out.back().x1 == start)
                out.back().x1 = static_cast<int>(x);
            else
                out.push_back({static_cast<int>(start), static_cast<int>(x)});
        }
    }
    return out;
}

void OldAppendBand(Bands& bands, int y0, int y1, Spans&& spans)
{
    if (spans.empty() || y0 >= y1)
        return;
    if (!bands.empty() && bands.back().y1 == y0 && bands.back().spans == spans)
        bands.back().y1 = y1;
    else
        bands.push_back({y0, y1, std::move(spans)});
}

std::size_t OldFirstBandBelow(const Bands& bands, std::size_t from, int y)
{
    auto it = std::upper_bound(bands.begin() + static_cast<std::ptrdiff_t>(from), bands.end(), y,
                               [](int v, const Region::Band& b) { return v < b.y1; });
    return static_cast<std::size_t>(it - bands.begin());
}

Bands OldCombine(const Bands& A, const Bands& B, int mode)
{
    const Spans none;
    Bands out;
    std::size_t i = 0, j = 0;
    long long y = LLONG_MAX;
    if (!A.empty())
        y = A.front().y0;
    if (!B.empty())
        y = std::min<long long>(y, B.front().y0);
    while (i < A.size() || j < B.size()) {
        if (mode == RGN_AND && (i == A.size() || j == B.size()))
            break;
        if (mode == RGN_DIFF && i == A.size())
            break;
        if (mode == RGN_AND && A[i].y1 <= B[j].y0) {
            i = OldFirstBandBelow(A, i, B[j].y0);
            continue;
        }
        if ((mode == RGN_AND || mode == RGN_DIFF) && j < B.size() && B[j].y1 <= A[i].y0) {
            j = OldFirstBandBelow(B, j, A[i].y0);
            continue;
        }
        bool inA = i < A.size() && A[i].y0 <= y;
        bool inB = j < B.size() && B[j].y0 <= y;
        if (!inA && !inB) {
            y = LLONG_MAX;
            if (i < A.size())
                y = A[i].y0;
            if (j < B.size())
                y = std::min<long long>(y, B[j].y0);
            continue;
        }
        long long next = LLONG_MAX;
        if (i < A.size())
            next = std::min<long long>(next, inA ? A[i].y1 : A[i].y0);
        if (j < B.size())
            next = std::min<long long>(next, inB ? B[j].y1 : B[j].y0);
        OldAppendBand(out, static_cast<int>(y), static_cast<int>(next),
                      OldCombineSpans(inA ? A[i].spans : none, inB ? B[j].spans : none, mode));
        y = next;
        if (inA && A[i].y1 == y)
            ++i;
        if (inB && B[j].y1 == y)
            ++j;
    }
    return out;
}

Bands OldRect(const Rect& r)
{
    Rect n = r.Normalized();
    if (n.IsRectEmpty())
        return {};
    return {{n.top, n.bottom, {{n.left, n.right}}}};
}

// ---- random cases ----------------------------------------------------------------

constexpr int kSurface = 40;

int Coordinate(std::mt19937& rng)
{
    // Mostly a small grid, where edges meet; sometimes the ends of int.
    switch (rng() % 16) {
    case 0: return INT_MIN;
    case 1: return INT_MAX;
    case 2: return INT_MIN + int(rng() % 3);
    case 3: return INT_MAX - int(rng() % 3);
    default: return int(rng() % 48) - 4;
    }
}

Rect RandomRect(std::mt19937& rng) { return {Coordinate(rng), Coordinate(rng), Coordinate(rng), Coordinate(rng)}; }

int Plus(int v, int d) { return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX)); }

// A rectangle placed against a box: outside it, at its edge, holding it, or inside it.
Rect AgainstBox(std::mt19937& rng, const Rect& box)
{
    auto near = [&](int edge) { return Plus(edge, int(rng() % 5) - 2); };
    switch (rng() % 5) {
    case 0: return {near(box.right), near(box.top), Plus(near(box.right), 3), near(box.bottom)};  // right of it
    case 1: return {near(box.left), near(box.top), near(box.right), near(box.bottom)};            // about its edges
    case 2: return {Plus(box.left, -3), Plus(box.top, -3), Plus(box.right, 3), Plus(box.bottom, 3)};  // around it
    case 3: return {near(box.left), near(box.top), Plus(near(box.left), 3), near(box.bottom)};     // its left side
    default: {
        int x = Plus(box.left, int(rng() % 20)), y = Plus(box.top, int(rng() % 20));
        return {x, y, Plus(x, int(rng() % 6)), Plus(y, int(rng() % 6))};  // inside, maybe empty
    }
    }
}

Region RandomRegion(std::mt19937& rng)
{
    std::vector<Rect> rects(rng() % 12);
    for (Rect& r : rects) {
        int x = int(rng() % 36) - 2, y = int(rng() % 36) - 2;
        r = {x, y, x + int(rng() % 10), y + int(rng() % 10)};
    }
    if (rng() % 10 == 0)
        rects.push_back(RandomRect(rng));
    return Region::FromRects(rects);
}

}  // namespace

// Random clips edited by random runs of intersections and exclusions (on
// edges, around and inside the clip, empty and at the ends of int), read at
// random moments, saved and restored between: each read gives exactly the
// region the old combine gives for the same edits one by one.
TEST(ClipEdits, MatchCombiningEachEditAtOnce)
{
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        std::mt19937 rng(seed);
        RasterSurface surface(kSurface, kSurface);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        std::optional<Bands> want;
        if (rng() % 4 != 0) {
            Region start = RandomRegion(rng);
            dc.SelectClipRgn(&start);
            want = start.bands();
        }
        std::vector<std::optional<Bands>> saved;
        const int edits = 1 + int(rng() % 40);
        for (int e = 0; e < edits; ++e) {
            Rect box = want && !want->empty() ? Rect{want->front().spans.front().x0, want->front().y0,
                                                     want->back().spans.back().x1, want->back().y1}
                                              : Rect{0, 0, kSurface, kSurface};
            Rect r = rng() % 3 == 0 ? RandomRect(rng) : AgainstBox(rng, box);
            switch (rng() % 12) {
            case 0: {
                const Bands& got = dc.state().clip ? dc.state().clip->bands() : Bands{};
                ASSERT_EQ(dc.state().clip.has_value(), want.has_value()) << "seed " << seed << ", edit " << e;
                ASSERT_EQ(got, want.value_or(Bands{})) << "seed " << seed << ", edit " << e;
                break;
            }
            case 1:
                dc.SaveDC();
                saved.push_back(want);
                break;
            case 2:
                if (!saved.empty()) {
                    ASSERT_TRUE(dc.RestoreDC(-1));
                    want = saved.back();
                    saved.pop_back();
                }
                break;
            default: {
                const bool intersect = rng() % 2 == 0;
                Rect dev = r;
                dc.LPtoDP(&dev);
                if (intersect) {
                    dc.IntersectClip(r);
                    want = want ? OldCombine(*want, OldRect(dev), RGN_AND) : OldRect(dev);
                } else {
                    dc.ExcludeClip(r);
                    Bands current = want ? *want : OldRect({0, 0, kSurface, kSurface});
                    want = OldCombine(current, OldRect(dev), RGN_DIFF);
                }
                break;
            }
            }
        }
        ASSERT_EQ(dc.state().clip.has_value(), want.has_value()) << "seed " << seed;
        ASSERT_EQ(dc.state().clip ? dc.state().clip->bands() : Bands{}, want.value_or(Bands{})) << "seed " << seed;
    }
}

// The answering forms report the kind of the region the edit leaves, as the
// platform does: none, one rectangle, or more.
TEST(ClipEdits, AnsweringFormsGiveTheKindOfTheRegionLeft)
{
    struct Case {
        const char* name;
        bool exclude;
        Rect r;
        int kind;
    };
    // The clip is the rectangle (10, 10)-(30, 30).
    const Case cases[] = {
        {"intersect around", false, {0, 0, 40, 40}, SIMPLEREGION},
        {"intersect inside", false, {12, 12, 20, 20}, SIMPLEREGION},
        {"intersect beside", false, {30, 10, 40, 30}, NULLREGION},
        {"exclude around", true, {0, 0, 40, 40}, NULLREGION},
        {"exclude a side", true, {20, 0, 40, 40}, SIMPLEREGION},
        {"exclude a hole", true, {15, 15, 20, 20}, COMPLEXREGION},
        {"exclude beside", true, {30, 10, 40, 30}, SIMPLEREGION},
    };
    for (const Case& c : cases) {
        RasterSurface surface(kSurface, kSurface);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        Region clip = Region::FromRect({10, 10, 30, 30});
        dc.SelectClipRgn(&clip);
        const Rect& r = c.r;
        int kind = c.exclude ? dc.ExcludeClipRect(r.left, r.top, r.right, r.bottom)
                             : dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

// The combine itself, with its new short cuts for a rectangle that holds or
// misses the other region, against the old walk on random regions: every
// mode, band for band.
TEST(ClipEdits, CombineMatchesTheOldWalk)
{
    const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        Region a = RandomRegion(rng);
        Region b = rng() % 2 ? Region::FromRect(rng() % 2 ? RandomRect(rng) : AgainstBox(rng, a.GetRgnBox()))
                             : RandomRegion(rng);
        for (int mode : modes)
            ASSERT_EQ(Region::Combine(a, b, mode).bands(), OldCombine(a.bands(), b.bands(), mode))
                << "seed " << seed << ", mode " << mode;
    }
}
