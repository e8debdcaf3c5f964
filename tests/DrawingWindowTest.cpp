// Drawing a cell in the drawing window as a user does: the window opened
// from the sheet, the tools chosen from the menu, shapes drawn, moved and
// sized with the mouse, the drawing commands run through the command
// routing; then the set is saved, opened again and the objects are checked.

#include <gtest/gtest.h>

#include <QImage>

#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/CellType.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/DrawTool.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;
using gfx::Point;
using gfx::Rect;
using V = CVeskVtek;

namespace {

class DrawingWindow : public E2eFixture {
protected:
    // The sample set plus one empty sheet (5 by 5 visible cells), saved; the
    // drawing window opened on cell (1, 1) of that sheet.
    void OpenDrawing()
    {
        OpenSet();
        ASSERT_TRUE(Command(ID_FILE_NEW));
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        Activate(4);
        Click(4, 1, 1);
        ASSERT_TRUE(Command(ID_TEKENING_BEWERKEN));
        ASSERT_NE(Drawing(), nullptr) << "the drawing window shows the drawing view";
        CFrameWnd* frame = Drawing()->GetParentFrame();
        frame->ActivateFrame(SW_SHOW);
        frame->MoveWindow(0, 0, 700, 560);
        app_.MainFrame()->MDIActivate(frame);
        Settle();
        ASSERT_TRUE(Drawing()->IsActiveView());
    }
    CVeskVtek* Drawing()
    {
        CVeskDtek* doc = app_.Sheet().m_pDrawingDoc;
        return doc ? dynamic_cast<CVeskVtek*>(doc->GetFirstView()) : nullptr;
    }
    CDrawObjList& Cell() { return Sheet(4)->m_objects[1 + 16]; }
    // The client point of a drawing point, and the drawing point it stands for.
    Point C(int x, int y) { return Drawing()->DocToClientPoint({x, y}); }
    Point D(int x, int y) { return Drawing()->ClientToDoc(C(x, y)); }
    // A press, moves with the button held, and the release.
    void Drag(Point from, Point to, UINT keys = 0)
    {
        V* v = Drawing();
        v->OnLButtonDown(MK_LBUTTON | keys, from);
        v->OnMouseMove(MK_LBUTTON | keys, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        v->OnMouseMove(MK_LBUTTON | keys, to);
        v->OnLButtonUp(keys, to);
        Settle();
    }
    void ClickAt(Point p, UINT keys = 0)
    {
        Drawing()->OnLButtonDown(MK_LBUTTON | keys, p);
        Drawing()->OnLButtonUp(keys, p);
        Settle();
    }
    // Saving is a command of the sheet window: the drawing is saved with its sheet.
    void SaveCloseReopen()
    {
        EXPECT_FALSE(Enabled(ID_FILE_SAVE)) << "the drawing window saves nothing of its own";
        Activate(4);
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        ASSERT_TRUE(Command(ID_FILE_CLOSE));
        OpenSet(4);
    }
    static Rect R(Point a, Point b) { return {a.x, a.y, b.x, b.y}; }
};

// Each shape tool makes its kind of object from a drag; a plain click with a
// shape tool makes nothing and returns to the select tool.
TEST_F(DrawingWindow, EveryShapeToolDrawsItsKindAndASavedSetKeepsThem)
{
    OpenDrawing();
    struct Case {
        UINT command;
        int shape;
        Point from, to;
    };
    const Case cases[] = {
        {V::kCmdLine, CDrawRect::line, {-280, 200}, {-180, 120}},
        {V::kCmdRect, CDrawRect::rectangle, {-150, 200}, {-50, 120}},
        {V::kCmdRoundRect, CDrawRect::roundRectangle, {0, 200}, {100, 120}},
        {V::kCmdEllipse, CDrawRect::ellipse, {150, 200}, {280, 100}},
    };
    std::vector<Rect> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(Command(c.command));
        EXPECT_TRUE(app_.MainFrame()->QueryCommandState(c.command).m_bRadio) << c.command;
        Drag(C(c.from.x, c.from.y), C(c.to.x, c.to.y));
        ASSERT_EQ(Cell().GetCount(), static_cast<int>(expected.size()) + 1) << c.command;
        auto* r = dynamic_cast<CDrawRect*>(Cell().GetTail());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nShape, c.shape);
        // Handle 1 follows the mouse; the opposite corner stays at the press.
        expected.push_back(R(D(c.to.x, c.to.y), D(c.from.x, c.from.y)));
        EXPECT_EQ(r->m_position, expected.back()) << c.command;
        EXPECT_EQ(drawToolState().currentShape, c.command == V::kCmdLine ? 1 : c.command - V::kCmdSelect)
            << "after a drag the tool stays";
    }
    // A click with the rectangle tool selects the object under it instead.
    ASSERT_TRUE(Command(V::kCmdRect));
    ClickAt(C(-100, 160));
    EXPECT_EQ(Cell().GetCount(), 4);
    EXPECT_EQ(drawToolState().currentShape, 0);
    ASSERT_EQ(Drawing()->Selection().size(), 1u);
    vesk::POSITION second = Cell().GetHeadPosition();
    Cell().GetNext(second);
    EXPECT_EQ(Drawing()->Selection()[0], Cell().GetAt(second));
    EXPECT_TRUE(Sheet(4)->IsModified()) << "the sheet changed at once";

    SaveCloseReopen();
    ASSERT_EQ(Cell().GetCount(), 4);
    int i = 0;
    for (CDrawObj* obj : Cell()) {
        auto* r = dynamic_cast<CDrawRect*>(obj);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nShape, cases[i].shape);
        EXPECT_EQ(r->m_position, expected[static_cast<size_t>(i)]);
        ++i;
    }
}

// Moving with the select tool, and sizing by each of the eight handles: the
// handle follows the mouse, the opposite edges stay.
TEST_F(DrawingWindow, MoveAndEachHandleResizeReachTheFile)
{
    OpenDrawing();
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-100, 100), C(100, -100));
    ASSERT_EQ(Cell().GetCount(), 1);
    CDrawObj* obj = Cell().GetHead();

    // Move by a drag from inside the object.
    ASSERT_TRUE(Command(V::kCmdSelect));
    const Rect before = obj->m_position;
    const Point grab = C(0, 0);
    const Point to{grab.x + 30, grab.y + 20};
    Drag(grab, to);
    const Point moved = Drawing()->ClientToDoc(to);
    const Point from = Drawing()->ClientToDoc(grab);
    EXPECT_EQ(obj->m_position, (Rect{before.left + moved.x - from.x, before.top + moved.y - from.y,
                                     before.right + moved.x - from.x, before.bottom + moved.y - from.y}));

    // Handles 1 top-left ... 8 left-centre; each is pulled outward by about 10 units.
    struct Pull {
        int handle;
        bool left, top, right, bottom;
        int dx, dy;
    };
    const Pull pulls[] = {
        {1, true, true, false, false, -10, 10},  {2, false, true, false, false, 0, 10},
        {3, false, true, true, false, 10, 10},   {4, false, false, true, false, 10, 0},
        {5, false, false, true, true, 10, -10},  {6, false, false, false, true, 0, -10},
        {7, true, false, false, true, -10, -10}, {8, true, false, false, false, -10, 0},
    };
    for (const Pull& p : pulls) {
        ASSERT_TRUE(Command(V::kCmdSelect));
        ClickAt(C((obj->m_position.left + obj->m_position.right) / 2, (obj->m_position.top + obj->m_position.bottom) / 2));
        ASSERT_EQ(Drawing()->Selection().size(), 1u);
        const Rect old = obj->m_position;
        const Point h = obj->GetHandle(p.handle);
        const Point down = Drawing()->DocToClientPoint(h);
        const Point up = C(h.x + p.dx, h.y + p.dy);
        Drag(down, up);
        const Point target = Drawing()->ClientToDoc(up);
        const Rect now = obj->m_position;
        EXPECT_EQ(now.left, p.left ? target.x : old.left) << "handle " << p.handle;
        EXPECT_EQ(now.top, p.top ? target.y : old.top) << "handle " << p.handle;
        EXPECT_EQ(now.right, p.right ? target.x : old.right) << "handle " << p.handle;
        EXPECT_EQ(now.bottom, p.bottom ? target.y : old.bottom) << "handle " << p.handle;
    }
    const Rect last = obj->m_position;
    SaveCloseReopen();
    ASSERT_EQ(Cell().GetCount(), 1);
    EXPECT_EQ(Cell().GetHead()->m_position, last);
}

// Polygons: corners by clicks, ended by a double click (the following corner
// dropped); one closed on its first corner right away disappears.
TEST_F(DrawingWindow, PolygonEndedByDoubleClickAndClosedOnItsFirstCorner)
{
    OpenDrawing();
    V* v = Drawing();
    ASSERT_TRUE(Command(V::kCmdPoly));
    const Point a = C(-200, 150), b = C(0, 180), c = C(100, -100);
    v->OnLButtonDown(MK_LBUTTON, a);
    v->OnLButtonUp(0, a);
    v->OnMouseMove(0, b);
    v->OnLButtonDown(MK_LBUTTON, b);
    v->OnLButtonUp(0, b);
    v->OnMouseMove(0, c);
    v->OnLButtonDown(MK_LBUTTON, c);
    v->OnLButtonUp(0, c);
    v->OnLButtonDblClk(MK_LBUTTON, c);
    v->OnLButtonUp(0, c);
    Settle();
    ASSERT_EQ(Cell().GetCount(), 1);
    auto* poly = dynamic_cast<CDrawPoly*>(Cell().GetHead());
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->PointCount(), 3);
    EXPECT_EQ(poly->Points()[0], v->ClientToDoc(a));
    EXPECT_EQ(poly->Points()[1], v->ClientToDoc(b));
    EXPECT_EQ(poly->Points()[2], v->ClientToDoc(c));
    const Point second = poly->Points()[1];
    EXPECT_EQ(drawToolState().currentShape, 0);

    // Started and at once closed on its first corner: nothing is left of it.
    ASSERT_TRUE(Command(V::kCmdPoly));
    const Point d = C(150, 150);
    v->OnLButtonDown(MK_LBUTTON, d);
    v->OnLButtonUp(0, d);
    v->OnLButtonDown(MK_LBUTTON, d);
    v->OnLButtonUp(0, d);
    Settle();
    EXPECT_EQ(Cell().GetCount(), 1);
    EXPECT_EQ(drawToolState().currentShape, 0);

    // A polygon closed on its first corner after two more keeps them.
    ASSERT_TRUE(Command(V::kCmdPoly));
    const Point e = C(150, 0), f = C(250, -50);
    v->OnLButtonDown(MK_LBUTTON, d);
    v->OnLButtonUp(0, d);
    v->OnMouseMove(0, e);
    v->OnLButtonDown(MK_LBUTTON, e);
    v->OnLButtonUp(0, e);
    v->OnMouseMove(0, f);
    v->OnLButtonDown(MK_LBUTTON, f);
    v->OnLButtonUp(0, f);
    v->OnMouseMove(0, d);
    v->OnLButtonDown(MK_LBUTTON, d);
    v->OnLButtonUp(0, d);
    Settle();
    ASSERT_EQ(Cell().GetCount(), 2);
    auto* closed = dynamic_cast<CDrawPoly*>(Cell().GetTail());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->PointCount(), 3);

    SaveCloseReopen();
    ASSERT_EQ(Cell().GetCount(), 2);
    auto* back = dynamic_cast<CDrawPoly*>(Cell().GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PointCount(), 3);
    EXPECT_EQ(back->Points()[1], second);
}

// A rubber band adds what it meets; Shift keeps the selection; Delete
// removes the selected objects from the sheet at once.
TEST_F(DrawingWindow, RubberBandSelectsAndDeleteRemovesFromTheSheet)
{
    OpenDrawing();
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-250, 200), C(-150, 100));
    ASSERT_TRUE(Command(V::kCmdEllipse));
    Drag(C(-100, 200), C(0, 100));
    ASSERT_TRUE(Command(V::kCmdLine));
    Drag(C(100, -100), C(200, -200));
    ASSERT_EQ(Cell().GetCount(), 3);
    CDrawObj* rect = Cell().GetHead();
    CDrawObj* line = Cell().GetTail();

    ASSERT_TRUE(Command(V::kCmdSelect));
    Drag(C(-300, 220), C(-50, 150));
    EXPECT_EQ(Drawing()->Selection().size(), 2u) << "the band meets the rectangle and the ellipse";
    Drag(C(150, -300), C(250, -150), MK_SHIFT);
    EXPECT_EQ(Drawing()->Selection().size(), 3u) << "with Shift the band adds";
    Drag(C(150, -300), C(250, -150));
    ASSERT_EQ(Drawing()->Selection().size(), 1u) << "without Shift the band starts afresh";
    EXPECT_EQ(Drawing()->Selection()[0], line);

    ASSERT_TRUE(Enabled(V::kCmdDelete));
    ASSERT_TRUE(Command(V::kCmdDelete));
    EXPECT_EQ(Cell().GetCount(), 2);
    EXPECT_TRUE(Drawing()->Selection().empty());
    EXPECT_EQ(Cell().GetHead(), rect);

    SaveCloseReopen();
    EXPECT_EQ(Cell().GetCount(), 2);
}

}  // namespace
