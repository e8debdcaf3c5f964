#pragma once
// Internal to the raster backend: the area a flood fill paints, found as
// spans of rows (a scanline seed fill with a stack of spans), so that its
// cost and memory follow the area filled, not the surface.

#include <cstdint>
#include <vector>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

class RasterSurface;
class Region;

struct FloodSpan {
    int y, x0, x1;  // columns x0 .. x1 − 1 of row y
};

struct FloodArea {
    std::vector<FloodSpan> spans;  // disjoint
    std::uint64_t pixels = 0;      // the area filled
    std::uint64_t visits = 0;      // pixels and spans looked at while finding it
};

// The pixels 4-connected to (x, y) whose colour is not `key` (border) or
// is `key` (surface), inside `box` (on the surface) and, unless clip is
// null, inside the clip region. Nothing when (x, y) itself is not one.
FloodArea FindFloodArea(const RasterSurface& surface, int x, int y, std::uint32_t key, bool border, const Rect& box,
                        const Region* clip);

}  // namespace vesk::gfx
