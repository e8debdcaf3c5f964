#pragma once
// The whole editor started offscreen on the sample set that the build writes,
// as the run command starts it but without a device to look for.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetSetCopy.h"

class SampleApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

class SampleSetApp : public ::testing::Test {
protected:
    // Where the main window is once started: tests that look at pixels want
    // it at a known place and size.
    enum class Window { AsOpened, Placed };
    // How long the editor idles before the test goes on: one pass, or until
    // the toolbars and panes show the state too, as a screenshot needs.
    enum class Idle { OnePass, Settled };

    // `folderPrefix`: the test writes in a private folder of its own, whose
    // name starts so, made for each test and removed after it.
    explicit SampleSetApp(const std::string& folderPrefix = {})
    {
        if (!folderPrefix.empty())
            folder = scratch_.emplace(folderPrefix).path();
    }
    void TearDown() override { CloseEditor(app); }

    // Starts the editor on the set `base`, the splash screen out of the way.
    void Start(const std::string& base, Window window, Idle idle)
    {
        ASSERT_TRUE(std::filesystem::exists(base + ".K01")) << "the build writes the sample set first";
        vesk::EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        app.SetCommandLine({base});
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        CMainFrame& main = *app.MainFrame();
        if (window == Window::Placed)
            main.MoveWindow(0, 0, 1024, 768);
        const int passes = idle == Idle::Settled ? 3 : 1;
        for (int i = 0; i < passes; ++i) {
            app.OnIdle(0);
            if (idle == Idle::Settled)
                main.OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }

    // The build's sample set, copied for this test alone.
    vesk::test::SheetSetCopy sample{VESK_SAMPLE_SET};
    std::optional<vesk::test::ScopedTempDir> scratch_;
    std::filesystem::path folder;
    SampleApp app;
    vesk::ScriptedMessageBoxes boxes;
};
