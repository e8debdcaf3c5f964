/*
 * Drives the editor's splash window and its about box in a started application, and saves a
 * picture of each as PNG in VESK_ARTEFACT_DIR. The splash tests start the application, show the
 * splash on the main frame themselves and then end it by time or by a key. The about-box tests set
 * VESK_SYSINFO before the start and hand DialogRunner a callback before they run the command. The
 * callback works the open box and leaves its findings in locals, which are checked once the
 * command has returned.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <QImage>

#include "editor/shell/CInfoDlg.h"
#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "platform/base/Clock.h"
#include "platform/ui/DialogRunner.h"

using namespace vesk;

namespace {

class SplashTest : public AppFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the tests check
    // Current() again before they use it.
    void StartWithSplash()
    {
        ASSERT_TRUE(Start());
        // The start-up enables the splash; the main frame shows it when made.
        ASSERT_TRUE(CSplashWnd::IsEnabled());
        CSplashWnd::Show(&Main());
    }
};

TEST_F(SplashTest, ClosesOnItsTimerAfterFiveSeconds)
{
    FakeClock clock;
    // The fake clock is in place before the start, so the splash's timer counts on it and no test
    // time is spent waiting.
    ScopedClock scoped(clock);
    StartWithSplash();
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    int w = 0, h = 0;
    splash->GetClientSize(w, h);
    EXPECT_EQ(w, editor_art::kSplashWidth);
    EXPECT_EQ(h, editor_art::kSplashHeight);
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    EXPECT_TRUE(splash->GetWidget()->grab().toImage().save(VESK_ARTEFACT_DIR "/veskcolor-splash.png", "PNG"));
    // A second Show while it stands makes no other.
    CSplashWnd::Show(&Main());
    EXPECT_EQ(CSplashWnd::Current(), splash);
    // Both sides of the limit: at 4999 ms the splash still stands, and one more makes 5000 ms and
    // closes it. Due timers are fired by hand after each step of the clock.
    clock.advanceMs(4999);
    CWnd::FireDueTimers();
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    clock.advanceMs(1);
    CWnd::FireDueTimers();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, AKeyHidesItAndStillReachesTheProgram)
{
    StartWithSplash();
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // Key releases and mouse moves leave it.
    MSG move;
    move.message = MSG::MouseMove;
    CSplashWnd::FilterInput(&move);
    ASSERT_NE(CSplashWnd::Current(), nullptr);

    Main().ShowWindow(SW_SHOW);
    QWidget* target = Main().GetWidget();
    // The key goes to the main window's widget, not to the splash, so the splash has to notice
    // input meant for another window.
    QTest::keyClick(target, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, PicturesHaveTheirSizes)
{
    const gfx::RasterSurface splash = editor_art::SplashPicture();
    EXPECT_EQ(splash.width(), 518);
    EXPECT_EQ(splash.height(), 314);
    const gfx::RasterSurface about = editor_art::AboutPicture();
    EXPECT_EQ(about.width(), 101);
    EXPECT_EQ(about.height(), 67);
    // The separator adds no width: two buttons of 16 pixels make 32, where three entries would
    // make 48.
    const RasterImage strip = editor_art::ToolbarStrip({ID_FILE_NEW, ID_SEPARATOR, ID_FILE_SAVE});
    EXPECT_EQ(strip.width, 32);
    EXPECT_EQ(strip.height, 16);
}

class AboutBoxTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Copied into a string, because a later setenv may invalidate the pointer that getenv
        // gave.
        if (const char* old = std::getenv("VESK_SYSINFO"))
            saved_ = old;
    }
    void TearDown() override
    {
        // An empty saved_ stands for a variable that was not set.
        if (saved_.empty())
            ::unsetenv("VESK_SYSINFO");
        else
            ::setenv("VESK_SYSINFO", saved_.c_str(), 1);
        AppFixture::TearDown();
    }
    std::string saved_;
};

TEST_F(AboutBoxTest, EscapeStartsTheSystemInformationAndTheBoxStays)
{
    ::setenv("VESK_SYSINFO", "true", 1);
    ASSERT_TRUE(Start());
    DialogRunner runner;
    // Each flag starts at the opposite of what is expected, so a callback that never runs fails
    // the test.
    bool buttonShown = false, openAfterEscape = false, started = false;
    runner.OnDialog(editor_ids::IDD_ABOUTBOX, [&](CDialog& d) {
        buttonShown = d.GetDlgItem(IDCANCEL)->IsWindowVisible();
        EXPECT_EQ(d.GetWindowText(), "Vesk Color info");
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        EXPECT_TRUE(d.GetWidget()->grab().toImage().save(VESK_ARTEFACT_DIR "/veskcolor-about.png", "PNG"));
        UserClicks(d, IDCANCEL);
        openAfterEscape = !d.HasEnded();
        started = static_cast<CInfoDlg&>(d).m_bStarted;
        // OK ends the box that the other button left open, so that the command below can return.
        UserClicks(d, IDOK);
    });
    EXPECT_TRUE(Main().ExecuteCommand(ID_APP_ABOUT));
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(started);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(AboutBoxTest, WithoutASystemInformationProgramTheButtonIsHiddenAndEscapeCloses)
{
    ::setenv("VESK_SYSINFO", "geen-systeeminfo-programma", 1);
    ASSERT_TRUE(Start());
    DialogRunner runner;
    bool buttonShown = true, started = true, closed = false;
    runner.OnDialog(editor_ids::IDD_ABOUTBOX, [&](CDialog& d) {
        buttonShown = d.GetDlgItem(IDCANCEL)->IsWindowVisible();
        QTest::keyClick(d.GetWidget(), Qt::Key_Escape);
        started = static_cast<CInfoDlg&>(d).m_bStarted;
        closed = d.HasEnded();
        // Should Escape fail to close the box, OK does, and the test fails on its checks instead
        // of hanging.
        if (!closed)
            UserClicks(d, IDOK);
    });
    EXPECT_TRUE(Main().ExecuteCommand(ID_APP_ABOUT));
    EXPECT_FALSE(buttonShown);
    EXPECT_FALSE(started);
    EXPECT_TRUE(closed);
}

}  // namespace
