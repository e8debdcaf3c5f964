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

// The spans where op(inA, inB) holds.
template <class Op>
Spans CombineSpans(const Spans& a, const Spans& b, Op op)
{
    std::vector<int> xs;
    for (const auto& s : a) { xs.push_back(s.x0); xs.push_back(s.x1); }
    for (const auto& s : b) { xs.push_back(s.x0); xs.push_back(s.x1); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!op(Covers(a, xs[i]), Covers(b, xs[i])))
            continue;
        if (!out.empty() && out.back().x1 == xs[i])
            out.back().x1 = xs[i + 1];
        else
            out.push_back({xs[i], xs[i + 1]});
    }
    return out;
}

}  // namespace

Region Region::FromRect(const Rect& r)
{
    Rect n = r.Normalized();
    Region g;
    if (n.IsRectEmpty())
        return g;
    g.bands_.push_back({n.top, n.bottom, {{n.left, n.right}}});
    return g;
}

Region Region::FromRows(int y0, std::vector<std::vector<Span>>&& rows)
{
    Region g;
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
        if (!g.bands_.empty() && g.bands_.back().y1 == y && g.bands_.back().spans == merged)
            g.bands_.back().y1 = y + 1;
        else
            g.bands_.push_back({y, y + 1, std::move(merged)});
    }
    return g;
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
    auto it = std::upper_bound(bands_.begin(), bands_.end(), p.y, [](int y, const Band& b) { return y < b.y1; });
    return it != bands_.end() && it->y0 <= p.y && Covers(it->spans, p.x);
}

bool Region::RectInRegion(const Rect& r) const
{
    Rect n = r.Normalized();
    if (n.IsRectEmpty())
        return false;
    for (const Band& b : bands_) {
        if (b.y1 <= n.top || b.y0 >= n.bottom)
            continue;
        for (const Span& s : b.spans)
            if (s.x0 < n.right && s.x1 > n.left)
                return true;
    }
    return false;
}

Rect Region::GetRgnBox() const
{
    if (bands_.empty())
        return {};
    Rect box{INT_MAX, bands_.front().y0, INT_MIN, bands_.back().y1};
    for (const Band& b : bands_) {
        box.left = std::min(box.left, b.spans.front().x0);
        box.right = std::max(box.right, b.spans.back().x1);
    }
    return box;
}

int Region::Kind() const
{
    if (bands_.empty())
        return NULLREGION;
    if (bands_.size() == 1 && bands_.front().spans.size() == 1)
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
    out.reserve(bands_.size());
    for (Band& b : bands_) {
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
    bands_ = std::move(out);
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY)
        return a;
    auto op = [mode](bool x, bool y) {
        switch (mode) {
        case RGN_AND: return x && y;
        case RGN_OR: return x || y;
        case RGN_XOR: return x != y;
        default: return x && !y;  // RGN_DIFF
        }
    };
    std::vector<int> ys;
    for (const Band& band : a.bands_) { ys.push_back(band.y0); ys.push_back(band.y1); }
    for (const Band& band : b.bands_) { ys.push_back(band.y0); ys.push_back(band.y1); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    auto spansAt = [](const Region& g, int y) -> Spans {
        for (const Band& band : g.bands_)
            if (band.y0 <= y && y < band.y1)
                return band.spans;
        return {};
    };
    Region out;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        Spans s = CombineSpans(spansAt(a, ys[i]), spansAt(b, ys[i]), op);
        if (s.empty())
            continue;
        if (!out.bands_.empty() && out.bands_.back().y1 == ys[i] && out.bands_.back().spans == s)
            out.bands_.back().y1 = ys[i + 1];
        else
            out.bands_.push_back({ys[i], ys[i + 1], std::move(s)});
    }
    return out;
}

}  // namespace vesk::gfx
