#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk::gfx;

namespace {

class RasterTest : public ::testing::Test {
protected:
    RasterSurface surface{32, 32, kWhite};
    RasterBackend backend{surface};
    DeviceContext dc{backend};

    // The bounding box of pixels that are not white, (0,0,0,0) when none.
    Rect inked() const
    {
        Rect box{1000, 1000, -1, -1};
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.getPixel(x, y) != kWhite) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.right < 0 ? Rect{} : box;
    }
    int count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                n += surface.getPixel(x, y) == c;
        return n;
    }
};

}  // namespace

TEST_F(RasterTest, RectangleInTheCellSpaceLandsWhereTheSpaceSays)
{
    RasterSurface cell(640, 480, kWhite);
    RasterBackend b(cell);
    DeviceContext c(b);
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(640, -480);
    c.SetViewportExt(640, 480);
    c.SetWindowOrg(-320, 240);
    c.SelectObject(CreateSolidBrush(kRed));
    c.SelectStockObject(NULL_PEN);
    // Top-left quarter of the cell: x -320..0, y 240 (top) .. 0.
    c.Rectangle(-320, 240, 0, 0);
    EXPECT_EQ(cell.getPixel(0, 0), kRed);
    EXPECT_EQ(cell.getPixel(318, 238), kRed);
    EXPECT_EQ(cell.getPixel(319, 100), kWhite);   // the right edge stays out
    EXPECT_EQ(cell.getPixel(100, 239), kWhite);   // and the bottom edge
    EXPECT_EQ(cell.getPixel(330, 250), kWhite);
    // A pen brings the outline to the last column and row inside.
    c.SelectStockObject(BLACK_PEN);
    c.Rectangle(0, 0, 320, -240);                 // bottom-right quarter
    EXPECT_EQ(cell.getPixel(320, 240), kBlack);
    EXPECT_EQ(cell.getPixel(639, 479), kBlack);
    EXPECT_EQ(cell.getPixel(400, 300), kRed);   // the selected brush fills the inside
}

TEST_F(RasterTest, FilledShapesLeaveOutRightAndBottomEdges)
{
    struct Case {
        const char* name;
        bool withPen;
        Rect want;
    };
    // Shapes over (4,4)-(12,12). With a pen they cover 4..11; with a null pen
    // the fill alone covers one less; FillRect covers 4..11.
    const Case cases[] = {
        {"rectangle+pen", true, {4, 4, 12, 12}},
        {"rectangle", false, {4, 4, 11, 11}},
        {"ellipse+pen", true, {4, 4, 12, 12}},
        {"ellipse", false, {5, 5, 11, 11}},      // inside the outline it would have
        {"roundrect+pen", true, {4, 4, 12, 12}},
        {"polygon+pen", true, {4, 4, 13, 13}},   // the outline reaches the far vertices
        {"polygon", false, {4, 4, 12, 12}},
        {"fillrect", false, {4, 4, 12, 12}},
    };
    for (const auto& c : cases) {
        surface.fill(kWhite);
        dc.SelectObject(CreateSolidBrush(kRed));
        dc.SelectStockObject(c.withPen ? BLACK_PEN : NULL_PEN);
        std::string name = c.name;
        const Point square[] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
        if (name.rfind("rectangle", 0) == 0)
            dc.Rectangle(4, 4, 12, 12);
        else if (name.rfind("ellipse", 0) == 0)
            dc.Ellipse(4, 4, 12, 12);
        else if (name.rfind("roundrect", 0) == 0)
            dc.RoundRect(4, 4, 12, 12, 4, 4);
        else if (name.rfind("polygon", 0) == 0)
            dc.Polygon(square, 4);
        else
            dc.FillRect({4, 4, 12, 12}, CreateSolidBrush(kRed));
        EXPECT_EQ(inked(), c.want) << c.name;
    }
}

TEST_F(RasterTest, LinesLeaveOutTheirLastPixel)
{
    dc.MoveTo(2, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(inked(), (Rect{2, 5, 10, 6}));
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{10, 5}));
    surface.fill(kWhite);
    const Point pts[] = {{2, 2}, {2, 9}, {9, 9}};
    dc.Polyline(pts, 3);
    EXPECT_EQ(count(kBlack), 14);
    EXPECT_EQ(surface.getPixel(9, 9), kWhite);
}

TEST_F(RasterTest, PenWidthAndInsideFrame)
{
    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectObject(CreatePen(PS_SOLID, 5, kBlack));
    dc.Rectangle(10, 10, 20, 20);
    Rect centred = inked();
    EXPECT_LT(centred.left, 10);   // a centred wide pen spills outside the box
    surface.fill(kWhite);
    dc.SelectObject(CreatePen(PS_INSIDEFRAME, 5, kBlack));
    dc.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(inked(), (Rect{10, 10, 20, 20}));
}

TEST_F(RasterTest, PenWidthFollowsTheMappingExceptWidthZero)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(8, 8);
    dc.SetViewportExt(32, 32);   // four pixels per unit
    struct Case { int width; int rows; };
    const Case cases[] = {{0, 1}, {1, 4}, {2, 8}};
    for (const auto& c : cases) {
        surface.fill(kWhite);
        dc.SelectObject(CreatePen(PS_SOLID, c.width, kBlack));
        dc.MoveTo(1, 4);
        dc.LineTo(7, 4);
        EXPECT_EQ(inked().Height(), c.rows) << c.width;
    }
    // One-pixel lines leave out their last pixel; wide ones end in a round cap.
    surface.fill(kWhite);
    dc.SelectObject(CreatePen(PS_SOLID, 2, kBlack));
    dc.MoveTo(1, 4);
    dc.LineTo(5, 4);
    EXPECT_GE(inked().right, 5 * 4 + 4);
}

TEST_F(RasterTest, DashedPenLeavesGapsAndFillsThemOnlyWhenOpaque)
{
    dc.SelectObject(CreatePen(PS_DOT, 1, kBlack));
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 1);
    dc.LineTo(30, 1);
    EXPECT_EQ(count(kBlack), 15);   // three on, three off
    EXPECT_EQ(surface.getPixel(3, 1), kWhite);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kRed);
    dc.MoveTo(0, 3);
    dc.LineTo(30, 3);
    EXPECT_EQ(surface.getPixel(3, 3), kRed);
}

TEST_F(RasterTest, ArcsRunCounterClockwiseByDefaultAndClockwiseWhenSet)
{
    // From the east ray to the north ray of a circle around (16,16).
    auto arcTouches = [&](int direction) {
        surface.fill(kWhite);
        dc.SetArcDirection(direction);
        dc.Arc(4, 4, 28, 28, 28, 16, 16, 4);
        bool upperRight = surface.getPixel(24, 7) != kWhite || surface.getPixel(25, 8) != kWhite ||
                          surface.getPixel(24, 8) != kWhite;
        bool lowerLeft = surface.getPixel(7, 24) != kWhite || surface.getPixel(8, 25) != kWhite ||
                         surface.getPixel(8, 24) != kWhite;
        return std::make_pair(upperRight, lowerLeft);
    };
    EXPECT_EQ(dc.GetArcDirection(), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(arcTouches(AD_COUNTERCLOCKWISE), std::make_pair(true, false));
    EXPECT_EQ(arcTouches(AD_CLOCKWISE), std::make_pair(false, true));

    // In a y-up mapping the direction is still the one seen on the device.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(32, -32);
    dc.SetViewportExt(32, 32);
    dc.SetWindowOrg(0, 32);
    surface.fill(kWhite);
    dc.SetArcDirection(AD_COUNTERCLOCKWISE);
    dc.Arc(4, 28, 28, 4, 28, 16, 16, 28);   // east to north on the device
    EXPECT_TRUE(surface.getPixel(24, 7) != kWhite || surface.getPixel(25, 8) != kWhite ||
                surface.getPixel(24, 8) != kWhite);
}

TEST_F(RasterTest, InvertAndXorTwiceRestoreTheImage)
{
    dc.SelectObject(CreateSolidBrush(RGB(10, 200, 30)));
    dc.Ellipse(2, 2, 20, 26);
    dc.TextOut(1, 1, "Ab");
    std::vector<std::uint32_t> before = surface.pixels();

    dc.PatBlt(0, 0, 32, 32, DSTINVERT);
    EXPECT_EQ(surface.getPixel(31, 31), kBlack);
    dc.InvertRect({0, 0, 32, 32});
    EXPECT_EQ(surface.pixels(), before);
    // Inverting does not use the brush, so a null brush inverts all the same
    // (selection handles are drawn that way).
    dc.SelectStockObject(NULL_BRUSH);
    dc.PatBlt(0, 0, 32, 32, DSTINVERT);
    EXPECT_EQ(surface.getPixel(31, 31), kBlack);
    dc.PatBlt(0, 0, 32, 32, DSTINVERT);
    EXPECT_EQ(surface.pixels(), before);
    dc.SelectObject(CreateSolidBrush(RGB(10, 200, 30)));

    dc.SetROP2(R2_XORPEN);
    dc.SelectObject(CreatePen(PS_SOLID, 3, RGB(0x55, 0xAA, 0x0F)));
    dc.SelectObject(CreateSolidBrush(RGB(0x12, 0x34, 0x56)));
    for (int i = 0; i < 2; ++i) {
        dc.Rectangle(5, 5, 25, 25);
        dc.MoveTo(0, 0);
        dc.LineTo(31, 17);
    }
    EXPECT_EQ(surface.pixels(), before);
    dc.SetROP2(R2_NOT);
    dc.Ellipse(3, 3, 30, 30);
    EXPECT_NE(surface.pixels(), before);
    dc.Ellipse(3, 3, 30, 30);
    EXPECT_EQ(surface.pixels(), before);
}

TEST_F(RasterTest, FloodFillStopsAtTheBorderColour)
{
    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    dc.Ellipse(4, 4, 24, 24);
    dc.SelectObject(CreateSolidBrush(RGB(0, 0, 255)));
    EXPECT_TRUE(dc.FloodFill(14, 14, kRed));
    EXPECT_EQ(surface.getPixel(14, 14), RGB(0, 0, 255));
    EXPECT_EQ(surface.getPixel(1, 1), kWhite);        // outside the border
    EXPECT_EQ(surface.getPixel(30, 14), kWhite);
    EXPECT_EQ(surface.getPixel(4, 14), kRed);         // the border itself stays
    // Starting on the border or outside the surface fills nothing.
    EXPECT_FALSE(dc.FloodFill(4, 14, kRed));
    EXPECT_FALSE(dc.FloodFill(-5, 14, kRed));
    // Surface fill replaces one colour only.
    dc.SelectObject(CreateSolidBrush(RGB(0, 255, 0)));
    EXPECT_TRUE(dc.ExtFloodFill(0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(surface.getPixel(31, 31), RGB(0, 255, 0));
    EXPECT_EQ(surface.getPixel(14, 14), RGB(0, 0, 255));
}

TEST_F(RasterTest, PolygonFillModes)
{
    const Point star[] = {{16, 0}, {25, 29}, {1, 11}, {31, 11}, {7, 29}};
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Polygon(star, 5);
    EXPECT_EQ(surface.getPixel(16, 15), kWhite);   // the centre is a hole
    surface.fill(kWhite);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    EXPECT_EQ(surface.getPixel(16, 15), kBlack);
}

TEST_F(RasterTest, PathsStrokeAndFillClosedFigures)
{
    dc.SelectObject(CreateSolidBrush(kRed));
    EXPECT_FALSE(dc.StrokeAndFillPath());   // no path yet
    dc.BeginPath();
    dc.MoveTo(2, 2);
    dc.LineTo(20, 2);
    dc.LineTo(2, 20);
    dc.CloseFigure();
    dc.EndPath();
    EXPECT_EQ(count(kBlack) + count(kRed), 0);   // nothing drawn while building
    EXPECT_TRUE(dc.StrokeAndFillPath());
    EXPECT_EQ(surface.getPixel(2, 2), kBlack);
    EXPECT_EQ(surface.getPixel(11, 11), kBlack);   // the closing edge is stroked
    EXPECT_EQ(surface.getPixel(6, 6), kRed);
    EXPECT_EQ(surface.getPixel(15, 15), kWhite);
    EXPECT_FALSE(dc.FillPath());   // the path was used up

    // Closed shapes inside a path become figures; nothing shows before the fill.
    surface.fill(kWhite);
    dc.SelectStockObject(NULL_PEN);
    dc.BeginPath();
    dc.RoundRect(2, 2, 14, 14, 4, 4);
    dc.Pie(16, 2, 30, 16, 30, 9, 23, 2);
    dc.Chord(2, 16, 14, 30, 14, 23, 2, 23);
    dc.EndPath();
    EXPECT_EQ(count(kRed), 0);
    dc.FillPath();
    EXPECT_EQ(surface.getPixel(8, 8), kRed);
    EXPECT_EQ(surface.getPixel(26, 6), kRed);    // the pie's upper-right quarter
    EXPECT_EQ(surface.getPixel(19, 13), kWhite);  // not its lower-left
    EXPECT_EQ(surface.getPixel(8, 20), kRed);     // the chord's upper half
    EXPECT_EQ(surface.getPixel(8, 27), kWhite);
}

TEST_F(RasterTest, BezierPassesThroughItsEnds)
{
    const Point pts[] = {{2, 28}, {2, 2}, {29, 2}, {29, 28}};
    dc.PolyBezier(pts, 4);
    EXPECT_EQ(surface.getPixel(2, 28), kBlack);
    EXPECT_EQ(surface.getPixel(29, 28), kWhite);   // the last pixel is left out
    EXPECT_TRUE(surface.getPixel(29, 27) == kBlack || surface.getPixel(28, 27) == kBlack);
    // The curve's top, at t = ½, is the point (16, 9) between pixels.
    EXPECT_TRUE(surface.getPixel(16, 9) == kBlack || surface.getPixel(15, 9) == kBlack ||
                surface.getPixel(16, 8) == kBlack || surface.getPixel(15, 8) == kBlack);
    EXPECT_FALSE(dc.PolyBezier(pts, 3));
}

TEST_F(RasterTest, HatchedBrushPaintsLinesAndBackgroundWhenOpaque)
{
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(CreateHatchBrush(HS_CROSS, kRed));
    dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(0, 0, 17, 17);
    EXPECT_EQ(surface.getPixel(0, 5), kRed);
    EXPECT_EQ(surface.getPixel(8, 3), kRed);
    EXPECT_EQ(surface.getPixel(3, 3), kWhite);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.Rectangle(0, 0, 17, 17);
    EXPECT_EQ(surface.getPixel(3, 3), RGB(0, 0, 255));
}

TEST_F(RasterTest, PixelsAndClipping)
{
    EXPECT_EQ(dc.SetPixel(3, 4, kRed), kRed);
    EXPECT_EQ(dc.GetPixel(3, 4), kRed);
    EXPECT_EQ(dc.GetPixel(40, 4), CLR_INVALID);
    dc.SetPixel(-1, 200, kRed);   // outside: ignored
    dc.IntersectClipRect(10, 10, 20, 20);
    dc.FillRect({0, 0, 32, 32}, CreateSolidBrush(kBlack));
    EXPECT_EQ(inked(), (Rect{3, 4, 20, 20}));
    EXPECT_EQ(surface.getPixel(9, 15), kWhite);
    Rect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{10, 10, 20, 20}));
}

// A window's paint region: inside it the very pixels of the whole drawing,
// outside it nothing, as a rectangle and as a region of several pieces.
TEST(RasterClip, RegionShowsThePixelsOfTheWholeDrawing)
{
    auto scene = [](const Region* clip) {
        RasterSurface s(96, 64, kWhite);
        RasterBackend b(s);
        DeviceContext c(b);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExt(960, -640);
        c.SetViewportExt(96, 64);
        c.SetWindowOrg(-480, 320);
        if (clip)
            c.SelectClipRgn(clip);
        c.FillSolidRect({-480, 320, 480, -320}, RGB(200, 220, 240));
        c.SelectObject(CreateHatchBrush(HS_DIAGCROSS, kRed));
        c.SelectObject(CreatePen(PS_SOLID, 40, kBlack));
        c.Ellipse(-400, 300, 100, -250);
        c.SelectObject(CreatePen(PS_DASH, 0, RGB(0, 0, 255)));
        c.MoveTo(-470, -300);
        c.LineTo(470, 310);
        c.InvertRect({0, 100, 300, -100});
        c.SetBkMode(TRANSPARENT);
        c.TextOut(-200, 0, "Wolk");
        const Rect label{-300, -150, 200, -250};
        c.ExtTextOut(-300, -150, ETO_OPAQUE, &label, "Zon");
        Dib picture = Dib::create(7, 5, 24).value();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, RGB(30 * x, 40 * y, 90));
        c.StretchDIBits(-450, 250, 600, -400, 0, 0, 7, 5, picture);
        return s;
    };
    const RasterSurface full = scene(nullptr);
    const Rect box{20, 10, 61, 37};
    const Region pieces = Region::Combine(Region::FromRect(box), Region::FromRect({70, 40, 90, 60}), RGN_OR);
    // A comb: bands of several spans that start and end inside every shape.
    std::vector<Rect> teeth;
    for (int y = 1; y < 64; y += 5)
        for (int x = (y / 5) % 3; x < 96; x += 7)
            teeth.push_back({x, y, x + 4, y + 3});
    const Region comb = Region::Combine(Region::FromRects(teeth), Region::FromEllipse({30, 5, 80, 60}), RGN_XOR);
    for (const Region& clip : {Region::FromRect(box), pieces, comb}) {
        const RasterSurface part = scene(&clip);
        int wrong = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                wrong += part.getPixel(x, y) != (clip.PtInRegion(x, y) ? full.getPixel(x, y) : kWhite);
        EXPECT_EQ(wrong, 0) << clip.Kind();
    }
}

// Filling the paint box covers the whole clip also where a logical unit is
// wider than a pixel and the clip box rounds inward.
TEST(RasterClip, PaintBoxCoversEveryPixelOfTheClip)
{
    for (const Rect& clipRect : {Rect{2, 2, 9, 7}, Rect{5, 3, 6, 4}, Rect{1, 6, 30, 20}}) {
        RasterSurface s(32, 32, kWhite);
        RasterBackend b(s);
        DeviceContext c(b);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExt(3, -3);
        c.SetViewportExt(4, 4);
        c.SetWindowOrg(-7, 5);
        const Region clip = Region::FromRect(clipRect);
        c.SelectClipRgn(&clip);
        c.FillSolidRect(c.GetPaintBox(), kRed);
        int missed = 0;
        for (int y = clipRect.top; y < clipRect.bottom; ++y)
            for (int x = clipRect.left; x < clipRect.right; ++x)
                missed += s.getPixel(x, y) != kRed;
        EXPECT_EQ(missed, 0) << clipRect.left << "," << clipRect.top;
    }
    // Without a clip it is the clip box as it was.
    RasterSurface s(32, 32, kWhite);
    RasterBackend b(s);
    DeviceContext c(b);
    Rect box;
    c.GetClipBox(&box);
    EXPECT_EQ(c.GetPaintBox(), box);
}

// Without a clip the paint box covers the whole surface under any mapping,
// and is the clip box itself where the surface's edges fall on whole units.
TEST(RasterClip, PaintBoxWithoutClipCoversTheWholeSurface)
{
    const struct {
        int width, height;
        Size window, viewport;
        Point windowOrg, viewportOrg;
        bool edgesOnUnits;
    } cases[] = {
        // The sheet view 1,190 pixels wide: 360 units are 640 pixels.
        {1190, 40, {360, 270}, {640, 480}, {}, {}, false},
        {1190, 893, {360, -270}, {640, 480}, {}, {}, false},
        {1399, 7, {320, 240}, {640, 480}, {}, {}, false},
        // Smaller than a pixel, mirrored, moved.
        {601, 451, {1000, 750}, {640, 480}, {}, {}, false},
        {97, 61, {-7, 5}, {16, 9}, {3, -2}, {5, 4}, false},
        {97, 61, {30, -13}, {-4, 3}, {-11, 0}, {90, 0}, false},
        // Whole units: two pixels to a unit, and one to one.
        {640, 480, {320, 240}, {640, 480}, {}, {}, true},
        {640, 480, {320, -240}, {640, 480}, {5, 7}, {}, true},
        {33, 17, {1, 1}, {1, 1}, {}, {}, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(::testing::Message() << t.width << "x" << t.height << " window " << t.window.cx << "," << t.window.cy
                                        << " viewport " << t.viewport.cx << "," << t.viewport.cy);
        RasterSurface s(t.width, t.height, kWhite);
        RasterBackend b(s);
        DeviceContext c(b);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExt(t.window.cx, t.window.cy);
        c.SetViewportExt(t.viewport.cx, t.viewport.cy);
        c.SetWindowOrg(t.windowOrg.x, t.windowOrg.y);
        c.SetViewportOrg(t.viewportOrg.x, t.viewportOrg.y);
        c.FillSolidRect(c.GetPaintBox().Normalized(), kRed);
        int missed = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                missed += s.getPixel(x, y) != kRed;
        EXPECT_EQ(missed, 0);
        if (t.edgesOnUnits) {
            Rect box;
            c.GetClipBox(&box);
            EXPECT_EQ(c.GetPaintBox(), box);
        }
    }
}

TEST_F(RasterTest, WildCoordinatesDoNotHang)
{
    dc.MoveTo(-2000000000, -2000000000);
    dc.LineTo(2000000000, 2000000000);
    dc.SelectObject(CreatePen(PS_SOLID, 1000000, kBlack));
    dc.Ellipse(-100000000, -100000000, 100000000, 100000000);
    const Point pts[] = {{0, 0}, {2000000000, 5}, {5, 2000000000}};
    dc.Polygon(pts, 3);
    SUCCEED();
}

TEST_F(RasterTest, FocusRectangleIsDottedAndGoesAwayWhenDrawnTwice)
{
    dc.DrawFocusRect({2, 2, 12, 8});
    EXPECT_EQ(surface.getPixel(2, 2), kBlack);
    EXPECT_EQ(surface.getPixel(3, 2), kWhite);   // every other pixel
    EXPECT_EQ(surface.getPixel(11, 7), kBlack);
    EXPECT_EQ(surface.getPixel(5, 5), kWhite);   // only the frame
    EXPECT_EQ(inked(), (Rect{2, 2, 12, 8}));
    dc.DrawFocusRect({2, 2, 12, 8});
    EXPECT_EQ(count(kWhite), 32 * 32);
}

// A dashed outline that leaves the surface in many short pieces and comes
// back is not walked pixel by pixel out there, yet its dashes meet the
// surface where they would have: the same as drawn on a surface large
// enough to hold the whole outline.
TEST(RasterDash, PiecesOffTheSurfaceKeepTheDashInStep)
{
    std::vector<Point> pts = {{2, 5}, {20, 5}};
    for (int i = 1; i <= 40; ++i)
        pts.push_back({20 + 7 * i, 5 + 3 * i});   // away, in short pieces
    for (int i = 39; i >= 0; --i)
        pts.push_back({20 + 7 * i, 25 + 2 * i});   // and back
    pts.push_back({2, 25});
    for (int style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
        SCOPED_TRACE(style);
        RasterSurface small(32, 32, kWhite), large(320, 160, kWhite);
        for (RasterSurface* s : {&small, &large}) {
            RasterBackend backend(*s);
            DeviceContext dc(backend);
            dc.SelectObject(CreatePen(style, 1, kBlack));
            dc.Polyline(pts.data(), static_cast<int>(pts.size()));
        }
        int inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                EXPECT_EQ(small.getPixel(x, y), large.getPixel(x, y)) << x << "," << y;
                inked += small.getPixel(x, y) == kBlack;
            }
        EXPECT_GT(inked, 10);
    }
}
