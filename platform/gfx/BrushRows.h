#pragma once
// Internal to the raster backend: a brush's colours along one row of the
// device, for pattern and hatched brushes taken row by row: the pattern's
// row is found once and repeated across the span, so a fill costs about
// what a fill of one colour costs.

#include <cstdint>

#include "platform/gfx/Brush.h"

namespace vesk::gfx {

class BrushRows {
public:
    // opaque and bk: how the gaps of a hatch are drawn.
    BrushRows(const Brush& brush, Point origin, bool opaque, COLORREF bk);

    // Whether every pixel of every row is drawn (no transparent hatch gaps).
    bool drawsAll() const { return drawsAll_; }
    // The colours (0x00RRGGBB) of columns x .. x + n − 1 of row y into
    // colour[0 .. n), and, unless draws is null, whether each is drawn.
    void row(int y, int x, int n, std::uint32_t* colour, std::uint8_t* draws) const;

private:
    const Brush& brush_;
    Point origin_;
    bool opaque_;
    std::uint32_t bk_;
    std::uint32_t fg_;
    bool drawsAll_ = true;
};

// Whether the 8×8 hatch pattern marks the pixel (ux, uy) of its cell.
bool HatchOn(int hatch, int ux, int uy);

}  // namespace vesk::gfx
