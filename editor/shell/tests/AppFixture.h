/*
 * Runs the real editor start-up with selected steps of CVeskApp overridden, so that a test can
 * choose their outcome through public fields and check the order in which they were traced. A test
 * sets those fields and args first and then calls Start, which passes args on as the command line.
 * TracingBoxes writes into the same trace as the application, so boxes and steps appear in one
 * sequence.
 */
#pragma once
// A started editor for the shell's tests: the application object with its
// neighbours replaced by stand-ins that note each call as a start-up step.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <string>

#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"

class TracingApp : public CVeskApp {
public:
    bool InitOle() override
    {
        Trace("ole init");
        return oleOk;
    }
    int ProbeUsb() override
    {
        Trace("usb probe");
        return usbDevices;
    }
    std::uint8_t* AllocateBuffer(std::size_t size) override
    {
        Trace("alloc " + std::to_string(size));
        // Sizes listed in failSizes come back as null, to play a failed allocation; others use the
        // real allocator. The request is traced in both cases.
        return failSizes.count(size) ? nullptr : CVeskApp::AllocateBuffer(size);
    }
    int ScreenBitsPerPixel() override { return depth; }
    bool CheckIrInstalled() override
    {
        Trace("ir check");
        return true;
    }
    bool DetermineComPort(unsigned& port) override
    {
        // Counted instead of traced, so probes leave no entry among the steps. The port is set to
        // 4 even when portFree is false.
        ++comProbes;
        port = 4;
        return portFree;
    }
    bool OpenBladen(const vesk::CString& base) override
    {
        Trace("open set " + base.str());
        return true;
    }
    bool SaveBladenAs() override
    {
        Trace("save as");
        return saveAsResult;
    }
    void TransferStep() override
    {
        Trace("transfer step");
        // With stepsToFinish at 3, two calls leave the transfer state alone and the third sets it
        // to 0, ending the transfer.
        if (++steps >= stepsToFinish)
            Sheet().m_nTransferState = 0;
    }

    int steps = 0;
    int stepsToFinish = 1000;

    bool oleOk = true;
    int usbDevices = 0;
    int depth = 24;
    std::set<std::size_t> failSizes;
    bool portFree = true;
    int comProbes = 0;
    bool saveAsResult = false;
};

// Message boxes answered from a queue, each noted in the start-up steps.
class TracingBoxes : public vesk::ScriptedMessageBoxes {
public:
    explicit TracingBoxes(TracingApp& app) : app_(app) {}
    int Show(const vesk::CString& text, const vesk::CString& caption, unsigned type) override
    {
        // Traced before the queue answers, with the text cut to 20 characters, so expected steps
        // must use the shortened text.
        app_.Trace("box " + text.Left(20).ToUtf8());
        return ScriptedMessageBoxes::Show(text, caption, type);
    }

private:
    TracingApp& app_;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        // Clears stored settings so that values saved by an earlier test cannot influence this
        // start. The app member already exists by now, since the fixture is constructed before
        // SetUp runs.
        vesk::Profile profile(vesk::Profile::kEditorProfileName);
        for (const char* section : {"Font", "Toontoolbar", "flags", "tekst", "Default", "WoordVv", "bliss", "glarvin"})
            (void)profile.DeleteProfileSection(section);
    }
    void TearDown() override
    {
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        CloseEditor(app);
    }
    // Starts the editor; the start-up's boxes are answered by `boxes`.
    bool Start()
    {
        app.SetCommandLine(args);
        return app.InitInstance() != 0;
    }
    CMainFrame& Main() { return *app.MainFrame(); }

    TracingApp app;
    // Declared after app because it holds a reference to it; it is therefore also destroyed first.
    TracingBoxes boxes{app};
    std::vector<std::string> args;
};
