// The concept dialog on databases of 20,000 and 100,000 concepts: one
// keystroke of the incremental search, and opening the dialog until its first
// paint, on a manager that has everything loaded and as the first open after
// the library started.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPixmap>

#include <map>
#include <memory>

#include "platform/base/MessageBox.h"
#include "platform/components/Form.h"
#include "platform/ui/WinApp.h"
#include "samples/symboldb/SymbolSamples.h"
#include "symboldb/dialogs/DlgChooseConcept.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/barcode/TBarcodeDB.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/pictures/ImgDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

constexpr int kConcepts = 20000;

// Words made of syllables, so that names share beginnings as real ones do.
std::string word(int n)
{
    static const char* syllables[] = {"ka", "bo", "mi", "ter", "lan", "do", "ve", "ros", "pi", "gun",
                                      "sa", "wel", "no", "fri", "ta", "mus", "le", "ho", "zin", "ar"};
    std::string w;
    for (int k = 0; k < 4; ++k) {
        w += syllables[n % 20];
        n /= 20;
    }
    return w;
}

// What the dialog shows the concepts with. A picture container of the first
// format keeps 16-bit codes, so 100,000 concepts are shown as barcodes, which
// the barcode kind draws for every concept that has a name.
enum Representation : int { rpPictures = 0, rpBarcodes = 1 };
constexpr std::int32_t kBarcodesId = 107;

// The sample databases of a number of concepts, written once per size and kind.
struct Written {
    testing::ScratchFolder dir;

    Written(int concepts, Representation representation)
    {
        EnsureUiApplication();
        samples::SampleSpec sample;
        for (int c = 1; c <= 40; ++c)
            sample.categories.push_back({std::to_string(c), "Groep " + std::to_string(c), "Group " + std::to_string(c)});
        for (int i = 0; i < concepts; ++i) {
            samples::SampleConcept c;
            c.cc = i + 1;
            c.dutch = {word(i)};
            c.english = {word(i * 7 + 3)};
            c.categories = {std::to_string(i % 40 + 1)};
            c.shape = i;
            c.colour = 0x4080C0;
            c.pictogram = representation == rpPictures;
            sample.concepts.push_back(std::move(c));
        }
        if (representation == rpBarcodes)
            sample.databases.push_back({"Streepjescodes", {"Name=Streepjescodes", "Class=TBarcodeDB",
                                                           "ID=" + std::to_string(kBarcodesId)}});
        std::string error;
        if (!samples::WriteSymbolDatabases(dir.path(), sample, error))
            throw std::runtime_error(error);
    }
};

Written& written(int concepts, Representation representation)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Written>> made;
    auto& w = made[{concepts, representation}];
    if (!w)
        w = std::make_unique<Written>(concepts, representation);
    return *w;
}

Written& written(const benchmark::State& state)
{
    return written(static_cast<int>(state.range(0)), static_cast<Representation>(state.range(1)));
}

std::int32_t representationId(const benchmark::State& state)
{
    return state.range(1) == rpBarcodes ? kBarcodesId : samples::kSamplePictureDatabaseId;
}

// The library's manager started on the written databases, as the library starts it.
struct Started {
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;

    explicit Started(Written& w)
    {
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterNamesDB();
        RegisterImgDB();
        RegisterBarcodeDB();
        ini = std::make_unique<TGlarvinIniFile>(w.dir.stored("Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        manager->Initialize("", 0, true);
        manager->SetLanguage(0x13);
    }
};

// Opens the dialog as a caller does and waits for its first paint, list and preview included.
void openToFirstPaint(TDBManager& manager, benchmark::State& state)
{
    TDlgChooseConcept dialog(manager);
    TFormRunner runner;
    int listed = 0;
    runner.OnForm("DlgChooseConcept", [&dialog, &listed](TForm&) {
        benchmark::DoNotOptimize(dialog.Dialog()->grab());
        listed = dialog.LbConcepts.Count();
        dialog.BtnCancel.Click();
    });
    std::int32_t cc = 0, syn = 1, id = representationId(state), nameIndex = 0;
    CString text;
    dialog.Execute(cc, syn, 0, vfDrawable, text, id, nameIndex);
    if (listed != static_cast<int>(state.range(0)))
        state.SkipWithError("the list does not hold every concept");
}

void BM_IncrementalSearchKeystroke(benchmark::State& state)
{
    ScriptedMessageBoxes boxes;
    Started started(written(kConcepts, rpPictures));
    TDlgChooseConcept dialog(*started.manager);
    std::int32_t cc = 0, syn = 1, id = 0, nameIndex = 0;
    CString text;
    dialog.Execute(cc, syn, TDlgChooseConcept::efResolveOnly, vfDrawable, text, id, nameIndex);
    if (dialog.LbConcepts.Count() < kConcepts)
        state.SkipWithError("the list does not hold every concept");
    const std::string typed = word(12345);
    size_t n = 0;
    for (auto _ : state) {
        // One more letter typed, as the edit sends it.
        n = n % typed.size() + 1;
        dialog.EdtConcept.SetText(CString(typed.substr(0, n)));
        dialog.EdtConceptChange();
        benchmark::DoNotOptimize(dialog.CurrentCc());
    }
}
BENCHMARK(BM_IncrementalSearchKeystroke)->Unit(benchmark::kMillisecond);

// Every iteration opens a new dialog on the same fully loaded manager, as each
// later "Invoegen Glarvin symbool..." of a session does.
void BM_OpenDialogToFirstPaint(benchmark::State& state)
{
    ScriptedMessageBoxes boxes;
    Started started(written(state));
    for (auto _ : state)
        openToFirstPaint(*started.manager, state);
}
BENCHMARK(BM_OpenDialogToFirstPaint)
    ->ArgNames({"concepts", "barcodes"})
    ->Args({kConcepts, rpPictures})
    ->Args({kConcepts, rpBarcodes})
    ->Args({100000, rpBarcodes})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The first open after the library started: the manager is new, and the
// representation database is read on the way.
void BM_FirstOpenAfterStart(benchmark::State& state)
{
    ScriptedMessageBoxes boxes;
    Written& w = written(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto started = std::make_unique<Started>(w);
        state.ResumeTiming();
        openToFirstPaint(*started->manager, state);
        state.PauseTiming();
        started.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenAfterStart)
    ->ArgNames({"concepts", "barcodes"})
    ->Args({kConcepts, rpPictures})
    ->Args({kConcepts, rpBarcodes})
    ->Args({100000, rpBarcodes})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
