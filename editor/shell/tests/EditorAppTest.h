#pragma once
// The real editor for end-to-end tests: the application object with only the
// machine around it (OLE, USB, screen depth, serial ports) answered by
// stand-ins, started on a private folder that each test leaves clean.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/CVeskDoc.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "testing/ScopedTempDir.h"

class StandInApp : public CVeskApp {
public:
    bool InitOle() override { return true; }
    int ProbeUsb() override { return 0; }
    int ScreenBitsPerPixel() override { return 24; }
    bool CheckIrInstalled() override { return true; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

// Whether the menu (or one of its sub-menus) holds the command with this text.
inline bool MenuHolds(const std::vector<vesk::MenuItem>& items, vesk::UINT id, const std::string& text)
{
    for (const vesk::MenuItem& item : items)
        if ((item.kind == vesk::MenuItem::Kind::Command && item.id == id && item.text == text) ||
            MenuHolds(item.items, id, text))
            return true;
    return false;
}

template <class App = StandInApp>
class EditorAppTest : public ::testing::Test {
protected:
    explicit EditorAppTest(const std::string& folderPrefix) : scratch_(folderPrefix), folder_(scratch_.path()) {}
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        ClearSettings();
    }
    void TearDown() override
    {
        CloseEditor(app);
        app.UnloadGlarvin();
        // The sets opened here leave the recent-file list as it was for the next tests.
        (void)vesk::Profile(vesk::Profile::kEditorProfileName).DeleteProfileSection("Recent File List");
        ClearSettings();
    }
    // The settings a test changes, cleared before and after it.
    virtual void ClearSettings() {}

    void Start()
    {
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app.MainFrame()->ShowWindow(vesk::SW_SHOW);
    }
    CVeskDoc* Sheet(int n)
    {
        return dynamic_cast<CVeskDoc*>(app.SheetTemplate()->Documents().at(static_cast<size_t>(n - 1)));
    }
    bool Enabled(vesk::UINT id) { return app.MainFrame()->QueryCommandState(id).m_bEnabled; }
    // The editor's window as it shows now; saved as an artefact.
    QImage Shot(CVeskDoc* doc, const char* name)
    {
        CMainFrame& main = *app.MainFrame();
        main.MoveWindow(0, 0, 1024, 768);
        doc->UpdateAllViews(nullptr);
        for (int i = 0; i < 3; ++i) {
            app.OnIdle(0);
            main.OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
        const QImage shot = main.GetWidget()->grab().toImage();
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/" + name), "PNG"));
        return shot;
    }

    const vesk::test::ScopedTempDir scratch_;
    const std::filesystem::path folder_;
    App app;
    vesk::ScriptedMessageBoxes boxes;
};
