// Drawn objects drawn into the cell drawing space of a raster surface.

#include <gtest/gtest.h>

#include <climits>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/tests/DrawObjTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

namespace {

class DrawObjDrawing : public ::testing::Test {
protected:
    DrawObjDrawing()
    {
        // x -320..320 and y -240..240 upward onto 640 × 480 pixels.
        dc.SetMapMode(MM_ANISOTROPIC);
        // The negative height turns the y axis upward. With the origin below, a point (x, y) lands
        // on pixel (x + 320, 240 - y), one unit to a pixel: (-100, 100) becomes (220, 140).
        dc.SetWindowExt(640, -480);
        dc.SetViewportExt(640, 480);
        dc.SetWindowOrg(-320, 240);
    }
    COLORREF at(int x, int y) const { return surface.getPixel(x, y); }
    // Whether any pixel of the device rows [y0, y1) is not white.
    bool inkInRows(int y0, int y1) const
    {
        // The range is half open, so inkInRows(y, y + 1) looks at exactly one row.
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (at(x, y) != kWhite)
                    return true;
        return false;
    }

    TestHost host;
    ScopedDrawObjHost scoped{host};
    RasterSurface surface{640, 480};
    RasterBackend backend{surface};
    // Members are built in the order they are declared: the context needs the backend and the
    // backend needs the surface, so these three must keep their order.
    DeviceContext dc{backend};
};

std::vector<std::uint8_t> twoToneBmp()
{
    // Row 0 is the top of the picture, so red must come out above blue; a picture drawn upside
    // down would swap them.
    return MakeBmp(64, 64, [](int, int y) { return y < 32 ? kRed : kBlue; });
}

}  // namespace

TEST_F(DrawObjDrawing, ShapesFillWithTheirBrushAndOutlineWithTheirPen)
{
    CDrawRect rect(Rect{-100, 100, 100, -100});
    rect.m_logbrush.lbColor = kRed;
    rect.Draw(dc);
    EXPECT_EQ(at(320, 240), kRed);
    // The left edge at x = -100 is pixel 220. A pen 2 wide that stays inside the frame covers 220
    // and 221 and leaves 219 white.
    EXPECT_EQ(at(221, 240), kBlack);  // the inside-frame pen, 2 wide
    EXPECT_EQ(at(219, 240), kWhite);
    // The context's pen and brush are those it had.
    EXPECT_EQ(dc.GetCurrentBrush(), DeviceContext::GetStockBrush(WHITE_BRUSH));

    CDrawRect ellipse(Rect{-100, 100, 100, -100});
    ellipse.m_nShape = CDrawRect::ellipse;
    ellipse.m_logbrush.lbColor = kBlue;
    surface.fill(kWhite);
    ellipse.Draw(dc);
    EXPECT_EQ(at(320, 240), kBlue);
    // This pixel is the point (-95, 95), inside the bounding rectangle but outside the ellipse, so
    // a shape drawn as a rectangle would fail here.
    EXPECT_EQ(at(225, 145), kWhite);

    CDrawRect line(Rect{-100, 100, 100, -100});
    line.m_nShape = CDrawRect::line;
    surface.fill(kWhite);
    line.Draw(dc);
    EXPECT_EQ(at(320, 240), kBlack);
    // The line runs from corner to corner through the middle; 40 units above the middle the
    // surface stays white, so no area is filled.
    EXPECT_EQ(at(320, 200), kWhite);
}

TEST_F(DrawObjDrawing, NothingIsDrawnWithBothSwitchedOffOrAPenThatCannotBeMade)
{
    const auto blank = surface.pixels();
    CDrawRect off(Rect{-100, 100, 100, -100});
    off.m_bPen = false;
    off.m_bBrush = false;
    off.Draw(dc);
    EXPECT_EQ(surface.pixels(), blank);
    CDrawRect badPen(Rect{-100, 100, 100, -100});
    badPen.m_logpen.lopnStyle = 9;
    badPen.Draw(dc);
    // A pen that cannot be made stops the whole drawing: the brush may not leave a fill without
    // its outline.
    EXPECT_EQ(surface.pixels(), blank);
}

TEST_F(DrawObjDrawing, PolygonIsDrawnClosed)
{
    CDrawPoly tri(Rect{0, 0, 0, 0});
    for (Point p : {Point{-100, -100}, Point{100, -100}, Point{-100, 100}})
        tri.AddPoint(p);
    tri.m_bBrush = true;
    tri.m_logbrush.lbColor = kRed;
    tri.Draw(dc);
    // Pixel (260, 280) is the point (-60, -40), inside the triangle although the first point was
    // not added again at the end. Pixel (380, 180) is (60, 60), beyond the slanted side.
    EXPECT_EQ(at(260, 280), kRed);
    EXPECT_EQ(at(380, 180), kWhite);
}

TEST_F(DrawObjDrawing, TextIsDrawnOnlyAboveOrBelow)
{
    struct Case { std::int32_t place; bool top; bool bottom; };
    const Case cases[] = {
        {0, false, false},
        {0x20, false, false},
        {TextPlaceAbove, true, false},
        {TextPlaceBelow, false, true},
        {TextPlaceAbove | 0x01, true, false},
    };
    // The last case adds a low bit to the place; it must not hide the bit for above.
    for (const auto& c : cases) {
        surface.fill(kWhite);
        // As the cell text command makes it: top below bottom.
        CDrawText text(Rect{-310, -230, 310, 230});
        text.m_captionText = "Hallo";
        text.m_nTextPlace = c.place;
        text.m_textColor = kBlack;
        text.Draw(dc);
        EXPECT_EQ(inkInRows(0, 60), c.top) << "place " << c.place;
        EXPECT_EQ(inkInRows(420, 480), c.bottom) << "place " << c.place;
        // The middle stays empty in all cases, so a caption in the wrong place is caught as well
        // as one that is missing.
        EXPECT_FALSE(inkInRows(100, 380)) << "place " << c.place;
        // The background mode of the context must be unchanged after the text is drawn, or later
        // output would inherit it.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    }
}

// A text object read from a file may stand anywhere: its caption's place is
// worked out without wrapping, whatever the position holds.
TEST_F(DrawObjDrawing, CaptionOfATextAtExtremePositionsIsPlacedWithoutWrapping)
{
    const Rect positions[] = {
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {0, INT_MAX, 0, INT_MIN},
    };
    // No pixel is compared; the point is that the arithmetic holds. The width from INT_MIN to
    // INT_MAX is 4294967295, which does not fit in 32 bits.
    for (const Rect& p : positions)
        for (std::int32_t place : {TextPlaceAbove, TextPlaceBelow}) {
            CDrawText text(p);
            text.m_captionText = "Hallo";
            text.m_nTextPlace = place;
            text.Draw(dc);
        }
}

TEST_F(DrawObjDrawing, PictureFillsItsPositionWhenCaptionsAreOff)
{
    CDrawFiguur pic(Rect{-100, 100, 100, -100});
    ASSERT_TRUE(pic.m_figuur.LoadBytes(twoToneBmp(), "BMP"));
    pic.m_secondText = "Ab";
    pic.m_nTextPlace = TextPlaceAbove;
    host.captions.active = false;
    pic.Draw(dc);
    // The picture covers the pixels from 220 to 420 and from 140 to 340. The points near its
    // corners show that no band was kept free for the caption that is switched off.
    EXPECT_EQ(at(225, 145), kRed);
    EXPECT_EQ(at(320, 180), kRed);
    EXPECT_EQ(at(320, 300), kBlue);
    EXPECT_EQ(at(225, 335), kBlue);
}

TEST_F(DrawObjDrawing, CaptionAboveMovesThePictureDown)
{
    CDrawFiguur pic(Rect{-100, 100, 100, -100});
    ASSERT_TRUE(pic.m_figuur.LoadBytes(twoToneBmp(), "BMP"));
    pic.m_secondText = "Ab";
    pic.m_nTextPlace = TextPlaceAbove;
    host.captions.active = true;
    pic.Draw(dc);
    // The caption's band at the top holds no picture; below it the picture.
    EXPECT_NE(at(320, 145), kRed);
    // With the caption on, the picture starts lower but still shows both halves: it is fitted into
    // the remaining space and not cut off at the bottom.
    EXPECT_EQ(at(320, 200), kRed);
    EXPECT_EQ(at(320, 330), kBlue);
    EXPECT_TRUE(inkInRows(140, 160));
}

TEST_F(DrawObjDrawing, PictureThatCannotBeBuiltStillDrawsItsCaption)
{
    CDrawFiguur pic(Rect{-100, 100, 100, -100});
    // The failed load is expected and leaves the object without a picture to draw, which must not
    // stop the caption.
    EXPECT_FALSE(pic.m_figuur.LoadBytes(std::vector<std::uint8_t>{'n', 'o'}, "EMF"));
    pic.m_secondText = "Ab";
    pic.m_nTextPlace = TextPlaceBelow;
    host.captions.active = true;
    pic.Draw(dc);
    EXPECT_TRUE(inkInRows(300, 340));
    // The area above the caption stays white, so the failed picture leaves no trace there.
    EXPECT_FALSE(inkInRows(140, 300));
}

TEST(ScaledCaptionHeight, ScalesWithTheObjectAndSkipsWhatCannotBeScaled)
{
    // The height is multiplied by 620 * objectHeight and divided by (1240 - width) * 460. For 640
    // x 480 that is -7142400 / 276000 = -25.9, cut to -25. At a width of 1240 the divisor is 0,
    // and beyond it negative.
    struct Case { int height, width, objectHeight, want; };
    const Case cases[] = {
        {-24, 200, 200, -6},        // -24*620*200 / (1040*460), truncated
        {-24, 640, 480, -25},
        {-24, 1240, 480, -24},      // no room: unchanged instead of a division by zero
        {-24, 1300, 480, -24},      // would flip the sign
        {2000000, 0, 480, 1043478}, // needs 64 bits in the middle
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledCaptionHeight(c.height, c.width, c.objectHeight), c.want) << c.width;
}

TEST_F(DrawObjDrawing, CloneOfAPictureObjectDrawsTheSame)
{
    CDrawFiguur pic(Rect{-100, 100, 100, -100});
    ASSERT_TRUE(pic.m_figuur.LoadBytes(twoToneBmp(), "BMP"));
    pic.m_secondText = "Ab";
    pic.m_nTextPlace = TextPlaceBelow;
    host.captions.active = true;
    pic.Draw(dc);
    const auto original = surface.pixels();
    // Clone hands over a plain pointer that the caller must delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CDrawObj> copy(pic.Clone());
    // Wiped first, or the pixels of the original would still be there and a clone that drew
    // nothing would pass.
    surface.fill(kWhite);
    copy->Draw(dc);
    EXPECT_EQ(surface.pixels(), original);
}

TEST_F(DrawObjDrawing, CaptionsOfOldRecordsSitTenUnitsHigher)
{
    // Gives the highest row with ink, or -1 on an empty surface.
    auto firstInkRow = [&] {
        for (int y = 0; y < surface.height(); ++y)
            if (inkInRows(y, y + 1))
                return y;
        return -1;
    };
    host.captions.active = true;
    int rows[2] = {};
    const int versions[2] = {7, 3};
    for (int i = 0; i < 2; ++i) {
        surface.fill(kWhite);
        CDrawFiguur pic(Rect{-100, 100, 100, -100});
        pic.m_secondText = "Ab";
        pic.m_nTextPlace = TextPlaceAbove;
        // Set after construction, as the file version decides the caption's place: 7 uses the
        // present one, 3 the older one.
        pic.m_nFileVersion = versions[i];
        // No picture was loaded, so the first row with ink belongs to the caption.
        pic.Draw(dc);
        rows[i] = firstInkRow();
    }
    ASSERT_GE(rows[0], 0);
    // One unit is one pixel here, so the difference in rows is the shift itself; it is positive
    // because the older record's caption starts nearer the top.
    EXPECT_EQ(rows[0] - rows[1], 10);
}
