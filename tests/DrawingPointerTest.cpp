// The drawing window under a pointer as the window system delivers it: each
// press, move and release goes to the editor's window at a point and the
// toolkit hands it to the widget under the pointer or to the one holding the
// grab. Every tool must see its whole drag, and the pointer must be free
// once the button is up (else no menu, toolbar or window button answers).

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>
#include <QWidget>

#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/DrawTool.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/Dialog.h"
#include "testing/PointerInput.h"
#include "tests/DrawingFixture.h"

using namespace vesk;
using namespace editor_ids;
using gfx::Point;
using gfx::Rect;
using V = CVeskVtek;

namespace {

class DrawingPointer : public DrawingFixture {
protected:
    // The widget the pointer is over when it is over the drawing.
    QWidget* Viewport() { return qobject_cast<QAbstractScrollArea*>(Drawing()->GetWidget())->viewport(); }
    vesk::testing::Pointer Mouse() { return vesk::testing::Pointer(Viewport()); }
    CDrawObj* Nth(int n)
    {
        int i = 0;
        for (CDrawObj* obj : Cell())
            if (i++ == n)
                return obj;
        return nullptr;
    }
    // The viewport point of a drawing point, and the drawing point it stands for.
    QPoint C(int x, int y)
    {
        const Point p = Drawing()->DocToClientPoint({x, y});
        return {p.x, p.y};
    }
    Point D(QPoint p) { return Drawing()->ClientToDoc(Point{p.x(), p.y()}); }
    void ExpectPointerFree(const char* what)
    {
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << what;
        EXPECT_EQ(CView::GetCapture(), nullptr) << what;
    }
};

// Each shape tool: the press grabs the viewport, the drag shapes the new
// object with handle 1 at the pointer and the opposite corner at the press,
// and the release lets the pointer go. A polygon keeps the pointer from its
// first corner to the double click that ends it. Moving by a drag, sizing by
// a handle and the double click for the properties work the same way, and
// the sheet saved through its command keeps it all.
TEST_F(DrawingPointer, ToolsSeeTheWholeDragAndThePointerIsFreeAfterwards)
{
    OpenDrawing();
    std::vector<Rect> expected;
    for (const ShapeDrag& c : kShapeDrags) {
        ASSERT_TRUE(Command(c.command));
        const QPoint from = C(c.from.x, c.from.y), to = C(c.to.x, c.to.y);
        vesk::testing::Pointer mouse = Mouse();
        mouse.Press(from);
        EXPECT_EQ(QWidget::mouseGrabber(), Viewport()) << c.command << ": the grab is where the events arrive";
        mouse.Move((from + to) / 2);
        mouse.Move(to);
        mouse.Release(to);
        Settle();
        ExpectPointerFree("after a drag");
        ASSERT_EQ(Cell().GetCount(), static_cast<int>(expected.size()) + 1) << c.command;
        auto* r = dynamic_cast<CDrawRect*>(Cell().GetTail());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nShape, c.shape);
        expected.push_back(R(D(to), D(from)));
        EXPECT_EQ(r->m_position, expected.back()) << c.command << ": more than a dot";
        EXPECT_NE(r->m_position.left, r->m_position.right);
    }

    // A polygon: corners a, b, c, ended by a double click on c.
    ASSERT_TRUE(Command(V::kCmdPoly));
    const QPoint a = C(-200, -50), b = C(0, -20), c = C(100, -200);
    vesk::testing::Pointer mouse = Mouse();
    mouse.Click(a);
    EXPECT_EQ(QWidget::mouseGrabber(), Viewport()) << "the polygon keeps the pointer between clicks";
    mouse.Move(b);
    mouse.Click(b);
    mouse.Move(c);
    mouse.DoubleClick(c);
    Settle();
    ExpectPointerFree("after the polygon");
    ASSERT_EQ(Cell().GetCount(), 5);
    auto* poly = dynamic_cast<CDrawPoly*>(Cell().GetTail());
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->PointCount(), 3);
    EXPECT_EQ(poly->Points()[0], D(a));
    EXPECT_EQ(poly->Points()[1], D(b));
    EXPECT_EQ(poly->Points()[2], D(c));
    const Point second = poly->Points()[1];
    EXPECT_EQ(drawToolState().currentShape, 0);

    // The rectangle moved by a drag from its inside.
    ASSERT_TRUE(Command(V::kCmdSelect));
    CDrawObj* rect = Nth(1);
    ASSERT_NE(rect, nullptr);
    const Rect before = rect->m_position;
    const QPoint grab = C(-100, 160), dropped = grab + QPoint(30, 20);
    mouse.Drag(grab, dropped);
    Settle();
    ExpectPointerFree("after a move");
    const Point delta{D(dropped).x - D(grab).x, D(dropped).y - D(grab).y};
    const Rect moved{before.left + delta.x, before.top + delta.y, before.right + delta.x, before.bottom + delta.y};
    EXPECT_EQ(rect->m_position, moved);
    ASSERT_EQ(Drawing()->Selection().size(), 1u);
    EXPECT_EQ(Drawing()->Selection()[0], rect);

    // Its bottom-right handle pulled outward: the top-left corner stays.
    const Point handle = rect->GetHandle(5);
    const Point h = Drawing()->DocToClientPoint(handle);
    const QPoint pulled = QPoint(h.x, h.y) + QPoint(25, 15);
    mouse.Move({h.x, h.y});
    EXPECT_NE(Viewport()->cursor().shape(), Qt::ArrowCursor) << "the handle's sizing pointer";
    mouse.Drag({h.x, h.y}, pulled);
    Settle();
    ExpectPointerFree("after sizing");
    const Rect sized = rect->m_position;
    EXPECT_EQ(sized.left, moved.left);
    EXPECT_EQ(sized.top, moved.top);
    EXPECT_EQ((Point{sized.right, sized.bottom}), D(pulled));

    // A double click on it opens its properties while the pointer is free.
    bool asked = false;
    runner_.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [&](CDialog& d) {
        asked = true;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the dialog can be clicked";
        UserTypes(d, IDC_LIJN_DIKTE, CString("4"));
        UserClicks(d, IDOK);
    });
    mouse.DoubleClick(C((sized.left + sized.right) / 2, (sized.top + sized.bottom) / 2));
    Settle();
    EXPECT_TRUE(asked);
    ExpectPointerFree("after the properties");
    EXPECT_EQ(rect->m_logpen.lopnWidth.x, 4);
    EXPECT_EQ(rect->m_position, sized) << "a double click moves nothing";

    // Saved with its sheet through the sheet window's command, and read back.
    Activate(4);
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    OpenSet(4);
    ASSERT_EQ(Cell().GetCount(), 5);
    int i = 0;
    for (CDrawObj* obj : Cell()) {
        if (i < 4) {
            auto* r = dynamic_cast<CDrawRect*>(obj);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->m_nShape, kShapeDrags[i].shape);
            EXPECT_EQ(r->m_position, i == 1 ? sized : expected[static_cast<size_t>(i)]) << i;
        } else {
            auto* p = dynamic_cast<CDrawPoly*>(obj);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->PointCount(), 3);
            EXPECT_EQ(p->Points()[1], second);
        }
        ++i;
    }
    EXPECT_EQ(Nth(1)->m_logpen.lopnWidth.x, 4);
}

// A drag whose grab is taken away (Escape, another window) leaves the pointer
// free at once; the release then ends nothing more, and the next drag draws.
TEST_F(DrawingPointer, ALostGrabNeverLeavesThePointerHeld)
{
    OpenDrawing();
    vesk::testing::Pointer mouse = Mouse();

    // A rubber band stopped by Escape selects nothing.
    ASSERT_TRUE(Command(V::kCmdRect));
    mouse.Drag(C(-100, 100), C(100, -100));
    ASSERT_EQ(Cell().GetCount(), 1);
    ASSERT_TRUE(Command(V::kCmdSelect));
    mouse.Click(C(250, 200));
    EXPECT_TRUE(Drawing()->Selection().empty());
    mouse.Press(C(-250, 220));
    mouse.Move(C(0, 0));
    ASSERT_EQ(QWidget::mouseGrabber(), Viewport());
    QTest::keyClick(Viewport()->window()->windowHandle(), Qt::Key_Escape);
    ExpectPointerFree("after Escape");
    mouse.Move(C(150, -150));
    mouse.Release(C(150, -150));
    Settle();
    ExpectPointerFree("after the release");
    EXPECT_TRUE(Drawing()->Selection().empty()) << "the stopped band selected nothing";

    // A polygon whose grab went: the pointer is free, and a later click goes on with it.
    ASSERT_TRUE(Command(V::kCmdPoly));
    mouse.Click(C(-200, -100));
    ASSERT_EQ(QWidget::mouseGrabber(), Viewport());
    QTest::keyClick(Viewport()->window()->windowHandle(), Qt::Key_Escape);
    ExpectPointerFree("a polygon's grab taken away");
    mouse.Move(C(-100, -150));
    mouse.Click(C(-100, -150));
    EXPECT_EQ(QWidget::mouseGrabber(), Viewport()) << "the next corner grabs again";
    mouse.DoubleClick(C(-100, -150));
    ExpectPointerFree("the polygon ended");
    ASSERT_EQ(Cell().GetCount(), 2);

    // Drawing goes on as before.
    ASSERT_TRUE(Command(V::kCmdEllipse));
    mouse.Drag(C(100, 100), C(200, 20));
    Settle();
    ExpectPointerFree("after the next drag");
    ASSERT_EQ(Cell().GetCount(), 3);
    EXPECT_EQ(Cell().GetTail()->m_position, R(D(C(200, 20)), D(C(100, 100))));
}

}  // namespace
