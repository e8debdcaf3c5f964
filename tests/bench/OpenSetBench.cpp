// Opening a set of 120 full sheets in the running editor until every shown
// sheet frame has painted once: what a user waits for after choosing a set.
// Every cell of every sheet holds a shape and a text and has a text of its own.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/views/CVeskView.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"
#include "tests/bench/XlibRoundTrip.h"

namespace fs = std::filesystem;
using vesk::CString;

namespace {

constexpr int kSheets = 120;

// The sheet views that have painted since the last reset.
std::set<const vesk::CView*>& Painted()
{
    static std::set<const vesk::CView*> painted;
    return painted;
}

class CountingView : public CVeskView {
public:
    ~CountingView() override { Painted().erase(this); }
    void OnDraw(vesk::CDC* dc) override
    {
        CVeskView::OnDraw(dc);
        Painted().insert(this);
    }
};

class BenchApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

// The set on disk, written once through the document writer.
struct FullSet {
    FullSet()
    {
        ScopedSheetApp sheetApp;
        SheetDrawObjHost host;
        ScopedDrawObjHost installHost{host};
        CVeskDoc doc;
        doc.m_blad.columns = doc.m_blad.rows = CVeskDoc::kMaxGrid;
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            auto* rect = new CDrawRect(CDrawObj::Rect{-200, 150, 200, -150});
            rect->m_text = CString::Format("vorm %d", cell);
            rect->m_pDocument = &doc;
            doc.m_objects[cell].AddTail(rect);
            auto text = doc.MakeText(CString::Format("Vak nummer %d", cell), 0x40);
            text->m_pDocument = &doc;
            doc.m_objects[cell].AddTail(text.release());
            doc.m_vak[cell].m_strText = CString::Format("Dit is de tekst van vak %d", cell);
        }
        for (int n = 1; n <= kSheets; ++n)
            ok = doc.OnSaveDocument(SheetSetNames::SheetFile(base(), n)) && ok;
    }
    CString base() const { return vesk::ToStoredPath(dir / "vol"); }
    const vesk::test::ScopedTempDir scratch{"vesk-openset-bench"};
    const fs::path dir = scratch.path();
    bool ok = true;
};

// The editor started offscreen, its sheet views counting their paints.
struct RunningEditor {
    explicit RunningEditor(bool showAll)
    {
        vesk::EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        app.SetViewMakers({[] { return new CountingView; }, {}, {}});
        started = app.InitInstance() != 0;
        if (!started)
            return;
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app.MainFrame()->MoveWindow(0, 0, 1280, 1024);
        app.MainFrame()->ShowWindow(vesk::SW_SHOW);
        if (showAll != app.m_bShowAll)
            app.OnShowAll();
        settle();
    }
    ~RunningEditor()
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup_timer::Reset();
    }
    void settle()
    {
        app.OnIdle(0);
        app.MainFrame()->OnIdleUpdateCmdUI();
        QCoreApplication::processEvents();
    }
    // Closed frames are deleted later by the toolkit; without an event loop
    // of its own that is only when they are asked for, so that they do not
    // pile up over the rounds.
    void deliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Shown: the sheet views with some part on screen (frames wholly covered
    // by other frames are not painted, here as on any desktop).
    struct Frames {
        int shown = 0;
        int painted = 0;
        bool all() const { return shown > 0 && painted == shown; }
    };
    // Runs the event loop until every shown sheet view has painted, or a few
    // seconds have passed.
    Frames paintShown()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Frames f;
        do {
            settle();
            f = {};
            for (vesk::CDocument* doc : app.SheetTemplate()->Documents())
                if (vesk::CView* view = doc->GetFirstView();
                    view && view->IsWindowVisible() && view->GetWidget() && !view->GetWidget()->visibleRegion().isEmpty()) {
                    ++f.shown;
                    f.painted += Painted().count(view) ? 1 : 0;
                }
        } while (!f.all() && std::chrono::steady_clock::now() < deadline);
        return f;
    }

    vesk::ScriptedMessageBoxes boxes;
    BenchApp app;
    bool started = false;
};

void OpenSet(benchmark::State& state, bool showAll)
{
    FullSet set;
    if (!set.ok) {
        state.SkipWithError("the set could not be written");
        return;
    }
    RunningEditor editor(showAll);
    if (!editor.started) {
        state.SkipWithError("the editor did not start");
        return;
    }
    RunningEditor::Frames frames;
    for (auto _ : state) {
        Painted().clear();
        if (!editor.app.OpenBladen(set.base()) || editor.app.Sheet().m_nAantalBladen != kSheets) {
            state.SkipWithError("the set did not open whole");
            break;
        }
        frames = editor.paintShown();
        state.PauseTiming();
        const bool closed = editor.app.CloseBladen();
        editor.settle();
        editor.deliverDeletes();
        state.ResumeTiming();
        if (!frames.all() || !closed) {
            state.SkipWithError(!frames.all() ? "not every shown frame painted" : "the set did not close");
            break;
        }
    }
    state.counters["shown"] = frames.shown;
    state.counters["painted"] = frames.painted;
    // The sheet checks' report after each open (16 x 16 is not a layout the
    // device takes; the box is answered at once).
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(editor.boxes.shown().size()),
                                                 benchmark::Counter::kAvgIterations);
}

// As a user opens it: the first sheet shown.
void BM_OpenSet(benchmark::State& state) { OpenSet(state, false); }
BENCHMARK(BM_OpenSet)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly();

// With "show all": all 120 frames shown, each painted as far as it is not
// covered by the others.
void BM_OpenSetShowAll(benchmark::State& state) { OpenSet(state, true); }
BENCHMARK(BM_OpenSetShowAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();

// Resident memory of the process, in bytes.
double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Heap in use (bytes the allocator has handed out and not had back).
double HeapInUse()
{
    return static_cast<double>(::mallinfo2().uordblks);
}

// Closing and opening the 120-sheet set again and again with "Toon alles" on,
// as a user does who goes back to a set all day: the memory after each round.
// The first rounds build what the program keeps; after that it must stay level.
// The heap is read after Xlib's round trip ("heap_*"); the most Xlib held
// before it in one round is "xlib_notes_per_round_KiB". With VESK_BENCH_TRACE
// set, every round is printed.
void BM_ReopenMemoryShowAll(benchmark::State& state)
{
    FullSet set;
    if (!set.ok) {
        state.SkipWithError("the set could not be written");
        return;
    }
    RunningEditor editor(true);
    if (!editor.started) {
        state.SkipWithError("the editor did not start");
        return;
    }
    constexpr int kRounds = 100;
    std::vector<double> heap, xlibNotes, resident;
    for (auto _ : state) {
        heap.clear();
        xlibNotes.clear();
        resident.clear();
        for (int round = 0; round < kRounds; ++round) {
            // The sheet checks' box after each open, answered by a stand-in of
            // this round's own: the benchmark's note of them is not the program's.
            vesk::ScriptedMessageBoxes boxes;
            if (!editor.app.OpenBladen(set.base()) || editor.app.Sheet().m_nAantalBladen != kSheets) {
                state.SkipWithError("the set did not open whole");
                return;
            }
            (void)editor.paintShown();
            if (!editor.app.CloseBladen()) {
                state.SkipWithError("the set did not close");
                return;
            }
            editor.settle();
            editor.deliverDeletes();
            const double before = HeapInUse();
            (void)XlibRoundTrip();
            heap.push_back(HeapInUse());
            xlibNotes.push_back(before - heap.back());
            resident.push_back(ResidentBytes());
        }
    }
    constexpr double kKiB = 1024.0;
    if (std::getenv("VESK_BENCH_TRACE"))
        for (std::size_t i = 0; i < heap.size(); ++i)
            std::fprintf(stderr, "round %3zu: heap %8.1f KiB, Xlib's notes %6.1f KiB, resident %6.1f MiB\n", i + 1,
                         heap[i] / kKiB, xlibNotes[i] / kKiB, resident[i] / (kKiB * kKiB));
    state.counters["xlib_notes_per_round_KiB"] = *std::max_element(xlibNotes.begin(), xlibNotes.end()) / kKiB;
    for (int round : {1, 10, 50, 100})
        state.counters["heap_round" + std::to_string(round) + "_KiB"] = heap[round - 1] / kKiB;
    state.counters["rss_round10_MiB"] = resident[9] / (kKiB * kKiB);
    state.counters["rss_round100_MiB"] = resident.back() / (kKiB * kKiB);
    const double growth = 100.0 * (heap.back() - heap[9]) / heap[9];
    state.counters["heap_growth_after_round10_pct"] = growth;
}
BENCHMARK(BM_ReopenMemoryShowAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen, with settings of its own: the benchmark never touches the user's.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const vesk::test::ScopedTempDir home("vesk-bench");
    ::setenv("VESK_HOME", home.path().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
