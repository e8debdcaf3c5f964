// Loading and saving a set of 120 full sheets: every cell holds a shape and a
// text and has a text of its own. BM_SaveAllChanged saves the set as the
// editor's "Opslaan" does after a setting was applied to every sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SheetSetHost.h"
#include "editor/document/SheetSetNames.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"
#include "testing/SheetListHost.h"

namespace fs = std::filesystem;
using vesk::CString;

namespace {

constexpr int kSheets = 120;

// Saves one full sheet 120 times under different names. The members below are initialised before
// the constructor body runs, so path() can be used there.
struct SetFolder {
    SetFolder()
    {
        CVeskDoc doc;
        doc.m_blad.columns = doc.m_blad.rows = 16;
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            auto* rect = new CDrawRect(CDrawObj::Rect{-200, 150, 200, -150});
            rect->m_text = CString::Format("vorm %d", cell);
            doc.m_objects[cell].AddTail(rect);
            // The cell's list takes plain pointers, so release() hands the text over to it.
            doc.m_objects[cell].AddTail(doc.MakeText(CString::Format("Vak nummer %d", cell), 0x40).release());
            doc.m_vak[cell].m_strText = CString::Format("Dit is de tekst van vak %d", cell);
        }
        for (int n = 1; n <= kSheets; ++n)
            (void)doc.OnSaveDocument(path(n));
    }
    // Adding 100 keeps the number at three digits: sheet 1 is set.K101 and sheet 120 is set.K220.
    CString path(int n) const { return CString((dir / ("set.K" + std::to_string(100 + n))).string()); }
    // Must stay above dir, which is initialised from it.
    const vesk::test::ScopedTempDir scratch{"sheetset-bench"};
    const fs::path dir = scratch.path();
};

// The surroundings that the documents run in. Each benchmark declares it before its folder and
// documents, so it is set up first and goes last. Within it, host must precede installHost, which
// refers to it.
struct Quiet {
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
};

void BM_LoadSet(benchmark::State& state)
{
    Quiet quiet;
    SetFolder set;
    for (auto _ : state) {
        // The documents live inside the timed loop, so destroying the 120 sheets counts as well as
        // loading them.
        std::vector<std::unique_ptr<CVeskDoc>> docs;
        for (int n = 1; n <= kSheets; ++n) {
            auto doc = std::make_unique<CVeskDoc>();
            if (!doc->OnOpenDocument(set.path(n)))
                state.SkipWithError("a sheet did not load");
            docs.push_back(std::move(doc));
        }
        benchmark::DoNotOptimize(docs.data());
    }
}
BENCHMARK(BM_LoadSet)->Unit(benchmark::kMillisecond);

void BM_SaveSet(benchmark::State& state)
{
    Quiet quiet;
    SetFolder set;
    // Loaded once before the timing; the loop then writes the same sheets over their own files
    // again and again.
    std::vector<std::unique_ptr<CVeskDoc>> docs;
    for (int n = 1; n <= kSheets; ++n) {
        docs.push_back(std::make_unique<CVeskDoc>());
        (void)docs.back()->OnOpenDocument(set.path(n));
    }
    for (auto _ : state) {
        for (int n = 1; n <= kSheets; ++n)
            if (!docs[static_cast<std::size_t>(n - 1)]->OnSaveDocument(set.path(n)))
                state.SkipWithError("a sheet did not save");
    }
}
BENCHMARK(BM_SaveSet)->Unit(benchmark::kMillisecond);

void BM_SaveAllChanged(benchmark::State& state)
{
    Quiet quiet;
    SetFolder full;
    // The same sheets under the set's own names.
    const CString base((full.dir / "blad").string());
    // SheetFile builds a name from the base and the sheet number, which differs from SetFolder's
    // own naming. The copies give OpenBladen the names it looks for.
    for (int n = 1; n <= kSheets; ++n)
        fs::copy_file(full.path(n).str(), SheetSetNames::SheetFile(base, n).str());
    vesk::sim::SheetListHost host;
    SheetSet set(host);
    if (!set.OpenBladen(base) || set.Count() != kSheets)
        state.SkipWithError("the set did not open");
    for (auto _ : state) {
        // A save leaves no sheet marked as modified, which the check below confirms, so every pass
        // has to mark them all again.
        for (const auto& d : host.docs)
            d->Changed();
        if (!set.SaveBladen() || set.AnyBladModified())
            state.SkipWithError("the set did not save");
    }
}
// Real time also counts waiting for the disk and work on other threads, which the CPU time of the
// main thread would leave out.
BENCHMARK(BM_SaveAllChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
