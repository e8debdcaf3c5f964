// The drawing budget against what pictures cost. BM_BudgetHeadroom plays
// every picture of the enhanced and plain metafile corpora and the sample
// clip art onto a small cell (48 x 32), a cell (80 x 60), a printed page
// (1000 x 1000) and a page at 300 dpi (2550 x 3300), and reports the largest
// share of its bound an ordinary picture uses (max_share) and how many were
// stopped. BM_HostileKind plays 64 KB of one costly record kind and reports
// whether the budget stopped it and what time a unit of work took.
// VESK_SOURCE_DIR names the source tree when it is not where this was built.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/tests/CostlyPictures.h"

using namespace vesk;
using namespace vesk::gfx;
namespace fs = std::filesystem;

namespace {

fs::path SourceDir()
{
    if (const char* d = std::getenv("VESK_SOURCE_DIR"))
        return d;
    // Five steps up from this file: bench, metafile, gfx, platform, then the root. Moving the file
    // to another depth changes the count.
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path();
}

std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A file that can't be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one playback cost. A bound left at 0 marks bytes that did not parse, and BM_BudgetHeadroom
// skips such results.
struct Play {
    bool stopped = false;
    uint64_t used = 0, bound = 0;
    double seconds = 0;
};

Play PlayOnto(const std::vector<uint8_t>& bytes, bool enhanced, int w, int h)
{
    Play out;
    RasterSurface s(w, h);
    RasterBackend backend(s);
    DeviceContext dc(backend);
    // The clock starts before parsing, so seconds covers parsing and computing the bound as well
    // as drawing.
    const auto t0 = std::chrono::steady_clock::now();
    // Work is taken as a difference, so only what is added from here on counts as the picture's.
    const uint64_t before = dc.DrawWork();
    Status st;
    if (enhanced) {
        auto emf = Emf::fromBytes(bytes);
        if (!emf.ok())
            return out;
        out.bound = DrawBudget::boundFor(emf->bits().size(), {w, h});
        st = PlayEnhMetaFile(dc, *emf, {0, 0, w, h});
    } else {
        auto wmf = Wmf::fromBytes(bytes);
        if (!wmf.ok())
            return out;
        // Sums the records' sizes, with 6 for each record's leading 32-bit size and 16-bit
        // function number. The file's headers are not counted.
        size_t n = 0;
        for (const WmfRecord& r : wmf->records())
            n += 6 + r.params.size();
        out.bound = DrawBudget::boundFor(n, {w, h});
        // Its window onto the surface, as a sheet plays it into a cell.
        dc.SetMapMode(MM_ANISOTROPIC);
        // PlayMetaFile takes no target rectangle, unlike PlayEnhMetaFile, so the mapping must be
        // in place before the call.
        dc.SetViewportExt(w, h);
        st = PlayMetaFile(dc, *wmf);
    }
    out.used = dc.DrawWork() - before;
    // Only a budget error counts as stopped. A playback that fails for another reason leaves this
    // false, and its work up to that point is still reported.
    out.stopped = !st.ok() && DrawBudget::isError(st.error());
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

// One input for PlayOnto; enhanced chooses between the Emf and the Wmf parser.
struct Picture {
    std::string name;
    std::vector<uint8_t> bytes;
    bool enhanced;
};

std::vector<Picture> Ordinary()
{
    std::vector<Picture> all;
    const fs::path root = SourceDir();
    for (const char* kind : {"emf", "wmf"}) {
        const fs::path dir = root / "fuzz" / "corpus" / kind;
        // A corpus that is absent is passed over, so the run may rest on fewer pictures; the
        // "pictures" counter shows how many were found.
        if (!fs::is_directory(dir))
            continue;
        // The folder name becomes the prefix of the picture's name, and its first letter sets the
        // enhanced flag. Directory order is unspecified, so rows may come in a different order on
        // another machine.
        for (const auto& e : fs::directory_iterator(dir))
            all.push_back({std::string(kind) + "/" + e.path().filename().string(), ReadAll(e.path()), kind[0] == 'e'});
    }
    int i = 0;
    for (auto& b : testing::ClipArt())
        all.push_back({"clipart/" + std::to_string(i++), std::move(b), true});
    return all;
}

void BM_BudgetHeadroom(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    // Read once, ahead of the loop, so disk access stays out of the measured time.
    const std::vector<Picture> pictures = Ordinary();
    // Used as a prefix, since each surface size writes its own file: a value of "out" gives
    // out-48x32.csv, out-80x60.csv and so on. Without it no rows are written.
    const char* csv = std::getenv("VESK_BUDGET_CSV");
    std::ofstream out;
    if (csv)
        out.open(std::string(csv) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".csv");
    double share = 0, slowest = 0;
    int stopped = 0;
    std::string worst;
    for (auto _ : state) {
        for (const Picture& p : pictures) {
            const Play r = PlayOnto(p.bytes, p.enhanced, w, h);
            // Also keeps the division below from meeting a zero.
            if (r.bound == 0)
                continue;
            const double s = double(r.used) / double(r.bound);
            // The strict comparison keeps the first picture on a tie, and the label stays empty if
            // none did any work.
            if (s > share) {
                share = s;
                worst = p.name;
            }
            slowest = std::max(slowest, r.seconds);
            stopped += r.stopped ? 1 : 0;
            if (csv)
                out << p.name << ',' << p.bytes.size() << ',' << r.used << ',' << r.bound << ',' << r.seconds << ','
                    << r.stopped << '\n';
        }
    }
    // Counts every picture loaded, including those skipped above for having no bound.
    state.counters["pictures"] = double(pictures.size());
    state.counters["max_share"] = share;
    state.counters["stopped"] = stopped;
    state.counters["slowest_ms"] = slowest * 1000;
    state.SetLabel(worst);
}
// One iteration matters for the result too: the stopped count adds up across iterations, so a
// second would count each stopped picture twice.
BENCHMARK(BM_BudgetHeadroom)->Args({48, 32})->Args({80, 60})->Args({1000, 1000})->Args({2550, 3300})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HostileKind(benchmark::State& state)
{
    const testing::Hostile kind = testing::Hostile(state.range(0));
    const size_t bytes = size_t(state.range(1)) * 1024;
    const int w = int(state.range(2)), h = int(state.range(3));
    // Built before the loop, so generating the picture is not timed.
    const std::vector<uint8_t> file = testing::HostilePicture(kind, w, h, bytes);
    Play r;
    for (auto _ : state) {
        RasterSurface s(w, h);
        // Every iteration starts from a white surface and a new context, so no pixels or state
        // carry over from an earlier one.
        s.reset(w, h, RGB(255, 255, 255));
        RasterBackend backend(s);
        DeviceContext dc(backend);
        // value() relies on the generated file parsing, unlike PlayOnto, which returns early when
        // it does not.
        auto emf = Emf::fromBytes(file).value();
        const uint64_t before = dc.DrawWork();
        const Status st = PlayEnhMetaFile(dc, emf, {0, 0, w, h});
        r.used = dc.DrawWork() - before;
        r.bound = DrawBudget::boundFor(emf.bits().size(), {w, h});
        r.stopped = !st.ok() && DrawBudget::isError(st.error());
    }
    state.counters["stopped"] = r.stopped ? 1 : 0;
    state.counters["work_share"] = double(r.used) / double(r.bound);
    // Dividing the reported time by this gives the time per unit of work.
    state.counters["units"] = double(r.used);
}
// Seven kinds at two sizes make 14 runs of 64 KB each. The order of the values must match the
// state.range indices 0 to 3 read in BM_HostileKind.
void HostileArgs(benchmark::internal::Benchmark* b)
{
    using namespace testing;
    for (int kind : {kRects, kFonts, kSteppedText, kBitmaps, kFloods, kPixels, kWidePens})
        for (auto [w, h] : {std::pair{80, 60}, std::pair{1000, 1000}})
            b->Args({kind, 64, w, h});
    b->ArgNames({"kind", "KB", "w", "h"});
}
// CPU time is taken for the whole process, so work on other threads would count too, while
// wall-clock time is the main measure.
BENCHMARK(BM_HostileKind)->Apply(HostileArgs)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
