// The scale rules of the drawing and library views and the colours of the
// drawing view's label and caption.

#include <gtest/gtest.h>

#include "editor/views/CVeskVlib.h"
#include "editor/views/CVeskVtek.h"

using vesk::gfx::Size;

TEST(DrawingGeometry, ExtentFollowsTheWindowSize)
{
    const struct {
        int cx, cy;
        Size drawing;
    } cases[] = {
        {640, 480, {680, 510}},   // n = 17
        {1280, 960, {360, 270}},  // n = 9: the drawing grows with the window
        {320, 480, {1320, 990}},  // the narrow side decides: n = 33
        {640, 120, {2600, 1950}}, // n = 65
        {20000, 20000, {40, 30}}, // n = 1 at most
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingExtentFor(c.cx, c.cy), c.drawing) << c.cx << "x" << c.cy;
        EXPECT_EQ(LibraryExtentFor(c.cx, c.cy), c.drawing) << c.cx << "x" << c.cy;
    }
}

TEST(DrawingGeometry, LabelAndCaptionColoursStandOutOnTheCell)
{
    const struct {
        vesk::gfx::COLORREF cell, label, caption;
    } cases[] = {
        {0xFFFFFF, 0xFF0000, 0x0000FF},  // white: blue label, red caption
        {0xFF0000, 0x00FFFF, 0x0000FF},  // pure blue: yellow label
        {0x0000FF, 0xFF0000, 0xFFFF00},  // pure red: cyan caption
        {0x808080, 0x00FFFF, 0xFFFF00},  // 0x80 is still bluish and reddish
        {0x818080, 0x00FFFF, 0x0000FF},  // blue past 0x80: no longer reddish
        {0x7F0000, 0xFF0000, 0x0000FF},  // dark blue is not bluish enough
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingLabelColour(c.cell), c.label) << std::hex << c.cell;
        EXPECT_EQ(DrawingCaptionColour(c.cell), c.caption) << std::hex << c.cell;
    }
}
