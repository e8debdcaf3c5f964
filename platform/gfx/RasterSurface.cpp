/*
 * Stores pixels as 0x00RRGGBB and converts at the edges: COLORREF, which holds red in the low
 * byte, is swapped on every write and swapped back by getPixel. The Pack functions read the stored
 * words directly, so their shifts differ from those in ToRgb332 and ToRgb565, yet both routes must
 * give equal results.
 */
#include "platform/gfx/RasterSurface.h"

#include <algorithm>

namespace vesk::gfx {

// px_ is sized from the clamped w_ and h_, so those members must stay declared before it.
RasterSurface::RasterSurface(int width, int height, COLORREF fillColor)
    : w_(std::max(0, width)), h_(std::max(0, height)),
      px_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), toNative(fillColor))
{
}

COLORREF RasterSurface::getPixel(int x, int y) const
{
    // row() does no bounds check, so this test must come first.
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return CLR_INVALID;
    return toColorRef(row(y)[x]);
}

void RasterSurface::setPixel(int x, int y, COLORREF c)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    row(y)[x] = toNative(c);
}

void RasterSurface::fill(COLORREF c) { std::fill(px_.begin(), px_.end(), toNative(c)); }

void RasterSurface::reset(int width, int height, COLORREF c)
{
    w_ = std::max(0, width);
    h_ = std::max(0, height);
    // May reallocate, so pointers taken earlier from row() must not be reused.
    px_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), toNative(c));
}

std::uint8_t ToRgb332(COLORREF c)
{
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return static_cast<std::uint8_t>((r & 0xE0) | ((g & 0xE0) >> 3) | ((b & 0xC0) >> 6));
}

std::uint16_t ToRgb565(COLORREF c)
{
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return static_cast<std::uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}

std::vector<std::uint8_t> PackRgb332(const RasterSurface& s)
{
    const auto& px = s.pixels();
    std::vector<std::uint8_t> out(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        std::uint32_t p = px[i];  // 0x00RRGGBB
        // For example, 0x00FF8040 gives 0xE0 | 0x10 | 0x01 = 0xF1.
        out[i] = static_cast<std::uint8_t>(((p >> 16) & 0xE0) | ((p >> 11) & 0x1C) | ((p >> 6) & 0x03));
    }
    return out;
}

std::vector<std::uint8_t> PackRgb565(const RasterSurface& s)
{
    const auto& px = s.pixels();
    std::vector<std::uint8_t> out(px.size() * 2);
    for (std::size_t i = 0; i < px.size(); ++i) {
        std::uint32_t p = px[i];
        // The same 0x00FF8040 gives 0xF800 | 0x0400 | 0x0008 = 0xFC08, stored as 08 FC.
        auto v = static_cast<std::uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
        // Low byte first, as the device reads it.
        out[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return out;
}

}  // namespace vesk::gfx
