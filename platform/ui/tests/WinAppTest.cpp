#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/base/MessageBox.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

using testing::PumpUntil;

class IdleApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override
    {
        counts.push_back(count);
        CWinApp::OnIdle(count);
        return count < 2;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == MSG::KeyDown) {
            keys.push_back(msg->vkey);
            // The hook may eat a message: Q never reaches the edit.
            if (msg->vkey == 'Q')
                return TRUE;
        }
        return CWinApp::PreTranslateMessage(msg);
    }
    std::vector<LONG> counts;
    std::vector<WORD> keys;
};

TEST(WinApp, IdleCountGrowsUntilNoMoreWantedAndRestartsAfterInput)
{
    EnsureUiApplication();
    IdleApp app;
    app.EnableIdleProcessing();
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));

    QLineEdit edit;
    edit.show();
    app.counts.clear();
    QTest::keyClick(&edit, Qt::Key_A);
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));
    EXPECT_EQ(edit.text(), "a");
}

TEST(WinApp, ModalLoopsDoNotRunTheApplicationsIdleWork)
{
    EnsureUiApplication();
    IdleApp app;
    app.EnableIdleProcessing();
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));
    app.counts.clear();
    {
        ModalLoopScope modal;
        app.NoteMessage(MessageKind::Input);
        testing::PumpEvents(20);
        EXPECT_TRUE(app.counts.empty());
    }
    // Once the dialog's loop ended, idle work resumes from count 0.
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2}));
}

// Idle work that watches a combo box's list, as the editor's library box does.
class ListWatchingApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override
    {
        CWinApp::OnIdle(count);
        dropped.push_back(box && box->GetDroppedState());
        return count < 1;
    }
    CComboBox* box = nullptr;
    std::vector<bool> dropped;
};

// A combo box's open list is no modal state: the idle work runs while it is
// down and again as soon as it closes, whether by a key, a click elsewhere
// or the program itself. An open menu still holds the idle work back.
TEST(WinApp, IdleWorkSeesAComboListOpenAndCloseButNotAMenu)
{
    EnsureUiApplication();
    ListWatchingApp app;
    QWidget window;
    QComboBox* combo = MakeComboBoxWidget(&window);
    combo->addItems({"Dieren", "Zee"});
    window.show();
    app.box = dynamic_cast<CComboBox*>(CWnd::FromHandle(combo));
    ASSERT_NE(app.box, nullptr);
    app.EnableIdleProcessing();
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));

    struct Close {
        const char* how;
        std::function<void()> close;
    };
    const Close closes[] = {
        {"Escape", [&] { QTest::keyClick(combo->view(), Qt::Key_Escape); }},
        {"Enter on an entry", [&] { QTest::keyClick(combo->view(), Qt::Key_Return); }},
        {"the program", [&] { app.box->ShowDropDown(FALSE); }},
    };
    for (const Close& c : closes) {
        app.dropped.clear();
        app.box->ShowDropDown(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); })) << c.how;
        EXPECT_EQ(app.dropped, (std::vector<bool>{true, true})) << c.how << ": idle work sees the list down";
        app.dropped.clear();
        c.close();
        ASSERT_TRUE(PumpUntil([&] { return !app.dropped.empty() && !app.IdleActive(); })) << c.how;
        EXPECT_FALSE(app.dropped.front()) << c.how << ": idle work runs once the list is up";
    }

    QMenu menu;
    menu.addAction("Knippen");
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(PumpUntil([&] { return !app.IdleActive(); }));
    app.dropped.clear();
    app.NoteMessage(MessageKind::Input);
    testing::PumpEvents(20);
    EXPECT_TRUE(app.dropped.empty()) << "no idle work under an open menu";
    menu.close();
}

// Deleting the selected item leaves the box without a selection.
TEST(ComboBox, DeletingTheSelectedItemLeavesNoneSelected)
{
    EnsureUiApplication();
    QWidget window;
    auto* box = dynamic_cast<CComboBox*>(CWnd::FromHandle(MakeComboBoxWidget(&window)));
    ASSERT_NE(box, nullptr);
    for (const char* t : {"= Bibliotheek =", "Dieren", "Zee"})
        box->AddString(t);
    box->SetCurSel(0);
    EXPECT_EQ(box->DeleteString(0), 2);
    EXPECT_EQ(box->GetCurSel(), CB_ERR);
    box->SetCurSel(1);
    EXPECT_EQ(box->DeleteString(0), 1);
    EXPECT_EQ(box->GetLBText(box->GetCurSel()), "Zee") << "another item's deletion keeps the selection";
}

TEST(WinApp, PreTranslateSeesKeysOnceAndMayEatThem)
{
    EnsureUiApplication();
    IdleApp app;
    QWidget top;
    auto* edit = new QLineEdit(&top);
    top.show();
    QTest::keyClick(edit, Qt::Key_Q);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(edit->text(), "c");
    // Each key press is seen once, though unhandled ones travel to the parent.
    EXPECT_EQ(app.keys, (std::vector<WORD>{'Q', VK_CONTROL, 'B', 'C'}));
}

TEST(WinApp, CommandLineSplitsFlagsAndKeepsTheLastFile)
{
    IdleApp app;
    app.SetCommandLine({"eerste.zav", "/C", "tweede.zav", "-c"});
    struct Recorder : CCommandLineInfo {
        void ParseParam(const char* p, BOOL flag, BOOL last) override
        {
            seen.push_back(std::string(flag ? "flag:" : "file:") + p + (last ? "!" : ""));
            CCommandLineInfo::ParseParam(p, flag, last);
        }
        std::vector<std::string> seen;
    } info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.seen, (std::vector<std::string>{"file:eerste.zav", "flag:C", "file:tweede.zav", "flag:c!"}));
    EXPECT_EQ(info.m_strFileName, "tweede.zav");
}

TEST(WinApp, WaitCursorNestsAndAnUnbalancedEndIsHarmless)
{
    EnsureUiApplication();
    IdleApp app;
    {
        CWaitCursor outer;
        CWaitCursor inner;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    app.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The editor asks for the toolkit's Dutch each time it starts its
// application. A process that starts it again and again keeps one set of
// catalogues: each new one would make the toolkit retranslate every window
// once more, at the start and again at the end of the process.
TEST(WinApp, ToolkitTranslationsAreInstalledOncePerLanguage)
{
    EnsureUiApplication();
    QWidget window;
    struct Counter : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            changes += e->type() == QEvent::LanguageChange;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    ASSERT_TRUE(InstallToolkitTranslations("nl"));
    QCoreApplication::processEvents();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuleren");
    counter.changes = 0;
    for (int start = 0; start < 3; ++start) {
        ASSERT_TRUE(InstallToolkitTranslations("nl"));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuleren");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

class TracedApp : public CWinApp {
public:
    explicit TracedApp(bool startOk) : CWinApp("Proef"), startOk_(startOk) {}
    BOOL InitInstance() override
    {
        trace.push_back("init");
        if (startOk_)
            QTimer::singleShot(0, [this] { Quit(5); });
        return startOk_;
    }
    BOOL OnIdle(LONG count) override
    {
        if (trace.back() != "idle")
            trace.push_back("idle");
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override
    {
        trace.push_back("exit");
        return CWinApp::ExitInstance();
    }
    std::vector<std::string> trace;

private:
    bool startOk_;
};

TEST(WinMain, StartUpLoopAndExitInOrder)
{
    char arg0[] = "proef";
    char arg1[] = "blad.zv1";
    char* argv[] = {arg0, arg1, nullptr};
    TracedApp app(true);
    EXPECT_EQ(AfxWinMain(app, 2, argv), 5);
    EXPECT_EQ(app.trace, (std::vector<std::string>{"init", "idle", "exit"}));
    EXPECT_EQ(app.Arguments(), (std::vector<std::string>{"blad.zv1"}));
    setMessageBoxService(nullptr);
}

TEST(WinMain, FailedStartUpRunsNoLoopButStillExits)
{
    char arg0[] = "proef";
    char* argv[] = {arg0, nullptr};
    TracedApp app(false);
    AfxWinMain(app, 1, argv);
    EXPECT_EQ(app.trace, (std::vector<std::string>{"init", "exit"}));
    setMessageBoxService(nullptr);
}

// A quit asked outside the loop (the main window closed before the loop
// began, or closed by a test) ends no later local loop: a dialog's or the
// print job's watch still runs. Asked during start-up, the loop does not begin.
TEST(WinMain, AQuitAskedOutsideTheLoopEndsNoLaterLocalLoop)
{
    class ClosedAtStart : public CWinApp {
    public:
        ClosedAtStart() : CWinApp("Proef") {}
        BOOL InitInstance() override
        {
            Quit(3);
            return TRUE;
        }
        BOOL OnIdle(LONG count) override
        {
            idled = true;
            return CWinApp::OnIdle(count);
        }
        bool idled = false;
    };
    const auto localLoopRuns = [] {
        bool ran = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            ran = true;
            loop.quit();
        });
        loop.exec();
        return ran;
    };
    EnsureUiApplication();
    {
        CWinApp closed("Proef");
        closed.Quit(4);
        EXPECT_TRUE(localLoopRuns()) << "a local loop after the quit ended before it began";
        EXPECT_EQ(closed.ExitInstance(), 4);
    }

    char arg0[] = "proef";
    char* argv[] = {arg0, nullptr};
    ClosedAtStart app;
    // Ends a loop that wrongly began; gone with the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(-1); });
    guard.start(30000);
    EXPECT_EQ(AfxWinMain(app, 1, argv), 3);
    EXPECT_FALSE(app.idled) << "the loop began";
    EXPECT_TRUE(localLoopRuns());
    setMessageBoxService(nullptr);
}

}  // namespace
}  // namespace vesk
