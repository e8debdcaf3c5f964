// Start-up of the editor to its first painted main frame (offscreen).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"

// Font configuration keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libQt6Widgets.so\n";
}

namespace {

void PrepareEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("VESK_HOME")) {
        static const vesk::test::ScopedTempDir home("vesk-startup-bench");
        ::setenv("VESK_HOME", home.path().c_str(), 1);
    }
    vesk::EnsureUiApplication();
}

void BM_StartupToFirstPaintedMainFrame(benchmark::State& state)
{
    PrepareEnvironment();
    vesk::ScriptedMessageBoxes boxes;  // no box may wait for a person
    for (auto _ : state) {
        startup_timer::Reset();
        CVeskApp app;
        if (!app.InitInstance()) {
            state.SkipWithError("start-up failed");
            break;
        }
        const QImage painted = app.MainFrame()->GetWidget()->grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        state.PauseTiming();
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app.m_pMainWnd->DestroyWindow();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // The windows closed above are deleted later by the toolkit: now,
        // before the next start is timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPaintedMainFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
