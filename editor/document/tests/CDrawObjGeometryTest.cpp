// Handles, hit tests, moves limited to the drawing area, and the tracker of
// the drawn-object base and its shape kinds.

#include <gtest/gtest.h>

#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/tests/DrawObjTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;
using vesk::CString;

namespace {

// Checks how drawn objects place their handles, answer hit tests, accept or refuse moves, and copy
// themselves. The tests build the objects directly and pass them the fixture's view, which records
// invalidated places, while the installed host counts updates, collects added clones and supplies
// settings such as freeMove and textColor. gtest makes a new fixture for each test, so those
// counts and settings start afresh. The host is declared before the scoped installer that refers
// to it, and is therefore destroyed after it. Coordinates are mostly written with y growing
// upward, so top is the larger value, but polygons keep their smallest y as top.
class DrawObjGeometry : public ::testing::Test {
protected:
    TestHost host;
    ScopedDrawObjHost scoped{host};
    TestView view;
};

}  // namespace

// The centre is the left or top edge plus half the signed size, not half the sum of the edges.
// Across: 161 / 2 = 80 and -101 + 80 = -21, where (-101 + 60) / 2 would give -20. Down: -121 / 2 =
// -60 and 81 - 60 = 21, where the sum would give 20.
TEST_F(DrawObjGeometry, HandlesRunClockwiseFromTheTopLeftWithTruncatedCentres)
{
    // Width 161 and height -121: the centre is rounded toward zero.
    CDrawObj obj(Rect{-101, 81, 60, -40});
    struct Case { int n; Point at; int cursor; };
    const Case cases[] = {
        {1, {-101, 81}, CursorSizeNWSE}, {2, {-21, 81}, CursorSizeNS},  {3, {60, 81}, CursorSizeNESW},
        {4, {60, 21}, CursorSizeWE},     {5, {60, -40}, CursorSizeNWSE}, {6, {-21, -40}, CursorSizeNS},
        {7, {-101, -40}, CursorSizeNESW}, {8, {-101, 21}, CursorSizeWE},
        // Any other number stands for handle 1.
        {0, {-101, 81}, CursorSizeNWSE}, {9, {-101, 81}, CursorSizeNWSE}, {-3, {-101, 81}, CursorSizeNWSE},
    };
    EXPECT_EQ(obj.GetHandleCount(), 8);
    for (const auto& c : cases) {
        EXPECT_EQ(obj.GetHandle(c.n), c.at) << "handle " << c.n;
        EXPECT_EQ(obj.GetHandleCursor(c.n), c.cursor) << "handle " << c.n;
    }
}

// The last coordinates allowed are 314 either side of zero across and 234 up and down; 315 and 235
// are already refused. A refused move leaves the whole rectangle as it was, so an object is not
// pushed back to the limit.
TEST_F(DrawObjGeometry, MovesStayStrictlyInsideTheDrawingAreaUnlessFreeMoveIsOn)
{
    const Rect start{-50, 50, 50, -50};
    struct Case { Rect to; bool moves; };
    const Case cases[] = {
        {{-314, 234, -214, 134}, true},
        {{-315, 50, 50, -50}, false},   // left on the limit
        {{-50, 235, 50, -50}, false},   // top on the limit
        {{-50, 50, 315, -50}, false},   // right on the limit
        {{-50, 50, 50, -235}, false},   // bottom on the limit
        {{214, -134, 314, -234}, true},
        {{-400, 50, -300, -50}, false}, // wholly outside: not clipped, refused
    };
    for (bool freeMove : {false, true}) {
        host.freeMove = freeMove;
        for (const auto& c : cases) {
            // A new object for each case keeps an accepted move from becoming the start of the
            // next one. The view is shared, so its list is emptied as well before the count is
            // checked.
            CDrawObj obj(start);
            view.invalidated.clear();
            obj.MoveTo(c.to, &view);
            // No target in the table equals the start rectangle, so equality here proves that the
            // move was carried out.
            const bool moved = obj.m_position == c.to;
            EXPECT_EQ(moved, c.moves || freeMove) << c.to.left << "," << c.to.top << " free " << freeMove;
            // A move redraws the old and the new place.
            EXPECT_EQ(view.invalidated.size(), moved ? 2u : 0u);
        }
    }
    // Without a view there is no limit.
    CDrawObj obj(start);
    obj.MoveTo(Rect{-400, 300, 0, 0}, nullptr);
    EXPECT_EQ(obj.m_position, (Rect{-400, 300, 0, 0}));
}

// A corner handle sets two edges and a side handle one; the other coordinate of the point is then
// unused. The result is not normalised: handle 3 dragged to (-60, 70) gives left -50 and right
// -60, and the object stays turned inside out.
TEST_F(DrawObjGeometry, MoveHandleToSetsTheEdgesOfThatHandleWithinTheArea)
{
    const Rect start{-50, 50, 50, -50};
    const Point p{-60, 70};
    struct Case { int n; Rect want; };
    const Case cases[] = {
        {1, {-60, 70, 50, -50}}, {2, {-50, 70, 50, -50}}, {3, {-50, 70, -60, -50}}, {4, {-50, 50, -60, -50}},
        {5, {-50, 50, -60, 70}}, {6, {-50, 50, 50, 70}},  {7, {-60, 50, 50, 70}},   {8, {-60, 50, 50, -50}},
        {0, {-60, 70, 50, -50}},  // acts as handle 1
    };
    for (const auto& c : cases) {
        CDrawObj obj(start);
        obj.MoveHandleTo(c.n, p, &view);
        EXPECT_EQ(obj.m_position, c.want) << "handle " << c.n;
    }
    // Past the limit nothing changes.
    CDrawObj obj(start);
    // Only x is on the limit here, y = 100 would be allowed, yet neither edge changes: the handle
    // move is accepted or refused as a whole.
    obj.MoveHandleTo(3, Point{315, 100}, &view);
    EXPECT_EQ(obj.m_position, start);
}

// The result has two meanings. For an unselected object 1 says that the body was hit; for a
// selected one the number is that of the handle, so 1 is the top left handle. Zero is a miss in
// both.
TEST_F(DrawObjGeometry, HitTestTakesTheTopEdgeAndLeavesTheRightAndBottomOnes)
{
    CDrawObj obj(Rect{-50, 50, 50, -50});
    struct Case { Point p; bool selected; int want; };
    // Handle 1 at (-50, 50) covers x from -53 up to but not including -47, and y from 53 down to
    // but not including 47. For handle 5 at (50, -50) the point (52, -48) lies 2 units off on both
    // axes and is hit.
    const Case cases[] = {
        {{0, 0}, false, 1},
        {{-50, 0}, false, 1},   // left edge is inside
        {{50, 0}, false, 0},    // right edge is outside
        {{0, 50}, false, 1},    // top edge is inside
        {{0, -50}, false, 0},   // bottom edge is outside
        // Selected: only the ±3 pixel handle squares count, not the body.
        {{0, 0}, true, 0},
        {{-50, 50}, true, 1},
        {{-53, 53}, true, 1},   // left and top edges of the square
        {{-47, 50}, true, 0},   // right edge of the square
        {{-50, 47}, true, 0},   // bottom edge of the square
        {{52, -48}, true, 5},
        {{0, -50}, true, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(obj.HitTest(c.p, &view, c.selected), c.want) << c.p.x << "," << c.p.y << " sel " << c.selected;
}

// Either rectangle may have its edges in reverse order. In the last case the two share just the
// strip from -50 to -49 on each axis, which is enough, while a shared edge at x = 50 is not.
TEST_F(DrawObjGeometry, IntersectsNormalisesBothRectangles)
{
    struct Case { Rect mine; Rect other; bool want; };
    const Case cases[] = {
        {{-50, 50, 50, -50}, {0, 0, 10, 10}, true},
        {{-50, 50, 50, -50}, {10, 10, 0, 0}, true},
        {{-50, 50, 50, -50}, {50, 0, 60, 10}, false},  // touching edges do not meet
        {{-50, -50, 50, 50}, {-60, -60, -49, -49}, true},
    };
    for (const auto& c : cases) {
        CDrawObj obj(c.mine);
        EXPECT_EQ(obj.Intersects(c.other), c.want) << c.other.left << "," << c.other.top;
    }
}

// A colour setter asks the host for an update only when the object has an owner, so the loose
// object leaves the count at 0 and the two setters on the owned one bring it to 2.
TEST_F(DrawObjGeometry, ColourChangesRedrawThroughTheOwningDocument)
{
    CDrawObj loose(Rect{-50, 50, 50, -50});
    loose.SetLineColor(RGB(1, 0, 0));
    EXPECT_EQ(host.updates, 0);
    CDrawObj owned(Rect{-50, 50, 50, -50});
    // The pointer does not lead to a real document, so the code run here may compare it or pass it
    // on but must not read through it.
    owned.m_pDocument = reinterpret_cast<vesk::CDocument*>(&host);  // any non-null owner
    owned.SetLineColor(RGB(1, 0, 0));
    owned.SetFillColor(RGB(0, 1, 0));
    EXPECT_EQ(host.updates, 2);
    EXPECT_EQ(owned.m_logpen.lopnColor, RGB(1, 0, 0));
    EXPECT_EQ(owned.m_logbrush.lbColor, RGB(0, 1, 0));
}

// Inverting the same pixels twice restores them, which lets a tracker be removed by drawing it
// again. The selected and active states must therefore cover the same squares, and the normal
// state must draw nothing, or the last comparison fails.
TEST_F(DrawObjGeometry, TrackerInvertsHandleSquaresAndTwiceLeavesNoTrace)
{
    RasterSurface surface(640, 480);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    CDrawObj obj(Rect{-50, 50, 50, -50});
    const auto before = surface.pixels();
    obj.DrawTracker(dc, CDrawObj::normal);
    EXPECT_EQ(surface.pixels(), before);
    obj.DrawTracker(dc, CDrawObj::selected);
    EXPECT_NE(surface.pixels(), before);
    obj.DrawTracker(dc, CDrawObj::active);
    EXPECT_EQ(surface.pixels(), before);
}

// A line keeps just its two ends as handles, and a rounded rectangle adds a ninth for the
// rounding.
TEST_F(DrawObjGeometry, RectangleHandlesDependOnTheShape)
{
    struct Case { std::int32_t shape; int count; };
    const Case cases[] = {{CDrawRect::rectangle, 8}, {CDrawRect::roundRectangle, 9}, {CDrawRect::ellipse, 8},
                          {CDrawRect::line, 2}};
    for (const auto& c : cases) {
        CDrawRect r(Rect{-40, 30, 60, -20});
        r.m_nShape = c.shape;
        EXPECT_EQ(r.GetHandleCount(), c.count) << "shape " << c.shape;
    }
    CDrawRect line(Rect{-40, 30, 60, -20});
    line.m_nShape = CDrawRect::line;
    EXPECT_EQ(line.GetHandle(1), (Point{-40, 30}));
    // Handle 2 of a line stands for handle 5 of the base object. Passed on unchanged it would be
    // the top centre, (10, 30), with the up-down cursor, and dragging it would move the top edge
    // instead of right and bottom.
    EXPECT_EQ(line.GetHandle(2), (Point{60, -20}));
    EXPECT_EQ(line.GetHandleCursor(2), CursorSizeNWSE);
    line.MoveHandleTo(2, Point{100, 100}, &view);
    EXPECT_EQ(line.m_position, (Rect{-40, 30, 100, 100}));

    // A new object has a rounding of 16 by 16, so the handle lies 8 in from the corner (60, 30):
    // 60 - 8 = 52 and 30 - 8 = 22.
    CDrawRect round(Rect{-40, 30, 60, -20});
    round.m_nShape = CDrawRect::roundRectangle;
    // Normalised: (-40, -20, 60, 30); the handle sits half the rounding in.
    EXPECT_EQ(round.GetHandle(9), (Point{52, 22}));
    EXPECT_EQ(round.GetHandleCursor(9), CursorSizeAll);
}

// The rounding is twice the distance from the corner (60, 30) to the dragged point: for (40, 20)
// that is 2 * 20 = 40 and 2 * 10 = 20. The point is first held between the centre (10, 5) and one
// unit inside the corner, which gives the limits (100, 50) and (2, 2). Points outside the drawing
// area are held too, not refused, and the rectangle itself does not change.
TEST_F(DrawObjGeometry, RoundingHandleRunsFromTheCornerToTheCentre)
{
    struct Case { Point drag; Point rounding; };
    const Case cases[] = {
        {{500, 500}, {2, 2}},       // beyond the corner: the smallest rounding
        {{10, 5}, {100, 50}},       // the centre: the whole width and height
        {{-300, -300}, {100, 50}},  // beyond the centre: held there
        {{40, 20}, {40, 20}},
    };
    for (const auto& c : cases) {
        CDrawRect round(Rect{-40, 30, 60, -20});
        round.m_nShape = CDrawRect::roundRectangle;
        round.MoveHandleTo(9, c.drag, &view);
        EXPECT_EQ(round.m_roundness, c.rounding) << c.drag.x << "," << c.drag.y;
        EXPECT_EQ(round.m_position, (Rect{-40, 30, 60, -20}));
    }
}

// A rectangle without height or width has no area to overlap, so CDrawRect widens it before the
// test. The widening stays small: the line at y = 10 does not reach a rectangle that starts at 12.
TEST_F(DrawObjGeometry, FlatLinesAreWidenedForIntersection)
{
    CDrawRect line(Rect{-40, 10, 60, 10});
    line.m_nShape = CDrawRect::line;
    EXPECT_TRUE(line.Intersects(Rect{0, 0, 5, 20}));
    EXPECT_FALSE(line.Intersects(Rect{0, 12, 5, 20}));
    CDrawRect upright(Rect{7, -40, 7, 40});
    // The other rectangle ends at x = 7 and touching edges do not meet, so this holds only if the
    // widened object also reaches below 7.
    EXPECT_TRUE(upright.Intersects(Rect{6, 0, 7, 1}));
    // A plain object of no width never meets anything.
    CDrawObj flat(Rect{-40, 10, 60, 10});
    EXPECT_FALSE(flat.Intersects(Rect{0, 0, 5, 20}));
}

// The rectangles are the same in both calls; the kind code alone turns the hit into a miss.
TEST_F(DrawObjGeometry, TextObjectsArePickedOnlyWithTheirKindCode)
{
    CDrawText text(Rect{-310, -230, 310, 230});
    EXPECT_FALSE(text.m_bPen);
    EXPECT_TRUE(text.Intersects(Rect{0, 0, 10, 10}));
    text.m_nKind = 3;
    EXPECT_FALSE(text.Intersects(Rect{0, 0, 10, 10}));
}

// A point equal to the one just added is dropped, so a double click in one place adds a single
// corner. Storage starts at ten corners and grows when the eleventh arrives. Every corner is a
// handle, numbered from 1 in the order of adding.
TEST_F(DrawObjGeometry, PolygonGrowsByTenAndIgnoresARepeatedPoint)
{
    CDrawPoly poly(Rect{0, 0, 0, 0});
    EXPECT_TRUE(poly.m_bPen);
    EXPECT_FALSE(poly.m_bBrush);
    poly.AddPoint(Point{0, 0}, &view);
    poly.AddPoint(Point{0, 0}, &view);
    EXPECT_EQ(poly.PointCount(), 1);
    for (int i = 1; i < 10; ++i)
        poly.AddPoint(Point{i * 10, (i % 2) * 20}, &view);
    EXPECT_EQ(poly.PointCount(), 10);
    EXPECT_EQ(poly.Capacity(), 10);
    poly.AddPoint(Point{-30, -40}, &view);
    EXPECT_EQ(poly.Capacity(), 20);
    // Bounds: smallest y as top, so top <= bottom.
    EXPECT_EQ(poly.m_position, (Rect{-30, -40, 90, 20}));
    EXPECT_EQ(poly.GetHandleCount(), 11);
    EXPECT_EQ(poly.GetHandle(11), (Point{-30, -40}));
    EXPECT_EQ(poly.GetHandleCursor(3), CursorArrow);
}

// A move shifts all corners by the distance between the old and new top left: (100, 100) moves by
// (250, 200) to (350, 300). That is past the limit of 315 which holds for plain objects, and it is
// accepted although freeMove is off.
TEST_F(DrawObjGeometry, PolygonMovesAndReshapesWithoutTheAreaLimit)
{
    CDrawPoly poly(Rect{0, 0, 0, 0});
    for (Point p : {Point{0, 0}, Point{100, 0}, Point{100, 100}})
        poly.AddPoint(p, &view);
    ASSERT_EQ(poly.m_position, (Rect{0, 0, 100, 100}));
    poly.MoveTo(Rect{250, 200, 350, 300}, &view);
    EXPECT_EQ(poly.GetHandle(3), (Point{350, 300}));
    poly.MoveHandleTo(1, Point{-400, 200}, &view);
    EXPECT_EQ(poly.m_position, (Rect{-400, 200, 350, 300}));
    // Numbers that name no corner are ignored.
    for (int n : {0, 4, -1})
        poly.MoveHandleTo(n, Point{1, 1}, &view);
    EXPECT_EQ(poly.m_position, (Rect{-400, 200, 350, 300}));
    // Reading a handle that does not exist falls back to corner 1, unlike moving one, which does
    // nothing.
    EXPECT_EQ(poly.GetHandle(7), (Point{-400, 200}));
}

// The test uses the outline, not m_position. The empty polygon has bounds of 10 by 10 but no
// corners, so it meets nothing. The triangle's slanted side is x + y = 100: (20, 20) lies within
// it, (80, 80) does not.
TEST_F(DrawObjGeometry, PolygonIntersectsThroughItsRegion)
{
    CDrawPoly empty(Rect{0, 0, 10, 10});
    EXPECT_FALSE(empty.Intersects(Rect{0, 0, 10, 10}));
    EXPECT_EQ(empty.GetHandle(1), (Point{0, 0}));
    CDrawPoly tri(Rect{0, 0, 0, 0});
    for (Point p : {Point{0, 0}, Point{100, 0}, Point{0, 100}})
        tri.AddPoint(p, &view);
    EXPECT_TRUE(tri.Intersects(Rect{10, 10, 20, 20}));
    // Inside the bounds but beyond the slanted side.
    EXPECT_FALSE(tri.Intersects(Rect{80, 80, 90, 90}));
}

TEST_F(DrawObjGeometry, ClonesCopyWhatEachKindKeeps)
{
    // Set before any object is made, because new objects, the clones among them, take their text
    // colour from the host.
    host.textColor = RGB(1, 2, 3);
    CDrawRect rect(Rect{-10, 10, 10, -10});
    rect.m_nShape = CDrawRect::ellipse;
    rect.m_roundness = Point{4, 6};
    rect.m_bBrush = false;
    rect.m_text = "vak";
    rect.m_textColor = RGB(9, 9, 9);
    // Clone without a document leaves the copy to the caller, so it must be taken into a smart
    // pointer.
    std::unique_ptr<CDrawObj> copy(rect.Clone());
    auto* r = dynamic_cast<CDrawRect*>(copy.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nShape, CDrawRect::ellipse);
    EXPECT_EQ(r->m_roundness, (Point{4, 6}));
    EXPECT_FALSE(r->m_bBrush);
    // Text and text colour are those of a new object.
    EXPECT_EQ(r->m_text, CString(CDrawObj::NoTextYet, 1));
    EXPECT_EQ(r->m_textColor, RGB(1, 2, 3));

    CDrawText text(Rect{-10, 10, 10, -10});
    text.m_captionText = "hallo";
    text.m_displayText = "hallo";
    text.m_nTextPlace = TextPlaceBelow;
    text.m_textColor = RGB(9, 9, 9);
    auto* doc = reinterpret_cast<vesk::CDocument*>(&host);  // any non-null owner
    // With a document the copy is handed to the host, which owns it through host.added; the
    // pointer returned here must not be deleted. Unlike a rectangle, a text object does pass on
    // its text colour.
    CDrawObj* added = text.Clone(doc);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].get(), added);
    auto* t = dynamic_cast<CDrawText*>(added);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_captionText, "hallo");
    EXPECT_EQ(t->m_nTextPlace, TextPlaceBelow);
    EXPECT_EQ(t->m_textColor, RGB(9, 9, 9));
    EXPECT_EQ(t->m_pDocument, nullptr);

    CDrawPoly poly(Rect{0, 0, 0, 0});
    for (Point p : {Point{0, 0}, Point{5, 0}, Point{5, 5}})
        poly.AddPoint(p);
    std::unique_ptr<CDrawObj> pc(poly.Clone());
    auto* p = dynamic_cast<CDrawPoly*>(pc.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PointCount(), 3);
    // The copy has the full block of ten for its three corners, so adding to it follows the same
    // growth steps as the source.
    EXPECT_EQ(p->Capacity(), 10);
    EXPECT_EQ(p->GetHandle(3), (Point{5, 5}));
}
