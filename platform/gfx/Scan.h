#pragma once
// Internal to the drawing layer: scan conversion and curve flattening in
// continuous device coordinates, where pixel (x, y) covers the unit square
// from (x, y) to (x + 1, y + 1) and its centre is (x + ½, y + ½).

#include <cstdint>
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

// The points of the whole figures above (EllipseFigure …, AppendBezier), left
// out where a run of them cannot come within the reach box: such a run
// becomes one edge between its end points, which lies beyond the same side of
// the box. What a fill or a solid pen puts inside the box is the same as for
// the whole figure; the cost follows the points near the box.
Figure EllipseFigureNear(const Box& reach, double left, double top, double right, double bottom);
Figure ArcFigureNear(const Box& reach, double left, double top, double right, double bottom, FPoint start, FPoint end,
                     bool clockwise);
Figure RoundRectFigureNear(const Box& reach, double left, double top, double right, double bottom, double cw,
                           double ch);
void AppendBezierNear(const Box& reach, Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3);

// A part of a path's figure as it was built, in device coordinates. The path
// keeps its curves and flattens them when it is drawn, for the pen then in
// force: a wider pen reaches in from further off.
struct PathPiece {
    enum class Kind : std::uint8_t { Point, Bezier, Ellipse, RoundRect, Arc };
    Kind kind = Kind::Point;
    FPoint a{}, b{}, c{};  // Point: a; Bezier: controls a, b, end c; Arc: start and end rays a, b
    Box box{};             // Ellipse, RoundRect, Arc
    double cw = 0, ch = 0;  // RoundRect: the corners' full width and height
    bool clockwise = false;  // Arc
    int builtPen = 0;        // the pen's device width when the piece was added
};
using PathFigure = std::vector<PathPiece>;

}  // namespace vesk::gfx::scan
