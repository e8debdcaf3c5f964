#pragma once
// A 32-bit pixel surface (0x00RRGGBB per pixel, top row first) and the
// backend that draws a DeviceContext onto it without antialiasing, so that
// a sheet image is exact to the byte.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/DcBackend.h"

namespace vesk::gfx {

class RasterSurface {
public:
    RasterSurface(int width, int height, COLORREF fill = RGB(255, 255, 255));

    int width() const { return w_; }
    int height() const { return h_; }
    // Pixel as 0x00RRGGBB (the order a 32-bit image uses).
    std::uint32_t* row(int y) { return px_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_); }
    const std::uint32_t* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_); }
    const std::vector<std::uint32_t>& pixels() const { return px_; }

    // CLR_INVALID outside.
    COLORREF getPixel(int x, int y) const;
    void setPixel(int x, int y, COLORREF c);
    void fill(COLORREF c);
    // A new size, every pixel c; the memory is kept when it is large enough.
    void reset(int width, int height, COLORREF c);

    static std::uint32_t toNative(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
    static COLORREF toColorRef(std::uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

private:
    int w_;
    int h_;
    std::vector<std::uint32_t> px_;
};

// Device images for the portable device: 1 byte per pixel RGB332
// (rrrgggbb), or 2 bytes per pixel RGB565 stored low byte first.
std::vector<std::uint8_t> PackRgb332(const RasterSurface& s);
std::vector<std::uint8_t> PackRgb565(const RasterSurface& s);
std::uint8_t ToRgb332(COLORREF c);
std::uint16_t ToRgb565(COLORREF c);

class RasterBackend : public DcBackend {
public:
    explicit RasterBackend(RasterSurface& surface, int pixelsPerInch = 96);
    ~RasterBackend() override;

    RasterSurface& surface() { return surface_; }

    Size deviceSize() const override;
    int pixelsPerInch() const override { return ppi_; }
    void draw(const DcState& state, const DrawCall& call) override;
    void restored(const DcState& state, int levelsDropped) override;
    COLORREF pixel(Point device) const override { return surface_.getPixel(device.x, device.y); }
    std::uint64_t drawWork() const override { return work_; }

private:
    struct Impl;
    RasterSurface& surface_;
    int ppi_;
    std::uint64_t work_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk::gfx
