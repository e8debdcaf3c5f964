#pragma once
// Small routines shared by the glyphs and the sign compositions: composite
// glyph codes, direction codes in degrees, turning and scaling of points (y
// grows downward, so a positive angle turns clockwise on the screen), and the
// columns of a rectangle for side-by-side parts.

#include <cstdint>
#include <vector>

#include "platform/components/Types.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::glarvin {

using TPoint = gfx::Point;
using TPointArray = std::vector<TPoint>;

// True for a composite code; the parts of classes 5, 2, 3, 4 and 6 (0 = absent).
bool GetCompositeParts(std::uint32_t code, std::uint32_t& part5, std::uint32_t& part2, std::uint32_t& part3,
                       std::uint32_t& part4, std::uint32_t& part6);
int DirectionToDegrees(std::uint8_t direction);
// Nearest whole number, ties to even; beyond the int range the nearest end
// of it, and 0 for NaN (a glyph scaled far past the device lands at its edge).
int GlyphRound(double v);
// The nearest int to a 64-bit value.
int ClampToInt(std::int64_t v);
void RotatePoints(TPointArray& points, TPoint centre, int angle);
// Turns one point the other way (by -angle).
TPoint RotatePoint(TPoint p, TPoint centre, int angle);
void ScalePoints(TPointArray& points, float scaleX, float scaleY, float offsetX, float offsetY);
TRect SplitRect(const TRect& r, int count, int index);

}  // namespace vesk::glarvin
