/*
 * Runs a small MDI application of test subclasses and checks how the framework routes commands,
 * updates its bars, tiles children and closes documents. SetUp builds resources, main frame and
 * document template in that order, since loading the frame looks up the resources by id. Handlers
 * report to a shared trace or to fields on the objects, and the tests compare these with the
 * expected order. Work that may be delivered later is awaited by pumping events until a condition
 * holds, while direct calls are checked at once. TearDown closes the documents before it destroys
 * the main window.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>
#include <map>

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

// One id ties together the menu, the accelerators and the string of a frame or template. LoadFrame
// and the template are given just this number.
constexpr UINT kMainId = 3;
constexpr UINT kSheetId = 213;
constexpr UINT kToolbarId = 155;
// The first five commands have a handler at one level each: view, document, child frame, main
// frame, application. kSharedCmd is mapped in both the view and the application, so that a test
// can tell which of them wins.
enum : UINT {
    kViewCmd = 40001,
    kDocCmd = 40002,
    kChildCmd = 40003,
    kMainCmd = 40004,
    kAppCmd = 40005,
    kSharedCmd = 40006,
    kSwitchVersion = 32962,
    kUseBliss = 32839,
    kPane = 1000,
};

// Handlers append a word here, so its order is the order in which they ran. It outlives a single
// test, which is why SetUp clears it.
std::vector<std::string> g_trace;

// A document whose answer to the save question is set by the test instead of by a dialog.
class TestDoc : public CDocument {
public:
    TestDoc()
    {
        MapCommand(kDocCmd, [] { g_trace.push_back("doc"); });
    }
    // Notes the title before answering, so the trace also holds the document that refused. The
    // answer comes from saveAnswer alone, whatever the modified flag says.
    BOOL SaveModified() override
    {
        g_trace.push_back("save " + GetTitle().str());
        return saveAnswer;
    }
    BOOL saveAnswer = TRUE;
};

// Stands first in the command route, so a handler mapped here hides one for the same id further
// along.
class TestView : public CView {
public:
    TestView()
    {
        MapCommand(kViewCmd, [] { g_trace.push_back("view"); });
        MapCommand(kSharedCmd, [] { g_trace.push_back("view shared"); });
    }
    // Keeps the sender and the hint in order of arrival and drops the object argument.
    void OnUpdate(CView* sender, LPARAM hint, CObject*) override
    {
        updates.push_back({sender, hint});
    }
    std::vector<std::pair<CView*, LPARAM>> updates;
};

class TestChild : public CMDIChildWnd {
public:
    TestChild()
    {
        MapCommand(kChildCmd, [] { g_trace.push_back("child"); });
    }
    // Records the id of each tick, so the length of the list is the number of times the timers
    // fired.
    void OnTimer(UINT_PTR id) override { ticks.push_back(id); }
    std::vector<UINT_PTR> ticks;
};

class TestMain : public CMDIFrameWnd {
public:
    TestMain()
    {
        MapCommand(kMainCmd, [] { g_trace.push_back("main"); });
    }
    // The base class creates the frame first, because the bars need it as their parent. A failure
    // at any step returns -1, the same value that the base call uses to report its own failure.
    int OnCreate(CREATESTRUCT* cs) override
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!toolbar.Create(this) || !toolbar.LoadToolBar(kToolbarId))
            return -1;
        // The position in this array is the pane's index: the separator gives pane 0, which takes
        // the message text, and kPane is pane 1. The count passed below must match the array's
        // length.
        static const UINT panes[] = {ID_SEPARATOR, kPane, ID_INDICATOR_CAPS};
        if (!status.Create(this) || !status.SetIndicators(panes, 3))
            return -1;
        return 0;
    }
    CToolBar toolbar;
    CStatusBar status;
};

// The end of the command route. Its update handlers read the fields below at the time they are
// called, so a test changes a field and then triggers an update to see the effect.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Proef")
    {
        MapCommand(kAppCmd, [] { g_trace.push_back("app"); });
        MapCommand(kSharedCmd, [] { g_trace.push_back("app shared"); });
        // Counts runs rather than setting a flag, so a test can see that a disabled command did
        // not run a second time.
        MapCommand(kSwitchVersion, [this] { ++switches; });
        MapUpdate(kSwitchVersion, [this](CCmdUI* ui) { ui->Enable(switchEnabled); });
        MapCommand(kUseBliss, [this] { bliss = !bliss; });
        MapUpdate(kUseBliss, [this](CCmdUI* ui) { ui->SetCheck(bliss ? 1 : 0); });
        // Sets the pane's text afresh on each update, which replaces the text that the pane got
        // from the string table.
        MapUpdate(kPane, [this](CCmdUI* ui) {
            ui->Enable();
            ui->SetText(paneText);
        });
    }
    // Records the command id instead of opening a file, so the recent-file paths used by the tests
    // need not exist.
    BOOL OnOpenRecentFile(UINT id) override
    {
        opened.push_back(id);
        return TRUE;
    }
    std::vector<UINT> opened;
    int switches = 0;
    bool switchEnabled = true;
    bool bliss = false;
    // Differs from the pane's text in the string table, which lets a test see whether the update
    // handler has run.
    CString paneText = "Com 3 ";
};

// Called from SetUp, so the same ids are registered again for each test in the process. It must
// run before LoadFrame.
void RegisterResources()
{
    MenuResource mainMenu{{MenuItem::Popup("&Bestand", {MenuItem::Command(ID_FILE_MRU_FILE1, "Recent bestand"), MenuItem::Separator(),
                                                         MenuItem::Command(ID_APP_EXIT, "&Afsluiten")})}};
    AppResources().AddMenu(kMainId, mainMenu);
    // The &Opties popup occurs in this menu and not in the main one. Tests look for it to know
    // that the active document's menu is on the bar.
    MenuResource sheetMenu{{
        MenuItem::Popup("&Bestand", {MenuItem::Command(kSwitchVersion, "Versie"), MenuItem::Separator(),
                                     MenuItem::Command(ID_APP_EXIT, "&Afsluiten")}),
        MenuItem::Popup("&Opties", {MenuItem::Command(kUseBliss, "Bliss &gebruiken"), MenuItem::Command(kViewCmd, "Beeld")}),
    }};
    AppResources().AddMenu(kSheetId, sheetMenu);
    // Ctrl+P exists just in the sheet's table and Ctrl+B just in the main frame's, so a key that
    // works shows which table was consulted.
    AppResources().AddAccelerators(kSheetId, {{FVIRTKEY | FCONTROL, 'P', kSwitchVersion}});
    AppResources().AddAccelerators(kMainId, {{FVIRTKEY | FCONTROL, 'B', kUseBliss}});
    ToolBarResource bar;
    // Index 1 is a separator and index 0 an ordinary button. The slot control test relies on both
    // positions.
    bar.buttons = {ID_FILE_NEW, ID_SEPARATOR, kUseBliss, kViewCmd};
    // The three real buttons share one strip: 3 times 16 pixels gives the width of 48, and the
    // separator has no picture. The pixel vector must hold 48 * 16 = 768 values to match the size
    // given.
    bar.drawBitmap = [] {
        RasterImage img{48, 16, std::vector<std::uint32_t>(48 * 16, 0xFF336699u)};
        return img;
    };
    AppResources().AddToolBar(kToolbarId, bar);
    // Static storage keeps the entries alive after this function returns. A newline inside a text
    // separates its parts, as in the two parts for kUseBliss.
    static const StringTableEntry strings[] = {
        {kMainId, "Vesk"},
        {kSheetId, "\nBlad\nBlad\nBladen (*.zv1)\n.zv1"},
        {kPane, "Geen  "},
        {kUseBliss, "Bliss aan of uit\nBliss"},
    };
    RegisterStringTable(strings);
}

// Members are destroyed in reverse order, so the template goes before the application. TearDown
// has closed the documents by then, while both still exist.
class FrameTest : public ::testing::Test {
protected:
    // The Qt application object must exist before a widget is made, hence the first call.
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterResources();
        g_trace.clear();
        main = new TestMain;
        // On failure the rest of SetUp and the test body are skipped, but TearDown still runs. The
        // application has not been given the frame at that point.
        ASSERT_TRUE(main->LoadFrame(kMainId));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        sheets = CDocTemplate::Make<TestDoc, TestChild, TestView>(kSheetId);
        // The application gets a plain pointer; the unique_ptr in the fixture keeps the ownership.
        app.AddDocTemplate(sheets.get());
    }
    // Documents close first, while their frames still have a main window. The test for null serves
    // the test that destroys the main window itself. The final pump lets events left over from the
    // destruction run before the next test.
    void TearDown() override
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        testing::PumpEvents();
    }
    // A null path asks for a new document. The cast holds because this template makes TestDoc
    // objects, and a null result stays null.
    TestDoc* OpenSheet()
    {
        return static_cast<TestDoc*>(sheets->OpenDocumentFile(nullptr));
    }
    // Valid for documents whose template makes TestView objects; the cast itself does not check
    // this.
    static TestView* ViewOf(CDocument* d) { return static_cast<TestView*>(d->GetFirstView()); }

    TestApp app;
    TestMain* main = nullptr;
    std::unique_ptr<CDocTemplate> sheets;
};

// The commands are given to the main frame, yet the active view gets the first chance. For
// kSharedCmd the trace holds "view shared" and no "app shared", so the route ends at the first
// handler found.
TEST_F(FrameTest, CommandsRouteFromViewThroughDocumentAndFramesToTheApplication)
{
    ASSERT_NE(OpenSheet(), nullptr);
    for (UINT id : {kViewCmd, kDocCmd, kChildCmd, kMainCmd, kAppCmd, kSharedCmd})
        EXPECT_TRUE(main->ExecuteCommand(id)) << id;
    EXPECT_EQ(g_trace, (std::vector<std::string>{"view", "doc", "child", "main", "app", "view shared"}));
    // Without a handler anywhere a command is disabled and does not run.
    EXPECT_FALSE(main->QueryCommandState(40099).m_bEnabled);
    EXPECT_FALSE(main->ExecuteCommand(40099));
}

TEST_F(FrameTest, PostedCommandsArriveLaterAndNotAfterTheWindowWent)
{
    EXPECT_TRUE(main->PostMessage(WM_COMMAND, kAppCmd));
    // PostMessage has returned but nothing has been pumped yet, so the handler must not have run.
    EXPECT_TRUE(g_trace.empty());
    ASSERT_TRUE(testing::PumpUntil([] { return !g_trace.empty(); }));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"app"}));
    TestDoc* doc = OpenSheet();
    CFrameWnd* child = ViewOf(doc)->GetParentFrame();
    child->PostMessage(WM_COMMAND, kChildCmd);
    // Closes the document while the command for its child frame is still in the queue. The child
    // pointer must not be used after this.
    doc->OnCloseDocument();
    // Posted messages arrive in order: once one posted after it is there,
    // the child's would have been too.
    EXPECT_TRUE(main->PostMessage(WM_COMMAND, kAppCmd));
    // The trace already holds one "app", so the second entry ends the wait. Had the closed child
    // still handled its message, "child" would stand between the two.
    ASSERT_TRUE(testing::PumpUntil([] { return g_trace.size() >= 2; }));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"app", "app"}));
    // SendMessage, unlike PostMessage, runs the handler before it returns, so the trace can be
    // read without pumping.
    EXPECT_EQ(main->SendMessage(WM_COMMAND, kMainCmd), TRUE);
    EXPECT_EQ(g_trace.back(), "main");
}

// No sheet is opened here, so the route has no view, document or child frame. kSharedCmd then
// falls through to the application's handler, which the view's would otherwise hide.
TEST_F(FrameTest, WithoutAnActiveDocumentOnlyFrameAndApplicationHandle)
{
    EXPECT_FALSE(main->QueryCommandState(kViewCmd).m_bEnabled);
    EXPECT_FALSE(main->ExecuteCommand(kDocCmd));
    EXPECT_TRUE(main->ExecuteCommand(kSharedCmd));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"app shared"}));
}

// The accelerator and ExecuteCommand must both ask the update handler before running the command.
// The count reaches 1 with the first key press and has to stay there.
TEST_F(FrameTest, DisabledCommandDoesNotRunFromItsAccelerator)
{
    TestDoc* doc = OpenSheet();
    ASSERT_NE(doc, nullptr);
    QWidget* view = ViewOf(doc)->GetWidget();
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app.switches, 1);
    app.switchEnabled = false;
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app.switches, 1);
    // Also not through its menu item.
    EXPECT_FALSE(main->ExecuteCommand(kSwitchVersion));
    EXPECT_EQ(app.switches, 1);
}

TEST_F(FrameTest, AcceleratorsFollowTheActiveDocumentsTemplate)
{
    // Only the main frame's table without a document: Ctrl+P means nothing.
    QTest::keyClick(main->GetWidget(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P is in the sheet's table, which takes part once a sheet is active.
    EXPECT_EQ(app.switches, 0);
    QTest::keyClick(main->GetWidget(), Qt::Key_B, Qt::ControlModifier);
    // The handler toggles, so bliss goes from false to true here. The second Ctrl+B, pressed in
    // the view, takes it back to false.
    EXPECT_TRUE(app.bliss);
    TestDoc* doc = OpenSheet();
    QTest::keyClick(ViewOf(doc)->GetWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app.switches, 1);
    // The frame's own table still applies under the document's.
    QTest::keyClick(ViewOf(doc)->GetWidget(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(app.bliss);
}

// The menu refreshes when it is about to show, the toolbar in the idle pass. Both are triggered by
// hand here and must end up agreeing with the same update handler.
TEST_F(FrameTest, CheckMarkFollowsItsUpdateHandlerInMenuAndToolbar)
{
    ASSERT_NE(OpenSheet(), nullptr);
    // The active document's template gives the menu.
    QMenu* options = nullptr;
    for (QAction* a : static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions())
        if (a->text() == "&Opties")
            options = a->menu();
    ASSERT_NE(options, nullptr);
    // The kUseBliss item is the first in the popup as RegisterResources lists it.
    QAction* blissItem = options->actions().front();
    // Going false, true, false checks that the mark is also taken away again, not just set.
    for (bool on : {false, true, false}) {
        app.bliss = on;
        Q_EMIT options->aboutToShow();
        EXPECT_EQ(blissItem->isChecked(), on);
        main->OnIdleUpdateCmdUI();
        for (QAction* a : static_cast<QToolBar*>(main->toolbar.GetWidget())->actions()) {
            // The action carries its command id as a property. An action without the property
            // yields 0 and is passed over.
            if (a->property("veskCmd").toUInt() == kUseBliss) {
                EXPECT_EQ(a->isChecked(), on);
            }
        }
    }
    // Choosing the menu item runs the command.
    blissItem->trigger();
    // The loop left bliss false, so it can become true here just by the command running. The wait
    // allows for the command being delivered later than the click.
    EXPECT_TRUE(testing::PumpUntil([&] { return app.bliss; }));
}

// An item that its update handler makes the radio choice shows a radio mark,
// not the check mark of a checked item: two items alike in all but that are
// drawn differently. A radio item not chosen shows no mark.
TEST_F(FrameTest, RadioChoiceShowsARadioMarkNotACheckMark)
{
    TestDoc* doc = OpenSheet();
    QMenu* options = nullptr;
    for (QAction* a : static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions())
        if (a->text() == "&Opties")
            options = a->menu();
    ASSERT_NE(options, nullptr);
    // The two items are compared with each other, so both must be there before they are indexed.
    ASSERT_GE(options->actions().size(), 2);
    QAction* checked = options->actions()[0];
    QAction* radio = options->actions()[1];
    bool chosen = true;
    // A handler on the view comes before the application's for the same id, so this one replaces
    // the usual bliss rule. Both items get the same text, which leaves the mark as the difference
    // between the pictures.
    ViewOf(doc)->MapUpdate(kUseBliss, [](CCmdUI* ui) {
        ui->SetCheck(1);
        ui->SetText("Keuze");
    });
    ViewOf(doc)->MapUpdate(kViewCmd, [&chosen](CCmdUI* ui) {
        ui->SetRadio(chosen);
        ui->SetText("Keuze");
    });
    Q_EMIT options->aboutToShow();
    // Both must count as checked first. Otherwise the pictures could differ merely because one of
    // them has no mark.
    ASSERT_TRUE(checked->isChecked());
    ASSERT_TRUE(radio->isChecked());
    // Draws the menu to an image and cuts out one item. The menu is resized first because the
    // update handlers have changed the texts and with them the size it needs.
    const auto row = [&](QAction* a) {
        options->resize(options->sizeHint());
        const QImage shot = options->grab().toImage();
        // Inside the item, clear of the menu's frame.
        return shot.copy(options->actionGeometry(a).adjusted(1, 1, -1, -1));
    };
    EXPECT_NE(row(checked), row(radio)) << "the radio choice is drawn as a checked item";
    chosen = false;
    Q_EMIT options->aboutToShow();
    EXPECT_FALSE(radio->isChecked());
}

TEST_F(FrameTest, RecentFilesFillTheirMenuItemsAndOpenByNumber)
{
    // With no document open the bar shows the main frame's own menu, whose first popup holds the
    // recent files.
    QMenu* file = static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // Signals that the menu opens, so that it refills, then lists what a user would see.
    // Separators and hidden items are left out, and a disabled item gets a suffix.
    auto visibleTexts = [&] {
        Q_EMIT file->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* a : file->actions())
            if (a->isVisible() && !a->isSeparator())
                texts.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (grijs)"));
        return texts;
    };
    // With an empty list the placeholder item stays visible under its resource text, but disabled.
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Recent bestand (grijs)", "&Afsluiten"}));
    // The settings key and the list's size of four are set before files are added. Newer files
    // come first, so the second file added takes number 1.
    app.SetRegistryKey("Hollarin");
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList("/a/een.zv1");
    app.AddToRecentFileList("/a/twee.zv1");
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"&1 /a/twee.zv1", "&2 /a/een.zv1", "&Afsluiten"}));
    // Opened again with the same list, the menu keeps its items.
    const QList<QAction*> items = file->actions();
    Q_EMIT file->aboutToShow();
    // Compares the action pointers, not the texts: the same objects must still be there, in the
    // same order.
    EXPECT_EQ(file->actions(), items);
    app.AddToRecentFileList("/a/drie.zv1");
    EXPECT_EQ(visibleTexts(),
              (std::vector<std::string>{"&1 /a/drie.zv1", "&2 /a/twee.zv1", "&3 /a/een.zv1", "&Afsluiten"}));
    // This file is already in the list at number 2. Adding it again moves it to the front, so
    // drie, twee, een becomes twee, drie, een with no duplicate.
    app.AddToRecentFileList("/a/twee.zv1");
    EXPECT_EQ(visibleTexts(),
              (std::vector<std::string>{"&1 /a/twee.zv1", "&2 /a/drie.zv1", "&3 /a/een.zv1", "&Afsluiten"}));
    for (QAction* a : file->actions())
        if (a->text() == "&3 /a/een.zv1")
            a->trigger();
    ASSERT_TRUE(testing::PumpUntil([&] { return !app.opened.empty(); }));
    // The third item carries the first id plus 2, so the offset in the id is the item's place in
    // the list.
    EXPECT_EQ(app.opened, (std::vector<UINT>{ID_FILE_MRU_FILE1 + 2}));
    // A program's own rule for the range replaces the default one.
    app.MapUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3, [](CCmdUI* ui) { ui->Enable(FALSE); });
    // The rule mapped over the four ids just disables, so the items are grey while their numbers
    // and paths remain.
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"&1 /a/twee.zv1 (grijs)", "&2 /a/drie.zv1 (grijs)",
                                                        "&3 /a/een.zv1 (grijs)", "&Afsluiten"}));
}

TEST_F(FrameTest, StatusPanesTakeTheirTextsFromUpdateHandlersInTheIdlePass)
{
    CStatusBar& status = main->status;
    // Before an idle pass the pane shows the string registered under its id. The index comes from
    // the id here; below it is written as 1, its place in the pane array.
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(kPane)), "Geen  ");
    app.OnIdle(0);
    EXPECT_EQ(status.GetPaneText(1), "Com 3 ");
    app.paneText = "Usb   ";
    app.OnIdle(0);
    EXPECT_EQ(status.GetPaneText(1), "Usb   ");
    // Message text goes to pane 0, the separator pane, and needs no idle pass to appear.
    main->SetMessageText("Wacht bezig");
    EXPECT_EQ(status.GetPaneText(0), "Wacht bezig");
}

// Time moves just when the test advances the fake clock, so the edge can be checked exactly:
// nothing at 2999 ms, one tick at 3000 and another 3000 later.
TEST_F(FrameTest, TimersFireByTheInjectedClockAndStopWhenKilled)
{
    TestDoc* doc = OpenSheet();
    auto* child = static_cast<TestChild*>(ViewOf(doc)->GetParentFrame());
    FakeClock clock;
    // Declared after the clock and so destroyed before it, which ends the replacement while the
    // clock still exists. It must be in place before SetTimer, so that the timer starts on this
    // clock.
    ScopedClock scoped(clock);
    child->SetTimer(1, 3000);
    clock.advanceMs(2999);
    EXPECT_EQ(CWnd::FireDueTimers(), 0);
    clock.advanceMs(1);
    EXPECT_EQ(CWnd::FireDueTimers(), 1);
    clock.advanceMs(3000);
    EXPECT_EQ(CWnd::FireDueTimers(), 1);
    EXPECT_EQ(child->ticks, (std::vector<UINT_PTR>{1, 1}));
    EXPECT_TRUE(child->KillTimer(1));
    // Two full periods pass, enough for two ticks had the timer survived. Killing it once more
    // reports that there was nothing to kill.
    clock.advanceMs(6000);
    EXPECT_EQ(CWnd::FireDueTimers(), 0);
    EXPECT_FALSE(child->KillTimer(1));
}

TEST_F(FrameTest, TimerFiresFromTheMessageLoop)
{
    TestDoc* doc = OpenSheet();
    auto* child = static_cast<TestChild*>(ViewOf(doc)->GetParentFrame());
    child->SetTimer(2, 1);
    ASSERT_TRUE(testing::PumpUntil([&] { return !child->ticks.empty(); }));
    // More than one tick may have arrived by the time the pump returns, so just the first is
    // looked at.
    EXPECT_EQ(child->ticks.front(), 2u);
    child->KillTimer(2);
}

// Documents are asked in the order they were opened. The second refuses, so the third is not
// asked, and the refusal leaves all three open.
TEST_F(FrameTest, SaveAllStopsAtTheFirstDocumentThatRefuses)
{
    TestDoc* a = OpenSheet();
    TestDoc* b = OpenSheet();
    TestDoc* c = OpenSheet();
    ASSERT_TRUE(a && b && c);
    b->saveAnswer = FALSE;
    // Drops what opening the sheets may have written, so the trace holds just the save questions.
    g_trace.clear();
    EXPECT_FALSE(app.SaveAllModified());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"save " + a->GetTitle().str(), "save " + b->GetTitle().str()}));
    EXPECT_EQ(app.AllDocuments(), (std::vector<CDocument*>{a, b, c}));
}

TEST_F(FrameTest, UpdateAllViewsSkipsTheSenderAndPassesTheHint)
{
    TestDoc* doc = OpenSheet();
    TestView* first = ViewOf(doc);
    // A second frame on the same document.
    CFrameWnd* second = sheets->CreateNewFrame(doc, nullptr);
    ASSERT_NE(second, nullptr);
    // The first view lies in another frame, so the new view is reached through the second frame
    // and not through ViewOf.
    auto* other = static_cast<TestView*>(second->GetActiveView());
    // Just the first view's list is emptied. The other's count of 1 below therefore also requires
    // that creating its frame sent it no update.
    first->updates.clear();
    doc->UpdateAllViews(first, 7, nullptr);
    EXPECT_TRUE(first->updates.empty());
    ASSERT_EQ(other->updates.size(), 1u);
    EXPECT_EQ(other->updates[0], (std::pair<CView*, LPARAM>{first, 7}));
}

// The close goes through the widget, as when a user closes the window. A refusal must keep the
// document in the template's list, and consent must remove it.
TEST_F(FrameTest, ClosingTheLastFrameOfADocumentAsksAndCloses)
{
    TestDoc* doc = OpenSheet();
    auto* child = ViewOf(doc)->GetParentFrame();
    doc->SetModifiedFlag(TRUE);
    doc->saveAnswer = FALSE;  // the user cancels
    child->GetWidget()->close();
    EXPECT_EQ(sheets->Documents().size(), 1u);
    doc->saveAnswer = TRUE;
    child->GetWidget()->close();
    EXPECT_TRUE(sheets->Documents().empty());
}

TEST_F(FrameTest, ControlsInToolbarSlotsTalkToTheFrameAndFollowUpdates)
{
    CToolBar& bar = main->toolbar;
    constexpr UINT kCombo = 170, kShowAll = 129;
    // Only separator slots take controls.
    EXPECT_EQ(bar.CreateSlotControl(0, ControlKind::ComboBox, kCombo, ""), nullptr);
    // Turns the separator at index 1 into a slot 200 wide under the combo's id. The separator
    // style has to stay, or the slot would refuse a control as index 0 just did.
    bar.SetButtonInfo(1, kCombo, TBBS_SEPARATOR, 200);
    auto* combo = dynamic_cast<CComboBox*>(bar.CreateSlotControl(1, ControlKind::ComboBox, kCombo, "", CBS_DROPDOWNLIST | CBS_SORT));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(bar.GetItemID(1), kCombo);
    for (const char* name : {"dieren", "Eten", "= Bibliotheek ="})
        combo->AddString(name);
    // Sorting ignores case: "dieren" comes before "Eten", though a capital E has a lower character
    // code than a small d. The order is "= Bibliotheek =", "dieren", "Eten".
    EXPECT_EQ(combo->GetLBText(0), "= Bibliotheek =");
    // Starting at -1 searches from the first item. Case is ignored here as well, so "ETEN" finds
    // "Eten" at index 2.
    EXPECT_EQ(combo->FindStringExact(-1, "ETEN"), 2);
    int picked = -1;
    // The handler is mapped on the main frame although the combo sits in the toolbar, so the
    // notification has to travel from the bar to the frame.
    main->MapNotify(kCombo, CBN_SELCHANGE, [&] { picked = combo->GetCurSel(); });
    combo->GetWidget()->setFocus();
    static_cast<QComboBox*>(combo->GetWidget())->setCurrentIndex(1);  // as the user picks
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(main->GetDlgItem(kCombo), combo);

    // A check box in a slot: its click is a command, its check mark an update.
    bar.SetButtons(std::vector<UINT>{ID_SEPARATOR, kUseBliss}.data(), 2);
    // The buttons were just replaced, and the separator is now at index 0.
    bar.SetButtonInfo(0, kShowAll, TBBS_SEPARATOR, 80);
    auto* box = dynamic_cast<CButton*>(bar.CreateSlotControl(0, ControlKind::CheckBox, kShowAll, "Toon alles"));
    ASSERT_NE(box, nullptr);
    bool showAll = false;
    app.MapCommand(kShowAll, [&] { showAll = !showAll; });
    app.MapUpdate(kShowAll, [&](CCmdUI* ui) { ui->SetCheck(showAll); });
    static_cast<QAbstractButton*>(box->GetWidget())->click();
    EXPECT_TRUE(showAll);
    EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);  // only its program checks it
    // The click ran the command, which changed showAll but not the box. The idle pass carries the
    // new value to the check mark.
    main->OnIdleUpdateCmdUI();
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    gfx::Rect slot;
    bar.GetItemRect(0, &slot);
    // The slot keeps the width given to SetButtonInfo, not one derived from the control's text.
    EXPECT_EQ(slot.Width(), 80);
}

TEST_F(FrameTest, ChildCreationHookPlacesTheFrameAndMovesAreReported)
{
    // Chooses its own place and size before the window exists, and records the moves and sizes
    // reported to it.
    struct PlacedChild : CMDIChildWnd {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override
        {
            // Clears this one bit and leaves the other style bits as the caller set them.
            cs.style &= ~FWS_ADDTOTITLE;
            cs.x = 20;
            cs.y = 30;
            cs.cx = 300;
            cs.cy = 200;
            return TRUE;
        }
        void OnMove(int x, int y) override { moves.emplace_back(x, y); }
        void OnSize(UINT, int cx, int cy) override { sizes.emplace_back(cx, cy); }
        std::vector<std::pair<int, int>> moves, sizes;
    };
    // Passes the three factories by hand because PlacedChild is local to this test. The casts give
    // each lambda the base pointer type as its return type.
    auto placed = std::make_unique<CDocTemplate>(
        kSheetId, [] { return static_cast<CDocument*>(new TestDoc); }, [] { return static_cast<CFrameWnd*>(new PlacedChild); },
        [] { return static_cast<CView*>(new TestView); });
    app.AddDocTemplate(placed.get());
    CDocument* doc = placed->OpenDocumentFile(nullptr);
    auto* child = static_cast<PlacedChild*>(doc->GetFirstView()->GetParentFrame());
    int x, y, cx, cy;
    child->GetWindowPlacement(x, y, cx, cy);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 30));
    EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(300, 200));
    EXPECT_EQ(child->m_dwStyle & FWS_ADDTOTITLE, 0u);
    // Creating the frame may already have reported moves and sizes; these are dropped so that what
    // follows comes from MoveWindow.
    child->moves.clear();
    child->sizes.clear();
    child->MoveWindow(40, 50, 320, 210);
    // Calling back() on an empty vector is undefined, so this check has to stop the test first.
    // The last entry is compared because one call may give several reports.
    ASSERT_FALSE(child->moves.empty());
    EXPECT_EQ(child->moves.back(), std::make_pair(40, 50));
    ASSERT_FALSE(child->sizes.empty());
    EXPECT_EQ(child->sizes.back(), std::make_pair(320, 210));
    // The template ends with this test body, before TearDown runs, so its documents are closed
    // here.
    placed->CloseAllDocuments(TRUE);
}

TEST_F(FrameTest, MainFrameDestroyedWithOpenChildrenTakesThemAndTheirDocuments)
{
    OpenSheet();
    OpenSheet();
    main->DestroyWindow();
    // Tells TearDown that the window is gone, so it is not destroyed a second time.
    app.m_pMainWnd = nullptr;
    EXPECT_TRUE(sheets->Documents().empty());
    testing::PumpEvents();
}

TEST_F(FrameTest, HiddenChildrenLeaveTheTileAndTheActiveSlot)
{
    // The elements of a braced list are evaluated from left to right, so the last sheet opened is
    // at index 2 and is the active one.
    TestDoc* docs[3] = {OpenSheet(), OpenSheet(), OpenSheet()};
    CMDIChildWnd* frames[3];
    for (int i = 0; i < 3; ++i)
        frames[i] = static_cast<CMDIChildWnd*>(ViewOf(docs[i])->GetParentFrame());
    EXPECT_EQ(main->MDIGetActive(), frames[2]);
    frames[2]->ActivateFrame(SW_HIDE);
    EXPECT_FALSE(frames[2]->IsWindowVisible());
    EXPECT_NE(main->MDIGetActive(), frames[2]);
    main->MDITile(MDITILE_VERTICAL);
    QWidget* left = frames[0]->GetWidget();
    QWidget* right = frames[1]->GetWidget();
    // The two visible children stand side by side: same top, same height, and the right one begins
    // where the left one ends. A hidden child that still took a share would break this.
    EXPECT_EQ(left->y(), right->y());
    EXPECT_EQ(left->height(), right->height());
    EXPECT_EQ(left->x() + left->width(), right->x());
    frames[2]->ActivateFrame(SW_SHOW);
    EXPECT_EQ(main->MDIGetActive(), frames[2]);
    // Hidden by a plain show command, the child gives up the active slot too.
    frames[2]->ShowWindow(SW_HIDE);
    EXPECT_NE(main->MDIGetActive(), frames[2]);
    // The active slot is not just emptied: with two other children visible, one of them takes it.
    EXPECT_NE(main->MDIGetActive(), nullptr);
}

// Many children tile as a grid: ten make three columns of 3, 3 and 4 rows,
// together covering the client area without overlap.
TEST_F(FrameTest, ManyChildrenTileAsAGridOfColumnsAndRows)
{
    std::vector<QWidget*> subs;
    for (int i = 0; i < 10; ++i)
        subs.push_back(ViewOf(OpenSheet())->GetParentFrame()->GetWidget());
    // The pump lets the new size reach the client area, which the tile then divides.
    main->MoveWindow(0, 0, 900, 700);
    testing::PumpEvents();
    main->MDITile(MDITILE_VERTICAL);
    // Keyed by the left edge and ordered by it, so walking the map gives the columns from left to
    // right.
    std::map<int, std::vector<QRect>> columns;
    long area = 0;
    for (QWidget* w : subs) {
        columns[w->x()].push_back(w->geometry());
        area += static_cast<long>(w->width()) * w->height();
    }
    ASSERT_EQ(columns.size(), 3u);
    std::vector<size_t> rows;
    for (const auto& [x, rects] : columns)
        rows.push_back(rects.size());
    EXPECT_EQ(rows, (std::vector<size_t>{3, 3, 4}));
    const QWidget* client = subs.front()->parentWidget();
    // The sum of the areas equals the client area. Together with the pairwise check below, which
    // rules out overlap, this leaves no gap as long as the children lie inside it.
    EXPECT_EQ(area, static_cast<long>(client->width()) * client->height());
    // Starting b after a compares each pair once: ten children give 45 pairs.
    for (size_t a = 0; a < subs.size(); ++a)
        for (size_t b = a + 1; b < subs.size(); ++b)
            EXPECT_FALSE(subs[a]->geometry().intersects(subs[b]->geometry())) << a << " " << b;
}

// A minimised child is an icon along the bottom of the client area: the tile
// leaves the icons' row free and arranges the other children above it, and
// the icon stays in front when a child comes forward over it, so that a
// click where the icon shows always reaches it.
TEST_F(FrameTest, MinimisedChildrenStayInSightAsIconsBelowTheTile)
{
    std::vector<CFrameWnd*> frames;
    std::vector<QMdiSubWindow*> subs;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(ViewOf(OpenSheet())->GetParentFrame());
        subs.push_back(qobject_cast<QMdiSubWindow*>(frames.back()->GetWidget()));
    }
    main->MoveWindow(0, 0, 900, 700);
    QMdiSubWindow* icon = subs[1];
    icon->showMinimized();
    ASSERT_TRUE(testing::PumpUntil([&] { return icon->isMinimized(); }));
    main->MDITile(MDITILE_VERTICAL);
    const QWidget* client = icon->parentWidget();
    // Read after the tile, since that is when the icon's place counts. The checks below measure
    // the other children against this rectangle.
    const QRect place = icon->geometry();
    EXPECT_TRUE(client->rect().contains(place));
    EXPECT_EQ(place.left(), 0);
    // QRect's bottom is the last row inside the rectangle, so equal values mean that the icon
    // touches the lower edge.
    EXPECT_EQ(place.bottom(), client->rect().bottom()) << "the icon lies along the bottom";
    long tiled = 0;
    for (QMdiSubWindow* sub : subs) {
        if (sub == icon)
            continue;
        EXPECT_FALSE(sub->geometry().intersects(place)) << "a tiled child covers the icon";
        EXPECT_GT(sub->height(), 3 * place.height()) << "tiled children are shown whole";
        tiled += static_cast<long>(sub->width()) * sub->height();
    }
    // The others must fill a strip as wide as the client area and as high as the icon's top edge,
    // which is the free height because the client area starts at 0.
    EXPECT_EQ(tiled, static_cast<long>(client->width()) * place.top()) << "the tile fills the area above the icons";

    // childAt returns the innermost widget at the point, which may be a part of the icon's window
    // and not the window itself. Both count as reaching it.
    const auto reachesIcon = [&] {
        QWidget* hit = client->childAt(icon->geometry().center());
        return hit == icon || (hit && icon->isAncestorOf(hit));
    };
    EXPECT_TRUE(reachesIcon());
    // A child moved over the icon and brought forward leaves the icon in front.
    subs[0]->setGeometry(client->rect());
    main->MDIActivate(frames[0]);
    ASSERT_TRUE(testing::PumpUntil([&] { return main->MDIGetActive() == frames[0]; }));
    // Bringing the icon back to the front may happen after the activation, hence the wait.
    EXPECT_TRUE(testing::PumpUntil(reachesIcon));
    // Restored, the child is shown whole again.
    icon->showNormal();
    ASSERT_TRUE(testing::PumpUntil([&] { return !icon->isMinimized(); }));
    EXPECT_GT(icon->height(), 3 * place.height());
}

// A title-bar button takes the first click: right after the tile made the
// children narrower (the title bar must know its buttons' new places at
// once, not take the click for the start of a move), and on an icon that
// moved under a pointer at rest (the next icon takes the place of one
// restored: the press comes without a move before it).
TEST_F(FrameTest, TitleBarButtonsTakeTheFirstClick)
{
    std::vector<QMdiSubWindow*> subs;
    for (int i = 0; i < 3; ++i)
        subs.push_back(qobject_cast<QMdiSubWindow*>(ViewOf(OpenSheet())->GetParentFrame()->GetWidget()));
    main->MoveWindow(0, 0, 900, 700);
    // Asks the style where it draws the button, using the same flags and window state as the
    // child's own title bar. The state matters because a minimised child offers a restore button.
    // The result is in the child's own coordinates.
    const auto centreOf = [](QMdiSubWindow* sub, QStyle::SubControl button) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = static_cast<int>(sub->windowState());
        opt.subControls = QStyle::SC_All;
        opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
        return QPointF(sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, sub).center());
    };
    // Delivers the event straight to the child, not through the queue, so nothing else is
    // processed between two calls. On release the held buttons are already empty, as Qt reports
    // them.
    const auto send = [](QMdiSubWindow* sub, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, sub->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(sub, &e);
    };
    const int before = subs.front()->width();
    main->MDITile(MDITILE_VERTICAL);
    for (QMdiSubWindow* sub : subs) {
        // Makes sure that the tile really narrowed the child and so moved its buttons; otherwise
        // the click would prove nothing.
        ASSERT_LT(sub->width(), before);
        // The pointer comes to the button and clicks, before anything else happens.
        const QPointF at = centreOf(sub, QStyle::SC_TitleBarMinButton);
        send(sub, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(sub, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(sub, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(sub->isMinimized()) << "the click on the minimise button did not minimise the child";
    }
    ASSERT_TRUE(subs[0]->isMinimized() && subs[1]->isMinimized());
    // Both are taken while the first child is still an icon. The point is kept in the parent's
    // coordinates because the pointer stays put while the icons move beneath it.
    const QPointF restore = centreOf(subs[0], QStyle::SC_TitleBarNormalButton);
    const QPoint pointer = subs[0]->mapToParent(restore.toPoint());
    subs[0]->showNormal();
    ASSERT_TRUE(testing::PumpUntil([&] { return subs[1]->geometry().contains(pointer); })) << "the next icon moves up";
    // The same spot, now expressed in the second icon's coordinates. No move event is sent before
    // the press.
    const QPointF at = subs[1]->mapFromParent(QPointF(pointer));
    send(subs[1], QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(subs[1], QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(subs[1]->isMinimized()) << "the click on the icon's restore button did not restore it";
}

// Maximising and restoring a child with its title-bar buttons keeps it the
// active child, with its document's menu; switching between children reuses
// the menus instead of making new ones.
TEST_F(FrameTest, MaximiseAndRestoreKeepTheActiveChildAndItsMenu)
{
    TestDoc* docs[2] = {OpenSheet(), OpenSheet()};
    auto* first = static_cast<CMDIChildWnd*>(ViewOf(docs[0])->GetParentFrame());
    auto* second = static_cast<CMDIChildWnd*>(ViewOf(docs[1])->GetParentFrame());
    QMenuBar* bar = static_cast<QMainWindow*>(main->GetWidget())->menuBar();
    // Joins the titles into one string, so a comparison also notices a changed order or an extra
    // menu.
    const auto titles = [bar] {
        QStringList t;
        for (QAction* a : bar->actions())
            t << a->text();
        return t.join(",");
    };
    main->MDIActivate(first);
    const QString sheetMenu = titles();
    ASSERT_TRUE(sheetMenu.contains("&Opties"));
    // The search goes through the bar's whole tree of children, so menus kept but not shown are
    // counted too.
    const auto menus = bar->findChildren<QMenu*>().size();
    // Ten switches in all. Even one new menu for a single switch would raise the count.
    for (int i = 0; i < 5; ++i) {
        main->MDIActivate(second);
        main->MDIActivate(first);
    }
    EXPECT_EQ(bar->findChildren<QMenu*>().size(), menus);

    auto* sub = qobject_cast<QMdiSubWindow*>(first->GetWidget());
    sub->showMaximized();
    // The pump lets a late change of activation happen before the checks.
    testing::PumpEvents();
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_EQ(titles(), sheetMenu);
    sub->showNormal();
    testing::PumpEvents();
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_EQ(titles(), sheetMenu);
    EXPECT_EQ(bar->findChildren<QMenu*>().size(), menus);
}

// When the last child goes, the main title no longer names its document.
TEST_F(FrameTest, TitleDropsTheDocumentWhenTheLastChildIsHidden)
{
    TestDoc* doc = OpenSheet();
    doc->SetTitle("blad.zv1");
    // Puts the document's name into the main title. Without this starting point the later check
    // could pass for a title that never had the name.
    main->OnUpdateFrameTitle(TRUE);
    ASSERT_TRUE(main->GetWidget()->windowTitle().contains("blad.zv1"));
    ViewOf(doc)->GetParentFrame()->ActivateFrame(SW_HIDE);
    // No title update is called here: hiding the last child has to bring it about.
    EXPECT_FALSE(main->GetWidget()->windowTitle().contains("blad.zv1"));
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}

// Showing a control (the library box is shown on every idle pass) leaves
// the active window alone: the user may be in another window or program.
// Showing a window still activates it.
TEST_F(FrameTest, ShowingAControlDoesNotActivateItsWindow)
{
    QWidget other;
    other.setWindowTitle("ander venster");
    other.show();
    other.activateWindow();
    // Without real window activation the test could not tell right from wrong, so it is skipped
    // and not failed.
    if (!testing::PumpUntil([&] { return QApplication::activeWindow() == &other; }))
        GTEST_SKIP() << "this platform does not activate windows";

    // The box is a child of the main window, so showing it is what could wrongly bring that window
    // forward.
    auto* box = new QComboBox(main->GetWidget());
    box->hide();
    CWnd control;
    control.Attach(box);
    control.ShowWindow(SW_SHOW);
    // The second call meets a control that is already visible, as repeated idle passes do.
    control.ShowWindow(SW_SHOW);
    testing::PumpEvents();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &other);

    main->ShowWindow(SW_SHOW);
    EXPECT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == main->GetWidget(); }));
    // The wrapper lets go of the widget before it is deleted. Deleting the box also removes it
    // from its parent, so the main window does not delete it again.
    control.Detach();
    delete box;
}

}  // namespace
}  // namespace vesk
