// Loading a word-form file of 20,000 entries, looking up one word in it, and
// entering 100,000 words into a table.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <unistd.h>

#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikFiles.h"
#include "testing/ScopedTempDir.h"

namespace {

constexpr int kEntries = 20000;

struct BenchFolder {
    BenchFolder()
    {
        ::setenv("VESK_HOME", folder.c_str(), 1);
        (void)vesk::Profile("vennik").WriteProfileString("file", "path", vesk::CString(folder.string()));
        // Written by the library itself: a scrambled version-2 file.
        CVvData table;
        for (int i = 0; i < kEntries; ++i) {
            const std::string w = "woord" + std::to_string(i);
            table.SetEntry(0, i % 2 ? "Z!" : "W!", i,
                           {vesk::CString("ik " + w), w + "t", w + "t", w, w + "de", w + "den", "ge" + w + "d", "H"});
        }
    }
    const vesk::test::ScopedTempDir scratch{"vennik-bench"};
    const std::filesystem::path folder = scratch.path();
};

BenchFolder& Folder()
{
    static BenchFolder f;
    return f;
}

void BM_LoadWordForms(benchmark::State& state)
{
    Folder();
    for (auto _ : state) {
        AutovvOpenDatabase(0);
        AutovvCloseDatabase();
    }
}
BENCHMARK(BM_LoadWordForms)->Unit(benchmark::kMillisecond);

void BM_LookUpWord(benchmark::State& state)
{
    Folder();
    AutovvOpenDatabase(0);
    int i = 0;
    for (auto _ : state) {
        vesk::CString word("woord" + std::to_string((i += 7919) % kEntries));
        benchmark::DoNotOptimize(AutovvGetString(0, &word));
    }
    AutovvCloseDatabase();
}
BENCHMARK(BM_LookUpWord)->Unit(benchmark::kMicrosecond);

// 100,000 words into an empty table: stored at the end (range(0) = 0), or
// the entry dialog's way (1): look for the word, then store it at its place
// or at the end.
void BM_Add100000WordForms(benchmark::State& state)
{
    Folder();
    constexpr int kAdds = 100000;
    const bool lookUp = state.range(0) != 0;
    std::vector<CVvData::Forms> forms(kAdds);
    for (int i = 0; i < kAdds; ++i) {
        const std::string w = "woord" + std::to_string(i);
        forms[static_cast<size_t>(i)] = {vesk::CString(w), w + "en", w + "je", "", "", "", "", ""};
    }
    for (auto _ : state) {
        auto table = std::make_unique<CVvData>();
        for (int i = 0; i < kAdds; ++i) {
            const CVvData::Forms& f = forms[static_cast<size_t>(i)];
            const int existing = lookUp ? table->Find('Z', f[0]) : -1;
            table->SetEntry(1, "Z!", existing >= 0 ? existing : table->GetCount(), f);
        }
        benchmark::DoNotOptimize(table->GetCount());
        // Closing the table saves the user file; that is not the adding.
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Add100000WordForms)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
