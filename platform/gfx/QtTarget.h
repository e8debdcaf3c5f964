#pragma once
// The screen and printing targets: a raster surface shown or printed through
// a QPainter. Views draw into a surface of their client size through a
// DeviceContext and paint that surface, so screen, print and device image
// are drawn by the same aliased code.

#include <QImage>
#include <QPainter>

#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx {

// A copy of the surface as a 32-bit image.
QImage ToQImage(const RasterSurface& surface);
// A surface with the image's pixels (any format, converted).
RasterSurface FromQImage(const QImage& image);
// Paints the surface with its top-left corner at (x, y) of the painter,
// pixel for pixel (no smoothing).
void PaintSurface(QPainter& painter, const RasterSurface& surface, int x = 0, int y = 0);
// Paints the surface scaled into the target rectangle, as printing does
// with a page drawn at a lower resolution than the printer's.
void PaintSurfaceScaled(QPainter& painter, const RasterSurface& surface, const QRect& target);

}  // namespace vesk::gfx
