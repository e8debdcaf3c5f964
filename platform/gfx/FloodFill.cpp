#include "platform/gfx/FloodFill.h"

#include <algorithm>

#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"

namespace vesk::gfx {

namespace {

class FloodFinder {
public:
    FloodFinder(const RasterSurface& s, std::uint32_t key, bool border, const Rect& box, const Region* clip)
        : s_(s), key_(key), border_(border), box_(box), clip_(clip),
          found_(static_cast<std::size_t>(std::max(0, box.bottom - box.top)))
    {
    }

    bool fillable(int x, int y) const
    {
        const std::uint32_t v = s_.row(y)[x] & 0x00FFFFFF;
        return border_ ? v != key_ : v == key_;
    }

    // The run of columns of row y the box and clip let through that holds
    // x, as [*a, *b); false when x is clipped. *next is where the next such
    // run starts (box_.right when none).
    bool clipRun(int y, int x, int* a, int* b, int* next) const
    {
        *next = box_.right;
        if (!clip_) {
            *a = box_.left;
            *b = box_.right;
            return x >= box_.left && x < box_.right;
        }
        const std::vector<Region::Band>& bands = clip_->bands();
        auto band = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Region::Band& bd) { return v < bd.y1; });
        if (band == bands.end() || band->y0 > y)
            return false;
        auto span = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                                     [](int v, const Region::Span& sp) { return v < sp.x1; });
        if (span == band->spans.end())
            return false;
        if (span->x0 > x) {
            *next = std::min(span->x0, box_.right);
            return false;
        }
        *a = std::max(span->x0, box_.left);
        *b = std::min(span->x1, box_.right);
        return x >= *a && x < *b;
    }

    // The found span of row y that holds x, or null.
    const FloodSpan* foundAt(int y, int x) const
    {
        const std::vector<FloodSpan>& row = found_[static_cast<std::size_t>(y - box_.top)];
        auto it = std::upper_bound(row.begin(), row.end(), x, [](int v, const FloodSpan& sp) { return v < sp.x1; });
        return it != row.end() && it->x0 <= x ? &*it : nullptr;
    }

    // The whole run of fillable pixels of row y through x (fillable, inside
    // box and clip, not found before), recorded and its neighbours queued.
    void take(int y, int x, int a, int b)
    {
        int l = x, r = x + 1;
        while (l - 1 >= a && fillable(l - 1, y))
            --l;
        while (r < b && fillable(r, y))
            ++r;
        area_.visits += static_cast<std::uint64_t>(r - l) + 1;
        area_.pixels += static_cast<std::uint64_t>(r - l);
        FloodSpan sp{y, l, r};
        std::vector<FloodSpan>& row = found_[static_cast<std::size_t>(y - box_.top)];
        row.insert(std::upper_bound(row.begin(), row.end(), l, [](int v, const FloodSpan& s) { return v < s.x0; }), sp);
        area_.spans.push_back(sp);
        if (y - 1 >= box_.top)
            todo_.push_back({y - 1, l, r});
        if (y + 1 < box_.bottom)
            todo_.push_back({y + 1, l, r});
    }

    FloodArea run(int x, int y)
    {
        int a, b, next;
        if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom || !clipRun(y, x, &a, &b, &next) ||
            !fillable(x, y))
            return {};
        take(y, x, a, b);
        // Each queued span is a row's columns next to a span found: every
        // fillable run they touch is taken whole, once.
        while (!todo_.empty()) {
            const FloodSpan q = todo_.back();
            todo_.pop_back();
            ++area_.visits;
            int cx = q.x0;
            while (cx < q.x1) {
                if (const FloodSpan* f = foundAt(q.y, cx)) {
                    cx = f->x1;
                    continue;
                }
                if (!clipRun(q.y, cx, &a, &b, &next)) {
                    cx = std::max(cx + 1, next);
                    continue;
                }
                // Within this clip run, up to the next span found.
                int stop = std::min(b, q.x1);
                while (cx < stop && !fillable(cx, q.y)) {
                    ++cx;
                    ++area_.visits;
                }
                if (cx >= stop)
                    continue;
                if (const FloodSpan* f = foundAt(q.y, cx)) {
                    cx = f->x1;
                    continue;
                }
                take(q.y, cx, a, b);
                cx = area_.spans.back().x1;
            }
        }
        return std::move(area_);
    }

private:
    const RasterSurface& s_;
    std::uint32_t key_;
    bool border_;
    Rect box_;
    const Region* clip_;
    std::vector<std::vector<FloodSpan>> found_;  // per row of the box, sorted
    std::vector<FloodSpan> todo_;
    FloodArea area_;
};

}  // namespace

FloodArea FindFloodArea(const RasterSurface& surface, int x, int y, std::uint32_t key, bool border, const Rect& box,
                        const Region* clip)
{
    if (box.right <= box.left || box.bottom <= box.top)
        return {};
    return FloodFinder(surface, key, border, box, clip).run(x, y);
}

}  // namespace vesk::gfx
