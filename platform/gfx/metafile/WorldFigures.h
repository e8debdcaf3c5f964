#pragma once
// Shapes as curves in the picture's world units, so that a world transform
// with rotation or shear can carry them onto the device exactly: an affine
// map of a Bezier curve is the Bezier curve of the mapped control points.
// Each figure is a start point followed by three control points per curve;
// straight sides are curves whose inner control points lie on their ends.

#include <vector>

namespace vesk::gfx::world {

struct DPoint {
    double x = 0;
    double y = 0;
};

using Curves = std::vector<DPoint>;

// The largest angle of one curve along an ellipse whose radius is about
// `deviceRadius` pixels, so that the curve stays within a twentieth of a
// pixel of the ellipse.
double ArcStep(double deviceRadius);

// Angles run from the x axis towards the y axis of the world (on a y-down
// device: clockwise). A point of the ellipse is (cx + rx cos a, cy + ry sin a).
void AppendArc(Curves& out, double cx, double cy, double rx, double ry, double from, double sweep, double step);
void AppendLine(Curves& out, DPoint to);

// The ellipse inscribed in a box, starting at its right end.
Curves Ellipse(double l, double t, double r, double b, double step);
// A box with corners rounded by an ellipse of cw x ch (clamped to the box).
Curves RoundRect(double l, double t, double r, double b, double cw, double ch, double step);
Curves Rectangle(double l, double t, double r, double b);

// The part of the box's ellipse from the radial through `start` to the
// radial through `end`; `increasing` runs it with growing angles. Equal
// radials give the whole ellipse. Empty for an empty box.
Curves ArcOfBox(double l, double t, double r, double b, DPoint start, DPoint end, bool increasing, double step);

}  // namespace vesk::gfx::world
