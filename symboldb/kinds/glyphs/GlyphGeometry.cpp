/*
 * Turns composite codes into part codes and direction bytes into degrees, rotates and scales
 * points, and cuts rectangles into columns. The functions share no state beyond a constant table.
 * Coordinates are worked out in floating point and come back through GlyphRound, with ClampToInt
 * on the sum where a centre is added, so a result beyond the int range stops at its end instead of
 * wrapping. GetCompositeParts is the one routine whose outcome can depend on what the caller
 * passes in, because some codes edit the parts already there.
 */
#include "symboldb/kinds/glyphs/GlyphGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vesk::glarvin {

namespace {

// The fields stand in the order 5, 2, 3, 4, 6, which is also the parameter order of
// GetCompositeParts; the rows are filled by position, so a reordered field would silently swap
// parts.
struct CompositeRow {
    std::uint32_t code, p5, p2, p3, p4, p6;
};

constexpr CompositeRow kComposites[] = {
    {0x1C0190, 0x140000, 0x080000, 0x0C0001, 0x100000, 0},
    {0x1C0191, 0x140000, 0x080000, 0x0C0001, 0x100003, 0},
    {0x1C0192, 0x140000, 0x080000, 0x0C0001, 0x100004, 0},
    {0x1C0193, 0x140000, 0x080000, 0x0C0001, 0x100007, 0},
    {0x1C0194, 0x140000, 0x080000, 0x0C0001, 0x100008, 0},
    {0x1C0195, 0x140000, 0x080000, 0x0C0001, 0x100019, 0},
    {0x1C0196, 0x140000, 0x080000, 0x0C0001, 0x10000C, 0},
    {0x1C0197, 0x140000, 0x080000, 0x0C0001, 0x10001F, 0x180001},
    {0x1C0198, 0x140008, 0x080000, 0x0C0001, 0x100008, 0},
    {0x1C0199, 0x140003, 0x080000, 0x0C0001, 0x10000C, 0},
    {0x1C019A, 0x140003, 0x080000, 0x0C0001, 0x100008, 0},
    {0x1C019B, 0x140008, 0x080000, 0x0C0001, 0x100000, 0},
    {0x1C019C, 0x140000, 0x080008, 0x0C0001, 0x10000A, 0},
    {0x1C019D, 0x140001, 0x080000, 0x0C0001, 0x100000, 0},
    {0x1C019E, 0x140009, 0x080000, 0x0C0003, 0x10000D, 0},
    {0x1C019F, 0x14000C, 0x080002, 0x0C0004, 0x10000B, 0},
    {0x1C01A0, 0x14000D, 0x08000B, 0x0C0003, 0x100001, 0},
    {0x1C01A1, 0x14000E, 0x080009, 0x0C0004, 0x10000A, 0},
    {0x1C01A2, 0x140004, 0x080009, 0x0C0002, 0x10000C, 0},
};

}  // namespace

// The parts are both input and output. A code from the table sets all five, while 0x1C01A3 to
// 0x1C01A7 clear one and need the others filled by an earlier call: 0x1C0197 followed by 0x1C01A5
// leaves part3 at 0 and part6 at 0x180001.
bool GetCompositeParts(std::uint32_t code, std::uint32_t& part5, std::uint32_t& part2, std::uint32_t& part3,
                       std::uint32_t& part4, std::uint32_t& part6)
{
    for (const CompositeRow& row : kComposites)
        if (row.code == code) {
            part5 = row.p5;
            part2 = row.p2;
            part3 = row.p3;
            part4 = row.p4;
            part6 = row.p6;
            return true;
        }
    // These take one part away and leave the others as they were.
    switch (code) {
    case 0x1C01A3: part5 = 0; return true;
    case 0x1C01A4: part2 = 0; return true;
    case 0x1C01A5: part3 = 0; return true;
    case 0x1C01A6: part6 = 0; return true;
    case 0x1C01A7: part4 = 0; return true;
    default: break;
    }
    // An unknown code clears the parts too, so a caller that ignores the result does not go on
    // with old ones.
    part5 = part2 = part3 = part4 = part6 = 0;
    return false;
}

int DirectionToDegrees(std::uint8_t direction)
{
    // These two come before the mask, since their low four bits would read as 135 and 180 degrees.
    if (direction == 0x33)
        return 10;
    if (direction == 0x34)
        return 350;
    // The low three bits count steps of 45 degrees and bit 3 adds 22; higher bits are ignored.
    // 0x0A gives 2 * 45 + 22 = 112.
    const int n = direction & 15;
    return n >= 8 ? (n & 7) * 45 + 22 : n * 45;
}

int GlyphRound(double v)
{
    // NaN would pass through the clamp unchanged, and casting it to int is undefined.
    if (std::isnan(v))
        return 0;
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::nearbyint(v), kMin, kMax));
}

int ClampToInt(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void RotatePoints(TPointArray& points, TPoint centre, int angle)
{
    if (angle == 0)
        return;
    // With (10, 0) about (0, 0) and 90 degrees, s is 1 and c nearly 0, so the point becomes (0,
    // 10).
    const long double t = angle * std::numbers::pi_v<long double> / 180;
    const double c = static_cast<double>(std::cos(t));
    const double s = static_cast<double>(std::sin(t));
    for (TPoint& p : points) {
        // The difference of two ints may not fit an int, so it is taken in doubles.
        const double dx = static_cast<double>(p.x) - centre.x;
        const double dy = static_cast<double>(p.y) - centre.y;
        p = {ClampToInt(std::int64_t{centre.x} + GlyphRound(dx * c - dy * s)),
             ClampToInt(std::int64_t{centre.y} + GlyphRound(dx * s + dy * c))};
    }
}

// The sines carry the opposite signs to those in RotatePoints, so the same angle and centre undo
// that turn up to rounding.
TPoint RotatePoint(TPoint p, TPoint centre, int angle)
{
    const long double t = angle * std::numbers::pi_v<long double> / 180;
    const double c = static_cast<double>(std::cos(t));
    const double s = static_cast<double>(std::sin(t));
    const double dx = static_cast<double>(p.x) - centre.x;
    const double dy = static_cast<double>(p.y) - centre.y;
    return {ClampToInt(std::int64_t{centre.x} + GlyphRound(dx * c + dy * s)),
            ClampToInt(std::int64_t{centre.y} + GlyphRound(-dx * s + dy * c))};
}

// The arithmetic is in single precision, which holds whole numbers exactly up to 2^24; larger
// coordinates may shift before they are rounded.
void ScalePoints(TPointArray& points, float scaleX, float scaleY, float offsetX, float offsetY)
{
    for (TPoint& p : points)
        p = {GlyphRound(static_cast<float>(p.x) * scaleX + offsetX), GlyphRound(static_cast<float>(p.y) * scaleY + offsetY)};
}

// Two columns overlap, three meet and four or more spread apart. For 100 wide and two columns, w
// is 50, m is 10 and o is 5 for index 1, giving 45 to 95.
TRect SplitRect(const TRect& r, int count, int index)
{
    // Keeps the division below from dividing by zero.
    if (count < 1)
        count = 1;
    // A rectangle may be wider than an int holds, and many columns shift far:
    // the edges are worked out in doubles, exact for every edge an int can
    // hold, and kept to the int range.
    const std::int64_t w = (std::int64_t{r.Right} - r.Left) / count;
    const std::int64_t m = w / 5;
    const double o = std::nearbyint((static_cast<double>(m) - static_cast<double>(m) * (count - 1) / 2.0) * index);
    const double left = static_cast<double>(r.Left) + static_cast<double>(index) * static_cast<double>(w) - o;
    return {GlyphRound(left), r.Top, GlyphRound(left + static_cast<double>(w)), r.Bottom};
}

}  // namespace vesk::glarvin
