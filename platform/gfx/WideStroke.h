#pragma once
// Internal to the drawing layer: the outline of a wide round pen's stroke,
// so that the stroke is filled once instead of a disc at every step.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/gfx/Scan.h"

namespace vesk::gfx::scan {

// What scan::Fill fills for the stroke of radius r along points (pixel
// centres, consecutive ones apart; a closed one not repeating its first
// point), with round joins and caps. Every point within r·cos(π/corners) of
// the points' polyline is inside (corners as DiscFigure has for r), none
// beyond r. A closed convex outline is a ring: the offset outline and, inside
// it, the points further than r from every side. Otherwise the offset
// outline filled by winding is the stroke except, where the pen is wider than
// a turn leaves room for, near the turn's corner: those corners' whole discs
// are to be added.
struct WideOutline {
    std::vector<Figure> figures;
    int fillMode = 0;
    std::vector<std::size_t> discs;  // indices of the points whose discs are added
};
WideOutline OutlineOfStroke(std::span<const FPoint> points, bool closed, double r);

}  // namespace vesk::gfx::scan
