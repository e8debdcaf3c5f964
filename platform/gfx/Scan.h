#pragma once
// Internal to the drawing layer: scan conversion and curve flattening in
// continuous device coordinates, where pixel (x, y) covers the unit square
// from (x, y) to (x + 1, y + 1) and its centre is (x + ½, y + ½).

#include <functional>
#include <span>
#include <vector>

namespace vesk::gfx::scan {

struct FPoint {
    double x;
    double y;
};

using Figure = std::vector<FPoint>;

// Calls onRun(y, x0, x1) for every run of pixels [x0, x1) on row y whose
// centres lie inside the closed figures by the fill mode (ALTERNATE or
// WINDING). Rows outside [yMin, yMax) and columns outside [xMin, xMax) are
// left out, so the cost is bounded by the clip, not by the coordinates.
void Fill(std::span<const Figure> figures, int fillMode, int xMin, int yMin, int xMax, int yMax,
          const std::function<void(int y, int x0, int x1)>& onRun);

// An ellipse in the box, as a closed figure (first point not repeated).
Figure EllipseFigure(double left, double top, double right, double bottom);
// A disc for round pen ends; fewer points than an ellipse of its size, as
// many are drawn per stroke.
Figure DiscFigure(double cx, double cy, double r);
// The arc of the ellipse in the box from the ray through the start point to
// the ray through the end point; counter-clockwise as seen on the device
// unless clockwise is set. Equal rays give the whole ellipse.
Figure ArcFigure(double left, double top, double right, double bottom, FPoint start, FPoint end, bool clockwise);
// A rectangle with elliptic corners of the given full width and height.
Figure RoundRectFigure(double left, double top, double right, double bottom, double cw, double ch);
// Appends the flattened cubic from p0 to p3 (p0 itself not appended).
void AppendBezier(Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3);

// The same figures for shapes far larger than the part of the device that
// can show them. What comes near the fine box is flattened to the tolerance
// of the functions above; what lies beyond it but within reach (where only a
// wide pen's stroke can come from) to within half a pixel of the curve; a
// piece whose hull lies wholly outside the reach becomes one straight edge
// between its ends, which lies outside as well, so a fill keeps its winding.
// The cost follows the curve's length near the boxes and the log of its
// size, not its whole length.
struct Box {
    double left, top, right, bottom;
};
struct Cut {
    Box fine;
    Box reach;  // holds fine
};
Figure EllipseFigureIn(const Cut& cut, double left, double top, double right, double bottom);
Figure ArcFigureIn(const Cut& cut, double left, double top, double right, double bottom, FPoint start, FPoint end,
                   bool clockwise);
Figure RoundRectFigureIn(const Cut& cut, double left, double top, double right, double bottom, double cw, double ch);
void AppendBezierIn(const Cut& cut, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3);

}  // namespace vesk::gfx::scan
