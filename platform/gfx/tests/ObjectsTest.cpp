/*
 * Exercises the objects a device context draws with, mostly without a surface: font records, pens
 * and brushes, regions, and finally the list of calls a recording backend keeps. Factories report
 * bad input with a null pointer or a failed result, while a region that cannot be built comes out
 * empty. Regions are compared as whole values, so equal areas must end up in the same form however
 * they were made. The recording test drives a real device context and then looks up the text of
 * its calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/LogFont.h"
#include "platform/gfx/Region.h"

using namespace vesk::gfx;

TEST(LogFont, ReadsTheSixtyByteRecordAndWritesItBack)
{
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.lfFaceName = "Arial";
    auto bytes = lf.ToBytes();
    ASSERT_EQ(bytes.size(), 60u);
    // -24 is 0xFFFFFFE8, so the low byte E8 comes first and the sign fills byte 3. The face name
    // begins at byte 28 and takes the last 32 bytes.
    EXPECT_EQ(bytes[0], 0xE8);   // -24 little-endian
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[28], 'A');
    auto back = LOGFONT::FromBytes(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, lf);
}

TEST(LogFont, FaceNameWithoutTerminatorIsCutAt31AndShortRecordsRefused)
{
    std::vector<std::uint8_t> bytes(60, 0);
    for (int i = 28; i < 60; ++i)
        bytes[static_cast<std::size_t>(i)] = 'x';   // 32 name bytes, no terminator
    auto lf = LOGFONT::FromBytes(bytes);
    ASSERT_TRUE(lf.ok());
    // The 32nd byte is kept for the terminator, so at most 31 characters survive.
    EXPECT_EQ(lf->lfFaceName, std::string(31, 'x'));
    EXPECT_FALSE(LOGFONT::FromBytes(std::span(bytes).first(59)).ok());
}

TEST(Objects, UnknownStylesAreRefused)
{
    EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
    EXPECT_NE(CreatePen(PS_INSIDEFRAME, 4, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    // A pattern brush needs pixels, which this record does not bring here, so it is refused.
    // BS_NULL is a valid request and gives a real brush object that paints nothing.
    EXPECT_EQ(CreateBrushIndirect(LOGBRUSH{BS_PATTERN, 0, 0}), nullptr);
    EXPECT_TRUE(CreateBrushIndirect(LOGBRUSH{BS_NULL, 0, 0})->isNull());
    // An 8 x 8 pattern needs 64 colours; 63 is one short.
    EXPECT_EQ(Brush::Pattern(8, 8, std::vector<COLORREF>(63)), nullptr);
}

TEST(Region, PolygonRegionHoldsCentresInsideByFillMode)
{
    // A square along (0,0)-(4,4) holds 0..3 on both axes.
    const Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A pixel belongs to the region when its centre lies inside: (3,3) has its centre at
    // (3.5,3.5), while that of (4,3) at x = 4.5 is past the edge.
    Region r = Region::FromPolygon(square, ALTERNATE);
    EXPECT_EQ(r, Region::FromRect({0, 0, 4, 4}));
    EXPECT_TRUE(r.PtInRegion(3, 3));
    EXPECT_FALSE(r.PtInRegion(4, 3));
    EXPECT_FALSE(r.PtInRegion(-1, 0));
    struct Case { Rect rect; bool in; };
    // Right and bottom edges are exclusive, so a rectangle starting at x = 4 only touches the
    // square. Reversed corners are put in order first, and a rectangle of no width hits nothing.
    const Case rects[] = {{{3, 3, 10, 10}, true}, {{4, 0, 8, 4}, false}, {{10, 10, 3, 3}, true}, {{1, 1, 1, 5}, false}};
    for (const auto& c : rects)
        EXPECT_EQ(r.RectInRegion(c.rect), c.in) << c.rect.left << "," << c.rect.top;

    // A five-pointed star: its centre is a hole by ALTERNATE, filled by WINDING.
    const Point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    // The outline winds twice around the centre: an even count is outside by ALTERNATE, a nonzero
    // one inside by WINDING. The tip at (50,10) is wound once and is filled.
    EXPECT_FALSE(Region::FromPolygon(star, ALTERNATE).PtInRegion(50, 50));
    EXPECT_TRUE(Region::FromPolygon(star, WINDING).PtInRegion(50, 50));
    EXPECT_TRUE(Region::FromPolygon(star, ALTERNATE).PtInRegion(50, 10));
}

TEST(Region, HugeAndBrokenPolygonsGiveEmptyRegions)
{
    const Point tall[] = {{0, 0}, {1, 0}, {1, 2000000000}};
    // Two billion rows are more than a region takes, so the result is empty instead of a huge list
    // of bands.
    EXPECT_TRUE(Region::FromPolygon(tall, ALTERNATE).IsEmpty());
    const Point pts[] = {{0, 0}, {4, 0}, {4, 4}};
    const int counts[] = {3, 50};   // the second count runs past the points
    Region r = Region::FromPolyPolygon(pts, counts, ALTERNATE);
    // The polygon before the bad count is kept.
    EXPECT_TRUE(r.PtInRegion(3, 1));
}

TEST(Region, OffsetPastTheEndsOfIntCutsOffWhatLeavesInt)
{
    struct Case {
        Rect start;
        int dx, dy;
        Rect expected;  // empty: nothing left
    };
    // Edges past the range are cut to its end. Moving 0..10 by INT_MAX - 5 leaves INT_MAX -
    // 5..INT_MAX, five columns; moving it by INT_MAX puts both edges on INT_MAX and leaves
    // nothing.
    const Case cases[] = {
        {{0, 0, 10, 10}, 3, -4, {3, -4, 13, 6}},
        {{-10, -10, 0, 0}, INT_MAX, INT_MAX, {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}},
        {{0, 0, 10, 10}, INT_MAX - 5, 0, {INT_MAX - 5, 0, INT_MAX, 10}},
        {{0, 0, 10, 10}, 0, INT_MIN, {0, INT_MIN, 10, INT_MIN + 10}},
        {{0, 0, 10, 10}, INT_MAX, 0, {}},
        {{-10, 0, 0, 10}, INT_MIN, 0, {}},
        {{0, 5, 10, 10}, 0, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        Region g = Region::FromRect(c.start);
        g.Offset(c.dx, c.dy);
        EXPECT_EQ(g, Region::FromRect(c.expected)) << c.start.left << " + " << c.dx << ", " << c.start.top << " + " << c.dy;
    }
    // A band that leaves int goes, the other stays.
    Region two = Region::Combine(Region::FromRect({0, 0, 4, 4}), Region::FromRect({0, 10, 8, 12}), RGN_OR);
    // Rows 0..4 move to INT_MAX - 8..INT_MAX - 4, but rows 10..12 would start at INT_MAX + 2.
    two.Offset(0, INT_MAX - 8);
    EXPECT_EQ(two, Region::FromRect({0, INT_MAX - 8, 4, INT_MAX - 4}));
    // Bands that differ only in a span that leaves int become one.
    Region step = Region::Combine(Region::FromRect({0, 0, 4, 8}), Region::FromRect({20, 4, 30, 8}), RGN_OR);
    // Rows 0..4 and 4..8 differ by the span 20..30, which is lost here. The bands must then be
    // merged, or the region would not equal a plain rectangle.
    step.Offset(INT_MAX - 10, 0);
    EXPECT_EQ(step, Region::FromRect({INT_MAX - 10, 0, INT_MAX - 6, 8}));
    EXPECT_EQ(step.Kind(), SIMPLEREGION);
}

TEST(Region, EllipsesWithEdgesAtTheEndsOfInt)
{
    // Taller than a region holds: nothing, however far apart the edges lie.
    const Rect tall[] = {{0, INT_MIN, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {0, -70000, 1, 70000}};
    for (const Rect& r : tall)
        EXPECT_TRUE(Region::FromEllipse(r).IsEmpty()) << r.top << ".." << r.bottom;

    // 100 rows high and as wide as int: the outline stays an ellipse. A row
    // whose centre lies 49.5 from the middle spans ±sqrt(1 - 0.99²) = ±0.141
    // of the half-width; the middle rows span nearly all of it.
    struct Case {
        Rect rect;
        Point in, out;
    };
    // Half of the full width is about 2147 million, and 0.141 of that is 303 million: 200 million
    // is inside and 400 million outside. The last case has reversed corners and half that width,
    // so its limit is near 151 million.
    const Case wide[] = {
        {{INT_MIN, 0, INT_MAX, 100}, {200000000, 0}, {400000000, 0}},
        {{INT_MIN, 0, INT_MAX, 100}, {-200000000, 99}, {-400000000, 99}},
        {{INT_MIN, 0, INT_MAX, 100}, {2000000000, 50}, {INT_MIN, 50}},
        {{1 << 30, 100, -(1 << 30), 0}, {-100000000, 99}, {-200000000, 99}},
    };
    for (const Case& c : wide) {
        Region g = Region::FromEllipse(c.rect);
        EXPECT_TRUE(g.PtInRegion(c.in.x, c.in.y)) << c.in.x << "," << c.in.y;
        EXPECT_FALSE(g.PtInRegion(c.out.x, c.out.y)) << c.out.x << "," << c.out.y;
        EXPECT_FALSE(g.PtInRegion(0, 100));
    }
}

TEST(Region, CombineModes)
{
    Region a = Region::FromRect({0, 0, 4, 4});
    Region b = Region::FromRect({2, 2, 6, 6});
    EXPECT_EQ(Region::Combine(a, b, RGN_AND), Region::FromRect({2, 2, 4, 4}));
    EXPECT_EQ(Region::Combine(a, b, RGN_OR).GetRgnBox(), (Rect{0, 0, 6, 6}));
    Region x = Region::Combine(a, b, RGN_XOR);
    EXPECT_FALSE(x.PtInRegion(3, 3));
    EXPECT_TRUE(x.PtInRegion(5, 5));
    // What is left of a is an L shape, which one rectangle cannot describe.
    Region d = Region::Combine(a, b, RGN_DIFF);
    EXPECT_TRUE(d.PtInRegion(1, 1));
    EXPECT_FALSE(d.PtInRegion(3, 3));
    EXPECT_EQ(d.Kind(), COMPLEXREGION);
}

#include "platform/gfx/RecordingBackend.h"

TEST(Recording, KeepsCallsInLogicalUnitsWithTheirState)
{
    RecordingBackend rec;
    // This adds the pen, brush and raster operation to the recorded shapes, which the expected
    // strings below contain.
    rec.recordState = true;
    DeviceContext dc(rec);
    {
        DcSaver save(dc);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SelectObject(CreatePen(PS_DASH, 1, RGB(255, 0, 0)));
        dc.Rectangle(-320, 240, 0, 0);
        dc.SetArcDirection(AD_CLOCKWISE);
        dc.Arc(0, 0, 10, 10, 10, 5, 5, 0);
        Rect r{0, 0, 200, 50};
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText("&Ja", &r, DT_SINGLELINE | DT_NOCLIP);
    }
    const auto& calls = rec.calls();
    // Matches a complete entry anywhere in the list, so these checks say nothing about order.
    auto has = [&](const std::string& s) {
        return std::find(calls.begin(), calls.end(), s) != calls.end();
    };
    EXPECT_TRUE(has("SaveDC 1"));
    // The coordinates stay as passed in spite of the mapping mode. The pen reads style, width,
    // colour, and red prints as 0000ff because a COLORREF holds red in its low byte.
    EXPECT_TRUE(has("Rectangle(-320,240,0,0) pen=1:1:0000ff brush=0:ffffff rop2=13"));
    EXPECT_TRUE(has("Arc(0,0,10,10 10,5 5,0) cw pen=1:1:0000ff brush=0:ffffff rop2=13"));
    // The prefixed character goes out in the same font, underlined.
    EXPECT_TRUE(has("TextOut(0,0 \"J\") color=000000 font=System:16:u"));
    EXPECT_TRUE(has("RestoreDC 1"));
    // The guard records this when its block ends, so the list is checked after that block.
    EXPECT_EQ(calls.back(), "RestoreDC 1");
}
