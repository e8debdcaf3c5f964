/*
 * Drives the device context with extreme numbers on a 48 by 40 surface. One test sends 300 rounds
 * of random state changes and drawing calls through a single context, so mapping, font, pen and
 * brush carry over from round to round, and it passes by reaching its end. The other strokes an
 * ellipse with very wide pens and reads back one pixel per case. In both, the surface must outlive
 * the backend and the backend the context.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"

using namespace vesk::gfx;

// Calls with coordinates, sizes and modes from a fixed random sequence,
// including extreme values as broken files would give them: nothing may
// write outside the surface (the sanitizers watch) or take unbounded time.
TEST(Stress, RandomCallsStayInsideTheSurface)
{
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One coordinate in six reaches two billion, one in six a hundred thousand, and the other four
    // stay near the surface so that calls also paint. Each value fits int, but a width need not:
    // 2000000000 minus -2000000000 is 4000000000.
    auto coord = [&]() {
        switch (pick(0, 5)) {
        case 0: return pick(-2000000000, 2000000000);
        case 1: return pick(-100000, 100000);
        default: return pick(-50, 100);
        }
    };
    Dib pic = Dib::create(5, 4, 8, RowOrder::BottomUp).value();
    RasterSurface surface(48, 40);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    for (int i = 0; i < 300; ++i) {
        if (pick(0, 9) == 0) {
            dc.SetMapMode(pick(MM_TEXT, MM_ANISOTROPIC));
            // The range around zero includes 0 itself, so degenerate extents are tried along with
            // the ends of int.
            auto ext = [&]() {
                int k = pick(0, 4);
                return k == 0 ? INT_MIN : k == 1 ? INT_MAX : pick(-5000, 5000);
            };
            dc.SetWindowExt(ext(), ext());
            dc.SetViewportExt(ext(), pick(-100, 100));
            dc.SetWindowOrg(coord(), coord());
            dc.SetViewportOrg(coord(), coord());
            LOGFONT lf;
            // INT_MIN has no positive counterpart in int, so code that turns a negative height
            // into a size cannot simply negate it.
            lf.lfHeight = pick(0, 3) == 0 ? INT_MIN : pick(-300, 300);
            lf.lfFaceName = "Arial";
            dc.SelectObject(CreateFontIndirect(lf));
        }
        dc.SelectObject(CreatePen(pick(0, 6), pick(0, 3) == 0 ? pick(0, 100000) : pick(0, 4), RGB(pick(0, 255), 0, 0)));
        dc.SelectObject(pick(0, 2) ? CreateSolidBrush(RGB(0, pick(0, 255), 0)) : CreateHatchBrush(pick(0, 5), 0));
        dc.SetROP2(pick(1, 16));
        dc.SetPolyFillMode(pick(1, 2));
        dc.SetArcDirection(pick(1, 2));
        Point pts[7];
        for (auto& p : pts)
            p = {coord(), coord()};
        switch (pick(0, 14)) {
        case 0: dc.Rectangle(coord(), coord(), coord(), coord()); break;
        case 1: dc.Ellipse(coord(), coord(), coord(), coord()); break;
        case 2: dc.RoundRect(coord(), coord(), coord(), coord(), coord(), coord()); break;
        case 3: dc.Arc(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord()); break;
        case 4: dc.Pie(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord()); break;
        case 5: dc.Chord(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord()); break;
        case 6: dc.MoveTo(coord(), coord()); dc.LineTo(coord(), coord()); break;
        case 7: dc.Polygon(pts, pick(2, 7)); break;
        case 8: dc.PolyBezier(pts, 7); break;
        case 9: dc.ExtFloodFill(coord(), coord(), RGB(0, 0, 0), pick(0, 1)); break;
        case 10: dc.PatBlt(coord(), coord(), coord(), coord(), DSTINVERT); break;
        case 11: {
            Rect r{coord(), coord(), coord(), coord()};
            // The random flags can include DT_CALCRECT, which writes to the rectangle, so each
            // call gets its own.
            dc.DrawText("Een tekst && &meer\r\nregels", &r, static_cast<unsigned>(pick(0, 0xFFF)));
            break;
        }
        case 12: dc.StretchDIBits(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord(), pic); break;
        // The figure is closed before the ellipse joins the path, and EndPath must come before the
        // path can be painted.
        case 13:
            dc.BeginPath();
            dc.Polyline(pts, 4);
            dc.CloseFigure();
            dc.Ellipse(coord(), coord(), coord(), coord());
            dc.EndPath();
            dc.StrokeAndFillPath();
            break;
        default: dc.FrameRect({coord(), coord(), coord(), coord()}, CreateSolidBrush(0)); break;
        }
    }
    SUCCEED();
}

// A pen far wider than the surface, stroking a long outline: every stamp of
// its nib covers the surface, which is painted once and then left alone. The
// pixels are those of the scanned nib: all of them where it covers, none far
// from the outline where it does not.
TEST(Stress, VeryWidePensPaintWhatTheirNibCovers)
{
    struct Case {
        const char* name;
        int penWidth;
        Rect ellipse;
        Point probe;
        COLORREF expected;
    };
    // Half a nib of 300 is 150. In the second case the probe is about 31 from the centre of a
    // circle of radius 2000, so the outline is over 1900 away and the pixel stays white. In the
    // third the outline passes about 10 above and below it.
    const Case cases[] = {
        {"nib wider than the surface", 5000, {0, 0, 48, 40}, {47, 39}, RGB(0, 0, 0)},
        {"nib of 300 along an outline far off", 300, {-2000, -2000, 2000, 2000}, {24, 20}, RGB(255, 255, 255)},
        {"nib of 300 over the outline", 300, {-2000, 10, 2000, 30}, {24, 20}, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        RasterSurface surface(48, 40);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        dc.SelectObject(CreatePen(PS_SOLID, c.penWidth, RGB(0, 0, 0)));
        // The probe lies inside the ellipses, so without the null brush the fill would reach it
        // too and the pixel would not speak for the pen alone.
        dc.SelectObject(DeviceContext::GetStockBrush(NULL_BRUSH));
        dc.Ellipse(c.ellipse);
        EXPECT_EQ(RasterSurface::toNative(surface.getPixel(c.probe.x, c.probe.y)) & 0xFFFFFF, c.expected & 0xFFFFFF)
            << c.name;
    }
}

