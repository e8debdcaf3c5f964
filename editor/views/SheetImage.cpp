/*
 * Draws a sheet into an off-screen surface and packs its pixels into the byte layout of a device
 * type. Render checks the buffer, sets up the context as the view does, shifts it so that the
 * sheet starts at the first pixel, draws areas, cells and grid in that order, and hands the
 * surface to Pack. ImageBytes gives the size that Render demands and that a direct caller of Pack
 * must provide.
 */
#include "SheetImage.h"

#include <cstring>

#include "editor/document/CVeskDoc.h"
#include "editor/views/CVeskView.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

namespace sheet_image {

namespace {
constexpr int kDevice99 = 99;
}

std::size_t ImageBytes(int deviceType)
{
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    return deviceType == kDevice99 ? 2 * pixels : pixels;
}

void Pack(const vesk::gfx::RasterSurface& surface, std::uint8_t* image, int deviceType)
{
    const auto& px = surface.pixels();  // 0x00RRGGBB
    if (deviceType == kDevice99) {
        for (std::size_t i = 0; i < px.size(); ++i) {
            const std::uint32_t p = px[i];
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 becomes 0xFC08,
            // stored as 0x08, 0xFC.
            const auto v = static_cast<std::uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
            image[2 * i] = static_cast<std::uint8_t>(v);
            image[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        return;
    }
    for (std::size_t i = 0; i < px.size(); ++i) {
        const std::uint32_t p = px[i];
        // Keeps the top 3, 3 and 2 bits: 0xFF8040 becomes 0xE0 | 0x10 | 0x01 = 0xF1.
        image[i] = static_cast<std::uint8_t>(((p >> 16) & 0xE0) | ((p >> 11) & 0x1C) | ((p >> 6) & 0x03));
    }
}

bool Render(CVeskView& view, std::uint8_t* image, std::size_t capacity, int deviceType)
{
    const std::size_t bytes = ImageBytes(deviceType);
    CVeskDoc* doc = view.GetDocument();
    // Nothing is drawn in this case. A null image is simply refused; otherwise the zeroing stops
    // at the smaller of capacity and image size, so it never writes past the buffer.
    if (!image || capacity < bytes || !doc) {
        // An image that could not be drawn must not go out looking like one.
        if (image)
            std::memset(image, 0, std::min(capacity, bytes));
        return false;
    }
    // Drawn straight in 24-bit colour: the packed bytes are exact whatever
    // the screen's depth.
    vesk::gfx::RasterSurface surface(kWidth, kHeight, 0);
    vesk::gfx::RasterBackend backend(surface);
    vesk::gfx::DeviceContext dc(backend);
    // Must come before LPtoDP, which converts with the mapping set up here.
    view.OnPrepareDC(&dc);
    // The sheet's top-left corner falls on pixel (0, 0).
    vesk::gfx::Rect r{0, 0, kWidth, kHeight};
    dc.LPtoDP(&r);
    r = r.Normalized();
    dc.SetViewportOrg(-r.left, -r.top);
    // Gives the whole image its black ground; whatever is drawn later covers it.
    dc.FillSolidRect(vesk::gfx::Rect{0, 0, kWidth, kHeight}, 0);
    view.DrawSheetAreas(dc, true, true);
    doc->Draw(dc, view);
    view.DrawGrid(dc);
    Pack(surface, image, deviceType);
    return true;
}

}  // namespace sheet_image
