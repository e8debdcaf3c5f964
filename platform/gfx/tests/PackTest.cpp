/*
 * Checks the packing of surface pixels into 8-bit 3-3-2 and 16-bit 5-6-5 colours, one colour at a
 * time and as whole buffers.
 */
#include <gtest/gtest.h>

#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

TEST(Pack, KnownColoursInBothDeviceFormats)
{
    struct Case { COLORREF c; std::uint8_t p332; std::uint16_t p565; };
    // Low bits are dropped, not rounded. For (0x12, 0x34, 0x56), 3-3-2 keeps 0, 1 and 1, giving
    // 0x05; 5-6-5 keeps 2, 13 and 10, giving 0x11AA.
    const Case cases[] = {
        {RGB(0, 0, 0), 0x00, 0x0000},
        {RGB(255, 255, 255), 0xFF, 0xFFFF},
        {RGB(255, 0, 0), 0xE0, 0xF800},
        {RGB(0, 255, 0), 0x1C, 0x07E0},
        {RGB(0, 0, 255), 0x03, 0x001F},
        {RGB(0xC0, 0xC0, 0xC0), 0xDB, 0xC618},
        {RGB(0x12, 0x34, 0x56), 0x05, 0x11AA},
    };
    RasterSurface s(640, 480);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        s.setPixel(static_cast<int>(i), 0, cases[i].c);
    s.setPixel(639, 479, RGB(255, 0, 0));
    auto b332 = PackRgb332(s);
    auto b565 = PackRgb565(s);
    ASSERT_EQ(b332.size(), 307200u);
    ASSERT_EQ(b565.size(), 614400u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ToRgb332(cases[i].c), cases[i].p332) << i;
        EXPECT_EQ(ToRgb565(cases[i].c), cases[i].p565) << i;
        EXPECT_EQ(b332[i], cases[i].p332) << i;
        // Low byte first.
        EXPECT_EQ(b565[2 * i], cases[i].p565 & 0xFF) << i;
        EXPECT_EQ(b565[2 * i + 1], cases[i].p565 >> 8) << i;
    }
    EXPECT_EQ(b332.back(), 0xE0);
    // The last pixel starts at byte 2 * 307199 = 614398.
    EXPECT_EQ(b565[614398], 0x00);
    EXPECT_EQ(b565[614399], 0xF8);
}
