#include <gtest/gtest.h>

#include <random>
#include <span>
#include <stdexcept>

#include "desktop/IconPng.h"
#include "platform/gfx/image/ImageDecoders.h"

using vesk::RasterImage;
using namespace vesk::desktop;

namespace {

std::uint32_t At(const RasterImage& img, int x, int y) { return img.pixels[static_cast<size_t>(y * img.width + x)]; }

}  // namespace

// What the encoder writes, the suite's own PNG reader reads back pixel for
// pixel, transparency included.
TEST(IconPngTest, EncodedImageDecodesToTheSamePixels)
{
    std::mt19937 random(7);
    RasterImage noise{256, 256, {}};
    for (int i = 0; i < 256 * 256; ++i)
        noise.pixels.push_back(static_cast<std::uint32_t>(random()));
    const RasterImage cases[] = {
        {1, 1, {0xFF102030}},
        {3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0x80FFFFFF, 0xFF123456}},
        noise,
    };
    for (const RasterImage& image : cases) {
        const std::string png = EncodePng(image);
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
        auto dib = vesk::gfx::DecodePng(bytes);
        ASSERT_TRUE(dib.ok()) << image.width << "x" << image.height;
        ASSERT_EQ(dib->width(), image.width);
        ASSERT_EQ(dib->height(), image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t p = At(image, x, y);
                ASSERT_EQ(dib->alpha(x, y), p >> 24) << x << "," << y;
                // Colour under full transparency is not kept by every reader.
                if (p >> 24) {
                    ASSERT_EQ(dib->pixel(x, y), p & 0xFFFFFF) << x << "," << y;
                }
            }
    }
    // Random pixels do not pack: a quarter megabyte of image data, which a
    // reader gets in several chunks and joins.
    const std::string png = EncodePng(noise);
    size_t chunks = 0;
    for (size_t at = png.find("IDAT"); at != std::string::npos; at = png.find("IDAT", at + 4))
        ++chunks;
    EXPECT_GT(chunks, 1u);
}

TEST(IconPngTest, ScalingKeepsWholePixelsAndBlendsByCoverage)
{
    const RasterImage quarters{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
    // Doubled: each pixel becomes a 2 x 2 block of its own colour.
    const RasterImage doubled = ScaleIcon(quarters, 4);
    EXPECT_EQ(At(doubled, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(doubled, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(At(doubled, 3, 0), 0xFF00FF00u);
    EXPECT_EQ(At(doubled, 0, 3), 0xFF0000FFu);
    EXPECT_EQ(At(doubled, 2, 2), 0xFFFFFFFFu);
    // To one pixel: each channel (255 + 0 + 0 + 255) / 4, rounded.
    EXPECT_EQ(ScaleIcon(quarters, 1).pixels, std::vector<std::uint32_t>{0xFF808080});

    // A white centre in 3 x 3 black, to 2 x 2: each new pixel covers 1.5 x 1.5
    // old ones, a quarter of the centre's area of 2.25: 255 * 0.25 / 2.25 = 28.3.
    RasterImage dot{3, 3, std::vector<std::uint32_t>(9, 0xFF000000)};
    dot.pixels[4] = 0xFFFFFFFF;
    EXPECT_EQ(ScaleIcon(dot, 2).pixels, std::vector<std::uint32_t>(4, 0xFF1C1C1C));
}

TEST(IconPngTest, EmptyOrShortImagesAreRefused)
{
    const RasterImage empty;
    const RasterImage shortOne{4, 4, std::vector<std::uint32_t>(15)};
    EXPECT_THROW(EncodePng(empty), std::invalid_argument);
    EXPECT_THROW(EncodePng(shortOne), std::invalid_argument);
    EXPECT_THROW(ScaleIcon(shortOne, 16), std::invalid_argument);
    EXPECT_THROW(ScaleIcon(RasterImage{1, 1, {0}}, 0), std::invalid_argument);
}
