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

std::uint32_t Word(const std::string& s, size_t at)
{
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The chunks of a PNG file: type and data length, in order.
std::vector<std::pair<std::string, std::uint32_t>> Chunks(const std::string& png)
{
    std::vector<std::pair<std::string, std::uint32_t>> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = Word(png, at);
        chunks.emplace_back(png.substr(at + 4, 4), length);
        at += 12 + length;
    }
    return chunks;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

}  // namespace

// What the encoder writes, the suite's own PNG reader reads back pixel for
// pixel, transparency included; the file holds the header, the image data
// (in chunks of 64 KiB when it is large) and the end, nothing else.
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
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // Width, height, 8 bits, RGBA, deflate, no filter method, not interlaced.
        ASSERT_EQ(png.substr(8, 8), std::string("\0\0\0\x0dIHDR", 8));
        EXPECT_EQ(Word(png, 16), static_cast<std::uint32_t>(image.width));
        EXPECT_EQ(Word(png, 20), static_cast<std::uint32_t>(image.height));
        EXPECT_EQ(png.substr(24, 5), std::string("\x08\x06\x00\x00\x00", 5));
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
    // reader gets in several chunks of 64 KiB and joins.
    const auto chunks = Chunks(EncodePng(noise));
    ASSERT_GT(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().first, "IHDR");
    EXPECT_EQ(chunks.back(), std::make_pair(std::string("IEND"), 0u));
    for (size_t i = 1; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].first, "IDAT");
        if (i + 2 < chunks.size()) {
            EXPECT_EQ(chunks[i].second, 65536u) << "chunk " << i;
        }
    }
    const auto small = Chunks(EncodePng(cases[1]));
    EXPECT_EQ(small.size(), 3u) << "no chunk besides header, data and end";
}

// The toolkit's smooth scaling: one colour stays that colour at every size,
// the same size changes nothing, an enlargement keeps the corners' colours
// and stays within the colours it had, and a reduction blends them.
TEST(IconPngTest, ScalingKeepsOneColourAndBlendsByCoverage)
{
    const RasterImage plain{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF183C82)};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const RasterImage scaled = ScaleIcon(plain, size);
        ASSERT_EQ(scaled.width, size);
        ASSERT_EQ(scaled.height, size);
        EXPECT_EQ(scaled.pixels, std::vector<std::uint32_t>(static_cast<size_t>(size * size), 0xFF183C82)) << size;
    }

    std::mt19937 random(3);
    RasterImage noise{5, 5, {}};
    for (int i = 0; i < 25; ++i)
        noise.pixels.push_back(static_cast<std::uint32_t>(random()) | 0xFF000000u);
    const RasterImage same = ScaleIcon(noise, 5);
    EXPECT_EQ(same.pixels, noise.pixels) << "the same size changes nothing";
    EXPECT_EQ(ScaleIcon(RasterImage{4, 4, std::vector<std::uint32_t>(16, 0x80FF0000)}, 4).pixels,
              std::vector<std::uint32_t>(16, 0x80FF0000))
        << "the same size keeps even half-transparent pixels";

    const RasterImage quarters{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
    const RasterImage doubled = ScaleIcon(quarters, 4);
    EXPECT_EQ(At(doubled, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(doubled, 3, 0), 0xFF00FF00u);
    EXPECT_EQ(At(doubled, 0, 3), 0xFF0000FFu);
    EXPECT_EQ(At(doubled, 3, 3), 0xFFFFFFFFu);
    for (std::uint32_t p : doubled.pixels)
        EXPECT_EQ(p >> 24, 0xFFu) << "opaque stays opaque";

    // To one pixel: each channel about (255 + 0 + 0 + 255) / 4.
    const std::uint32_t one = ScaleIcon(quarters, 1).pixels.at(0);
    EXPECT_EQ(one >> 24, 0xFFu);
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(Channel(one, shift), 128, 1) << shift;

    // A white centre in 3 x 3 black, to 2 x 2: each new pixel takes a part of
    // the centre, none all of it.
    RasterImage dot{3, 3, std::vector<std::uint32_t>(9, 0xFF000000)};
    dot.pixels[4] = 0xFFFFFFFF;
    const RasterImage small = ScaleIcon(dot, 2);
    for (std::uint32_t p : small.pixels) {
        EXPECT_EQ(p, small.pixels[0]) << "the four are alike";
        EXPECT_GT(Channel(p, 0), 0);
        EXPECT_LT(Channel(p, 0), 128);
    }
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
