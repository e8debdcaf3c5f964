#include <gtest/gtest.h>

#include "platform/gfx/RasterSurface.h"
#include "platform/ui/Resources.h"

namespace {

using namespace vesk;

// A drawn picture keeps its size, row order and colours, and every pixel of
// it becomes opaque, black included.
TEST(OpaqueImageTest, KeepsTheSurfacesPixelsAndMakesEachOpaque)
{
    gfx::RasterSurface surface(3, 2, gfx::RGB(0, 0, 0));
    surface.setPixel(0, 0, gfx::RGB(255, 0, 0));
    surface.setPixel(2, 0, gfx::RGB(0, 0, 255));
    surface.setPixel(1, 1, gfx::RGB(0x12, 0x34, 0x56));
    const RasterImage img = OpaqueImage(surface);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.pixels, std::vector<std::uint32_t>({0xFFFF0000u, 0xFF000000u, 0xFF0000FFu,  //
                                                      0xFF000000u, 0xFF123456u, 0xFF000000u}));

    const RasterImage none = OpaqueImage(gfx::RasterSurface(0, 0));
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(none.pixels.empty());
}

}  // namespace
