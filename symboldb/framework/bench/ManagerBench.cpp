// Starting the manager against a configuration of 10 databases, and reading a
// category tree of 20,000 concepts.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "platform/base/Paths.h"
#include "platform/settings/RegKey.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/Vocabularies.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Builds the benchmark's files once, on the first call, and returns the same path afterwards. The
// temporary folder is a separate static made before the path, because the lambda writes into it.
std::filesystem::path folder()
{
    // Removed when the program ends.
    static const vesk::test::ScopedTempDir root("glarvin-bench");
    static const std::filesystem::path dir = [] {
        auto d = root / "config";
        // The settings written here must not reach the user's own.
        const auto home = root / "home";
        std::filesystem::create_directories(home);
        ::setenv("VESK_HOME", home.c_str(), 1);
        std::filesystem::create_directories(d / "Private");
        std::string ini = "[Databases]\r\nCount=10\r\n";
        for (int i = 0; i < 10; ++i)
            ini += "DB" + std::to_string(i) + "=S" + std::to_string(i) + "\r\n";
        // Section S0 gets its own ID; the others get 101 to 109, so no two databases share one.
        for (int i = 0; i < 10; ++i) {
            ini += "[S" + std::to_string(i) + "]\r\nClass=TCategoryDB\r\nID=" +
                   std::to_string(i == 0 ? 1998121101 : 100 + i) + "\r\nDBFileName=db" + std::to_string(i) +
                   ".dat\r\nName=Database " + std::to_string(i) + "\r\n";
            std::ofstream(d / ("db" + std::to_string(i) + ".dat")) << "";
        }
        std::ofstream(d / "Glarvin.ini", std::ios::binary) << ini;
        // The category database with a tree of 20,000 concepts in 400 categories.
        std::string cat = "!1\r\n0=Root\r\n$09=Root\r\n";
        int cc = 1;
        // 20 groups of 20 subcategories with 50 codes each make 20 * 20 * 50 = 20,000. cc is not
        // reset between categories, so each code from 1 to 20,000 occurs once.
        for (int top = 1; top <= 20; ++top) {
            cat += std::to_string(top) + "=Group " + std::to_string(top) + "\r\n$09=Group\r\n$13=Groep\r\n";
            for (int sub = 1; sub <= 20; ++sub) {
                cat += std::to_string(top) + "." + std::to_string(sub) + "=Sub\r\n$09=Sub\r\n";
                std::string line = "\t";
                for (int k = 0; k < 50; ++k, ++cc) {
                    // A line longer than 70 characters is written out before the next code is
                    // added, and a fresh one starts with its tab.
                    if (line.size() > 70) {
                        cat += line + "\r\n";
                        line = "\t";
                    }
                    // A length of 1 means that only the tab is there, so the first code of a line
                    // gets no comma before it.
                    line += (line.size() > 1 ? ", " : "") + std::to_string(cc);
                }
                cat += line + "\r\n";
            }
        }
        std::ofstream(d / "db0.cat", std::ios::binary) << cat;
        return d;
    }();
    return dir;
}

void BM_ManagerStartup(benchmark::State& state)
{
    // folder() has to run before the registry write below, since it sets VESK_HOME and so keeps
    // that write out of the user's own settings.
    const auto dir = folder();
    (void)RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")->SetString("BasePath", ToStoredPath(dir) + "/");
    for (auto _ : state) {
        TGlarvinIniFile ini(ToStoredPath(dir / "Glarvin.ini"));
        // The class list is emptied and filled again in every round, so each start begins from the
        // same state; the time of both calls is part of the result.
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        TDBManager manager(ini);
        manager.Initialize("", 0, true);
        // Without this check a start that read no configuration would show up as a very fast one.
        if (manager.Count() != 10 || !manager.CategoryDB())
            state.SkipWithError("configuration not read");
    }
}
BENCHMARK(BM_ManagerStartup)->Unit(benchmark::kMillisecond);

void BM_CategoryTree20000(benchmark::State& state)
{
    const CString file = ToStoredPath(folder() / "db0.cat");
    for (auto _ : state) {
        auto db = TCategoryDB::CreateFromFileName(file);
        // Open is qualified because the class inherits one from TDatabase as well.
        if (!db->TDwFileIO::Open(false))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(db->Root().SubCategoryCount());
    }
}
BENCHMARK(BM_CategoryTree20000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A names source as the text kind gives it: comma-separated names per code.
class BenchTexts : public TTextVocabulary {
public:
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
    // Codes 0 to 19,999 are reported as present with the value 2, which covers the range
    // BM_ConceptText walks through.
    std::int32_t HasCC(std::int32_t cc) override { return cc >= 0 && cc < 20000 ? 2 : 0; }
    bool GetText(std::int32_t cc, CString& text) override
    {
        // The remainder picks one of 100 texts, so cc must not be negative.
        text = texts[static_cast<size_t>(cc % 100)];
        return true;
    }
    bool StoreText(std::int32_t, const CString&) override { return false; }
    std::vector<CString> texts = std::vector<CString>(100, CString("hond, reu"));
};

// The manager is set up once outside the loop, so only the ConceptText calls and the small loop
// overhead are timed.
void BM_ConceptText(benchmark::State& state)
{
    const auto dir = folder();
    TGlarvinIniFile ini(ToStoredPath(dir / "Glarvin.ini"));
    ClearDatabaseClasses();
    RegisterDatabaseClasses();
    TDBManager manager(ini);
    manager.Initialize("", 0, false);
    BenchTexts texts;
    texts.ID = 1043;
    std::int32_t cc = 0;
    for (auto _ : state) {
        CString t;
        manager.ConceptText(&texts, nullptr, cc, 2, t);
        benchmark::DoNotOptimize(t);
        // 7 and 20,000 have no common factor, so the walk visits all 20,000 codes before one comes
        // back, without going through them in sequence.
        cc = (cc + 7) % 20000;
    }
}
BENCHMARK(BM_ConceptText);

}  // namespace
