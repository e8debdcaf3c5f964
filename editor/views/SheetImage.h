#pragma once
// The sheet image the device shows: the sheet drawn at 640 by 480 pixels as
// the device has it (black outside the cells, the display band over the full
// width, only the inner grid lines, no captions, no selection frame), packed
// as RGB565 (two bytes a pixel, low byte first) for device type 99 and as
// RGB332 (one byte a pixel) for any other type.

#include <cstddef>
#include <cstdint>

class CVeskView;
namespace vesk::gfx {
class RasterSurface;
}

namespace sheet_image {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Bytes of the packed image for a device type.
std::size_t ImageBytes(int deviceType);

// Draws the view's sheet off screen and packs it into image (capacity bytes).
// The transfer state must be "render" while it draws, so that the view and
// the sheet draw the device's variant. False when the view has no sheet or
// the buffer is too small; the image is then zeroed as far as it goes.
bool Render(CVeskView& view, std::uint8_t* image, std::size_t capacity, int deviceType);

// Packs a 640 by 480 surface into image.
void Pack(const vesk::gfx::RasterSurface& surface, std::uint8_t* image, int deviceType);

}  // namespace sheet_image
