/*
 * Checks that a drawing recorded as an enhanced metafile plays back to the same pixels as the
 * drawing made directly. Most tests hand a scene to one helper, which runs it once on a raster
 * surface and once on a recorder, so a scene must draw the same on both runs and keep no state
 * between them. No expected image is stored: the direct drawing is the reference. The last test
 * reads the parsed header instead.
 */
#include "platform/gfx/metafile/EmfRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

// Surfaces, recorder and playback rectangle share this size, so playback does not scale and pixels
// can be compared exactly.
constexpr int kW = 64;
constexpr int kH = 48;

using Scene = std::function<void(DeviceContext&)>;

// Draws the scene straight onto a surface, and through a recording played
// back onto another; the two must agree pixel for pixel.
void expectSameAsRecorded(const Scene& scene, const char* name) {
    RasterSurface direct(kW, kH);
    {
        RasterBackend b(direct);
        DeviceContext dc(b);
        scene(dc);
    }
    // The length is given because the text holds a null, which separates the program's name from
    // the picture's: 4 + 1 + 7 characters.
    EmfRecorder recorder(kW, kH, CString("test\0picture", 12));
    {
        DeviceContext dc(recorder);
        scene(dc);
    }
    auto emf = recorder.toEmf();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(emf.ok()) << name << ": " << emf.error().describe();
    RasterSurface played(kW, kH);
    {
        RasterBackend b(played);
        DeviceContext dc(b);
        Status s = PlayEnhMetaFile(dc, *emf, {0, 0, kW, kH});
        ASSERT_TRUE(s.ok()) << name << ": " << s.error().describe();
    }
    // Counts all differing pixels but describes only the first five, to keep a failure readable.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (direct.getPixel(x, y) != played.getPixel(x, y) && differ++ < 5)
                ADD_FAILURE() << name << ": pixel " << x << "," << y << " " << std::hex << rgbAt(direct, x, y)
                              << " became " << rgbAt(played, x, y);
    EXPECT_EQ(differ, 0) << name;
}

// The two colours mirror each other in red and blue, so swapping those channels would exchange the
// checks and show up.
Dib checkerDib() {
    auto d = Dib::create(4, 3, 24).value();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            d.setPixel(x, y, (x + y) % 2 ? 0xFF8000 : 0x0080FF);
    return d;
}

}  // namespace

TEST(EmfRecorder, ShapesPlayBackAsDrawn) {
    expectSameAsRecorded(
        [](DeviceContext& dc) {
            dc.SelectObject(CreatePen(PS_SOLID, 1, RGB(200, 0, 0)));
            dc.SelectObject(CreateSolidBrush(RGB(0, 120, 0)));
            dc.Rectangle(2, 2, 20, 14);
            dc.Ellipse(22, 2, 40, 20);
            dc.SelectObject(CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)));
            Point tri[3] = {{44, 2}, {60, 10}, {46, 20}};
            dc.Polygon(tri, 3);
            dc.SelectStockObject(NULL_BRUSH);
            dc.SetArcDirection(AD_CLOCKWISE);
            // Runs from the right end of the box to the left; clockwise takes it through the lower
            // half, where the other direction would take the upper.
            dc.Arc(2, 24, 22, 44, 22, 34, 2, 34);
            dc.SelectObject(CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
            Point line[4] = {{24, 26}, {40, 44}, {44, 26}, {60, 44}};
            dc.Polyline(line, 4);
            dc.MoveTo(30, 22);
            dc.LineTo(62, 22);
            // The last pixel of the picture, which a frame or clip one pixel short would lose.
            dc.SetPixel(63, 47, RGB(1, 2, 3));
            dc.FillRect({50, 30, 56, 36}, CreateSolidBrush(RGB(255, 255, 0)));
            // Overlaps the yellow box at (52, 32)-(56, 36), so the result depends on the order of
            // the records.
            dc.InvertRect({52, 32, 60, 40});
        },
        "shapes");
}

TEST(EmfRecorder, MappingSavesAndPicturesPlayBackAsDrawn) {
    Dib dib = checkerDib();
    expectSameAsRecorded(
        [&](DeviceContext& dc) {
            // A y-up space of 640 x 480 units on the 64 x 48 picture.
            dc.SetMapMode(MM_ANISOTROPIC);
            // Device x is (x + 320) / 10 and device y is (240 - y) / 10, so the rectangle's corner
            // (-300, 220) lands on pixel (2, 2) and the 20-unit pen is 2 pixels wide.
            dc.SetWindowOrg(-320, 240);
            dc.SetWindowExt(640, -480);
            dc.SetViewportExt(kW, kH);
            dc.SaveDC();
            dc.SelectObject(CreatePen(PS_SOLID, 20, RGB(0, 0, 160)));
            dc.SelectObject(CreateSolidBrush(RGB(160, 160, 160)));
            dc.Rectangle(-300, 220, -100, 20);
            // Brings back the pen and brush from before the save, while the mapping, set earlier,
            // stays for the shapes below.
            dc.RestoreDC(-1);
            dc.Ellipse(-80, 200, 100, 40);
            dc.Arc(-300, 0, -60, -220, -60, -110, -300, -110);
            dc.SetArcDirection(AD_CLOCKWISE);
            dc.Pie(-40, 0, 200, -220, 200, -110, -40, -110);
            // The height is negative because y grows upward: logical 200 down to 80 is device rows
            // 4 to 16, and each source pixel covers 4 x 4.
            dc.StretchDIBits(120, 200, 160, -120, 0, 0, 4, 3, dib, SRCCOPY);
            // The line at device row 44 crosses the arc and the pie, so a lost mode would change
            // its pixels.
            dc.SetROP2(R2_XORPEN);
            dc.SelectObject(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
            dc.MoveTo(-320, -200);
            dc.LineTo(320, -200);
        },
        "mapping");
}

TEST(EmfRecorder, ClippingPlaysBackAsDrawn) {
    expectSameAsRecorded(
        [](DeviceContext& dc) {
            dc.SelectObject(CreateSolidBrush(RGB(0, 200, 0)));
            dc.SaveDC();
            dc.IntersectClipRect(10, 10, 30, 30);
            // Together the two clips leave (20, 10)-(30, 30), so only that part of the ellipse
            // shows.
            dc.IntersectClipRect(20, 0, 60, 40);
            dc.Ellipse(0, 0, 64, 48);
            dc.RestoreDC(-1);
            // Lies outside that clip, so it appears only if the restore lifted it.
            dc.Rectangle(40, 30, 60, 46);
            // Two separate squares: clipping to their bounding box instead would also colour the
            // gap between them.
            Region two = Region::Combine(Region::FromRect({0, 0, 8, 8}), Region::FromRect({4, 40, 12, 48}), RGN_OR);
            dc.SelectClipRgn(&two);
            dc.FillSolidRect({0, 0, 64, 48}, RGB(255, 0, 255));
        },
        "clipping");
}

TEST(EmfRecorder, TextPlaysBackAsDrawn) {
    expectSameAsRecorded(
        [](DeviceContext& dc) {
            dc.SelectObject(CreateFont(-14, FW_BOLD, false, false, false, "Arial"));
            dc.SetTextColor(RGB(128, 0, 0));
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(2, 2, CString::FromUtf8("Café"));
            // Built inside the scene, so each run passes DrawText a fresh rectangle.
            Rect r{0, 20, kW, kH};
            // The ampersand marks the J for underlining and is not drawn itself.
            dc.DrawText(CString("&Ja"), &r, DT_CENTER | DT_SINGLELINE);
        },
        "text");
}

// INT_MAX - INT_MIN is 2^32 - 1, which int cannot hold, so subtracting such edges in int would
// overflow. Two of the rectangles also have their edges in reverse order.
TEST(EmfRecorder, RectanglesAsWideAsIntPlayBackAsDrawn) {
    expectSameAsRecorded(
        [](DeviceContext& dc) {
            dc.FillSolidRect({INT_MIN, 4, INT_MAX, 12}, RGB(0, 0, 255));
            dc.FillSolidRect({10, INT_MAX, 20, INT_MIN}, RGB(255, 0, 0));
            dc.FrameRect({INT_MAX, 20, INT_MIN, 30}, CreateSolidBrush(RGB(0, 128, 0)));
            dc.InvertRect({0, INT_MIN, 4, INT_MAX});
            dc.FillRgn(Region::FromRect({INT_MIN, 14, INT_MAX, 18}), CreateSolidBrush(RGB(255, 255, 0)));
        },
        "int-wide rectangles");
}

TEST(EmfRecorder, HeaderDescribesThePicture) {
    EmfRecorder recorder(96, 48, CString("VESK"));
    {
        DeviceContext dc(recorder);
        dc.Rectangle(0, 0, 10, 10);
    }
    auto emf = recorder.toEmf();
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    // 96 pixels at 96 per inch are 25.4 mm.
    EXPECT_EQ(emf->header().device, (Size{96, 48}));
    // Frame edges count hundredths of a millimetre, so 2500 is 25 mm, the whole millimetres in
    // 25.4.
    EXPECT_EQ(emf->header().frame.right, 2500);
    EXPECT_EQ(emf->description(), CString("VESK"));
    // Both counts include the header and end records.
    EXPECT_EQ(emf->header().records, emf->records().size());
}
