// Opening a set of 120 full sheets in the running editor (offscreen), up to
// every sheet frame painted: show all on, so that each frame is shown.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"

namespace fs = std::filesystem;
using vesk::CString;

namespace {

constexpr int kSheets = 120;

// Writes the set through a running editor's own documents, so that the
// objects are made as the editor makes them.
CString WriteSet(const fs::path& dir)
{
    fs::create_directories(dir);
    const CString base((dir / "groot").string());
    CVeskDoc doc;
    doc.m_blad.columns = doc.m_blad.rows = 16;
    for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
        auto* rect = new CDrawRect(CDrawObj::Rect{-200, 150, 200, -150});
        doc.m_objects[cell].AddTail(rect);
        doc.m_objects[cell].AddTail(doc.MakeText(CString::Format("Vak %d", cell), 0x40).release());
        doc.m_vak[cell].m_strText = CString::Format("Tekst van vak %d", cell);
    }
    for (int n = 1; n <= kSheets; ++n)
        (void)doc.OnSaveDocument(SheetSetNames::SheetFile(base, n));
    return base;
}

void BM_OpenFullSetToAllFramesPainted(benchmark::State& state)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const vesk::test::ScopedTempDir scratch("vesk-openset-bench");
    const fs::path& home = scratch.path();
    ::setenv("VESK_HOME", (home / "home").string().c_str(), 1);
    vesk::EnsureUiApplication();
    vesk::ScriptedMessageBoxes boxes;  // no box may wait for a person
    startup_timer::Reset();
    CVeskApp app;
    if (!app.InitInstance()) {
        state.SkipWithError("start-up failed");
        return;
    }
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    const CString base = WriteSet(home / "set");
    app.m_bShowAll = true;
    for (auto _ : state) {
        if (!app.OpenBladen(base) || app.Sheet().m_nAantalBladen != kSheets) {
            state.SkipWithError("the set did not open");
            break;
        }
        app.ApplyViewMode();
        for (vesk::CDocument* doc : app.SheetTemplate()->Documents()) {
            const QImage painted = doc->GetFirstView()->GetWidget()->grab().toImage();
            benchmark::DoNotOptimize(painted.constBits());
        }
        state.PauseTiming();
        app.CloseBladen();
        QCoreApplication::processEvents();
        // The closed frames are deleted later by the toolkit; without an event
        // loop of its own that is only when they are asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    app.m_pMainWnd->DestroyWindow();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_OpenFullSetToAllFramesPainted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
