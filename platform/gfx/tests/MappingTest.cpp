/*
 * Checks how a device context turns logical coordinates into device pixels and how it keeps its
 * drawing state. MulDiv comes first, on its own, with the rounding that the scaled mapping test
 * expects as well. The tests after it share a fixture with a 640 x 480 raster surface, built
 * afresh for each test, so modes, origins and saved levels do not carry over. Within a test the
 * order of calls matters, since extents, origins and save levels build on the state left by the
 * calls before.
 */
#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

TEST(MulDiv, RoundsHalvesAwayFromZeroWithWideIntermediate)
{
    struct Case { int n, num, den, want; };
    const Case cases[] = {
        {5, 1, 2, 3},      // 2.5 -> 3
        {-5, 1, 2, -3},    // -2.5 -> -3
        {7, 1, 2, 4},      // 3.5 -> 4 (not ties-to-even)
        {4, 1, 3, 1},      // 1.33 -> 1
        {5, 1, -3, -2},    // -1.67 -> -2
        {100000, 100000, 100000, 100000},  // needs 64 bits in the middle
        {1, 1, 0, -1},     // zero divisor
        {0x7FFFFFFF, 2, 1, -1},  // result does not fit
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.want) << c.n << "*" << c.num << "/" << c.den;
}

// The members are built in the order they are declared, and each one is made from the one above
// it, so they cannot be reordered.
class MappingTest : public ::testing::Test {
protected:
    RasterSurface surface{640, 480};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
};

TEST_F(MappingTest, CellDrawingSpaceIsYUpAroundTheCentre)
{
    // A 640 x 480 logical cell, x -320..320, y -240 (bottom) .. 240 (top),
    // onto 640 x 480 pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(640, -480);
    dc.SetViewportExt(640, 480);
    // The window origin is the logical point that lands on device (0,0). For (-1,1), x is -1 + 320
    // = 319 and y is (1 - 240) * 480 / -480 = 239.
    dc.SetWindowOrg(-320, 240);
    Point pts[] = {{-320, 240}, {320, -240}, {0, 0}, {-1, 1}};
    dc.LPtoDP(pts, 4);
    EXPECT_EQ(pts[0], (Point{0, 0}));
    EXPECT_EQ(pts[1], (Point{640, 480}));
    EXPECT_EQ(pts[2], (Point{320, 240}));
    EXPECT_EQ(pts[3], (Point{319, 239}));
    Point back{320, 240};
    dc.DPtoLP(&back);
    EXPECT_EQ(back, (Point{0, 0}));
}

TEST_F(MappingTest, ScaledMappingRoundsHalvesAwayFromZero)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(4, 4);
    dc.SetViewportExt(2, -2);   // half size, y flipped
    Point pts[] = {{1, 1}, {-1, -1}, {3, 3}};
    dc.LPtoDP(pts, 3);
    EXPECT_EQ(pts[0], (Point{1, -1}));   // 0.5 -> 1, -0.5 -> -1
    EXPECT_EQ(pts[1], (Point{-1, 1}));
    EXPECT_EQ(pts[2], (Point{2, -2}));   // 1.5 -> 2
}

TEST_F(MappingTest, ExtentsOnlyInFreeModesAndIsotropicKeepsUnitsSquare)
{
    // A returned size of (0,0) means the call was refused; the extents in force here are (1,1), as
    // the next line shows.
    EXPECT_EQ(dc.SetWindowExt(10, 10), (Size{0, 0}));  // MM_TEXT ignores it
    EXPECT_EQ(dc.GetWindowExt(), (Size{1, 1}));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(7, 9);
    dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), (Size{7, 9}));   // kept by the free mode
    dc.SetMapMode(MM_ISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), (Size{96, -96}));   // starts as tenths of millimetres
    dc.SetWindowExt(100, -100);
    dc.SetViewportExt(400, 200);
    // y allows 2 px per unit only, so x is shrunk to the same scale.
    EXPECT_EQ(dc.GetViewportExt(), (Size{200, 200}));
    // 50 * 200 / 100 = 100 across; the negative window extent turns y into 50 * 200 / -100 = -100.
    Point p{50, 50};
    dc.LPtoDP(&p);
    EXPECT_EQ(p, (Point{100, -100}));
    EXPECT_EQ(dc.SetWindowExt(0, 5), (Size{0, 0}));  // zero extents are refused
}

TEST_F(MappingTest, MetricModesCountUpwardInTheirUnits)
{
    // units is how many logical units of the mode make one inch, which is 96 pixels on this
    // surface.
    struct Case { int mode; int units; };
    const Case cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100},
                          {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const auto& c : cases) {
        dc.SetMapMode(c.mode);
        Point p{c.units, c.units};   // one inch right and up
        dc.LPtoDP(&p);
        EXPECT_EQ(p, (Point{96, -96})) << c.mode;
    }
    // An unknown mode returns 0 and leaves the current one, so the next check depends on MM_TWIPS
    // being the last case of the loop above.
    EXPECT_EQ(dc.SetMapMode(99), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_TWIPS);
}

TEST_F(MappingTest, SaveAndRestoreTheWholeState)
{
    auto red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(5, 6);
    dc.SelectObject(red);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetROP2(R2_XORPEN);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    // A negative argument counts back from the newest save, a positive one names a level. Only the
    // background mode changed after the second save, so the red pen chosen before it is still
    // selected.
    EXPECT_TRUE(dc.RestoreDC(-1));   // back one level
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPen(), red);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), (Point{0, 0}));
    EXPECT_EQ(dc.GetCurrentPen(), DeviceContext::GetStockPen(BLACK_PEN));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    // Unbalanced restores are refused and change nothing.
    EXPECT_FALSE(dc.RestoreDC(1));
    // Restoring level 1 emptied the stack, so there is no newest save to go back to.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
}

TEST_F(MappingTest, GuardsRestoreOnScopeExit)
{
    auto blue = CreateSolidBrush(RGB(0, 0, 255));
    {
        // The guard has to return to its own level, not go back one step: with the extra SaveDC
        // below, one step would leave the depth at 1 and MM_LOMETRIC in force.
        DcSaver save(dc);
        dc.SetMapMode(MM_LOMETRIC);
        {
            ScopedSelect<BrushPtr> sel(dc, blue);
            EXPECT_EQ(dc.GetCurrentBrush(), blue);
            dc.SaveDC();   // left unbalanced on purpose: the outer guard still restores
        }
        EXPECT_EQ(dc.GetCurrentBrush(), DeviceContext::GetStockBrush(WHITE_BRUSH));
    }
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.SaveDepth(), 0);
    // The refusal returns null instead of the previous pen, and the current pen stays selected.
    EXPECT_EQ(dc.SelectObject(PenPtr{}), nullptr);   // null objects are refused
    EXPECT_NE(dc.GetCurrentPen(), nullptr);
}

TEST_F(MappingTest, DeviceCapabilities)
{
    struct Case { int index; int want; };
    // The sizes are in millimetres at 96 pixels per inch: 640 * 25.4 / 96 = 169.3, given as 169,
    // and 480 * 25.4 / 96 = 127. The unknown index 999 gives 0.
    const Case cases[] = {{HORZRES, 640}, {VERTRES, 480}, {BITSPIXEL, 32}, {LOGPIXELSX, 96},
                          {LOGPIXELSY, 96}, {HORZSIZE, 169}, {VERTSIZE, 127}, {999, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(dc.GetDeviceCaps(c.index), c.want) << c.index;
}
