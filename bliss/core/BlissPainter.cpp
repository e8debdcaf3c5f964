/*
 * Turns element outlines into device context calls in y-up units, which is why boxes are passed
 * with top above bottom.
 */
#include "bliss/core/BlissPainter.h"

#include <cmath>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Pen.h"

using namespace vesk::gfx;

namespace bliss {

// nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5 gives 2
// and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void BlissPainter::Line(int x1, int y1, int x2, int y2)
{
    dc_.MoveTo(x1, y1);
    // Leaves the current position at (x2, y2); the renderer continues strokes from there with a
    // bare LineTo.
    dc_.LineTo(x2, y2);
}

void BlissPainter::Arc(int left, int top, int right, int bottom, Point start, Point end)
{
    dc_.Arc(left, top, right, bottom, start.x, start.y, end.x, end.y);
}

void BlissPainter::CircleArc(Point c, int r, Point start, Point end)
{
    Arc(c.x - r, c.y + r, c.x + r, c.y - r, start, end);
}

void BlissPainter::Ellipse(int left, int top, int right, int bottom) { dc_.Ellipse(left, top, right, bottom); }

void BlissPainter::Pixel(int x, int y) { dc_.SetPixel(x, y, ink_); }

void BlissPainter::Dot(int x, int y, int r)
{
    Pixel(x, y);
    ScopedSelect<PenPtr> pen(dc_, DeviceContext::GetStockPen(NULL_PEN));
    ScopedSelect<BrushPtr> brush(dc_, CreateSolidBrush(ink_));
    dc_.Ellipse(x - r, y + r, x + r + 1, y - r - 1);
}

}  // namespace bliss
