// Every sheet shown side by side ("Toon alles", "Toon naast elkaar") while
// sheets are minimised and restored as their title-bar buttons do: no icon
// lies over the cells of a sheet in sight, a restored sheet takes its slot
// of the tile again, and the cell commands act on the sheet the user chose
// in sight, or are greyed while the active sheet is an icon.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <map>

#include "editor/document/CDrawRect.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/views/CVeskView.h"
#include "platform/base/Paths.h"
#include "platform/ui/MdiFrames.h"

using namespace vesk;
using namespace editor_ids;

namespace {

class TiledSetMinimise : public EditorAppTest<> {
protected:
    TiledSetMinimise() : EditorAppTest("vesk-tiled-set") {}
    // The view modes are settings: each case starts and ends with the defaults.
    void ClearSettings() override { (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("Toontoolbar"); }

    void Settle()
    {
        // The icons are arranged, and the set tiled again, a moment after a
        // window changes its state.
        for (int i = 0; i < 5; ++i) {
            app.OnIdle(0);
            app.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    CVeskView* ViewOf(int n) { return dynamic_cast<CVeskView*>(Sheet(n)->GetFirstView()); }
    QMdiSubWindow* Sub(int n) { return qobject_cast<QMdiSubWindow*>(ViewOf(n)->GetParentFrame()->GetWidget()); }
    // The sheet's cells: its view, where it lies in the area of the frames.
    QRect Cells(int n)
    {
        QWidget* view = ViewOf(n)->GetWidget();
        return QRect(view->mapTo(Sub(n)->parentWidget(), QPoint(0, 0)), view->size());
    }

    // Three sheets with a rectangle in cells (0,0) and (1,0) each, all shown
    // and tiled side by side.
    void OpenTiledSet()
    {
        Start();
        app.MainFrame()->MoveWindow(0, 0, 1024, 768);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
        for (int n = 1; n <= 3; ++n)
            for (int cell : {0, 1}) {
                auto* rect = new CDrawRect(CDrawObj::Rect{-100, 100, 100, -100});
                rect->m_pDocument = Sheet(n);
                Sheet(n)->m_objects[static_cast<size_t>(cell)].AddTail(rect);
            }
        ASSERT_TRUE(app.Bladen().SaveBladenAs(ToStoredPath(folder_ / "tegels") + ".K01"));
        Settle();
        if (!app.m_bShowAll) {
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_ALLES));
        }
        if (!app.m_bSideBySide) {
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_NAAST));
        }
        Settle();
        ASSERT_TRUE(app.m_bShowAll && app.m_bSideBySide);
        for (int n = 1; n <= 3; ++n)
            for (int m = n + 1; m <= 3; ++m)
                ASSERT_FALSE(Sub(n)->geometry().intersects(Sub(m)->geometry())) << "the sheets are not tiled";
    }
    // A click on the cell, as the user chooses it.
    void ClickCell(int n, int column, int row)
    {
        CVeskView* view = ViewOf(n);
        int w = 0, h = 0;
        view->GetClientSize(w, h);
        for (int y = 2; y < h; y += 3)
            for (int x = 2; x < w; x += 3)
                if (view->HitTestCell({x, y}) == CellPos{column, row}) {
                    app.MainFrame()->MDIActivate(view->GetParentFrame());
                    Settle();
                    view->OnLButtonDown(MK_LBUTTON, {x + 4, y + 4});
                    view->OnLButtonUp(0, {x + 4, y + 4});
                    Settle();
                    ASSERT_EQ(Sheet(n)->CurrentCell(), column + 16 * row);
                    return;
                }
        FAIL() << "cell " << column << "," << row << " of sheet " << n << " is not in sight";
    }
    void ExpectNoIconOverCells(const char* when)
    {
        for (int icon = 1; icon <= 3; ++icon)
            for (int shown = 1; shown <= 3; ++shown)
                if (Sub(icon)->isMinimized() && !Sub(shown)->isMinimized()) {
                    EXPECT_FALSE(Sub(icon)->geometry().intersects(Cells(shown)))
                        << when << ": the icon of sheet " << icon << " lies over the cells of sheet " << shown;
                }
    }
    int Objects(int n, int cell) { return Sheet(n)->m_objects[static_cast<size_t>(cell)].GetCount(); }
};

TEST_F(TiledSetMinimise, IconsNeverLieOverCellsAndRestoredSheetsTakeTheirSlots)
{
    OpenTiledSet();
    if (HasFatalFailure())
        return;
    std::map<int, QRect> places;
    for (int n = 1; n <= 3; ++n)
        places[n] = Sub(n)->geometry();
    Sub(3)->showMinimized();
    Settle();
    ExpectNoIconOverCells("sheet 3 minimised");
    Sub(1)->showMinimized();
    Settle();
    ExpectNoIconOverCells("sheets 3 and 1 minimised");
    EXPECT_EQ(Sub(2)->width(), Sub(2)->parentWidget()->width()) << "sheet 2 does not take the width of the set";
    Sub(3)->showNormal();
    Settle();
    ExpectNoIconOverCells("sheet 3 restored");
    Sub(1)->showNormal();
    Settle();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Sub(n)->geometry(), places[n]) << "sheet " << n << " is not back in its slot";
}

TEST_F(TiledSetMinimise, CellCommandsActOnTheChosenSheetInSightOrAreGreyed)
{
    OpenTiledSet();
    if (HasFatalFailure())
        return;
    std::map<std::pair<int, int>, int> before;
    for (int n = 1; n <= 3; ++n)
        for (int cell : {0, 1})
            before[{n, cell}] = Objects(n, cell);
    ClickCell(1, 1, 0);
    // Sheet 3, behind, minimised: sheet 1 keeps its chosen cell, and the
    // command empties that cell, none of the icon's.
    Sub(3)->showMinimized();
    Settle();
    EXPECT_EQ(app.MainFrame()->MDIGetActive(), ViewOf(1)->GetParentFrame());
    EXPECT_EQ(Sheet(1)->CurrentCell(), 1);
    ASSERT_TRUE(app.MainFrame()->QueryCommandState(ID_EDIT_CLEAR).m_bEnabled);
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_EDIT_CLEAR));
    Settle();
    EXPECT_EQ(Objects(1, 1), 0) << "the chosen cell was not emptied";
    for (int cell : {0, 1})
        EXPECT_EQ(Objects(3, cell), before.at({3, cell})) << "a cell of the minimised sheet was emptied";

    // Sheet 1, in front with cell (0,0) chosen, minimised: the commands are
    // greyed and do nothing until the user chooses a sheet in sight.
    ClickCell(1, 0, 0);
    Sub(1)->showMinimized();
    Settle();
    EXPECT_FALSE(app.MainFrame()->QueryCommandState(ID_EDIT_CLEAR).m_bEnabled);
    EXPECT_FALSE(app.MainFrame()->ExecuteCommand(ID_EDIT_CLEAR));
    Settle();
    EXPECT_EQ(Objects(1, 0), before.at({1, 0})) << "a cell of the minimised sheet was emptied";
    for (int cell : {0, 1})
        EXPECT_EQ(Objects(2, cell), before.at({2, cell}));
    // Saving still works; a sheet in sight, chosen, takes the command again.
    EXPECT_TRUE(app.MainFrame()->QueryCommandState(ID_FILE_SAVE).m_bEnabled);
    ClickCell(2, 1, 0);
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_EDIT_CLEAR));
    Settle();
    EXPECT_EQ(Objects(2, 1), 0);
    EXPECT_EQ(Objects(1, 0), before.at({1, 0}));
}

}  // namespace
