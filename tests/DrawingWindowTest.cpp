// Drawing a cell in the drawing window as a user does: the window opened
// from the sheet, the tools chosen from the menu, shapes drawn, moved and
// sized with the mouse, the drawing commands run through the command
// routing; then the set is saved, opened again and the objects are checked.

#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/CellType.h"
#include "editor/shell/EditorIds.h"
#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/views/CSoortVakDlg.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/DrawTool.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Resources.h"
#include "tests/DrawingFixture.h"

using namespace vesk;
using namespace editor_ids;
using gfx::Point;
using gfx::Rect;
using V = CVeskVtek;

namespace {

class DrawingWindow : public DrawingFixture {
protected:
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
};

// Each shape tool makes its kind of object from a drag; a plain click with a
// shape tool makes nothing and returns to the select tool.
TEST_F(DrawingWindow, EveryShapeToolDrawsItsKindAndASavedSetKeepsThem)
{
    OpenDrawing();
    std::vector<Rect> expected;
    for (const ShapeDrag& c : kShapeDrags) {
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
        EXPECT_EQ(r->m_nShape, kShapeDrags[i].shape);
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

    // Redrawn with room for its handles while selected, with one pixel else.
    const Rect pixels = Drawing()->DocToClientRect(obj->m_position);
    ASSERT_TRUE(Drawing()->IsSelected(obj));
    EXPECT_EQ(Drawing()->InvalRect(obj),
              (Rect{pixels.left - 25, pixels.top - 26, pixels.right + 26, pixels.bottom + 25}));
    Drawing()->Select(nullptr);
    EXPECT_EQ(Drawing()->InvalRect(obj), (Rect{pixels.left - 1, pixels.top - 1, pixels.right + 1, pixels.bottom + 1}));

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
        // Hovering over the handle shows its sizing pointer.
        Drawing()->OnMouseMove(0, down);
        EXPECT_NE(Drawing()->GetWidget()->cursor().shape(), Qt::ArrowCursor) << "handle " << p.handle;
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

    // A double click with Shift takes the object under it out of the selection.
    Drawing()->OnLButtonDblClk(MK_LBUTTON | MK_SHIFT, C(150, -150));
    EXPECT_TRUE(Drawing()->Selection().empty());
    ClickAt(C(150, -150));
    ASSERT_EQ(Drawing()->Selection().size(), 1u);

    ASSERT_TRUE(Enabled(V::kCmdDelete));
    ASSERT_TRUE(Command(V::kCmdDelete));
    EXPECT_EQ(Cell().GetCount(), 2);
    EXPECT_TRUE(Drawing()->Selection().empty());
    EXPECT_EQ(Cell().GetHead(), rect);

    SaveCloseReopen();
    EXPECT_EQ(Cell().GetCount(), 2);
}

// A 2 by 2 pixel 24-bit BMP file.
void WriteSmallBmp(const std::filesystem::path& file)
{
    const unsigned char bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0,
        255, 0, 0, 255, 255, 255, 0, 0,
    };
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// The order commands move the one selected object through the drawing
// order; the colour and properties commands change it; all reach the file.
TEST_F(DrawingWindow, OrderColourAndPropertiesCommands)
{
    OpenDrawing();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Command(V::kCmdRect));
        Drag(C(-250 + 150 * i, 200), C(-150 + 150 * i, 100));
    }
    auto order = [&] {
        std::vector<CDrawObj*> v;
        for (CDrawObj* o : Cell())
            v.push_back(o);
        return v;
    };
    const std::vector<CDrawObj*> made = order();
    ASSERT_EQ(made.size(), 3u);
    ASSERT_TRUE(Command(V::kCmdSelect));
    ClickAt(C(-200, 150));
    ASSERT_EQ(Drawing()->Selection().size(), 1u);

    // The keys of the drawing window.
    const AcceleratorTable* keys = app_.MainFrame()->MDIGetActive()->CurrentAccelerators();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(FindAccelerator(*keys, VK_ADD, FCONTROL), V::kCmdToFront);
    EXPECT_EQ(FindAccelerator(*keys, VK_SUBTRACT, FCONTROL), V::kCmdToBack);
    EXPECT_EQ(FindAccelerator(*keys, VK_MULTIPLY, FCONTROL), V::kCmdForward);
    EXPECT_EQ(FindAccelerator(*keys, VK_DIVIDE, FCONTROL), V::kCmdBackward);
    EXPECT_EQ(FindAccelerator(*keys, VK_DELETE, 0), V::kCmdDelete);
    EXPECT_EQ(FindAccelerator(*keys, 'A', FCONTROL), V::kCmdSelectAll);

    ASSERT_TRUE(Command(V::kCmdBackward));
    EXPECT_EQ(order(), made) << "the first one back: nothing changes";
    ASSERT_TRUE(Command(V::kCmdForward));
    EXPECT_EQ(order(), (std::vector<CDrawObj*>{made[1], made[0], made[2]}));
    ASSERT_TRUE(Command(V::kCmdToFront));
    EXPECT_EQ(order(), (std::vector<CDrawObj*>{made[1], made[2], made[0]}));
    ASSERT_TRUE(Command(V::kCmdForward));
    EXPECT_EQ(order(), (std::vector<CDrawObj*>{made[1], made[2], made[0]})) << "the last one forward: nothing changes";
    ASSERT_TRUE(Command(V::kCmdToBack));
    EXPECT_EQ(order(), made);

    runner_.OnColorDialog([](CColorDialog& d) {
        EXPECT_EQ(d.m_cc.rgbResult, 0u) << "the dialog starts at black";
        d.m_cc.rgbResult = 0x0000FF;
        return IDOK;
    });
    ASSERT_TRUE(Command(V::kCmdLineColour));
    runner_.OnColorDialog([](CColorDialog& d) {
        d.m_cc.rgbResult = 0x00FF00;
        return IDOK;
    });
    ASSERT_TRUE(Command(V::kCmdFillColour));
    runner_.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [](CDialog& d) {
        UserTypes(d, IDC_LIJN_DIKTE, CString("5"));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Enabled(V::kCmdProperties));
    ASSERT_TRUE(Command(V::kCmdProperties));
    EXPECT_EQ(made[0]->m_logpen.lopnWidth.x, 5);

    // Ctrl+A selects all; with several selected the order commands grey.
    ASSERT_TRUE(Command(V::kCmdSelectAll));
    EXPECT_EQ(Drawing()->Selection().size(), 3u);
    EXPECT_FALSE(Enabled(V::kCmdToFront));
    EXPECT_FALSE(Enabled(V::kCmdProperties));

    SaveCloseReopen();
    ASSERT_EQ(Cell().GetCount(), 3);
    CDrawObj* first = Cell().GetHead();
    EXPECT_EQ(first->m_logpen.lopnColor, 0x0000FFu);
    EXPECT_EQ(first->m_logbrush.lbColor, 0x00FF00u);
    EXPECT_EQ(first->m_logpen.lopnWidth.x, 5);
}

// Inserted texts and pictures go over the whole cell less a margin; the
// symbol inserts grey while their libraries are not in use.
TEST_F(DrawingWindow, InsertTextAndPictureFromTheMenu)
{
    OpenDrawing();
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, CString("Zon"));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(V::kCmdInsertText));
    EXPECT_EQ(app_.Sheet().m_nLastCellCommand, 5);
    ASSERT_EQ(Cell().GetCount(), 1);
    auto* text = dynamic_cast<CDrawText*>(Cell().GetHead());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_position, (Rect{-310, -230, 310, 230}));
    EXPECT_EQ(Drawing()->Selection(), std::vector<CDrawObj*>{text});

    // With "Tekst bij symbool" on, a right click on the one selected object edits its text.
    ASSERT_TRUE(Command(V::kCmdTextWithSymbol));
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, CString("Maan"));
        UserClicks(d, IDOK);
    });
    Drawing()->OnRButtonDown(MK_RBUTTON, C(0, 0));
    Settle();
    EXPECT_EQ(text->m_captionText.ToUtf8(), "Maan");
    ASSERT_TRUE(Command(V::kCmdTextWithSymbol));

    const std::filesystem::path picture = folder_ / "zon.bmp";
    WriteSmallBmp(picture);
    runner_.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(picture));
        return IDOK;
    });
    const int pictures = app_.Sheet().m_nPictureCount;
    ASSERT_TRUE(Command(V::kCmdInsertPicture));
    EXPECT_EQ(app_.Sheet().m_nPictureCount, pictures + 1);
    EXPECT_EQ(app_.Sheet().m_nLastCellCommand, 2);
    ASSERT_EQ(Cell().GetCount(), 2);
    auto* fig = dynamic_cast<CDrawFiguur*>(Cell().GetTail());
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->m_position, (Rect{-310, 230, 310, -230}));
    EXPECT_EQ(fig->m_firstText.ToUtf8(), "zon.bmp");

    // A cancelled picture choice says so and adds nothing.
    runner_.OnFileDialog([](CFileDialog&) { return IDCANCEL; });
    const size_t boxes = boxes_.shown().size();
    ASSERT_TRUE(Command(V::kCmdInsertPicture));
    EXPECT_EQ(boxes_.shown().size(), boxes + 1);
    EXPECT_EQ(Cell().GetCount(), 2);

    EXPECT_FALSE(Enabled(V::kCmdInsertBliss));
    EXPECT_FALSE(Enabled(V::kCmdInsertGlarvin));

    SaveCloseReopen();
    ASSERT_EQ(Cell().GetCount(), 2);
    auto* back = dynamic_cast<CDrawText*>(Cell().GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_captionText.ToUtf8(), "Maan");
    EXPECT_NE(dynamic_cast<CDrawFiguur*>(Cell().GetTail()), nullptr);
    EXPECT_TRUE(runner_.problems().empty());
}

// Copy and paste within the drawing; cut; with all data on, the cell's
// function travels too, and Delete clears the edited cell's function even
// after another cell of the sheet was selected.
TEST_F(DrawingWindow, ClipboardAndDeleteWithAllData)
{
    OpenDrawing();
    ASSERT_TRUE(Command(V::kCmdEllipse));
    Drag(C(-100, 100), C(100, -100));
    ASSERT_TRUE(Command(V::kCmdCut));
    EXPECT_TRUE(Cell().IsEmpty());
    ASSERT_TRUE(Enabled(V::kCmdPaste));
    // Into the emptied cell without a question.
    const size_t boxes = boxes_.count();
    ASSERT_TRUE(Command(V::kCmdPaste));
    EXPECT_EQ(boxes_.count(), boxes);
    ASSERT_EQ(Cell().GetCount(), 1);
    const Rect shape = Cell().GetHead()->m_position;
    // Now the cell holds something: the question first; No adds nothing.
    boxes_.Answer(IDNO);
    ASSERT_TRUE(Command(V::kCmdPaste));
    EXPECT_EQ(boxes_.count(), boxes + 1);
    EXPECT_NE(boxes_.lastText().Find("Dit vak is niet leeg!"), -1);
    EXPECT_EQ(Cell().GetCount(), 1);
    boxes_.Answer(IDYES);
    ASSERT_TRUE(Command(V::kCmdPaste));
    ASSERT_EQ(Cell().GetCount(), 2);
    EXPECT_EQ(Cell().GetTail()->m_position, shape);
    ASSERT_TRUE(Command(V::kCmdCopy));
    ASSERT_TRUE(Command(V::kCmdDelete));
    EXPECT_EQ(Cell().GetCount(), 1);
    EXPECT_TRUE(CVeskView::CanPaste());

    // The cell function with all data: a sheet link set through "Soort vak...".
    runner_.OnDialog(IDD_SOORT_VAK, [](CDialog& d) {
        UserClicks(d, 408);
        UserTypes(d, 132, CString("2"));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(V::kCmdSoortVak));
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nType, 6);
    runner_.OnColorDialog([](CColorDialog& d) {
        d.m_cc.rgbResult = 0x00FFFF;
        return IDOK;
    });
    ASSERT_TRUE(Command(V::kCmdKleurVak));
    EXPECT_EQ(Sheet(4)->m_kleur[1 + 16].m_crColour, 0x00FFFFu);
    EXPECT_TRUE(Enabled(V::kCmdResetKleurVak));

    ASSERT_TRUE(Command(V::kCmdAllData));
    EXPECT_TRUE(sheetViewState().m_bAllData);
    ASSERT_TRUE(Command(V::kCmdSelectAll));
    ASSERT_TRUE(Command(V::kCmdCopy));

    // Another cell of the sheet is selected; Delete still works on the drawn cell.
    CVeskView* sheet = ViewOf(4);
    Activate(4);
    Click(4, 3, 3);
    CFrameWnd* frame = Drawing()->GetParentFrame();
    frame->ActivateFrame(SW_SHOW);
    app_.MainFrame()->MDIActivate(frame);
    Settle();
    ASSERT_TRUE(Command(V::kCmdSelectAll));
    ASSERT_TRUE(Command(V::kCmdDelete));
    EXPECT_TRUE(Cell().IsEmpty());
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nType, 0);
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nValue, 32);
    EXPECT_FALSE(Sheet(4)->m_kleur[1 + 16].HasOwnColour());
    EXPECT_TRUE(Sheet(4)->m_objects[3 + 16 * 3].IsEmpty());
    (void)sheet;

    // Pasted back with all data: objects, function and colour.
    ASSERT_TRUE(Command(V::kCmdPaste));
    EXPECT_EQ(Cell().GetCount(), 1);
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nType, 6);
    EXPECT_EQ(Sheet(4)->m_kleur[1 + 16].m_crColour, 0x00FFFFu);
    ASSERT_TRUE(Command(V::kCmdAllData));

    SaveCloseReopen();
    EXPECT_EQ(Cell().GetCount(), 1);
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nType, 6);
    EXPECT_EQ(Sheet(4)->m_kleur[1 + 16].m_crColour, 0x00FFFFu);
}

// The switches of the drawing window: each shows its check and is written
// to the profile at once; help lines and free move live for the run.
TEST_F(DrawingWindow, SwitchesAndCellColourCommands)
{
    OpenDrawing();
    struct Case {
        UINT command;
        std::function<bool()> on;
    };
    const Case cases[] = {
        {V::kCmdCellInfo, [this] { return app_.Sheet().m_bCellInfo; }},
        {V::kCmdTextWithSymbol, [] { return sheetViewState().m_bTextWithSymbol; }},
        {V::kCmdAllData, [] { return sheetViewState().m_bAllData; }},
        {V::kCmdHelpLines, [this] { return Drawing()->m_bHelpLines; }},
    };
    for (const Case& c : cases) {
        const bool before = c.on();
        ASSERT_TRUE(Command(c.command)) << c.command;
        EXPECT_NE(c.on(), before) << c.command;
        EXPECT_EQ(app_.MainFrame()->QueryCommandState(c.command).m_nCheck, c.on() ? 1 : 0) << c.command;
    }
    Profile profile(Profile::kEditorProfileName);
    EXPECT_EQ(profile.GetProfileString("flags", "info", "").ToUtf8(), app_.Sheet().m_bCellInfo ? "Y" : "N");
    EXPECT_EQ(profile.GetProfileString("tekst", "active", "").ToUtf8(),
              sheetViewState().m_bTextWithSymbol ? "YES" : "NO");
    EXPECT_EQ(profile.GetProfileString("flags", "allegegevens", "").ToUtf8(), sheetViewState().m_bAllData ? "Y" : "N");

    // Free move needs one object selected.
    EXPECT_FALSE(Enabled(V::kCmdFreeMove));
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-100, 100), C(100, -100));
    ASSERT_TRUE(Enabled(V::kCmdFreeMove));
    ASSERT_TRUE(Command(V::kCmdFreeMove));
    EXPECT_EQ(app_.MainFrame()->QueryCommandState(V::kCmdFreeMove).m_nCheck, 1);
    // Now the object may leave the drawing area.
    ASSERT_TRUE(Command(V::kCmdSelect));
    Drag(C(0, 0), C(250, 0));
    EXPECT_GT(Cell().GetHead()->m_position.Normalized().right, 315);
    ASSERT_TRUE(Command(V::kCmdFreeMove));

    // "Kleur Blissvak..." and "Reset kleur vak" on the drawn cell.
    EXPECT_FALSE(Enabled(V::kCmdResetKleurVak)) << "the cell shows the sheet's colour";
    runner_.OnDialog(IDD_BLISS_KLEUR, [](CDialog& d) {
        UserClicks(d, IDC_BLISS_GROEN);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(V::kCmdKleurBlissVak));
    EXPECT_EQ(Sheet(4)->m_kleur[1 + 16].m_crColour, 0x00F279u);
    ASSERT_TRUE(Enabled(V::kCmdResetKleurVak));
    ASSERT_TRUE(Command(V::kCmdResetKleurVak));
    EXPECT_FALSE(Sheet(4)->m_kleur[1 + 16].HasOwnColour());
    EXPECT_FALSE(Enabled(V::kCmdResetKleurVak));
    EXPECT_FALSE(Enabled(ID_FILE_NEW));
    EXPECT_FALSE(Enabled(ID_FILE_OPEN));
}

// Closing the drawing window hides it: what was drawn stays in the cell, a
// polygon being drawn ends where it is, and the sheet comes to the front.
TEST_F(DrawingWindow, ClosingTheWindowKeepsTheDrawingAndEndsAPolygon)
{
    OpenDrawing();
    V* v = Drawing();
    ASSERT_TRUE(Command(V::kCmdPoly));
    v->OnLButtonDown(MK_LBUTTON, C(-100, 100));
    v->OnLButtonUp(0, C(-100, 100));
    v->OnMouseMove(0, C(100, 100));
    v->OnLButtonDown(MK_LBUTTON, C(100, 100));
    v->OnLButtonUp(0, C(100, 100));
    ASSERT_NE(polyTool().Drawing(), nullptr);
    CFrameWnd* frame = v->GetParentFrame();
    frame->OnClose();
    Settle();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(polyTool().Drawing(), nullptr);
    EXPECT_EQ(drawToolState().currentShape, 0);
    EXPECT_EQ(Cell().GetCount(), 1);
    EXPECT_TRUE(ViewOf(4)->IsWindowVisible());

    // The cell's objects are deleted in the sheet: a click where the polygon
    // was, after the window opened again, makes a new one safely.
    Activate(4);
    Click(4, 1, 1);
    ASSERT_TRUE(Command(ID_EDIT_CLEAR));
    EXPECT_TRUE(Cell().IsEmpty());
    ASSERT_TRUE(Command(ID_TEKENING_BEWERKEN));
    EXPECT_EQ(Drawing(), v) << "the same window comes back";
    app_.MainFrame()->MDIActivate(frame);
    Settle();
    ASSERT_TRUE(Command(V::kCmdPoly));
    v->OnLButtonDown(MK_LBUTTON, C(0, 0));
    v->OnLButtonUp(0, C(0, 0));
    v->OnLButtonDblClk(MK_LBUTTON, C(0, 0));
    v->OnLButtonUp(0, C(0, 0));
    Settle();
    EXPECT_EQ(Cell().GetCount(), 1);
}

// Closed by its close box or by the window's close key, the drawing window
// gives the sheet back with the drawn cell still selected, not the first
// cell: the next command on the sheet acts on the cell just drawn. The sheet
// view otherwise selects cell (0,0) whenever it is activated; here that would
// send "Verwijder de selectie" to a cell the user never chose, so the drawn
// cell is kept on purpose.
TEST_F(DrawingWindow, ClosingTheWindowLeavesTheDrawnCellSelected)
{
    struct Way {
        const char* name;
        std::function<void(CFrameWnd*)> close;
    };
    const Way ways[] = {
        {"close box", [](CFrameWnd* f) { f->GetWidget()->close(); }},
        {"Ctrl+W", [](CFrameWnd* f) { QTest::keyClick(f->GetActiveView()->GetWidget(), Qt::Key_W, Qt::ControlModifier); }},
    };
    OpenDrawing();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!Drawing()->IsWindowVisible()) {
            Activate(4);
            Click(4, 1, 1);
            ASSERT_TRUE(Command(ID_TEKENING_BEWERKEN));
            app_.MainFrame()->MDIActivate(Drawing()->GetParentFrame());
            Settle();
        }
        ASSERT_TRUE(Command(V::kCmdRect));
        Drag(C(-100, 100), C(100, -100));
        ASSERT_EQ(Cell().GetCount(), 1);
        CFrameWnd* frame = Drawing()->GetParentFrame();
        way.close(frame);
        Settle();
        ASSERT_FALSE(frame->IsWindowVisible());
        ASSERT_EQ(app_.MainFrame()->MDIGetActive(), ViewOf(4)->GetParentFrame()) << "the sheet comes forward";
        EXPECT_EQ(Sheet(4)->m_nSelectionState, 1);
        EXPECT_EQ(Sheet(4)->m_nCurCol, 1);
        EXPECT_EQ(Sheet(4)->m_nCurRow, 1);
        // "Verwijder de selectie" empties the drawn cell.
        ASSERT_TRUE(Command(ID_EDIT_CLEAR));
        EXPECT_TRUE(Cell().IsEmpty()) << "the command reached another cell";
    }
}

// "Tekening bewerken" on another cell points the open window there: nothing
// of the first cell stays selected, and Delete cannot reach it.
TEST_F(DrawingWindow, AnotherCellTakesOverTheOpenWindow)
{
    OpenDrawing();
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-100, 100), C(100, -100));
    ASSERT_EQ(Drawing()->Selection().size(), 1u);
    V* v = Drawing();
    Activate(4);
    Click(4, 2, 1);
    ASSERT_TRUE(Command(ID_TEKENING_BEWERKEN));
    EXPECT_EQ(Drawing(), v);
    app_.MainFrame()->MDIActivate(v->GetParentFrame());
    Settle();
    EXPECT_TRUE(v->Selection().empty());
    EXPECT_FALSE(Enabled(V::kCmdDelete)) << "the new cell is empty";
    EXPECT_FALSE(Enabled(V::kCmdSelectAll)) << "the new cell has nothing to select";
    EXPECT_EQ(Cell().GetCount(), 1) << "the first cell keeps its rectangle";
    ASSERT_TRUE(Command(V::kCmdEllipse));
    Drag(C(-50, 50), C(50, -50));
    EXPECT_EQ(Sheet(4)->m_objects[2 + 16].GetCount(), 1) << "drawn in the cell now edited";
}

// Closing the set while its cell is drawn leaves nothing pointing into it.
TEST_F(DrawingWindow, ClosingTheSetWhileDrawing)
{
    OpenDrawing();
    ASSERT_TRUE(Command(V::kCmdPoly));
    Drawing()->OnLButtonDown(MK_LBUTTON, C(-100, 100));
    Drawing()->OnLButtonUp(0, C(-100, 100));
    Activate(4);
    boxes_.Answer(IDNO);
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 0);
    if (V* v = Drawing()) {
        v->Invalidate(FALSE);
        v->OnLButtonDown(MK_LBUTTON, C(0, 0));
        v->OnLButtonUp(0, C(0, 0));
    }
    Settle();
    EXPECT_EQ(polyTool().Drawing(), nullptr);
    OpenSet(4);
    EXPECT_TRUE(Cell().IsEmpty()) << "the unsaved drawing was not kept on No";
}

// The picture of the drawing view: frame, the nine help lines each way,
// the folded corner of a sheet link; kept as an artefact to look at.
TEST_F(DrawingWindow, PaintShowsFrameHelpLinesAndCornerMarks)
{
    OpenDrawing();
    app_.Sheet().m_bCornerMarks = true;
    auto grab = [this] {
        Drawing()->Invalidate(FALSE);
        Settle();
        return Drawing()->GetWidget()->grab().toImage();
    };
    auto at = [this](const QImage& image, int x, int y) {
        const Point p = C(x, y);
        return image.pixel(p.x, p.y) & 0xFFFFFF;
    };
    QImage image = grab();
    const unsigned green = 0x008000;  // the frame colour (0xRRGGBB here)
    EXPECT_EQ(at(image, -320, 0), green) << "left edge of the frame";
    EXPECT_EQ(at(image, 320, 100), green) << "right edge of the frame";
    EXPECT_EQ(at(image, 0, 240), green) << "top edge of the frame";
    EXPECT_EQ(at(image, -256, 120), green) << "first help line";
    EXPECT_EQ(at(image, -240, 120), 0xFFFFFFu) << "between the lines the cell";

    // Along one row of pixels: two frame edges and nine help lines, no more.
    auto runs = [&](const QImage& img, bool vertical) {
        int count = 0;
        bool inside = false;
        const Point a = vertical ? C(0, 300) : C(-400, 120);
        const Point b = vertical ? C(0, -300) : C(400, 120);
        const int n = vertical ? b.y - a.y : b.x - a.x;
        for (int i = 0; i <= n; ++i) {
            const int x = vertical ? a.x + 3 : a.x + i;  // beside the centre line
            const int y = vertical ? a.y + i : a.y;
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
                continue;
            const bool g = (img.pixel(x, y) & 0xFFFFFF) == green;
            if (g && !inside)
                ++count;
            inside = g;
        }
        return count;
    };
    EXPECT_EQ(runs(image, false), 11);
    EXPECT_EQ(runs(image, true), 11);
    ASSERT_TRUE(Command(V::kCmdHelpLines));
    image = grab();
    EXPECT_EQ(runs(image, false), 2) << "without help lines only the frame";
    ASSERT_TRUE(Command(V::kCmdHelpLines));

    // A coloured sheet link: the top-right corner is folded in the sheet's colour.
    image = grab();
    EXPECT_EQ(at(image, 300, 220), 0xFFFFFFu);
    Sheet(4)->m_kleur[1 + 16].m_crColour = 0x00FFFF;  // yellow
    runner_.OnDialog(IDD_SOORT_VAK, [](CDialog& d) {
        UserClicks(d, 408);
        UserTypes(d, 132, CString("2"));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(V::kCmdSoortVak));
    image = grab();
    EXPECT_EQ(at(image, 30, 30), 0xFFFF00u) << "the cell's own colour";
    EXPECT_EQ(at(image, 300, 220), 0xFFFFFFu) << "the fold in the sheet colour";
    EXPECT_EQ(at(image, 210, 130), 0xFFFF00u) << "the other half in the cell colour";

    // Something drawn, for the picture kept.
    ASSERT_TRUE(Command(V::kCmdEllipse));
    Drag(C(-200, 150), C(100, -150));
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-250, -50), C(-50, -200));
    ASSERT_TRUE(Command(V::kCmdCellInfo));
    image = grab();
    EXPECT_NE(at(image, -50, 0), 0xFFFF00u) << "the ellipse is drawn over the cell";
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    // The whole main window, as the user sees it.
    app_.MainFrame()->GetWidget()->grab().toImage().save(
        QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/drawing-view.png"), "PNG");
    ASSERT_TRUE(Command(V::kCmdCellInfo));
}

}  // namespace

namespace {

// The drawing view is a scroll view whose scroll sizes are the drawing in
// the window's pixels: the page (640 by 480 units) times the view's window
// extent (640 by 480) over the document's extent, which follows the client
// size; the page step is a tenth of the total and the line step a tenth of
// the page. The drawing so always fits its window and nothing scrolls.
TEST_F(DrawingWindow, ScrollSizesFollowTheWindowAndThePage)
{
    OpenDrawing();
    V* v = Drawing();
    CFrameWnd* frame = v->GetParentFrame();
    // Sizes the frame so that the view's client area is cx by cy.
    auto clientOf = [&](int cx, int cy) {
        int w = 0, h = 0;
        v->GetClientSize(w, h);
        Rect outer;
        frame->GetWindowRect(&outer);
        frame->MoveWindow(0, 0, outer.Width() + cx - w, outer.Height() + cy - h);
        Settle();
        v->GetClientSize(w, h);
        return gfx::Size{w, h};
    };
    struct Case {
        int cx, cy;
        gfx::Size extent, total, page, line;
    };
    const Case cases[] = {
        // n = 17: 640 * 640 / 680 = 602.4, 480 * 480 / 510 = 451.8
        {640, 480, {680, 510}, {602, 452}, {60, 45}, {6, 4}},
        // n = 33: 640 * 640 / 1320 = 310.3, 480 * 480 / 990 = 232.7
        {320, 480, {1320, 990}, {310, 233}, {31, 23}, {3, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(clientOf(c.cx, c.cy), (gfx::Size{c.cx, c.cy}));
        EXPECT_EQ(v->GetDocument()->m_cellExt, c.extent) << c.cx;
        EXPECT_EQ(v->GetTotalSize(), c.total) << c.cx;
        EXPECT_EQ(v->GetPageStep(), c.page) << c.cx;
        EXPECT_EQ(v->GetLineStep(), c.line) << c.cx;
        EXPECT_FALSE(v->OnScrollBy({c.line.cx, c.line.cy})) << "the drawing fits: nothing to scroll";
        EXPECT_EQ(v->GetScrollPosition(), (Point{0, 0}));
    }

    // A page of another size: the scroll sizes follow it at once.
    ASSERT_EQ(clientOf(640, 480), (gfx::Size{640, 480}));
    CVeskDtek* doc = v->GetDocument();
    doc->SetPageSize({320, 240});
    // 320 * 640 / 680 = 301.2, 240 * 480 / 510 = 225.9
    EXPECT_EQ(v->GetTotalSize(), (gfx::Size{301, 226}));
    EXPECT_EQ(v->GetPageStep(), (gfx::Size{30, 22}));
    doc->SetPageSize(CVeskDtek::kPageSize);
    EXPECT_EQ(v->GetTotalSize(), (gfx::Size{602, 452}));

    // Drawing still lands where the mouse is.
    ASSERT_TRUE(Command(V::kCmdRect));
    Drag(C(-100, 100), C(100, -100));
    ASSERT_EQ(Cell().GetCount(), 1);
    EXPECT_EQ(Cell().GetHead()->m_position, R(D(100, -100), D(-100, 100)));
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    app_.MainFrame()->GetWidget()->grab().toImage().save(
        QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/drawing-view-640x480.png"), "PNG");
}

}  // namespace
