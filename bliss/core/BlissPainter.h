#pragma once
// The drawing calls every Bliss element goes through, in symbol units on a
// device context already mapped with y upwards. Arcs run counter-clockwise
// as seen on the output, whatever the mapping: the direction is set here.

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiTypes.h"

namespace bliss {

// Rounds to the nearest whole number, ties to even.
int RoundEven(double v);

class BlissPainter {
public:
    // ink: the colour of dots and single pixels (black for the Bliss library).
    BlissPainter(vesk::gfx::DeviceContext& dc, vesk::gfx::COLORREF ink) : dc_(dc), ink_(ink) {}

    vesk::gfx::DeviceContext& dc() { return dc_; }
    vesk::gfx::COLORREF ink() const { return ink_; }

    void Line(int x1, int y1, int x2, int y2);
    // The arc of the ellipse in the box (left, top, right, bottom; top above
    // bottom) from the ray through the start point to the ray through the end.
    void Arc(int left, int top, int right, int bottom, vesk::gfx::Point start, vesk::gfx::Point end);
    // A circle arc about a centre.
    void CircleArc(vesk::gfx::Point centre, int r, vesk::gfx::Point start, vesk::gfx::Point end);
    void Ellipse(int left, int top, int right, int bottom);
    void Pixel(int x, int y);
    // A dot: the centre pixel, then a filled disc without outline.
    void Dot(int x, int y, int r);

private:
    vesk::gfx::DeviceContext& dc_;
    vesk::gfx::COLORREF ink_;
};

}  // namespace bliss
