#include "symboldb/kinds/glyphs/GlyphGeometry.h"

#include <cmath>
#include <numbers>

namespace vesk::glarvin {

namespace {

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
    part5 = part2 = part3 = part4 = part6 = 0;
    return false;
}

int DirectionToDegrees(std::uint8_t direction)
{
    if (direction == 0x33)
        return 10;
    if (direction == 0x34)
        return 350;
    const int n = direction & 15;
    return n >= 8 ? (n & 7) * 45 + 22 : n * 45;
}

int GlyphRound(double v) { return static_cast<int>(std::nearbyint(v)); }

void RotatePoints(TPointArray& points, TPoint centre, int angle)
{
    if (angle == 0)
        return;
    const long double t = angle * std::numbers::pi_v<long double> / 180;
    const double c = static_cast<double>(std::cos(t));
    const double s = static_cast<double>(std::sin(t));
    for (TPoint& p : points) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        p = {centre.x + GlyphRound(dx * c - dy * s), centre.y + GlyphRound(dx * s + dy * c)};
    }
}

TPoint RotatePoint(TPoint p, TPoint centre, int angle)
{
    const long double t = angle * std::numbers::pi_v<long double> / 180;
    const double c = static_cast<double>(std::cos(t));
    const double s = static_cast<double>(std::sin(t));
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + GlyphRound(dx * c + dy * s), centre.y + GlyphRound(-dx * s + dy * c)};
}

void ScalePoints(TPointArray& points, float scaleX, float scaleY, float offsetX, float offsetY)
{
    for (TPoint& p : points)
        p = {GlyphRound(static_cast<float>(p.x) * scaleX + offsetX), GlyphRound(static_cast<float>(p.y) * scaleY + offsetY)};
}

TRect SplitRect(const TRect& r, int count, int index)
{
    if (count < 1)
        count = 1;
    const int w = (r.Right - r.Left) / count;
    const int m = w / 5;
    const int o = GlyphRound((m - m * (count - 1) / 2.0) * index);
    return {r.Left + index * w - o, r.Top, r.Left + (index + 1) * w - o, r.Bottom};
}

}  // namespace vesk::glarvin
