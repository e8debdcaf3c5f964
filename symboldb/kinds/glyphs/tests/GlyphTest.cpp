/*
 * Exercises the glyph code from the geometry helpers up to whole glyph files. Elements are drawn
 * either into a recorder, whose calls are compared as text, or onto a raster surface, whose pixels
 * are read back. Glyph files are mostly built and read in memory streams, so the byte layout can
 * be checked record by record. Each test sets up its own objects, and within a test the steps
 * often build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>

#include <unistd.h>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/framework/Database.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// The raster surface starts in this colour, so a pixel that still has it was not painted.
constexpr gfx::COLORREF kWhite = gfx::RGB(255, 255, 255);

// The order of the members matters: the device context is built on the backend and the canvas on
// the context, and they are destroyed in reverse.
struct Recorder {
    gfx::RecordingBackend backend{{256, 256}};
    gfx::DeviceContext dc{backend};
    TCanvas canvas{dc};
    // The recorded calls that start with a name, joined.
    std::string calls(const std::string& name) const
    {
        std::string out;
        // A call counts when its text begins with the name, and its arguments are cut off at the
        // bracket. The result shows which calls came and how many, such as "LineTo;LineTo;", but
        // not where they drew.
        for (const std::string& c : backend.calls())
            if (c.rfind(name, 0) == 0)
                out += c.substr(0, c.find('(')) + ";";
        return out;
    }
};

// Scale is left at its default, and the centre is the middle of the 256 by 256 recorder, which is
// also the reference point GlyphWith sets. With direction 0 an element's points come out
// unchanged.
TGlyphDrawArgs Unscaled(std::uint8_t direction = 0)
{
    TGlyphDrawArgs a;
    a.Centre = {128, 128};
    a.Direction = direction;
    a.PenWidth = 1;
    return a;
}

// Takes over the element. A null one gives a glyph without elements, enough for tests that look
// only at codes.
std::unique_ptr<TGlyph> GlyphWith(std::uint32_t code, std::unique_ptr<TDrawElement> e)
{
    auto g = std::make_unique<TGlyph>();
    g->Code = code;
    g->RefPoint = {128, 128};
    if (e)
        g->Elements.push_back(std::move(e));
    return g;
}

}  // namespace

TEST(GlyphGeometry, DirectionsTurningCompositesAndColumns)
{
    // 0x0F is 7 * 45 + 22 = 337. 0x13 gives the same 135 as 3 would, because the upper bits do not
    // count, while 0x33 and 0x34 are whole-byte exceptions.
    const std::pair<int, int> degrees[] = {{0, 0},    {2, 90},    {7, 315},  {8, 22},   {0x0A, 112},
                                           {0x0F, 337}, {0x13, 135}, {0x33, 10}, {0x34, 350}};
    for (auto [d, expected] : degrees)
        EXPECT_EQ(DirectionToDegrees(static_cast<std::uint8_t>(d)), expected) << d;

    TPointArray pts = {{10, 0}};
    RotatePoints(pts, {0, 0}, 90);
    EXPECT_EQ(pts[0], (TPoint{0, 10}));
    EXPECT_EQ(RotatePoint({10, 0}, {0, 0}, -90), (TPoint{0, 10})) << "one point turns the other way";

    // The parts start at 9 so that one left unwritten would show. The three calls form a chain:
    // the second edits what the first filled in, and the third must clear what the second left.
    std::uint32_t p5 = 9, p2 = 9, p3 = 9, p4 = 9, p6 = 9;
    ASSERT_TRUE(GetCompositeParts(0x1C0197, p5, p2, p3, p4, p6));
    EXPECT_EQ(p6, 0x180001u);
    ASSERT_TRUE(GetCompositeParts(0x1C01A5, p5, p2, p3, p4, p6));
    EXPECT_EQ(p3, 0u) << "takes the class-3 part away";
    EXPECT_EQ(p6, 0x180001u) << "and leaves the others";
    // 0x1C01A8 is the first code after those that take a part away.
    EXPECT_FALSE(GetCompositeParts(0x1C01A8, p5, p2, p3, p4, p6));
    EXPECT_EQ(p5 | p2 | p3 | p4 | p6, 0u);

    // Two columns of 100 have w = 50 and m = 10, so the second is pulled back by 5. Three columns
    // of 90 have m = 6 and a shift of (6 - 6 * 2 / 2) * 2 = 0, so they meet edge to edge.
    EXPECT_EQ(SplitRect({0, 0, 100, 10}, 2, 0), (TRect{0, 0, 50, 10}));
    EXPECT_EQ(SplitRect({0, 0, 100, 10}, 2, 1), (TRect{45, 0, 95, 10}));
    EXPECT_EQ(SplitRect({0, 0, 90, 10}, 3, 2), (TRect{60, 0, 90, 10}));
}

TEST(GlyphGeometry, RoundingTurningAndColumnsAtTheEdgesOfTheIntRange)
{
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    const std::pair<double, int> rounded[] = {
        {2.5, 2},
        {-2.5, -2},
        {3.5, 4},
        {2147483647.4, kMax},
        {-2147483648.4, kMin},
        {3e9, kMax},
        {-3e9, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (auto [v, expected] : rounded)
        EXPECT_EQ(GlyphRound(v), expected) << v;

    // A point the whole int range away from the centre, turned a quarter.
    TPointArray far = {{kMax, 0}};
    // The offset is 4294967295, more than an int holds. Its cosine share rounds to 0, which leaves
    // x at kMin, and its sine share is held at kMax.
    RotatePoints(far, {kMin, 0}, 90);
    EXPECT_EQ(far[0], (TPoint{kMin, kMax}));
    EXPECT_EQ(RotatePoint({kMax, 0}, {kMin, 0}, -90), (TPoint{kMin, kMax}));

    // Columns: w = width div n, m = w div 5, o = Round((m - m (n - 1) / 2) i),
    // edges left + i w - o and left + (i + 1) w - o, kept to the int range.
    const struct {
        const char* what;
        TRect r;
        int count, index;
        TRect column;
    } columns[] = {
        {"100 wide, the first of two", {0, 0, 100, 10}, 2, 0, {0, 0, 50, 10}},
        {"100 wide, the second of two", {0, 0, 100, 10}, 2, 1, {45, 0, 95, 10}},
        // w = 2147483647, m = 429496729, o = Round(214748364.5) = 214748364.
        {"the whole int range, the first of two", {kMin, 0, kMax, 10}, 2, 0, {kMin, 0, -1, 10}},
        {"the whole int range, the second of two", {kMin, 0, kMax, 10}, 2, 1, {-214748365, 0, 1932735282, 10}},
        // w = 500000000, m = 100000000, o = -150000000: the last column runs past the end.
        {"2e9 wide up to the end, the last of four", {147483647, 0, kMax, 10}, 4, 3, {1797483647, 0, kMax, 10}},
        // o = (400000 - 400000 * 999 / 2) * 999, about -2e11.
        {"2e9 wide, the last of a thousand", {0, 0, 2000000000, 10}, 1000, 999, {kMax, 0, kMax, 10}},
    };
    // For the second half of the int range the left edge is -2147483648 + 2147483647 - 214748364 =
    // -214748365. In the last of a thousand both edges lie far beyond kMax, so the column has no
    // width.
    for (const auto& c : columns)
        EXPECT_EQ(SplitRect(c.r, c.count, c.index), c.column) << c.what;
}

TEST(GlyphElements, RecordsInBothSizes)
{
    // A 16-byte frame: box (10, 20)..(30, 60), stored fill byte 0.
    const std::uint8_t frame16[16] = {grEllipse, 10, 20, 30, 60, 0};
    TEllipse e;
    // The box becomes a centre, ((10 + 30) / 2, (20 + 60) / 2) = (20, 40), with radii 10 and 20.
    // The first of the ellipse's points is its left end.
    e.LoadRecord16(frame16);
    EXPECT_EQ(e.Center, (TPoint{20, 40}));
    EXPECT_EQ(e.RadiusX, 10);
    EXPECT_EQ(e.RadiusY, 20);
    EXPECT_EQ(e.FillKind, 255) << "a stored 0 leaves the brush as the canvas has it";
    EXPECT_EQ(e.Points[0], (TPoint{10, 40}));

    std::uint8_t r32[32] = {};
    // The fill is stored one higher than the kind, 2 as 3, which leaves the stored 0 for "no fill
    // of its own", read as 255.
    e.FillKind = 2;
    e.SaveRecord(r32);
    EXPECT_EQ(r32[0], grEllipse);
    EXPECT_EQ(r32[9], 3);
    TEllipse back;
    back.LoadRecord32(r32);
    EXPECT_EQ(back.Center, e.Center);
    EXPECT_EQ(back.RadiusY, 20);
    EXPECT_EQ(back.FillKind, 2);

    TLine line;
    // Neither -5 nor 300 fits an unsigned byte, so these points show that the 32-byte record keeps
    // wider, signed coordinates.
    line.Points = {{-5, 300}, {255, 0}};
    std::uint8_t l32[32] = {};
    line.SaveRecord(l32);
    TLine lineBack;
    lineBack.LoadRecord32(l32);
    EXPECT_EQ(lineBack.Points, line.Points);

    // A polygon run whose count exceeds the points given leaves the rest at (0, 0).
    const std::uint8_t poly16[16] = {grPolygonFill2, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    TPolygon p;
    // After the type and the count, 14 bytes remain, room for seven points, so index 6 is the last
    // one read and 7 and 8 are filled in.
    p.LoadRecord16(poly16);
    ASSERT_EQ(p.Points.size(), 9u);
    EXPECT_EQ(p.Points[6], (TPoint{13, 14}));
    EXPECT_EQ(p.Points[8], (TPoint{0, 0}));
}

TEST(GlyphElements, EditingOperations)
{
    TPolygon triangle(3);
    triangle.Points = {{0, 0}, {100, 0}, {50, 80}};
    // A polygon of three points refuses to lose one: the result is -1 and the points stay.
    EXPECT_EQ(triangle.DeletePoint(1), -1);
    EXPECT_EQ(triangle.Points.size(), 3u);

    TLine line;
    // The two points are one pixel apart, so both are within reach of (10, 10).
    line.Points = {{10, 10}, {11, 11}};
    EXPECT_EQ(line.HitPoint({10, 10}), 1) << "the later point within reach wins";
    EXPECT_EQ(line.HitPoint({50, 50}), -1);

    // A point near the bottom edge goes between its ends; a point far away nowhere.
    EXPECT_EQ(FindInsertIndex(triangle.Points, {50, 2}, true), 1);
    // The answer is the index the new point would take, or -1 when no edge is near enough.
    EXPECT_EQ(FindInsertIndex(triangle.Points, {200, 200}, true), -1);
    // Exactly on an edge: Heron's product rounds near 0 and must still count.
    EXPECT_EQ(FindInsertIndex({{0, 0}, {3, 1}, {9, 3}}, {6, 2}, false), 2);
    // Changes the triangle, so it comes after the look-ups that expect three points. It picks the
    // same place FindInsertIndex gave for (50, 2).
    EXPECT_EQ(triangle.InsertPointAt({50, 2}), 1);
    EXPECT_EQ(triangle.Points.size(), 4u);
}

// Points as an editor may set them, and rectangles at the ends of the int range.
TEST(GlyphElements, EditedAndDrawnAtTheEdgesOfTheIntRange)
{
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    TLine line;
    line.Points = {{kMax, kMin}, {0, 0}};
    // Each coordinate is held on its own: the first point is already at both ends and stays, while
    // the second moves by the full step.
    line.Move(1, -1);
    EXPECT_EQ(line.Points, (TPointArray{{kMax, kMin}, {1, -1}}));
    // The distance here is far beyond an int; a wrapped difference could look like a hit.
    EXPECT_EQ(line.HitPoint({kMin, kMax}), -1);
    EXPECT_EQ(FindInsertIndex({{kMin, kMin}, {kMax, kMax}}, {0, 0}, false), 1);
    line.Points = {{kMax, 0}, {0, 0}};
    // The point at 0 lies 2^31 from the centre. Doubled, that would put it at 2^31, one past kMax,
    // so it is held there.
    line.ScaleAbout({kMin, 0}, 2.0);
    EXPECT_EQ(line.Points[0], (TPoint{kMax, 0}));
    EXPECT_EQ(line.Points[1], (TPoint{kMax, 0}));

    line.Points = {{kMin, 0}, {kMax, 0}};
    Recorder r;
    line.Draw(r.canvas, Unscaled(0x10));  // mirrored about x = 128
    // Mirroring takes x to 256 - x. For kMin that is above the range and is held at kMax. The
    // other end is 256 - 2^31 = kMin + 256, as kMax becomes 2^31 in single precision.
    EXPECT_EQ(line.DrawPoints, (TPointArray{{kMax, 0}, {kMin + 256, 0}}));

    TEllipse e;
    e.Center = {kMax, kMin};
    e.RadiusX = e.RadiusY = 10;
    // The points come in the order left, top, right, bottom. Top and right would pass the ends of
    // the range and collapse onto the centre, while left and bottom keep their distance of 10.
    e.UpdatePoints();
    EXPECT_EQ(e.Points, (TPointArray{{kMax - 10, kMin}, {kMax, kMin}, {kMax, kMin}, {kMax, kMin + 10}}));
    e.Move(1, -1);
    EXPECT_EQ(e.Center, (TPoint{kMax, kMin}));
    TRectangle box;
    box.Center = {kMax, kMax};
    box.RadiusX = box.RadiusY = 10;
    box.UpdatePoints();
    // Corner 2 is the one for which both coordinates would run past kMax.
    EXPECT_EQ(box.Outline.Points[2], (TPoint{kMax, kMax}));

    // A diagonal glyph (0, 0)..(255, 255) about its middle, drawn into rectangles at the ends.
    TGlyphDB db;
    auto diagonal = std::make_unique<TLine>();
    diagonal->Points = {{0, 0}, {255, 255}};
    db.Glyphs.Items.push_back(GlyphWith(0x10, std::move(diagonal)));
    const struct {
        const char* what;
        TRect rect;
        // The slack of 512 is for the last case: neighbouring single-precision values just below
        // 2^31 are 128 apart.
        int fromX, toX, tolerance;
    } rects[] = {
        {"255 wide", {0, 0, 255, 255}, 0, 255, 0},
        // The offset is 2147483392; the far end, 2147483647 exactly, is 2^31 in single precision.
        {"255 wide up to the end", {kMax - 255, kMax - 255, kMax, kMax}, kMax - 255, kMax, 0},
        // The scale is about 16843009 and the offset about -2155905280, below the int
        // range; the far end, in single precision, lies near 2139062016.
        {"the whole int range", {kMin, kMin, kMax, kMax}, kMin, 2139062016, 512},
    };
    for (const auto& c : rects) {
        Recorder rec;
        db.DrawGlyph(0x10, rec.canvas, c.rect, 0, 0, {}, 1, nullptr);
        // A scan that does not match its call leaves the variables as they were, so after the loop
        // they hold the last MoveTo and LineTo. The y value is read but not compared.
        int fromX = 0, toX = 0, y = 0;
        for (const std::string& call : rec.backend.calls()) {
            std::sscanf(call.c_str(), "MoveTo(%d,%d)", &fromX, &y);
            std::sscanf(call.c_str(), "LineTo(%d,%d)", &toX, &y);
        }
        EXPECT_EQ(fromX, c.fromX) << c.what;
        EXPECT_NEAR(toX, c.toX, c.tolerance) << c.what;
    }
}

TEST(GlyphElements, DirectionsMirrorAndTurnThePoints)
{
    // Draw puts its result in DrawPoints and leaves Points alone, so the same line can be drawn
    // three times, each time from its original points.
    TLine line;
    line.Points = {{100, 50}, {200, 50}};
    Recorder r;
    line.Draw(r.canvas, Unscaled());
    EXPECT_EQ(line.DrawPoints, (TPointArray{{100, 50}, {200, 50}})) << "direction 0 and scale 1 keep the points";

    // 0x10 is the mirror and the low bits, 2, are 90 degrees. (100, 50) goes to (156, 50), an
    // offset of (28, -78), which turns into (78, 28) and lands on (206, 156).
    line.Draw(r.canvas, Unscaled(0x12));
    // Mirrored about x = 128, then turned by 90 degrees about (128, 128).
    EXPECT_EQ(line.DrawPoints, (TPointArray{{206, 156}, {206, 56}}));

    // 0x33 has the 0x10 bit set as well, yet must not mirror. The second point is (72, -78) from
    // the centre, so its x is 128 + 84 = 212.
    line.Draw(r.canvas, Unscaled(0x33));  // 10 degrees, no mirror
    EXPECT_EQ(line.DrawPoints[1].x, 128 + GlyphRound(72 * std::cos(10 * std::numbers::pi / 180) + 78 * std::sin(10 * std::numbers::pi / 180)));
}

TEST(GlyphElements, TurnedCirclesStayEllipsesAndTurnedEllipsesFillInside)
{
    TEllipse circle;
    circle.Center = {100, 100};
    circle.RadiusX = circle.RadiusY = 20;
    circle.UpdatePoints();
    Recorder rec;
    // With equal radii a quarter turn changes nothing but the centre, so a plain Ellipse call is
    // enough and no curve is expected.
    circle.Draw(rec.canvas, Unscaled(2));
    EXPECT_EQ(rec.calls("Ellipse"), "Ellipse;");
    EXPECT_EQ(rec.calls("PolyBezier"), "");

    TEllipse oval;
    oval.Center = {128, 128};
    oval.RadiusX = 60;
    oval.RadiusY = 20;
    oval.FillKind = 3;
    oval.UpdatePoints();
    // Recorded calls would not show where a fill ends up, so this part paints real pixels.
    gfx::RasterSurface surface(256, 256, kWhite);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    TGlyphDrawArgs args = Unscaled(2);  // a quarter turn: the long axis stands upright
    args.Pen = {0, 0x000000, 0x00FF00};
    oval.Draw(canvas, args);
    // Upright, the oval reaches from 68 to 188 in y and from 108 to 148 in x. (128, 175) lies
    // inside it, while (170, 128) would be inside only if the oval had not been turned.
    EXPECT_EQ(surface.getPixel(128, 128), gfx::RGB(0, 255, 0)) << "filled inside";
    EXPECT_EQ(surface.getPixel(128, 175), gfx::RGB(0, 255, 0)) << "along the upright axis";
    EXPECT_EQ(surface.getPixel(170, 128), kWhite) << "not beyond the short axis";
    EXPECT_EQ(surface.getPixel(5, 5), kWhite) << "the fill does not leak";
}

TEST(GlyphDB, FileRoundTripAndOlderLayout)
{
    // Collects message boxes for the whole test. The single box expected near the end therefore
    // also shows that none of the earlier reads raised one.
    ScriptedMessageBoxes boxes;
    TGlyphDB db;
    db.SetFileName("glyphs.dat");
    auto poly = std::make_unique<TPolygon>();
    poly->FillKind = 2;
    // Ten points do not fit one 32-byte polygon record, so this element must be split on saving
    // and joined again on reading.
    for (int i = 0; i < 10; ++i)
        poly->Points.push_back({i * 10, 255 - i});
    auto g = GlyphWith(MakeGlyphCode(5, 1, 2, 3), std::move(poly));
    auto rect = std::make_unique<TRectangle>();
    rect->Center = {50, 60};
    rect->RadiusX = 20;
    rect->RadiusY = 10;
    rect->FillKind = 1;
    rect->UpdatePoints();
    g->Elements.push_back(std::move(rect));
    g->AttrPoints[4] = 200;
    db.Glyphs.Items.push_back(std::move(g));

    TMemoryStream out;
    ASSERT_TRUE(db.WriteGlyphFile(out));
    // Header, glyph, attributes, two polygon records, the rectangle.
    EXPECT_EQ(out.Size(), 66 + 5 * 32);

    TGlyphDB back;
    TMemoryStream in(out.Data());
    ASSERT_TRUE(back.ReadGlyphFile(in));
    EXPECT_EQ(back.FormatVersion, 2u);
    TGlyph* glyph = back.FindGlyph(MakeGlyphCode(5, 1, 2, 3));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->AttrPoints[4], 200);
    ASSERT_EQ(glyph->Elements.size(), 2u);
    // A cast to a reference throws if the element came back as another type, which fails the test
    // at once.
    auto& p = dynamic_cast<TPolygon&>(*glyph->Elements[0]);
    EXPECT_EQ(p.FillKind, 2);
    ASSERT_EQ(p.Points.size(), 10u);
    EXPECT_EQ(p.Points[9], (TPoint{90, 246}));
    auto& r = dynamic_cast<TRectangle&>(*glyph->Elements[1]);
    EXPECT_EQ(r.Center, (TPoint{50, 60}));
    EXPECT_EQ(r.FillKind, 1);

    // Opened from its file, as the database manager opens it: the glyph file's reader is the database's own.
    {
        const vesk::test::ScopedTempDir scratch("vesk-glyphs");
        const std::filesystem::path file = scratch / "glyphs.gly";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before Open reads it.
        std::ofstream(file, std::ios::binary) << out.Data();
        TGlyphDB opened;
        opened.SetFileName(ToStoredPath(file));
        EXPECT_TRUE(opened.Open(omRead));
        EXPECT_NE(opened.FindGlyph(MakeGlyphCode(5, 1, 2, 3)), nullptr);
        opened.Unlock();
    }

    // An older file: 16-byte records, no header, duplicates allowed.
    std::string old;
    // Appends one record, padded with zeros to 16 bytes; the list may hold at most 16 values.
    const auto rec = [&old](std::initializer_list<int> bytes) {
        std::string r(16, '\0');
        int i = 0;
        for (int b : bytes)
            r[static_cast<size_t>(i++)] = static_cast<char>(b);
        old += r;
    };
    // The code is stored low byte first, so 0x34, 0x12 is 0x1234. The 2 after it is the number of
    // records that belong to the glyph, and the 7 is its kind.
    rec({grGlyph, 0, 0, 0x34, 0x12, 2, 0, 7});
    // The last two values, 100 and 110, become the reference point.
    rec({grAttributes, 1, 2, 3, 4, 5, 6, 7, 8, 100, 110});
    rec({grLine, 10, 20, 30, 40});
    // The same code again, this time without records; the older layout must keep both glyphs.
    rec({grGlyph, 0, 0, 0x34, 0x12, 0, 0});
    TGlyphDB older;
    TMemoryStream oldIn(old);
    ASSERT_TRUE(older.ReadGlyphFile(oldIn));
    EXPECT_EQ(older.FormatVersion, 0u);
    ASSERT_EQ(older.Glyphs.Items.size(), 2u);
    EXPECT_EQ(older.Glyphs.Items[0]->RefPoint, (TPoint{100, 110}));
    EXPECT_EQ(older.Glyphs.Items[0]->Kind, 7);

    // A duplicate in a version-2 file stops reading with a message.
    std::string twice = out.Data() + out.Data().substr(66);
    // The second copy was appended without its 66-byte header, so its glyph repeats a code already
    // read. Reading still reports success and keeps the first.
    TGlyphDB dup;
    dup.SetFileName("dup.dat");
    TMemoryStream dupIn(twice);
    // The answer has to be ready beforehand, because the box comes up inside ReadGlyphFile.
    boxes.Answer(IDOK);
    EXPECT_TRUE(dup.ReadGlyphFile(dupIn));
    EXPECT_EQ(dup.Glyphs.Items.size(), 1u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "Database Error in dup.dat");

    TMemoryStream empty;
    EXPECT_FALSE(TGlyphDB().ReadGlyphFile(empty));
}

TEST(GlyphDB, CompositesDrawInFileOrderAndVariantsStep)
{
    TGlyphDB db;
    // Stepping through variants needs the newer format; the last check sets it to 1 and gets the
    // same code back.
    db.FormatVersion = 2;
    // Four of these are the parts the table gives for 0x1C0191, one is the composite itself, and
    // 0x999999 belongs to neither and must stay undrawn, so five lines are expected out of six
    // glyphs.
    for (std::uint32_t code : {0x100003u, 0x140000u, 0x1C0191u, 0x080000u, 0x0C0001u, 0x999999u}) {
        auto line = std::make_unique<TLine>();
        line->Points = {{static_cast<int>(code % 200), 10}, {static_cast<int>(code % 200), 20}};
        db.Glyphs.Items.push_back(GlyphWith(code, std::move(line)));
    }
    Recorder r;
    db.DrawGlyph(0x1C0191, r.canvas, {0, 0, 255, 255}, 0, 0, {}, 1, nullptr);
    EXPECT_EQ(r.calls("LineTo"), "LineTo;LineTo;LineTo;LineTo;LineTo;") << "four parts and the composite itself";

    const std::uint32_t v0 = MakeGlyphCode(7, 0, 1, 4);
    const std::uint32_t v1 = MakeGlyphCode(7, 1, 1, 4);
    const std::uint32_t v2 = MakeGlyphCode(7, 2, 1, 4);
    // The codes differ in one argument, the variant, and need no elements since nothing here is
    // drawn.
    for (std::uint32_t c : {v0, v1, v2})
        db.Glyphs.Items.push_back(GlyphWith(c, nullptr));
    EXPECT_EQ(db.NextVariant(v1), v2);
    EXPECT_EQ(db.NextVariant(v2), v0) << "after the last variant comes the first";
    EXPECT_EQ(db.PrevVariant(v0), v2) << "before the first comes the highest";
    EXPECT_TRUE(db.KeepElementOrder);
    db.FormatVersion = 1;
    EXPECT_EQ(db.NextVariant(v1), v1) << "older files do not step";
}

TEST(GlyphDB, AnOlderFileSavesAsAFileThatReadsBackWhole)
{
    ScriptedMessageBoxes boxes;
    // Older files allow a code twice; the newer layout's reader stops at a
    // repeated code, so the save keeps the glyph lookups find (the last).
    std::string old;
    const auto rec = [&old](std::initializer_list<int> bytes) {
        std::string r(16, '\0');
        int i = 0;
        for (int b : bytes)
            r[static_cast<size_t>(i++)] = static_cast<char>(b);
        old += r;
    };
    // Three glyphs with the codes 0x1234, 0x1235 and 0x1234 again; their kinds, 1 to 3, tell the
    // two that share a code apart.
    rec({grGlyph, 0, 0, 0x34, 0x12, 1, 0, 1});
    rec({grLine, 10, 20, 30, 40});
    rec({grGlyph, 0, 0, 0x35, 0x12, 1, 0, 2});
    rec({grPolygonFill1, 0});  // a polygon without points
    rec({grGlyph, 0, 0, 0x34, 0x12, 2, 0, 3});
    rec({grLine, 1, 2, 3, 4});
    rec({grEllipse, 10, 20, 30, 60, 1});
    TGlyphDB older;
    TMemoryStream in(old);
    ASSERT_TRUE(older.ReadGlyphFile(in));
    ASSERT_EQ(older.Glyphs.Items.size(), 3u);
    // Kind 3 shows that the look-up takes the later of the two.
    EXPECT_EQ(older.FindGlyph(0x1234)->Kind, 3);

    TMemoryStream out;
    ASSERT_TRUE(older.WriteGlyphFile(out));
    TGlyphDB back;
    TMemoryStream again(out.Data());
    ASSERT_TRUE(back.ReadGlyphFile(again));
    // The reader reports a repeated code with a box, so none means the save wrote each code once.
    EXPECT_EQ(boxes.count(), 0u) << "no repeated code in what was saved";
    ASSERT_EQ(back.Glyphs.Items.size(), 2u);
    // The first 0x1234 is gone and the later one keeps its place after 0x1235.
    EXPECT_EQ(back.Glyphs.Items[0]->Code, 0x1235u);
    EXPECT_EQ(back.Glyphs.Items[0]->Elements.size(), 1u) << "the empty polygon keeps its place";
    EXPECT_EQ(back.Glyphs.Items[1]->Code, 0x1234u);
    EXPECT_EQ(back.Glyphs.Items[1]->Kind, 3);
    EXPECT_EQ(back.Glyphs.Items[1]->Elements.size(), 2u);
}
