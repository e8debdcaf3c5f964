// Every sheet shown side by side ("Toon alles", "Toon naast elkaar") while
// sheets are minimised and restored as their title-bar buttons do: no icon
// lies over the cells of a sheet in sight, a restored sheet takes its slot
// of the tile again, and the cell commands act on the sheet the user chose
// in sight, or are greyed while the active sheet is an icon: also those that
// the application itself maps (the Bliss and Glarvin symbols, the Bliss
// colour). A start with the modes on tiles the area the main window is given.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CellDialogs.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/Settings.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/views/CVeskView.h"
#include "editor/views/tests/CellPoint.h"
#include "platform/base/Paths.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/MdiFrames.h"
#include "testing/EventLoopWait.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The cell commands' dialogs, answered as a user who chose Bliss symbol
// kBlissNumber and the colour "Bliss groen"; each counts its opening.
class AnsweringDialogs : public ICellDialogs {
public:
    static constexpr int kBlissNumber = 1234;
    bool RunTekstDlg(const CString&, std::uint32_t, TekstResult&) override { return Cancelled(); }
    bool RunColorDlg(std::uint32_t, std::uint32_t&) override { return Cancelled(); }
    bool RunBlissKleurDlg(int, int& out) override
    {
        ++opened;
        out = 2;  // orange, blue, green, yellow, white
        return true;
    }
    bool RunPictureDlg(const CString&, const CString&, CString&) override { return Cancelled(); }
    bool RunBlissNrDlg(BlissNr& inout) override
    {
        ++opened;
        inout.number = kBlissNumber;
        inout.word = "huis";
        return true;
    }
    bool RunSoortVakDlg(const SoortVak&, SoortVak&) override { return Cancelled(); }
    int opened = 0;

private:
    bool Cancelled()
    {
        ++opened;
        return false;
    }
};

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
        const gfx::Point p = CellPointOf(*view, column, row);
        ASSERT_GE(p.x, 0) << "cell " << column << "," << row << " of sheet " << n << " is not in sight";
        app.MainFrame()->MDIActivate(view->GetParentFrame());
        Settle();
        view->OnLButtonDown(MK_LBUTTON, p);
        view->OnLButtonUp(0, p);
        Settle();
        ASSERT_EQ(Sheet(n)->CurrentCell(), column + 16 * row);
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
    // Every cell's objects and colour and every sheet's change counter and
    // modified flag: what a command could have changed.
    std::string SetState()
    {
        std::string state;
        for (int n = 1; n <= 3; ++n) {
            CVeskDoc* doc = Sheet(n);
            state += "sheet " + std::to_string(n) + " changes " + std::to_string(doc->m_blad.changeCounter) +
                     (doc->IsModified() ? " modified" : "") + ":";
            for (int cell = 0; cell < 256; ++cell)
                if (Objects(n, cell) != 0 || doc->m_kleur[static_cast<size_t>(cell)].HasOwnColour())
                    state += " " + std::to_string(cell) + "=" + std::to_string(Objects(n, cell)) + "/" +
                             std::to_string(doc->m_kleur[static_cast<size_t>(cell)].m_crColour);
            state += "\n";
        }
        return state;
    }
    std::string FileOf(int n)
    {
        std::ifstream in(folder_ / ("tegels.K0" + std::to_string(n)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What keeps the three sheets from filling the area of the frames side
    // by side: empty when they lie in it, none over another, with no room left.
    std::string TileGaps()
    {
        const QRect area = Sub(1)->parentWidget()->rect();
        std::string gaps;
        long long covered = 0;
        for (int n = 1; n <= 3; ++n) {
            const QRect frame = Sub(n)->geometry();
            if (!area.contains(frame))
                gaps += "sheet " + std::to_string(n) + " reaches out of the area; ";
            for (int m = n + 1; m <= 3; ++m)
                if (frame.intersects(Sub(m)->geometry()))
                    gaps += "sheets " + std::to_string(n) + " and " + std::to_string(m) + " overlap; ";
            covered += static_cast<long long>(frame.width()) * frame.height();
        }
        const long long whole = static_cast<long long>(area.width()) * area.height();
        if (covered != whole)
            gaps += "the sheets cover " + std::to_string(covered) + " of the area's " + std::to_string(whole) + " pixels (" +
                    std::to_string(area.width()) + "x" + std::to_string(area.height()) + ")";
        return gaps;
    }
    // Gives the main window a size as the window system does, and returns
    // once it has taken it and what that set off has run.
    void SizeMainWindow(int width, int height)
    {
        QWidget* main = app.MainFrame()->GetWidget();
        // The offscreen platform keeps a maximised window at the screen's size.
        if (main->isMaximized())
            main->showNormal();
        app.MainFrame()->MoveWindow(0, 0, width, height);
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return main->size() == QSize(width, height); }))
            << "the main window is " << main->width() << "x" << main->height();
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        ASSERT_TRUE(test::ProcessEventsUntil([&ran] { return ran; }));
    }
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

// The cell commands that the application maps for the sheet in front: the
// Bliss and Glarvin symbols (menu "Vak", toolbar, Divers) and "Kleur
// Blissvak...". With the active sheet an icon, alone or with every sheet
// minimised, they are greyed like every other command of the menu "Vak", and
// reached all the same they open no dialog and change nothing, also in the
// saved files; once a sheet in sight is chosen again they act on its chosen
// cell.
TEST_F(TiledSetMinimise, TheApplicationsCellCommandsNeverActOnTheCellsOfAnIcon)
{
    OpenTiledSet();
    if (HasFatalFailure())
        return;
    app.Sheet().m_bBlissInUse = true;
    app.Sheet().m_bGlarvinInUse = true;
    AnsweringDialogs dialogs;
    ICellDialogs* const editorDialogs = app.Sheet().m_pDialogs;
    app.Sheet().m_pDialogs = &dialogs;
    struct PutBack {
        SheetApp& sheet;
        ICellDialogs* dialogs;
        ~PutBack() { sheet.m_pDialogs = dialogs; }
    } putBack{app.Sheet(), editorDialogs};
    // Any other dialog would be cancelled and noted here.
    DialogRunner runner;

    const UINT applicationCommands[] = {
        ID_MENU_INSERT_BLISS, ID_INSERT_BLISS, ID_MENU_INSERT_GLARVIN, ID_INSERT_GLARVIN, ID_KLEUR_BLISSVAK,
    };
    const UINT sheetCommands[] = {ID_SOORT_VAK, ID_MENU_INSERT_TEXT, ID_MENU_INSERT_PICTURE, ID_KLEUR_VAK, ID_RESET_KLEUR_VAK};
    ClickCell(1, 1, 0);
    for (UINT id : applicationCommands)
        ASSERT_TRUE(Enabled(id)) << id << " is off with a cell chosen in sight";
    const std::string before = SetState();
    const std::string files[] = {FileOf(1), FileOf(2), FileOf(3)};
    const int lastCommand = app.Sheet().m_nLastCellCommand;
    const size_t boxesBefore = boxes.count();

    const auto expectNothingDone = [&](const char* when) {
        for (UINT id : applicationCommands)
            EXPECT_FALSE(Enabled(id)) << id << " is offered with " << when;
        for (UINT id : sheetCommands)
            EXPECT_FALSE(Enabled(id)) << id << " is offered with " << when;
        // Reached without its update (a stale button), the handler itself does nothing.
        for (UINT id : applicationCommands)
            app.OnCmdMsg(id, CN_COMMAND, nullptr);
        Settle();
        EXPECT_EQ(dialogs.opened, 0) << "a cell dialog opened with " << when;
        EXPECT_TRUE(runner.problems().empty()) << "a dialog opened with " << when << ": " << runner.problems().front();
        EXPECT_EQ(boxes.count(), boxesBefore) << boxes.lastText().ToUtf8();
        EXPECT_EQ(app.Sheet().m_nLastCellCommand, lastCommand);
        EXPECT_EQ(SetState(), before) << "a sheet changed with " << when;
    };
    // The sheet in front, with cell (1,0) chosen, minimised by its button.
    Sub(1)->showMinimized();
    Settle();
    ASSERT_TRUE(Sub(1)->isMinimized());
    ASSERT_EQ(app.MainFrame()->MDIGetActive(), ViewOf(1)->GetParentFrame());
    expectNothingDone("the active sheet an icon");
    // Every sheet minimised.
    for (int n : {2, 3})
        Sub(n)->showMinimized();
    Settle();
    expectNothingDone("every sheet an icon");
    // Saving leaves every file as it was.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(FileOf(n), files[n - 1]) << "sheet " << n << " was written";

    // Restored, and the cell chosen again: the commands act on it.
    for (int n = 1; n <= 3; ++n)
        Sub(n)->showNormal();
    Settle();
    ClickCell(1, 1, 0);
    for (UINT id : applicationCommands)
        EXPECT_TRUE(Enabled(id)) << id << " is off with a cell chosen in sight again";
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_MENU_INSERT_BLISS));
    EXPECT_EQ(app.Sheet().m_nLastCellCommand, 1);
    // Without a Glarvin library nothing is chosen, which the command says.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_MENU_INSERT_GLARVIN));
    EXPECT_EQ(boxes.lastText(), CString("Er is geen symbool geselecteerd !"));
    EXPECT_EQ(app.Sheet().m_nLastCellCommand, 3);
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_KLEUR_BLISSVAK));
    EXPECT_EQ(app.Sheet().m_nLastCellCommand, 7);
    EXPECT_EQ(dialogs.opened, 2);

    // Saved and opened again: the chosen cell holds the symbol on green; the
    // other sheets' files are as they were.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_NE(FileOf(1), files[0]);
    for (int n : {2, 3})
        EXPECT_EQ(FileOf(n), files[n - 1]) << "sheet " << n << " was written";
    ASSERT_TRUE(app.CloseBladen());
    ASSERT_TRUE(app.OpenBladen(ToStoredPath(folder_ / "tegels")));
    Settle();
    CDrawBliss* symbol = nullptr;
    for (CDrawObj* obj : Sheet(1)->m_objects[1])
        if (auto* bliss = dynamic_cast<CDrawBliss*>(obj))
            symbol = bliss;
    ASSERT_NE(symbol, nullptr) << "the chosen cell holds no Bliss symbol";
    EXPECT_EQ(symbol->m_nBlissNr, AnsweringDialogs::kBlissNumber);
    EXPECT_EQ(Sheet(1)->m_kleur[1].m_crColour, 0x0000F279u) << "the chosen cell is not Bliss green";
    EXPECT_EQ(Objects(1, 0), 1);
    EXPECT_FALSE(Sheet(1)->m_kleur[0].HasOwnColour());
}

// Started with "Toon alles" and "Toon naast elkaar" on and a set named on
// the command line: the set is tiled as it opens, before the window system
// has given the main window its size (a window manager maximises it a
// moment later). The tile then fills the area the main window has, and again
// at each new size while it is as it was made; a tile the user has changed
// is left as it is.
TEST_F(TiledSetMinimise, AStartSideBySideFillsTheAreaTheMainWindowIsGiven)
{
    const Profile profile(Profile::kEditorProfileName);
    settings::WriteOnOff(profile, "Toontoolbar", "allesweergeven", true);
    settings::WriteOnOff(profile, "Toontoolbar", "naastweergeven", true);
    test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "tegels");
    app.SetCommandLine({(folder_ / "tegels").string()});
    Start();
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    ASSERT_TRUE(app.m_bShowAll && app.m_bSideBySide);
    EXPECT_EQ(TileGaps(), "") << "as the set opened";
    for (const QSize size : {QSize(1280, 960), QSize(1000, 700)}) {
        SizeMainWindow(size.width(), size.height());
        if (HasFatalFailure())
            return;
        std::string gaps;
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return (gaps = TileGaps()).empty(); }, std::chrono::seconds(10)))
            << "main window " << size.width() << "x" << size.height() << ": " << gaps;
    }

    // Sheet 2 moved by the user: the frames stay where they are.
    Sub(2)->move(Sub(2)->pos() + QPoint(10, 10));
    std::map<int, QRect> places;
    for (int n = 1; n <= 3; ++n)
        places[n] = Sub(n)->geometry();
    SizeMainWindow(1280, 960);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Sub(n)->geometry(), places[n]) << "sheet " << n << " moved";
}

}  // namespace
