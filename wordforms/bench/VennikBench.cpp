// Loading a word-form file of 20,000 entries, and looking up one word in it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikFiles.h"

namespace {

constexpr int kEntries = 20000;

struct BenchFolder {
    BenchFolder()
    {
        folder = std::filesystem::temp_directory_path() / ("vennik-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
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
    ~BenchFolder() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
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

}  // namespace
