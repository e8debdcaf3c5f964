/*
 * Checks the renderer on three levels: the calls one element chain gives, the box and width it
 * measures, and the pixels left on a raster surface. The helpers build a database around symbol 1,
 * load it from memory and pass its first element to DrawChain or Measure, which work in bare
 * symbol units; tests through Draw add the rectangle, shift, pen and mapping. Elements are nine
 * numbers in the order type, x, y, scale, variant, angle, size 1, size 2, parameter, with 256 as
 * full scale. Expected calls are exact, so a change of rounding or call order fails here.
 */
#include <gtest/gtest.h>

#include "bliss/core/BlissPainter.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/tests/BlissFixture.h"
#include "platform/gfx/RasterSurface.h"

using namespace bliss;
using bliss_test::Element;
using vesk::gfx::RGB;

namespace {

// The calls of drawing one chain (pen width 16), the colour suffix of pixels left out.
std::vector<std::string> DrawnCalls(const std::vector<Element>& elements, int ox = 0, int oy = 0)
{
    BlissData data;
    EXPECT_TRUE(bliss_test::LoadSymbol(data, elements));
    BlissPens pens;
    BlissRenderer renderer(data, pens);
    bliss_test::Recorder r;
    BlissPainter p(r.dc, 0);
    renderer.DrawChain(p, data.FirstElement(1), ox, oy);
    std::vector<std::string> out = r.calls();
    for (auto& s : out)
        if (s.rfind("SetPixel", 0) == 0)
            s = s.substr(0, s.find(')') + 1);
    return out;
}

// The box holds the element without the width of the pen: an upright line of 100 ends at 50, not
// 58. The width that Draw returns does count the pen, so the two figures differ by 16 units at the
// thinnest pen.
BlissBox Measured(const std::vector<Element>& elements)
{
    BlissData data;
    EXPECT_TRUE(bliss_test::LoadSymbol(data, elements));
    BlissPens pens;
    BlissBox box;
    BlissRenderer(data, pens).Measure(data.FirstElement(1), 0, 0, box);
    return box;
}

// With the point at (0,0) the expected coordinates come from size, angle and scale alone. What
// size1 means depends on the type: a length for a line, a radius for a circle, the kind for an
// indicator. A scale of 128 turns a length of 100 into 50, hence x -25 to 25.
Element El(int type, int size1, int size2 = 0, int variant = 0, int angle = 0, int param = 0, int scale = 256)
{
    return {type, 0, 0, scale, variant, angle, size1, size2, param};
}

}  // namespace

TEST(BlissRenderer, DrawsEachElementType)
{
    struct Case {
        const char* name;
        Element element;
        std::vector<std::string> calls;
    };
    // Arcs open evenly to both sides of the element's angle: 90 degrees at radius 100 runs from
    // -45 to 45, and 100 * cos 45 = 70.7 gives the ends (71,-71) and (71,71). The arrow's barbs
    // lie 40 * cos 45 = 28 behind the tip, at x 100 - 28 = 72. For the rectangle and the triangle
    // the variant is the side to leave out; a MoveTo carries the pen over the gap. The full stop
    // has no glyph in the test font and still gives a dot.
    const Case cases[] = {
        {"line", El(4, 100), {"MoveTo(-50,0)", "LineTo(50,0)"}},
        {"line turned", El(4, 100, 0, 0, 90), {"MoveTo(0,-50)", "LineTo(0,50)"}},
        {"line scaled by half", El(4, 100, 0, 0, 0, 0, 128), {"MoveTo(-25,0)", "LineTo(25,0)"}},
        {"circle", El(1, 64), {"Ellipse(-64,64,64,-64)"}},
        {"circle thinner than the pen", El(1, 8), {"SetPixel(0,0)", "Ellipse(-8,8,8,-8)"}},
        {"half circle", El(1, 64, 0, 2), {"Arc(-64,64,64,-64 0,-64 0,64) ccw"}},
        {"arc of 90", El(2, 100, 90), {"Arc(-100,100,100,-100 71,-71 71,71) ccw"}},
        {"wave 1", El(3, 0, 0, 0, 0, 1),
         {"Arc(-144,32,16,-128 0,0 -128,0) ccw", "Arc(-16,128,144,-32 0,0 128,0) ccw"}},
        {"wave 4", El(3, 0, 0, 0, 0, 4),
         {"Arc(-128,144,32,-16 0,0 0,128) ccw", "Arc(-32,16,128,-144 0,0 0,-128) ccw"}},
        {"arrow", El(5, 200, 40),
         {"MoveTo(100,0)", "LineTo(-100,0)", "MoveTo(72,28)", "LineTo(100,0)", "LineTo(72,-28)"}},
        {"arrow head only", El(5, 200, 40, 1), {"MoveTo(0,28)", "LineTo(28,0)", "LineTo(0,-28)"}},
        {"square", El(6, 100),
         {"MoveTo(-50,-50)", "LineTo(50,-50)", "LineTo(50,50)", "LineTo(-50,50)", "LineTo(-50,-50)"}},
        {"rectangle without side 2", El(7, 100, 60, 2),
         {"MoveTo(-50,-30)", "LineTo(50,-30)", "MoveTo(50,30)", "LineTo(-50,30)", "LineTo(-50,-30)"}},
        {"triangle without side 3", El(8, 100, 80, 3),
         {"MoveTo(-50,-40)", "LineTo(50,-40)", "LineTo(0,40)", "MoveTo(-50,-40)"}},
        {"right half of a heart", El(9, 64, 0, 1),
         {"Arc(0,32,32,0 32,16 0,16) ccw", "Arc(-224,89,32,-57 0,-32 32,16) ccw"}},
        {"whole heart", El(9, 64),
         {"Arc(0,32,32,0 32,16 0,16) ccw", "Arc(-224,89,32,-57 0,-32 32,16) ccw", "Arc(-32,32,0,0 0,16 -32,16) ccw",
          "Arc(-32,89,224,-57 -32,16 0,-32) ccw"}},
        {"font character", El(10, 0, 0, 0, 0, 'A'),
         {"MoveTo(0,0)", "LineTo(32,128)", "MoveTo(32,128)", "LineTo(64,0)", "MoveTo(16,64)", "LineTo(48,64)"}},
        {"full stop", El(10, 0, 0, 0, 0, '.'), {"SetPixel(32,0)", "Ellipse(16,16,49,-17)"}},
        {"indicator", El(11, 0, 0, 0, 0, 0, 64), {"MoveTo(-32,32)", "LineTo(0,-32)", "LineTo(32,32)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawnCalls({c.element}), c.calls);
    }
}

TEST(BlissRenderer, SubSymbolsDrawAtTheirElementsPoint)
{
    BlissData data;
    bliss_writer::SetBuilder b(5, 0);
    const int part = b.AddChain({bliss_test::Line(0, 0, 100)});
    // The type 0 element carries the index of the other chain in its size 1. Its point (100,50)
    // moves the line of 100 to x 50 to 150 at y 50. The next element must be back at the symbol's
    // own origin, x -10 to 10 at y 200: the shift holds for the sub-symbol only.
    b.AddSymbol(1, "samen", {{0, 100, 50, 256, 0, 0, part, 0, 0}, bliss_test::Line(0, 200, 20)});
    auto f = b.Build();
    ASSERT_TRUE(data.LoadFromImages(f.tbl, f.sym, f.wrd, bliss_test::kFont));
    BlissPens pens;
    bliss_test::Recorder r;
    BlissPainter p(r.dc, 0);
    BlissRenderer(data, pens).DrawChain(p, data.FirstElement(1), 0, 0);
    EXPECT_EQ(r.calls(), (std::vector<std::string>{"MoveTo(50,50)", "LineTo(150,50)", "MoveTo(-10,200)",
                                                   "LineTo(10,200)"}));
}

TEST(BlissRenderer, DrawsEveryIndicatorKind)
{
    // The position in this list is the kind, so the entries must keep their order; kind 15 draws
    // nothing. Several kinds are others moved sideways, which helps when a figure has to change:
    // kind 7 is kind 6 moved 16 to the left plus the arc of kind 4 moved 16 to the right, and kind
    // 14 has the arcs of kinds 4 and 5 moved 24 outwards, as in -77 - 24 = -101.
    const std::vector<std::vector<std::string>> expected = {
        {"MoveTo(-32,32)", "LineTo(0,-32)", "LineTo(32,32)"},
        {"MoveTo(-64,32)", "LineTo(-32,-32)", "LineTo(0,32)", "SetPixel(64,32)", "Ellipse(52,44,77,19)"},
        {"SetPixel(-64,32)", "Ellipse(-76,44,-51,19)", "MoveTo(0,32)", "LineTo(32,-32)", "LineTo(64,32)"},
        {"MoveTo(-32,-32)", "LineTo(0,32)", "LineTo(32,-32)"},
        {"Arc(-77,45,13,-45 0,-32 0,32) ccw"},
        {"Arc(-13,45,77,-45 0,32 0,-32) ccw"},
        {"SetPixel(0,-32)", "Ellipse(-6,-26,7,-39)", "MoveTo(0,0)", "LineTo(0,-16)", "Arc(-16,32,16,0 0,0 -16,16) ccw"},
        {"SetPixel(-16,-32)", "Ellipse(-22,-26,-9,-39)", "MoveTo(-16,0)", "LineTo(-16,-16)",
         "Arc(-32,32,0,0 -16,0 -32,16) ccw", "Arc(-61,45,29,-45 16,-32 16,32) ccw"},
        {"Arc(-29,45,61,-45 -16,32 -16,-32) ccw", "SetPixel(16,-32)", "Ellipse(10,-26,23,-39)", "MoveTo(16,0)",
         "LineTo(16,-16)", "Arc(0,32,32,0 16,0 0,16) ccw"},
        {"MoveTo(-32,32)", "LineTo(32,0)", "LineTo(-32,-32)"},
        {"MoveTo(32,32)", "LineTo(-32,0)", "LineTo(32,-32)"},
        {"MoveTo(-32,-32)", "LineTo(32,-32)", "LineTo(32,32)", "LineTo(-32,32)", "LineTo(-32,-32)"},
        {"MoveTo(-32,-32)", "LineTo(32,32)", "MoveTo(32,-32)", "LineTo(-32,32)"},
        {"Ellipse(-48,32,16,-32)", "Ellipse(-16,32,48,-32)"},
        {"Arc(-101,45,-11,-45 -24,-32 -24,32) ccw", "Arc(11,45,101,-45 24,32 24,-32) ccw"},
        {},
    };
    for (std::size_t kind = 0; kind < expected.size(); ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(DrawnCalls({El(11, static_cast<int>(kind), 0, 0, 0, 0, 64)}), expected[kind]);
    }
}

TEST(BlissRenderer, MeasuresTheBoxPerElement)
{
    struct Case {
        const char* name;
        Element element;
        int maxX, minY, maxY;
    };
    // The arc facing west lies wholly left of the origin, from -100 to -71, and still gives a maxX
    // of 0, as width is counted from x 0. The test font has no 'M' or 'g', so those boxes can't
    // come from strokes: the character itself decides on 96 units rather than 64, and on the 64
    // units below the line.
    const Case cases[] = {
        {"horizontal wave", El(3, 0, 0, 0, 0, 2), 128, -32, 32},
        {"vertical wave", El(3, 0, 0, 0, 0, 3), 32, -128, 128},
        {"circle", El(1, 50), 50, -50, 50},
        {"arc facing east", El(2, 100, 90), 100, -71, 71},
        {"arc facing west", El(2, 100, 90, 0, 180), 0, -71, 71},
        {"upper half circle", El(1, 64, 0, 2, 90), 64, 0, 64},
        {"turned line", El(4, 100, 0, 0, 90), 0, -50, 50},
        {"heart", El(9, 64), 32, 0, 32},
        {"wide character", El(10, 0, 0, 0, 0, 'M'), 96, 0, 128},
        {"character below the line", El(10, 0, 0, 0, 0, 'g'), 64, -64, 128},
        {"indicator beside", El(11, 1, 0, 0, 0, 0, 64), 72, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlissBox box = Measured({c.element});
        EXPECT_EQ(box.maxX, c.maxX);
        EXPECT_EQ(box.minY, c.minY);
        EXPECT_EQ(box.maxY, c.maxY);
    }
}

TEST(BlissRenderer, ScaleAndPenWidthFollowTheRectangle)
{
    EXPECT_EQ(BlissRenderer::UnitHeight(100), 656);
    EXPECT_EQ(BlissRenderer::UnitHeight(50), 1312);
    struct Case {
        int height, minPen, penWidth;
    };
    // The minimum in pixels is turned into units and never goes under 16. At height 100 a pixel
    // counts as six units, so 3 pixels give 18, while 2 give 12 and are raised to 16. At height
    // 688 a pixel is one unit: 5 is raised to 16 and 20 stays 20.
    const Case cases[] = {{100, 3, 18}, {100, 0, 16}, {100, 2, 16}, {688, 5, 16}, {688, 20, 20}, {2000, 4, 16}};
    for (const Case& c : cases) {
        // Folds both inputs into one number for the failure message: height 100 with pen 3 shows
        // as 10003.
        SCOPED_TRACE(c.height * 100 + c.minPen);
        EXPECT_EQ(BlissRenderer::PenWidthFor(656, c.height, c.minPen), c.penWidth);
    }
}

TEST(BlissRenderer, NothingIsDrawnForEmptyRectanglesOrMissingSymbols)
{
    BlissData data;
    ASSERT_TRUE(bliss_test::LoadSymbol(data, {bliss_test::Line(100, 100, 100)}));
    BlissPens pens;
    BlissRenderer renderer(data, pens);
    // The refused values are, in turn, a width of 0, a height of -1 and a size of 0. Each must be
    // turned down before the mapping mode changes, which the check on MM_TEXT below guards.
    for (BlissPlacement pl : {BlissPlacement{0, 0, 0, 100, 100}, BlissPlacement{0, 0, 100, -1, 100},
                              BlissPlacement{0, 0, 100, 100, 0}}) {
        bliss_test::Recorder r;
        r.backend.recordState = true;
        EXPECT_EQ(renderer.Draw(r.dc, 1, pl), 0);
        EXPECT_TRUE(r.calls().empty());
        EXPECT_EQ(r.dc.GetMapMode(), vesk::gfx::MM_TEXT);
    }
    bliss_test::Recorder r;
    // Number 2 falls within the standard count of 5 that LoadSymbol sets by default, so it is the
    // absent symbol that gives 0 here, not a number out of range.
    EXPECT_EQ(renderer.Draw(r.dc, 2, {0, 0, 100, 100, 100}), 0);   // number without a symbol
    EXPECT_TRUE(r.calls().empty());
    EXPECT_EQ(r.dc.SaveDepth(), 0);
}

TEST(BlissRenderer, CentringShiftsByHalfTheMeasuredWidth)
{
    BlissData data;
    // A line from x 0 to 284: measured 284 + 16 = 300.
    ASSERT_TRUE(bliss_test::LoadSymbol(data, {bliss_test::Line(142, 200, 284)}));
    BlissPens pens;
    BlissRenderer renderer(data, pens);
    bliss_test::Recorder r;
    // Half of the measured 300 goes off every x: 0 becomes -150 and 284 becomes 134. The 16 units
    // for the pen are part of the measured width, which is why the line's own ends are not
    // symmetrical about 0.
    const int width = renderer.Draw(r.dc, 1, {0, 0, 688, 688, 100, true, 1});
    EXPECT_EQ(width, 300);   // one unit per pixel at this height
    EXPECT_EQ(r.calls(), (std::vector<std::string>{"MoveTo(-150,200)", "LineTo(134,200)"}));
    EXPECT_EQ(r.dc.GetMapMode(), vesk::gfx::MM_TEXT);
    EXPECT_EQ(r.dc.SaveDepth(), 0);
}

TEST(BlissRenderer, OptionsOfTheSymbolDatabaseReader)
{
    BlissData data;
    // A line from x 0 to 284 at y 200: measured 300 wide.
    ASSERT_TRUE(bliss_test::LoadSymbol(data, {bliss_test::Line(142, 200, 284)}));
    BlissPens pens;
    {
        // Against the right edge: shifted by the whole measured width.
        bliss_test::Recorder r;
        BlissRenderer renderer(data, pens);
        BlissPlacement pl{0, 0, 688, 688, 100};
        // Moves the symbol by all 300 units, so its line ends at 284 - 300 = -16 and the pen's
        // share of the width stays free before the edge.
        pl.right = true;
        EXPECT_EQ(renderer.Draw(r.dc, 1, pl), 300);
        EXPECT_EQ(r.calls(), (std::vector<std::string>{"MoveTo(-300,200)", "LineTo(-16,200)"}));
    }
    {
        // In the colour of the caller's pen.
        bliss_test::Recorder r;
        // The Recorder leaves pen and brush out of its calls, so this test has to switch them on.
        // Only the colour is taken from the caller's pen: the width is the renderer's 16, not 1.
        // Blue reads as ff0000 because a Windows colour value keeps blue in its high byte.
        r.backend.withPenAndBrush = true;
        r.dc.SelectObject(vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, RGB(0, 0, 255)));
        BlissRenderer(data, pens, {true, false}).Draw(r.dc, 1, {0, 0, 688, 688, 100});
        ASSERT_FALSE(r.calls().empty());
        EXPECT_NE(r.calls().back().find("pen=0:16:ff0000"), std::string::npos) << r.calls().back();
    }
    {
        // A context in another mapping is drawn in device units; its mapping comes back.
        bliss_test::Recorder r;
        r.dc.SetMapMode(vesk::gfx::MM_ANISOTROPIC);
        r.dc.SetWindowExt(2, 2);
        r.dc.SetViewportExt(1, 1);
        // Window extent 2 on viewport extent 1 makes two logical units per pixel, so the 1376 high
        // rectangle is 688 pixels and the width comes to 300. Without the option, below, the same
        // 1376 counts as pixels, which doubles the scale and gives 600.
        EXPECT_EQ(BlissRenderer(data, pens, {false, true}).Draw(r.dc, 1, {0, 0, 1376, 1376, 100}), 300);
        EXPECT_EQ(r.dc.GetMapMode(), vesk::gfx::MM_ANISOTROPIC);
        EXPECT_EQ(BlissRenderer(data, pens).Draw(r.dc, 1, {0, 0, 1376, 1376, 100}), 600);
    }
    int width = 0, height = 0;
    EXPECT_TRUE(BlissRenderer(data, pens).MeasureItem(1, 250, 100, width, height));
    EXPECT_EQ(width, 121);    // round(250 / 688 * (300 + 32))
    EXPECT_EQ(height, 90);    // round(250 / 688 * (224 + 24))
    // Width still holds 121 from the call before, so the 0 below shows that a failed measurement
    // clears it.
    EXPECT_FALSE(BlissRenderer(data, pens).MeasureItem(2, 250, 100, width, height));
    EXPECT_EQ(width, 0);
}

TEST(BlissRenderer, DamagedChainsEnd)
{
    bliss_writer::SetBuilder b(5, 0);
    b.AddSymbol(1, "rond", {bliss_test::Line(0, 0, 10)});
    // Symbol 2: a sub-symbol element that refers to itself.
    b.AddSymbol(2, "zelf", {{0, 0, 0, 256, 0, 0, 2, 0, 0}});
    // The damage is done after Build, because the builder lays out the links itself. Records are
    // 18 bytes, so 18 + 1 is the link field of element 1, and writing 1 there closes the loop.
    auto f = b.Build();
    // Symbol 1's only element chains back to itself.
    bliss_writer::Put16(f.sym, 18 + 1, 1);
    BlissData data;
    ASSERT_TRUE(data.LoadFromImages(f.tbl, f.sym, f.wrd, bliss_test::kFont));
    BlissPens pens;
    BlissRenderer renderer(data, pens);
    for (int number : {1, 2}) {
        bliss_test::Recorder r;
        (void)renderer.Draw(r.dc, number, {0, 0, 100, 100, 100});
        // A line costs two calls, MoveTo and LineTo, so this bound allows at most one visit per
        // element in the file. If the renderer lost its stop on loops, this test would hang or
        // overflow the stack instead of failing neatly.
        EXPECT_LE(r.calls().size(), 2u * static_cast<std::size_t>(data.ElementCount()));
    }
}

namespace {

// Draws a symbol into a 200 x 200 white surface at the bottom left (height
// 200 at size 100: a unit is 200/688 pixel, the symbol unit (u, v) lands at
// pixel ((u + 24) * 200/688, (544 - v) * 200/688)).
struct Raster {
    // The order of these three members matters: they are initialised as declared, and the backend
    // needs the surface just as the context needs the backend.
    vesk::gfx::RasterSurface surface{200, 200};
    vesk::gfx::RasterBackend backend{surface};
    vesk::gfx::DeviceContext dc{backend};
    bool black(int x, int y) const { return surface.getPixel(x, y) == RGB(0, 0, 0); }
    // Both corners belong to the window. The tests look at small windows rather than single
    // pixels, which leaves room for rounding and for a pen of 16 units, 16 * 200/688 = 4.7 pixels
    // wide. Only pure black counts.
    bool anyBlack(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (black(x, y))
                    return true;
        return false;
    }
};

int DrawOn(Raster& r, const std::vector<Element>& elements, int minPen = 0)
{
    BlissData data;
    EXPECT_TRUE(bliss_test::LoadSymbol(data, elements));
    BlissPens pens;
    pens.minPenWidth = minPen;
    return BlissRenderer(data, pens).Draw(r.dc, 1, {0, 0, 200, 200, 100, false, 2});
}

}  // namespace

TEST(BlissRendererRaster, ArcsRunCounterClockwiseWithYUp)
{
    // A 90-degree arc about (256, 256): facing east it lies right of the
    // centre; turned by 90 it faces up on the output.
    Raster east;
    // The point (406,256) lands at ((406 + 24) * 200/688, (544 - 256) * 200/688) = (125,83.7), in
    // the middle of the first window. The two other windows cover points of the same circle that a
    // mirrored or turned arc would hit.
    DrawOn(east, {{2, 256, 256, 256, 0, 0, 150, 90, 0}});
    EXPECT_TRUE(east.anyBlack(122, 81, 127, 86));    // (406, 256)
    EXPECT_FALSE(east.anyBlack(33, 79, 42, 88));     // (106, 256)
    EXPECT_FALSE(east.anyBlack(78, 37, 85, 43));     // (256, 406)
    Raster up;
    // Rows count downwards on the surface, so "up" has to show at row 40, for y 406, and not at
    // row 127, for y 106. Swapping the arc's start and end or losing the flip of y fails here.
    DrawOn(up, {{2, 256, 256, 256, 0, 90, 150, 90, 0}});
    EXPECT_TRUE(up.anyBlack(78, 37, 85, 43));        // (256, 406)
    EXPECT_FALSE(up.anyBlack(78, 124, 85, 130));     // (256, 106)
    EXPECT_FALSE(up.anyBlack(122, 81, 127, 86));     // (406, 256)
}

TEST(BlissRendererRaster, HeartStaysInsideItsMeasuredBox)
{
    // A heart of size 256 about (128, 128): it spans x 0..256 and y 0..256,
    // the tip at (128, 0); nothing is drawn far outside.
    Raster r;
    DrawOn(r, {{9, 128, 128, 256, 0, 0, 256, 0, 0}});
    EXPECT_TRUE(r.anyBlack(40, 155, 50, 160));    // the tip (128, 0)
    EXPECT_TRUE(r.anyBlack(25, 80, 35, 86));      // the left lobe's top (64, 256)
    // The lobes' top at y 256 falls on row 84 and the pen adds some two pixels, so row 70 leaves a
    // margin.
    EXPECT_FALSE(r.anyBlack(0, 0, 199, 70));      // above the lobes
    EXPECT_FALSE(r.anyBlack(95, 0, 199, 199));    // right of the heart
}

TEST(BlissRendererRaster, HouseSnapshot)
{
    // A square with a roof: the square's sides and the roof's top are black,
    // the middle of the square stays white.
    Raster r;
    // The roof's base lies on the square's top at y 256 and its point at 256 + 128 = 384. Variant
    // 3 leaves out the left slope, so the checks look at the point and not at that side. A minimum
    // pen of 2 pixels is only 6 units at this height, so the pen stays at 16.
    const int width = DrawOn(r, {{6, 128, 128, 256, 0, 0, 256, 0, 0}, {8, 128, 320, 256, 3, 0, 256, 128, 0}}, 2);
    EXPECT_EQ(width, 79);   // (256 + 16) * 200 / 688
    EXPECT_TRUE(r.anyBlack(5, 118, 9, 123));      // left side (0, 128)
    EXPECT_TRUE(r.anyBlack(79, 118, 84, 123));    // right side (256, 128)
    EXPECT_TRUE(r.anyBlack(41, 44, 47, 49));      // roof top (128, 384)
    EXPECT_FALSE(r.anyBlack(35, 110, 53, 130));   // inside the house
    EXPECT_FALSE(r.anyBlack(100, 0, 199, 199));   // nothing right of it
}
