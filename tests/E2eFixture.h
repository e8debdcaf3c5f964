#pragma once
// The editor started as a user starts it (less the device probes), on a copy
// of the sample set in a private folder. Commands go through the main frame
// as menu items, toolbar buttons and accelerators do.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "editor/document/CVeskDoc.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "editor/views/CVeskView.h"
#include "editor/views/tests/CellPoint.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetSetCopy.h"

class E2eApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

class E2eFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(VESK_SAMPLE_SET ".K01")) << "the build writes the sample set first";
        vesk::test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "set");
        vesk::EnsureUiApplication();
        // Each test starts from the settings of a fresh installation.
        vesk::Profile profile(vesk::Profile::kEditorProfileName);
        for (const char* section : {"Font", "Toontoolbar", "flags", "tekst", "Default", "WoordVv", "bliss", "glarvin"})
            (void)profile.DeleteProfileSection(section);
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        ASSERT_TRUE(app_.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app_.MainFrame()->MoveWindow(0, 0, 1024, 768);
        app_.MainFrame()->ShowWindow(vesk::SW_SHOW);
        Settle();
    }
    void TearDown() override
    {
        for (vesk::CDocument* doc : app_.AllDocuments())
            doc->SetModifiedFlag(FALSE);
        CloseEditor(app_);
        vesk::EmptyClipboard();
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            app_.OnIdle(0);
            if (app_.MainFrame())
                app_.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    CVeskDoc* Sheet(int n)
    {
        const auto& docs = app_.SheetTemplate()->Documents();
        return n >= 1 && static_cast<size_t>(n) <= docs.size() ? dynamic_cast<CVeskDoc*>(docs[static_cast<size_t>(n - 1)])
                                                               : nullptr;
    }
    CVeskView* ViewOf(int n) { return dynamic_cast<CVeskView*>(Sheet(n)->GetFirstView()); }
    void OpenSet(int expected = 3)
    {
        ASSERT_TRUE(app_.OpenBladen(Base()));
        Settle();
        ASSERT_EQ(app_.Sheet().m_nAantalBladen, expected);
    }
    // Brings sheet n's frame to the front, as a click on it does.
    void Activate(int n)
    {
        vesk::CFrameWnd* frame = ViewOf(n)->GetParentFrame();
        frame->ActivateFrame(vesk::SW_SHOW);
        // Large enough for the whole sheet.
        frame->MoveWindow(0, 0, 700, 560);
        app_.MainFrame()->MDIActivate(frame);
        Settle();
    }
    // A client point of view that hits cell (column, row); (-1, -1) when the
    // cell is not in sight.
    static vesk::gfx::Point PointOf(CVeskView* view, int column, int row) { return CellPointOf(*view, column, row); }
    // Selects a cell of sheet n with a click on it.
    void Click(int n, int column, int row)
    {
        CVeskView* view = ViewOf(n);
        Sheet(n)->m_nSelectionState = 0;
        const vesk::gfx::Point p = PointOf(view, column, row);
        ASSERT_GE(p.x, 0) << "cell " << column << "," << row << " of sheet " << n << " is not in sight";
        view->OnLButtonDown(vesk::MK_LBUTTON, p);
        view->OnLButtonUp(0, p);
        ASSERT_EQ(Sheet(n)->m_nSelectionState, 1);
        ASSERT_EQ(Sheet(n)->CurrentCell(), column + 16 * row);
    }
    // Runs a command as its menu item does: false when it is greyed.
    bool Command(vesk::UINT id)
    {
        const bool ran = app_.MainFrame()->ExecuteCommand(id) != 0;
        Settle();
        return ran;
    }
    bool Enabled(vesk::UINT id) { return app_.MainFrame()->QueryCommandState(id).m_bEnabled; }
    vesk::CString Base() const { return vesk::ToStoredPath(folder_ / "set"); }
    std::filesystem::path File(int n) const { return folder_ / ("set.K0" + std::to_string(n)); }

    const vesk::test::ScopedTempDir scratch_{"vesk-e2e-edit"};
    const std::filesystem::path folder_ = scratch_.path();
    E2eApp app_;
    vesk::ScriptedMessageBoxes boxes_;
    vesk::DialogRunner runner_;
};
