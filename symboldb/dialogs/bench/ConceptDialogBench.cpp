// The concept dialog on a database of 20,000 concepts: one keystroke of the
// incremental search, and opening the dialog until its first paint.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPixmap>

#include "platform/base/MessageBox.h"
#include "platform/components/Form.h"
#include "platform/ui/WinApp.h"
#include "samples/symboldb/SymbolSamples.h"
#include "symboldb/dialogs/DlgChooseConcept.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/tests/TestSupport.h"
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

struct Installed {
    testing::ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;

    Installed()
    {
        EnsureUiApplication();
        samples::SampleSpec sample;
        for (int c = 1; c <= 40; ++c)
            sample.categories.push_back({std::to_string(c), "Groep " + std::to_string(c), "Group " + std::to_string(c)});
        for (int i = 0; i < kConcepts; ++i) {
            samples::SampleConcept c;
            c.cc = i + 1;
            c.dutch = {word(i)};
            c.english = {word(i * 7 + 3)};
            c.categories = {std::to_string(i % 40 + 1)};
            c.shape = i;
            c.colour = 0x4080C0;
            sample.concepts.push_back(std::move(c));
        }
        std::string error;
        if (!samples::WriteSymbolDatabases(dir.path(), sample, error))
            throw std::runtime_error(error);
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterNamesDB();
        RegisterImgDB();
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        manager->Initialize("", 0, true);
        manager->SetLanguage(0x13);
    }
};

Installed& installed()
{
    static Installed i;
    return i;
}

void BM_IncrementalSearchKeystroke(benchmark::State& state)
{
    ScriptedMessageBoxes boxes;
    TDlgChooseConcept dialog(*installed().manager);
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

void BM_OpenDialogToFirstPaint(benchmark::State& state)
{
    ScriptedMessageBoxes boxes;
    Installed& db = installed();
    for (auto _ : state) {
        TDlgChooseConcept dialog(*db.manager);
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [&dialog](TForm&) {
            // The first paint of the whole window, list and preview included.
            benchmark::DoNotOptimize(dialog.Dialog()->grab());
            dialog.BtnCancel.Click();
        });
        std::int32_t cc = 0, syn = 1, id = 0, nameIndex = 0;
        CString text;
        dialog.Execute(cc, syn, 0, vfDrawable, text, id, nameIndex);
        state.PauseTiming();
        db.manager->CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialogToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
