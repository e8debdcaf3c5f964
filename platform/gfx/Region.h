#pragma once
// A region: a set of whole coordinates kept as horizontal bands of spans.
// Built from rectangles and polygons; used for hit tests and clipping.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

class Region {
public:
    struct Span {
        int x0;  // first column inside
        int x1;  // first column outside
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int y0;  // first row inside
        int y1;  // first row outside
        std::vector<Span> spans;  // sorted, disjoint
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;
    static Region FromRect(const Rect& r);
    // The union of the rectangles (normalised; empty ones add nothing), in
    // any order.
    static Region FromRects(std::span<const Rect> rects);
    // A point (x, y) belongs to the region when the centre of its unit
    // square, (x + ½, y + ½), is inside the polygon by the fill mode. So a
    // polygon along a rectangle's corners holds the rectangle without its
    // right and bottom edges. Empty when the polygon spans more rows than a
    // region may hold.
    static Region FromPolygon(std::span<const Point> points, int fillMode);
    static Region FromPolyPolygon(std::span<const Point> points, std::span<const int> counts, int fillMode);
    static Region FromEllipse(const Rect& r);

    bool IsEmpty() const { return !data_; }
    bool PtInRegion(Point p) const;
    bool PtInRegion(int x, int y) const { return PtInRegion(Point{x, y}); }
    // True when any point of the (normalised, right/bottom-exclusive)
    // rectangle is in the region.
    bool RectInRegion(const Rect& r) const;
    Rect GetRgnBox() const { return data_ ? data_->box : Rect{}; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    // The rectangles the region is made of: one per span of each band.
    std::size_t RectCount() const { return data_ ? data_->rects : 0; }

    // Moves the region; parts moved past an end of int are cut off.
    void Offset(int dx, int dy);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY; any other mode is
    // RGN_DIFF. Costs time linear in the bands and spans of both, and none
    // when a rectangle contains or misses the other region's box.
    static Region Combine(const Region& a, const Region& b, int mode);

    const std::vector<Band>& bands() const;
    friend bool operator==(const Region& a, const Region& b) { return a.data_ == b.data_ || a.bands() == b.bands(); }

    // The most rows a polygon region may cover; a larger one is refused so
    // that a wild coordinate from a file cannot make us allocate gigabytes.
    static constexpr int kMaxRows = 1 << 16;

private:
    struct Data {
        std::vector<Band> bands;  // sorted, disjoint, none empty
        Rect box;
        std::size_t rects = 0;
    };
    // Bands as Combine leaves them: neighbours with equal spans already one.
    explicit Region(std::vector<Band>&& bands);
    static Region FromRows(int y0, std::vector<std::vector<Span>>&& rows);
    // Never changed once made, so copies share it: saving a context or
    // selecting a clip of thousands of bands copies nothing.
    std::shared_ptr<const Data> data_;
};

using RegionPtr = std::shared_ptr<const Region>;

}  // namespace vesk::gfx
