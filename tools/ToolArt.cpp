/*
 * Draws the two tool icons in code, each on its own surface filled with the same background, and
 * returns them as opaque images. Both share DrawArrow, called last so that the arrow lies on top.
 */
#include "tools/ToolArt.h"

#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk;
using gfx::RGB;

namespace tool_art {
namespace {

constexpr gfx::COLORREF kBackground = RGB(24, 60, 130);

// An arrow pointing right, its tip at (x, y).
void DrawArrow(gfx::DeviceContext& dc, int x, int y, gfx::COLORREF colour)
{
    gfx::ScopedSelect<gfx::PenPtr> pen(dc, gfx::CreatePen(gfx::PS_SOLID, 1, colour));
    gfx::ScopedSelect<gfx::BrushPtr> brush(dc, gfx::CreateSolidBrush(colour));
    // Spans 11 pixels to the left of the tip and 6 above and below it.
    const gfx::Point arrow[] = {{x - 11, y - 2}, {x - 6, y - 2}, {x - 6, y - 6}, {x, y},
                                {x - 6, y + 6}, {x - 6, y + 2}, {x - 11, y + 2}};
    dc.Polygon(arrow, 7);
}

}  // namespace

RasterImage ParvexIcon()
{
    gfx::RasterSurface surface(kIconSize, kIconSize, kBackground);
    {
        // The inner block ends the drawing objects before the surface becomes an image.
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        // A page with the lines of a word list.
        dc.FillSolidRect({3, 3, 19, 29}, RGB(255, 255, 255));
        // Rows 7, 15 and 23 end at x = 16, rows 11 and 19 at 13, like words of unequal length.
        for (int y = 7; y <= 25; y += 4)
            dc.FillSolidRect({6, y, y % 8 == 3 ? 13 : 16, y + 2}, RGB(40, 40, 40));
        DrawArrow(dc, 30, 16, RGB(255, 214, 60));
    }
    return OpaqueImage(surface);
}

RasterImage TramloIcon()
{
    gfx::RasterSurface surface(kIconSize, kIconSize, kBackground);
    {
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        // The device: a grey case around a screen of four cells.
        dc.FillSolidRect({13, 3, 30, 29}, RGB(200, 200, 205));
        const gfx::COLORREF cells[] = {RGB(255, 214, 60), RGB(90, 160, 230), RGB(46, 158, 74), RGB(220, 50, 80)};
        // i % 2 picks the column and i / 2 the row: cell 3 covers 22 to 28 across and 13 to 19
        // down.
        for (int i = 0; i < 4; ++i)
            dc.FillSolidRect({15 + (i % 2) * 7, 6 + (i / 2) * 7, 21 + (i % 2) * 7, 12 + (i / 2) * 7}, cells[i]);
        dc.FillSolidRect({15, 21, 28, 26}, RGB(60, 60, 70));
        DrawArrow(dc, 12, 16, RGB(255, 140, 40));
    }
    return OpaqueImage(surface);
}

}  // namespace tool_art
