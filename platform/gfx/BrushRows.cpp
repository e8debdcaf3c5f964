/*
 * Produces one horizontal run of brush colours, with an optional mask of the pixels to draw. The
 * constructor converts the foreground and background to the surface's native form once, and row
 * then picks by brush style. Hatches and patterns are anchored at the origin: row works out one
 * period at the right phase and repeats it over the rest of the run.
 */
#include "platform/gfx/BrushRows.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx {

namespace {


// v mod m in 0 .. m − 1; the origin comes from callers and files as any int.
int PatternPhase(long long v, int m)
{
    // The remainder takes the sign of v, so m is added before the second one: for v = -3 and m =
    // 8, -3 becomes 5.
    return static_cast<int>((v % m + m) % m);
}

// Repeats the first `period` entries of p over p[0 .. n), doubling each copy.
template <class T>
void RepeatPeriod(T* p, int period, int n)
{
    // The period must be above 0, or the loop would never advance. With period 8 and n = 20, have
    // goes 8, 16, 20; a copy is never longer than what is filled, so the ranges do not overlap.
    int have = std::min(period, n);
    while (have < n) {
        const int more = std::min(have, n - have);
        std::memcpy(p + have, p, static_cast<std::size_t>(more) * sizeof(T));
        have += more;
    }
}

}  // namespace

bool HatchOn(int hatch, int ux, int uy)
{
    switch (hatch) {
    case HS_HORIZONTAL: return uy == 0;
    case HS_VERTICAL: return ux == 0;
    case HS_FDIAGONAL: return ux == uy;
    // Expects both coordinates in 0 to 7; the cells (0,7) to (7,0) add up to 7 and form the rising
    // diagonal.
    case HS_BDIAGONAL: return ux + uy == 7;
    case HS_CROSS: return ux == 0 || uy == 0;
    case HS_DIAGCROSS: return ux == uy || ux + uy == 7;
    default: return false;
    }
}

BrushRows::BrushRows(const Brush& brush, Point origin, bool opaque, COLORREF bk)
    : brush_(brush), origin_(origin), opaque_(opaque), bk_(RasterSurface::toNative(bk)),
      fg_(RasterSurface::toNative(brush.color()))
{
    // In these two cases row can mark pixels as not drawn.
    if (brush.style() == BS_NULL || (brush.style() == BS_HATCHED && !opaque))
        drawsAll_ = false;
}

void BrushRows::row(int y, int x, int n, std::uint32_t* colour, std::uint8_t* draws) const
{
    if (n <= 0)
        return;
    switch (brush_.style()) {
    case BS_HATCHED: {
        // Widened before subtracting, since the difference of two ints may not fit in an int.
        const int uy = PatternPhase(static_cast<long long>(y) - origin_.y, 8);
        const int ux = PatternPhase(static_cast<long long>(x) - origin_.x, 8);
        const int first = std::min(n, 8);
        for (int i = 0; i < first; ++i) {
            const bool on = HatchOn(brush_.hatch(), (ux + i) & 7, uy);
            // Pixels that are not drawn still get a defined value, 0.
            colour[i] = on ? fg_ : opaque_ ? bk_ : 0;
            if (draws)
                draws[i] = on || opaque_;
        }
        RepeatPeriod(colour, 8, n);
        if (draws)
            RepeatPeriod(draws, 8, n);
        return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
        const int pw = brush_.patternWidth(), ph = brush_.patternHeight();
        if (draws)
            std::fill(draws, draws + n, std::uint8_t(1));
        // Without this exit, PatternPhase would divide by zero.
        if (pw <= 0 || ph <= 0) {
            std::fill(colour, colour + n, 0u);
            return;
        }
        const int uy = PatternPhase(static_cast<long long>(y) - origin_.y, ph);
        int ux = PatternPhase(static_cast<long long>(x) - origin_.x, pw);
        const COLORREF* src = brush_.patternPixels().data() + static_cast<std::size_t>(uy) * static_cast<std::size_t>(pw);
        const int first = std::min(n, pw);
        // With a width of 10 and ux = 8, the first ten entries come from columns 8, 9, 0 to 7.
        for (int i = 0; i < first; ++i) {
            colour[i] = RasterSurface::toNative(src[ux]);
            if (++ux == pw)
                ux = 0;
        }
        RepeatPeriod(colour, pw, n);
        return;
    }
    case BS_NULL:
        std::fill(colour, colour + n, 0u);
        if (draws)
            std::fill(draws, draws + n, std::uint8_t(0));
        return;
    default:
        std::fill(colour, colour + n, fg_);
        if (draws)
            std::fill(draws, draws + n, std::uint8_t(1));
        return;
    }
}

}  // namespace vesk::gfx
