// Every cell, clipboard and drawing command in each window state a user
// reaches, run from the menu as a mouse user does and from the keyboard
// (the menu opened with Alt, the clipboard keys): each either works on the
// cell the user chose, seen in the files after saving and reopening, or is
// greyed. None may touch another cell.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <sstream>

#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/views/CVeskView.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/SmallDialogTemplates.h"
#include "editor/views/tests/CellPoint.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/View.h"

using namespace vesk;
using namespace editor_ids;

namespace {

enum class State {
    NoCell,
    Normal,
    Maximised,
    Restored,
    Minimised,
    SideBySide,
    SideBySideMaximised,
    Drawing,
    DrawingMaximised,
    DrawingSideBySideMaximised,
    AfterSheetCountAndNext,
    AfterClose,
};

const char* Name(State s)
{
    switch (s) {
    case State::NoCell: return "no cell selected";
    case State::Normal: return "sheet frame normal";
    case State::Maximised: return "sheet frame maximised";
    case State::Restored: return "sheet frame maximised and restored";
    case State::Minimised: return "sheet frame minimised";
    case State::SideBySide: return "side by side";
    case State::SideBySideMaximised: return "side by side, sheet frame maximised";
    case State::Drawing: return "drawing frame normal";
    case State::DrawingMaximised: return "drawing frame maximised";
    case State::DrawingSideBySideMaximised: return "side by side, drawing frame maximised";
    case State::AfterSheetCountAndNext: return "after the number of sheets and next/previous";
    case State::AfterClose: return "after closing the set";
    }
    return "?";
}

enum class Via { Mouse, Keyboard };

// What a command does to the chosen cell when it runs.
enum class Effect { Colour, Text, Empties, Pasted, Any };

// The window whose command it is: in a state where that window is in front
// with the chosen cell, the command must work.
enum class Window { Sheet, Drawing, Either };

struct Command {
    const char* name;
    UINT id;
    Effect effect;
    Window window;
    // The clipboard commands have keys of their own (with Ctrl, or Del); 0: only the menu.
    int key = 0;
};

// The sheet window's cell and clipboard commands, and the drawing window's.
const Command kCommands[] = {
    {"Kleur vak...", ID_KLEUR_VAK, Effect::Colour, Window::Sheet},
    {"Invoegen tekst...", ID_MENU_INSERT_TEXT, Effect::Text, Window::Sheet},
    {"Tekst...", ID_INSERT_TEXT, Effect::Text, Window::Either},
    {"Knippen", ID_EDIT_CUT, Effect::Empties, Window::Sheet, Qt::Key_X},
    {"Verwijderen", ID_EDIT_CLEAR, Effect::Empties, Window::Sheet, Qt::Key_Delete},
    {"Plakken", ID_EDIT_PASTE, Effect::Pasted, Window::Sheet, Qt::Key_V},
    {"&Kleur vak... (tekening)", 32941, Effect::Colour, Window::Drawing},
    {"Rechthoek tekenen", ID_TOOL_RECT, Effect::Any, Window::Drawing},
};

constexpr int kSheet = 1;
constexpr int kCol = 2, kRow = 1, kCell = kCol + 16 * kRow;
constexpr COLORREF kNewColour = 0x0000FF;

// One cell as stored: colour, function and objects.
std::string Describe(const CVeskDoc& doc, int cell)
{
    std::ostringstream s;
    s << std::hex << doc.m_kleur[static_cast<size_t>(cell)].m_crColour << std::dec << " type "
      << doc.m_vak[static_cast<size_t>(cell)].m_nType << " [";
    for (CDrawObj* obj : doc.m_objects[static_cast<size_t>(cell)]) {
        if (auto* t = dynamic_cast<CDrawText*>(obj))
            s << "text '" << t->m_captionText.ToUtf8() << "' ";
        else
            s << "object ";
    }
    s << "]";
    return s.str();
}

class WindowStates : public EditorAppTest<> {
protected:
    WindowStates() : EditorAppTest("vesk-window-states") {}
    CString Base() const { return ToStoredPath(folder_ / "staat"); }
    // The sheet whose cell the user chooses.
    int sheet_ = kSheet;

    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            app.OnIdle(0);
            if (app.MainFrame())
                app.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    CVeskView* ViewOf(int n) { return dynamic_cast<CVeskView*>(Sheet(n)->GetFirstView()); }
    CFrameWnd* FrameOf(int n) { return ViewOf(n)->GetParentFrame(); }
    static QMdiSubWindow* Sub(CFrameWnd* f) { return qobject_cast<QMdiSubWindow*>(f->GetWidget()); }
    CVeskVtek* Drawing()
    {
        CVeskDtek* doc = app.Sheet().m_pDrawingDoc;
        return doc ? dynamic_cast<CVeskVtek*>(doc->GetFirstView()) : nullptr;
    }

    // Three sheets on disk: a rectangle in the chosen cell and a text in
    // cell 5 of sheet 2, the source of the clipboard.
    void WriteSet()
    {
        Start();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
        for (int n = 1; n <= 3; ++n) {
            auto* rect = new CDrawRect(CDrawObj::Rect{-100, 100, 100, -100});
            rect->m_pDocument = Sheet(n);
            Sheet(n)->m_objects[kCell].AddTail(rect);
        }
        auto text = Sheet(2)->MakeText("Bron", 0x40);
        text->m_pDocument = Sheet(2);
        Sheet(2)->m_objects[5].AddTail(text.release());
        ASSERT_TRUE(app.Bladen().SaveBladenAs(Base() + ".K01"));
        Settle();
        ASSERT_TRUE(app.CloseBladen());
        Settle();
        namespace fs = std::filesystem;
        fs::create_directories(folder_ / "ongerept");
        for (int n = 1; n <= 3; ++n)
            fs::copy_file(folder_ / ("staat.K0" + std::to_string(n)), folder_ / "ongerept" / ("staat.K0" + std::to_string(n)),
                          fs::copy_options::overwrite_existing);
    }
    // Every case starts from the set as written.
    void RestoreSet()
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.is_regular_file())
                fs::remove(entry.path());
        for (int n = 1; n <= 3; ++n)
            fs::copy_file(folder_ / "ongerept" / ("staat.K0" + std::to_string(n)), folder_ / ("staat.K0" + std::to_string(n)));
    }
    void OpenSet(int sheets = 3)
    {
        ASSERT_TRUE(app.OpenBladen(Base()));
        Settle();
        ASSERT_EQ(app.Sheet().m_nAantalBladen, sheets);
    }
    std::map<std::pair<int, int>, std::string> Snapshot()
    {
        std::map<std::pair<int, int>, std::string> cells;
        for (int n = 1; n <= app.Sheet().m_nAantalBladen && n <= 3; ++n)
            for (int c = 0; c < CVeskDoc::kCells; ++c)
                cells[{n, c}] = Describe(*Sheet(n), c);
        return cells;
    }

    void ClickCell(int n, int column, int row)
    {
        CVeskView* view = ViewOf(n);
        const gfx::Point p = CellPointOf(*view, column, row);
        ASSERT_GE(p.x, 0) << "cell " << column << "," << row << " is not in sight";
        view->OnLButtonDown(MK_LBUTTON, p);
        view->OnLButtonUp(0, p);
        Settle();
    }
    void Bring(int n)
    {
        CFrameWnd* f = FrameOf(n);
        f->ActivateFrame(SW_SHOW);
        f->MoveWindow(0, 0, 500, 400);
        app.MainFrame()->MDIActivate(f);
        Settle();
    }
    // The first sheet's cell chosen with a click (Bring first: its frame in front).
    void Choose()
    {
        ClickCell(sheet_, kCol, kRow);
        ASSERT_EQ(Sheet(sheet_)->m_nSelectionState, 1);
        ASSERT_EQ(Sheet(sheet_)->CurrentCell(), kCell);
    }
    void OpenDrawing()
    {
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_TEKENING_BEWERKEN));
        Settle();
        ASSERT_NE(Drawing(), nullptr);
        ASSERT_TRUE(Drawing()->IsWindowVisible()) << "the drawing window shows";
        ASSERT_TRUE(Drawing()->IsActiveView());
    }
    // The title-bar buttons of a child frame.
    void Maximise(CFrameWnd* f)
    {
        Sub(f)->showMaximized();
        Settle();
    }
    void RestoreFrame(CFrameWnd* f)
    {
        Sub(f)->showNormal();
        Settle();
    }

    // Brings the editor into the state; returns whether a cell is chosen.
    void Reach(State s)
    {
        sheet_ = kSheet;
        // The clipboard holds cell 5 of sheet 2 ("Bron").
        Bring(2);
        ClickCell(2, 5, 0);
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_EDIT_COPY));
        Bring(kSheet);
        switch (s) {
        case State::NoCell:
            Choose();
            // A click on the selected cell deselects it.
            ClickCell(kSheet, kCol, kRow);
            ASSERT_EQ(Sheet(kSheet)->m_nSelectionState, 0);
            break;
        case State::Normal:
            Choose();
            break;
        case State::Maximised:
            Choose();
            Maximise(FrameOf(kSheet));
            break;
        case State::Restored:
            Choose();
            Maximise(FrameOf(kSheet));
            RestoreFrame(FrameOf(kSheet));
            break;
        case State::Minimised:
            Choose();
            Sub(FrameOf(kSheet))->showMinimized();
            Settle();
            break;
        case State::SideBySide:
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_NAAST));
            Settle();
            Choose();
            break;
        case State::SideBySideMaximised:
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_NAAST));
            Settle();
            Choose();
            Maximise(FrameOf(kSheet));
            break;
        case State::Drawing:
            Choose();
            OpenDrawing();
            break;
        case State::DrawingMaximised:
            Choose();
            OpenDrawing();
            Maximise(Drawing()->GetParentFrame());
            break;
        case State::DrawingSideBySideMaximised:
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(IDC_TOON_NAAST));
            Settle();
            Choose();
            OpenDrawing();
            Maximise(Drawing()->GetParentFrame());
            break;
        case State::AfterSheetCountAndNext: {
            Maximise(FrameOf(kSheet));
            DialogRunner count;
            count.OnDialog(IDD_AANTAL_BLADEN, [](CDialog& d) {
                UserTypes(d, IDC_AANTAL, "4");
                UserClicks(d, IDOK);
            });
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_AANTAL_BLADEN));
            Settle();
            ASSERT_EQ(app.Sheet().m_nAantalBladen, 4);
            for (UINT step : {ID_NEXT_SHEET, ID_NEXT_SHEET, ID_PREV_SHEET, ID_PREV_SHEET}) {
                ASSERT_TRUE(app.MainFrame()->ExecuteCommand(step));
                Settle();
                // The shown frame has room for its sheet, not only a title bar.
                CMDIChildWnd* active = app.MainFrame()->MDIGetActive();
                ASSERT_NE(active, nullptr);
                int w = 0, h = 0;
                active->GetActiveView()->GetClientSize(w, h);
                EXPECT_GT(h, 100) << "after step " << step;
                EXPECT_GT(w, 100) << "after step " << step;
            }
            // The user goes on in the sheet now shown in front.
            sheet_ = 0;
            for (int n = 1; n <= 4; ++n)
                if (app.MainFrame()->MDIGetActive() == FrameOf(n))
                    sheet_ = n;
            ASSERT_GE(sheet_, 1);
            Choose();
            break;
        }
        case State::AfterClose:
            Choose();
            ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_CLOSE));
            Settle();
            ASSERT_EQ(app.Sheet().m_nAantalBladen, 0);
            break;
        }
    }

    // The menu item of the command in the main frame's menu bar, or null.
    QAction* MenuItem(UINT id, QMenu** owner)
    {
        auto* mw = qobject_cast<QMainWindow*>(app.MainFrame()->GetWidget());
        std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) {
                if (a->menu())
                    if (QAction* hit = find(a->menu()))
                        return hit;
                if (a->property("veskCmd").isValid() && a->property("veskCmd").toUInt() == id) {
                    *owner = m;
                    return a;
                }
            }
            return nullptr;
        };
        for (QAction* top : mw->menuBar()->actions())
            if (top->menu())
                if (QAction* a = find(top->menu()))
                    return a;
        return nullptr;
    }
    QWidget* Focus()
    {
        CMDIChildWnd* active = app.MainFrame()->MDIGetActive();
        CView* v = active ? active->GetActiveView() : nullptr;
        return v && v->GetWidget() ? v->GetWidget() : app.MainFrame()->GetWidget();
    }
    // Runs the command as the user would; false when its item or key did nothing.
    bool Run(const Command& c, Via via)
    {
        if (via == Via::Keyboard) {
            // The menu is opened from the keyboard: Alt goes to the menu bar first.
            QTest::keyClick(Focus(), Qt::Key_Alt);
            Settle();

            if (c.key) {
                const auto mods = c.key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier;
                QTest::keyClick(Focus(), static_cast<Qt::Key>(c.key), mods);
                Settle();
                return true;
            }
        }
        QMenu* menu = nullptr;
        QAction* a = MenuItem(c.id, &menu);
        if (!a) {
            // Toolbar buttons and commands of another window's menu.
            const bool ran = app.MainFrame()->ExecuteCommand(c.id) != 0;
            Settle();
            return ran;
        }
        Q_EMIT menu->aboutToShow();
        if (!a->isEnabled())
            return false;
        a->trigger();
        Settle();

        return true;
    }
    // After a tool is chosen, the user draws with it in the drawing window.
    void DrawWithTool()
    {
        CVeskVtek* v = Drawing();
        if (!v || !v->IsWindowVisible())
            return;
        const gfx::Point a = v->DocToClientPoint({-100, 100}), b = v->DocToClientPoint({100, -50});
        v->OnLButtonDown(MK_LBUTTON, a);
        v->OnMouseMove(MK_LBUTTON, b);
        v->OnLButtonUp(0, b);
        Settle();
    }

    void RunCase(State s, const Command& c, Via via)
    {
        SCOPED_TRACE(std::string(Name(s)) + " / " + c.name + (via == Via::Mouse ? " / mouse" : " / keyboard"));
        RestoreSet();
        OpenSet();
        if (HasFatalFailure())
            return;
        const auto before = Snapshot();
        Reach(s);
        if (HasFatalFailure())
            return;
        DialogRunner runner;
        runner.OnColorDialog([](CColorDialog& d) {
            d.m_cc.rgbResult = kNewColour;
            return IDOK;
        });
        runner.OnDialog(IDD_TEKST, [](CDialog& d) {
            UserTypes(d, IDC_TEKST, "Appel");
            UserClicks(d, IDOK);
        });
        {
            // Pasting onto the chosen cell, which holds a rectangle, adds to it.
            ScriptedMessageBoxes answers;
            answers.Answer(IDYES);
            if (Run(c, via) && c.id == ID_TOOL_RECT)
                DrawWithTool();
        }
        if (s == State::AfterClose) {
            // Nothing of the closed set is named or acted on.
            EXPECT_EQ(QString::fromUtf8(app.MainFrame()->GetWidget()->windowTitle().toUtf8()).indexOf("staat"), -1)
                << app.MainFrame()->GetWidget()->windowTitle().toStdString();
            OpenSet();
        } else {
            ASSERT_TRUE(app.SaveBladen());
            Settle();
            ASSERT_TRUE(app.CloseBladen());
            Settle();
            OpenSet(s == State::AfterSheetCountAndNext ? 4 : 3);
        }
        if (HasFatalFailure())
            return;
        const auto after = Snapshot();
        // The cell the user chose. With no cell selected, the Ctrl key of a
        // clipboard key is itself a key press of the sheet view, which selects
        // cell 0: that cell is then the chosen one.
        int chosenSheet = sheet_, chosenCell = kCell;
        if (s == State::NoCell)
            chosenCell = via == Via::Keyboard && c.key && c.key != Qt::Key_Delete ? 0 : -1;
        if (s == State::AfterClose)
            chosenCell = -1;
        for (const auto& [key, was] : before) {
            const std::string& now = after.at(key);
            EXPECT_TRUE(now == was || (key.first == chosenSheet && key.second == chosenCell))
                << "sheet " << key.first << " cell " << key.second << " changed: " << was << " -> " << now;
        }
        if (chosenCell < 0)
            return;
        const std::string cell = after.at({chosenSheet, chosenCell});
        const bool changed = cell != before.at({chosenSheet, chosenCell});
        // Where the command's own window is in front with the chosen cell, it works.
        const bool sheetInFront = s == State::Normal || s == State::Maximised || s == State::Restored ||
                                  s == State::SideBySide || s == State::SideBySideMaximised ||
                                  s == State::AfterSheetCountAndNext;
        const bool drawingInFront =
            s == State::Drawing || s == State::DrawingMaximised || s == State::DrawingSideBySideMaximised;
        if ((c.window == Window::Sheet && sheetInFront) || (c.window == Window::Drawing && drawingInFront)) {
            EXPECT_TRUE(changed) << "the command did not work on the chosen cell";
        }
        if (!changed)
            return;
        CVeskDoc& doc = *Sheet(chosenSheet);
        switch (c.effect) {
        case Effect::Colour:
            EXPECT_EQ(doc.m_kleur[static_cast<size_t>(chosenCell)].m_crColour, kNewColour) << cell;
            break;
        case Effect::Text:
            EXPECT_NE(cell.find("text 'Appel'"), std::string::npos) << cell;
            break;
        case Effect::Empties:
            EXPECT_EQ(doc.m_objects[static_cast<size_t>(chosenCell)].GetCount(), 0) << cell;
            break;
        case Effect::Pasted:
            EXPECT_NE(cell.find("text 'Bron'"), std::string::npos) << cell;
            break;
        case Effect::Any:
            break;
        }
    }
    // Closes what a case left open for the next one.
    void Reset()
    {
        if (app.Sheet().m_nAantalBladen > 0) {
            for (CDocument* doc : app.AllDocuments())
                doc->SetModifiedFlag(FALSE);
            boxes.Answer(IDNO);
            app.CloseBladen();
        }
        EmptyClipboard();
        if (app.m_bSideBySide)
            app.MainFrame()->ExecuteCommand(IDC_TOON_NAAST);
        Settle();
    }

    void RunState(State s)
    {
        WriteSet();
        for (const Command& c : kCommands)
            for (Via via : {Via::Mouse, Via::Keyboard}) {
                RunCase(s, c, via);
                Reset();
            }
    }
};

TEST_F(WindowStates, NoCellSelected) { RunState(State::NoCell); }
TEST_F(WindowStates, SheetFrameNormal) { RunState(State::Normal); }
TEST_F(WindowStates, SheetFrameMaximised) { RunState(State::Maximised); }
TEST_F(WindowStates, SheetFrameRestored) { RunState(State::Restored); }
TEST_F(WindowStates, SheetFrameMinimised) { RunState(State::Minimised); }
TEST_F(WindowStates, SideBySide) { RunState(State::SideBySide); }
TEST_F(WindowStates, SideBySideMaximised) { RunState(State::SideBySideMaximised); }
TEST_F(WindowStates, DrawingFrameNormal) { RunState(State::Drawing); }
TEST_F(WindowStates, DrawingFrameMaximised) { RunState(State::DrawingMaximised); }
TEST_F(WindowStates, DrawingFrameMaximisedSideBySide) { RunState(State::DrawingSideBySideMaximised); }
TEST_F(WindowStates, AfterSheetCountAndNextPrevious) { RunState(State::AfterSheetCountAndNext); }
TEST_F(WindowStates, AfterClosingTheSet) { RunState(State::AfterClose); }

// In a maximised sheet frame the sheet's whole menu stays, and its edit
// commands follow the chosen cell; restoring the frame keeps that menu.
TEST_F(WindowStates, MaximisingKeepsTheSheetMenu)
{
    WriteSet();
    OpenSet();
    Bring(kSheet);
    Choose();
    auto* mw = qobject_cast<QMainWindow*>(app.MainFrame()->GetWidget());
    const auto titles = [&] {
        QStringList t;
        for (QAction* a : mw->menuBar()->actions())
            t << a->text();
        return t.join(",").toStdString();
    };
    const std::string sheetMenu = titles();
    ASSERT_NE(sheetMenu.find("Be&werken"), std::string::npos);
    Maximise(FrameOf(kSheet));
    EXPECT_EQ(titles(), sheetMenu);
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_KLEUR_VAK));
    RestoreFrame(FrameOf(kSheet));
    EXPECT_EQ(titles(), sheetMenu);
    EXPECT_EQ(Sheet(kSheet)->CurrentCell(), kCell);
    // Shown for the record: a maximised sheet frame with its Bewerken menu.
    Maximise(FrameOf(kSheet));
    (void)Shot(Sheet(kSheet), "maximised-sheet.png");

    // "Invoegen tekst..." on a cell that holds a text opens the drawing
    // window on that cell, in front of the maximised sheet.
    DialogRunner runner;
    runner.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, "Appel");
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_MENU_INSERT_TEXT));
    Settle();
    ASSERT_EQ(Drawing(), nullptr);
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_MENU_INSERT_TEXT));
    Settle();
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_TRUE(Drawing()->IsWindowVisible());
    EXPECT_TRUE(Drawing()->IsActiveView());
    EXPECT_EQ(app.MainFrame()->MDIGetActive(), Drawing()->GetParentFrame());
    EXPECT_EQ(app.Sheet().m_pDrawingDoc->m_nCell, kCell);
}

// The main title names the active sheet's set; the drawing window, a cell of
// that sheet, keeps it named whether or not the window is maximised.
TEST_F(WindowStates, TitleKeepsTheSetWhileTheDrawingIsActive)
{
    WriteSet();
    OpenSet();
    Bring(kSheet);
    Choose();
    OpenDrawing();
    CFrameWnd* drawing = Drawing()->GetParentFrame();
    RestoreFrame(drawing);
    ASSERT_FALSE(drawing->IsZoomed());
    EXPECT_TRUE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"))
        << app.MainFrame()->GetWidget()->windowTitle().toStdString();
    EXPECT_EQ(drawing->GetWindowText(), "Tekening Bewerken");
    Maximise(drawing);
    EXPECT_TRUE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"))
        << app.MainFrame()->GetWidget()->windowTitle().toStdString();
    RestoreFrame(drawing);
    EXPECT_TRUE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"));
    EXPECT_EQ(drawing->GetWindowText(), "Tekening Bewerken");
}

// The title of the main window names the open set only while it is open.
TEST_F(WindowStates, TitleForgetsTheSetAfterAFailedOpen)
{
    WriteSet();
    OpenSet();
    ASSERT_TRUE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"));
    ASSERT_TRUE(app.CloseBladen());
    Settle();
    EXPECT_FALSE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"));
    (void)app.OpenBladen(ToStoredPath(folder_ / "bestaat-niet"));
    Settle();
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_FALSE(app.MainFrame()->GetWidget()->windowTitle().contains("staat"))
        << app.MainFrame()->GetWidget()->windowTitle().toStdString();
}

}  // namespace
