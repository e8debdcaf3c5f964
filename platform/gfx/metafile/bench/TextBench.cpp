// Pictures of text where users wait: fonts near the largest size, each with
// another orientation; long texts whose characters stand at one place; and
// ordinary words. Each at 4, 16 and 64 KB, onto a cell (80 x 60) and a
// printed page (1000 x 1000). peak_MB is the process's peak resident memory
// above what it was when the benchmark began: run one benchmark a process
// (--benchmark_filter) to read it.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/TextPictures.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

long PeakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

enum TextKind { kManyFonts, kZeroAdvances, kWords, kEmpty };

void BM_PlayText(benchmark::State& state)
{
    const TextKind kind = TextKind(state.range(0));
    const size_t bytes = size_t(state.range(1)) * 1024;
    const int w = int(state.range(2)), h = int(state.range(3));
    std::vector<uint8_t> file;
    switch (kind) {
    case kManyFonts: file = testing::ManyFontsEmf(w, h, bytes); break;
    case kZeroAdvances: file = testing::ZeroAdvanceTextEmf(w, h, bytes); break;
    case kWords: file = testing::WordsEmf(w, h, bytes); break;
    case kEmpty: file = testing::TextEmf(w, h).bytes(); break;
    }
    auto emf = Emf::fromBytes(file).value();
    RasterSurface surface(w, h);
    const long before = PeakKb();
    bool stopped = false;
    for (auto _ : state) {
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        stopped = !PlayEnhMetaFile(dc, emf, {0, 0, w, h}).ok();
    }
    state.counters["peak_MB"] = double(PeakKb() - before) / 1024.0;
    state.counters["stopped"] = stopped ? 1 : 0;
    state.counters["bytes"] = double(file.size());
}

void TextSizes(benchmark::internal::Benchmark* b)
{
    for (int kind : {kManyFonts, kZeroAdvances, kWords})
        for (int kb : {4, 16, 64})
            for (auto [w, h] : {std::pair{80, 60}, std::pair{1000, 1000}})
                b->Args({kind, kb, w, h});
    b->Args({kEmpty, 0, 80, 60});
    b->ArgNames({"kind", "KB", "w", "h"});
}
BENCHMARK(BM_PlayText)->Apply(TextSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
