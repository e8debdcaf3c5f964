#pragma once
// Internal to the raster backend: the pieces of a wide pen's stroke. A
// stroke with round joins is the bands along its segments, the whole discs
// at its open ends, and at each join only the wedge of the disc on the
// outer side of the turn (every other point of that disc lies in one of
// the two bands): so a join costs the rows of its wedge, not the pen's
// width, and a curve drawn in many short steps costs about the area its
// stroke covers.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Scan.h"

namespace vesk::gfx::stroke {

// Appends to `pieces` the convex fans that cover the wedge of the join at
// `centre` between direction (d0x, d0y) into it and (d1x, d1y) out of it:
// fans from the centre over the corners base + disc[i] of the pen's disc
// polygon (whose centre is `centre`), from the corner before the first
// band's edge to the one after the second's. Nothing for a straight join.
void AppendJoinPieces(scan::FPoint centre, scan::FPoint base, const scan::Figure& disc, long long d0x, long long d0y,
                      long long d1x, long long d1y, std::vector<scan::Figure>& pieces);

// For each pixel row y in [yMin, yMax) whose centre crosses the convex
// polygon, onRow(y, x0, x1) with the two crossings, as scan::Fill finds
// them. Returns the rows and edges looked at.
std::uint64_t ConvexCrossings(const scan::Figure& polygon, int yMin, int yMax,
                              const std::function<void(int y, double x0, double x1)>& onRow);

}  // namespace vesk::gfx::stroke
