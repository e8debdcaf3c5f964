#include "platform/gfx/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gfx/Scan.h"

namespace vesk::gfx {

namespace {

using Spans = std::vector<Region::Span>;

bool Covers(const Spans& s, int x)
{
    auto it = std::upper_bound(s.begin(), s.end(), x, [](int v, const Region::Span& sp) { return v < sp.x1; });
    return it != s.end() && it->x0 <= x;
}

bool Holds(int mode, bool inA, bool inB)
{
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    default: return inA && !inB;  // RGN_DIFF
    }
}

// The spans where the mode holds, in one walk over the edges of both rows.
// Edges are compared in 64 bits so that an edge at INT_MAX is no end mark.
Spans CombineSpans(const Spans& a, const Spans& b, int mode)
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
        bool before = Holds(mode, inA, inB);
        if (xa == x) {
            i += inA ? 1 : 0;
            inA = !inA;
        }
        if (xb == x) {
            j += inB ? 1 : 0;
            inB = !inB;
        }
        bool after = Holds(mode, inA, inB);
        if (!before && after) {
            start = x;
        } else if (before && !after && start < x) {
            // Spans that touch are one.
            if (!out.empty() && out.back().x1 == start)
                out.back().x1 = static_cast<int>(x);
            else
                out.push_back({static_cast<int>(start), static_cast<int>(x)});
        }
    }
    return out;
}

// Adds rows [y0, y1) with these spans below the bands so far; equal
// neighbours become one band.
void AppendBand(std::vector<Region::Band>& bands, int y0, int y1, Spans&& spans)
{
    if (spans.empty() || y0 >= y1)
        return;
    if (!bands.empty() && bands.back().y1 == y0 && bands.back().spans == spans)
        bands.back().y1 = y1;
    else
        bands.push_back({y0, y1, std::move(spans)});
}

// The first band at or after `from` that reaches below row y.
std::size_t FirstBandBelow(const std::vector<Region::Band>& bands, std::size_t from, int y)
{
    auto it = std::upper_bound(bands.begin() + static_cast<std::ptrdiff_t>(from), bands.end(), y,
                               [](int v, const Region::Band& b) { return v < b.y1; });
    return static_cast<std::size_t>(it - bands.begin());
}

}  // namespace

Region::Region(std::vector<Band>&& bands)
{
    if (bands.empty())
        return;
    Rect box{INT_MAX, bands.front().y0, INT_MIN, bands.back().y1};
    std::size_t rects = 0;
    for (const Band& b : bands) {
        box.left = std::min(box.left, b.spans.front().x0);
        box.right = std::max(box.right, b.spans.back().x1);
        rects += b.spans.size();
    }
    data_ = std::make_shared<const Data>(Data{std::move(bands), box, rects});
}

const std::vector<Region::Band>& Region::bands() const
{
    static const std::vector<Band> none;
    return data_ ? data_->bands : none;
}

Region Region::FromRect(const Rect& r)
{
    Rect n = r.Normalized();
    if (n.IsRectEmpty())
        return {};
    return Region(std::vector<Band>{{n.top, n.bottom, {{n.left, n.right}}}});
}

Region Region::FromRows(int y0, std::vector<std::vector<Span>>&& rows)
{
    std::vector<Band> bands;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int y = y0 + static_cast<int>(i);
        Spans& s = rows[i];
        if (s.empty())
            continue;
        std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        Spans merged;
        for (const Span& sp : s) {
            if (!merged.empty() && sp.x0 <= merged.back().x1)
                merged.back().x1 = std::max(merged.back().x1, sp.x1);
            else
                merged.push_back(sp);
        }
        if (!bands.empty() && bands.back().y1 == y && bands.back().spans == merged)
            bands.back().y1 = y + 1;
        else
            bands.push_back({y, y + 1, std::move(merged)});
    }
    return Region(std::move(bands));
}

Region Region::FromPolyPolygon(std::span<const Point> points, std::span<const int> counts, int fillMode)
{
    std::vector<scan::Figure> figures;
    double top = 1e300, bottom = -1e300;
    std::size_t at = 0;
    for (int c : counts) {
        // A count beyond the points given ends the list instead of reading past it.
        if (c < 0 || static_cast<std::size_t>(c) > points.size() - at)
            break;
        scan::Figure f;
        for (int i = 0; i < c; ++i) {
            const Point& p = points[at + static_cast<std::size_t>(i)];
            f.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
            top = std::min(top, static_cast<double>(p.y));
            bottom = std::max(bottom, static_cast<double>(p.y));
        }
        at += static_cast<std::size_t>(c);
        figures.push_back(std::move(f));
    }
    if (figures.empty() || bottom - top > kMaxRows || bottom <= top)
        return {};
    int y0 = static_cast<int>(std::floor(top));
    int y1 = static_cast<int>(std::ceil(bottom));
    std::vector<Spans> rows(static_cast<std::size_t>(y1 - y0));
    scan::Fill(figures, fillMode, INT_MIN / 2, y0, INT_MAX / 2, y1, [&](int y, int x0, int x1) {
        rows[static_cast<std::size_t>(y - y0)].push_back({x0, x1});
    });
    return FromRows(y0, std::move(rows));
}

Region Region::FromPolygon(std::span<const Point> points, int fillMode)
{
    int count = static_cast<int>(points.size());
    return FromPolyPolygon(points, std::span<const int>(&count, 1), fillMode);
}

Region Region::FromEllipse(const Rect& r)
{
    Rect n = r.Normalized();
    // The edges may lie anywhere in int: the height is measured in 64 bits.
    const long long height = static_cast<long long>(n.bottom) - n.top;
    if (n.IsRectEmpty() || height > kMaxRows)
        return {};
    scan::Figure f = scan::EllipseFigure(n.left, n.top, n.right, n.bottom);
    std::vector<Spans> rows(static_cast<std::size_t>(height));
    scan::Fill(std::span<const scan::Figure>(&f, 1), ALTERNATE, n.left, n.top, n.right, n.bottom,
               [&](int y, int x0, int x1) { rows[static_cast<std::size_t>(y - n.top)].push_back({x0, x1}); });
    return FromRows(n.top, std::move(rows));
}

bool Region::PtInRegion(Point p) const
{
    const std::vector<Band>& all = bands();
    auto it = std::upper_bound(all.begin(), all.end(), p.y, [](int y, const Band& b) { return y < b.y1; });
    return it != all.end() && it->y0 <= p.y && Covers(it->spans, p.x);
}

bool Region::RectInRegion(const Rect& r) const
{
    Rect n = r.Normalized();
    if (n.IsRectEmpty())
        return false;
    for (const Band& b : bands()) {
        if (b.y1 <= n.top || b.y0 >= n.bottom)
            continue;
        for (const Span& s : b.spans)
            if (s.x0 < n.right && s.x1 > n.left)
                return true;
    }
    return false;
}

int Region::Kind() const
{
    if (!data_)
        return NULLREGION;
    if (data_->bands.size() == 1 && data_->bands.front().spans.size() == 1)
        return SIMPLEREGION;
    return COMPLEXREGION;
}

void Region::Offset(int dx, int dy)
{
    // Moved in 64 bits; what passes an end of int is cut off there, and
    // spans and bands left without width or height are dropped.
    auto moved = [](int v, int d) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX));
    };
    std::vector<Band> out;
    out.reserve(bands().size());
    for (const Band& b : bands()) {
        Band m{moved(b.y0, dy), moved(b.y1, dy), {}};
        for (const Span& s : b.spans) {
            Span t{moved(s.x0, dx), moved(s.x1, dx)};
            if (t.x0 < t.x1)
                m.spans.push_back(t);
        }
        if (m.y0 >= m.y1 || m.spans.empty())
            continue;
        if (!out.empty() && out.back().y1 == m.y0 && out.back().spans == m.spans)
            out.back().y1 = m.y1;  // bands that now match are one
        else
            out.push_back(std::move(m));
    }
    *this = Region(std::move(out));
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY)
        return a;
    if (mode != RGN_AND && mode != RGN_OR && mode != RGN_XOR)
        mode = RGN_DIFF;
    // A rectangle that holds the other region whole, or none of it, decides
    // an intersection or a difference without a walk: clip edits from a
    // picture mostly fall here.
    if ((mode == RGN_AND || mode == RGN_DIFF) && !a.IsEmpty() && b.Kind() == SIMPLEREGION) {
        const Rect& ab = a.data_->box;
        const Rect& bb = b.data_->box;
        const bool holds = bb.left <= ab.left && bb.top <= ab.top && bb.right >= ab.right && bb.bottom >= ab.bottom;
        const bool misses = bb.right <= ab.left || bb.left >= ab.right || bb.bottom <= ab.top || bb.top >= ab.bottom;
        if (holds)
            return mode == RGN_AND ? a : Region();
        if (misses)
            return mode == RGN_AND ? Region() : a;
    }
    // One walk down both band lists: each step covers the rows up to the
    // next band edge of either region, where both rows of spans stay the same.
    const std::vector<Band>& A = a.bands();
    const std::vector<Band>& B = b.bands();
    const Spans none;
    std::vector<Band> out;
    std::size_t i = 0, j = 0;
    long long y = LLONG_MAX;
    if (!A.empty())
        y = A.front().y0;
    if (!B.empty())
        y = std::min<long long>(y, B.front().y0);
    // Invariant: the bands at i and j reach below y.
    while (i < A.size() || j < B.size()) {
        if (mode == RGN_AND && (i == A.size() || j == B.size()))
            break;
        if (mode == RGN_DIFF && i == A.size())
            break;
        // Bands wholly above the other region's next band add nothing to an
        // intersection, nor does the second region above the first to a
        // difference: they are passed over in a search.
        if (mode == RGN_AND && A[i].y1 <= B[j].y0) {
            i = FirstBandBelow(A, i, B[j].y0);
            continue;
        }
        if ((mode == RGN_AND || mode == RGN_DIFF) && j < B.size() && B[j].y1 <= A[i].y0) {
            j = FirstBandBelow(B, j, A[i].y0);
            continue;
        }
        bool inA = i < A.size() && A[i].y0 <= y;
        bool inB = j < B.size() && B[j].y0 <= y;
        if (!inA && !inB) {
            // A gap in both: on to the next band's top.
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
        AppendBand(out, static_cast<int>(y), static_cast<int>(next),
                   CombineSpans(inA ? A[i].spans : none, inB ? B[j].spans : none, mode));
        y = next;
        if (inA && A[i].y1 == y)
            ++i;
        if (inB && B[j].y1 == y)
            ++j;
    }
    return Region(std::move(out));
}

Region Region::FromRects(std::span<const Rect> rects)
{
    // Runs of rectangles that come in band order (top to bottom, left to
    // right within a band, as region data is written) are taken as they
    // are; the runs are then joined in pairs, so rectangles in any order
    // cost N log N and never N².
    std::vector<Region> runs;
    std::vector<Band> run;
    auto closeBand = [](std::vector<Band>& bands) {
        // The open band is done: it joins the band above when the two match.
        std::size_t n = bands.size();
        if (n >= 2 && bands[n - 2].y1 == bands[n - 1].y0 && bands[n - 2].spans == bands[n - 1].spans) {
            bands[n - 2].y1 = bands[n - 1].y1;
            bands.pop_back();
        }
    };
    for (const Rect& raw : rects) {
        Rect r = raw.Normalized();
        if (r.IsRectEmpty())
            continue;
        if (!run.empty() && run.back().y0 == r.top && run.back().y1 == r.bottom && run.back().spans.back().x1 <= r.left) {
            Spans& s = run.back().spans;
            if (s.back().x1 == r.left)
                s.back().x1 = r.right;
            else
                s.push_back({r.left, r.right});
            continue;
        }
        if (!run.empty()) {
            closeBand(run);
            // A rectangle above the last band's bottom starts another run.
            if (run.back().y1 > r.top) {
                runs.push_back(Region(std::move(run)));
                run.clear();
            }
        }
        run.push_back({r.top, r.bottom, {{r.left, r.right}}});
    }
    if (!run.empty()) {
        closeBand(run);
        runs.push_back(Region(std::move(run)));
    }
    if (runs.empty())
        return {};
    while (runs.size() > 1) {
        std::size_t half = 0;
        for (std::size_t k = 0; k < runs.size(); k += 2) {
            if (k + 1 < runs.size())
                runs[half++] = Combine(runs[k], runs[k + 1], RGN_OR);
            else
                runs[half++] = std::move(runs[k]);
        }
        runs.resize(half);
    }
    return std::move(runs.front());
}

}  // namespace vesk::gfx
