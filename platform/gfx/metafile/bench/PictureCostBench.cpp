// What a hostile picture of each kind costs where the user waits: played
// into a cell (80 x 60) and onto a printed page (1000 x 1000), at 4, 16 and
// 64 KB. Besides the time each reports the peak of heap memory held while
// playing, above what was held before ("peakMB"), and whether the player
// drew the whole picture or stopped at its bound ("whole").

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/HostilePictures.h"

// Every allocation of the program passes through here, counted by the size
// the allocator really gave, so the peak covers the font engine's and the
// surface's memory as well as our own.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> gHeld{0};
std::atomic<long long> gPeak{0};

void* counted(void* p)
{
    if (p) {
        long long now = gHeld.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                        static_cast<long long>(malloc_usable_size(p));
        long long peak = gPeak.load(std::memory_order_relaxed);
        while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void uncount(void* p)
{
    if (p)
        gHeld.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(size_t n) { return counted(__libc_malloc(n)); }
void* calloc(size_t n, size_t m) { return counted(__libc_calloc(n, m)); }
void free(void* p)
{
    uncount(p);
    __libc_free(p);
}
void* realloc(void* p, size_t n)
{
    uncount(p);
    void* q = __libc_realloc(p, n);
    if (!q && n != 0 && p) {
        counted(p);  // the old block stays
        return nullptr;
    }
    return counted(q);
}
void* memalign(size_t a, size_t n) { return counted(__libc_memalign(a, n)); }
void* aligned_alloc(size_t a, size_t n) { return counted(__libc_memalign(a, n)); }
int posix_memalign(void** out, size_t a, size_t n)
{
    void* p = __libc_memalign(a, n);
    if (!p)
        return 12;  // ENOMEM
    *out = counted(p);
    return 0;
}
void* valloc(size_t n) { return counted(__libc_memalign(4096, n)); }
}

using namespace vesk;
using namespace vesk::gfx;
using hostile::Kind;

namespace {

void playCost(benchmark::State& state, Kind kind, int w, int h)
{
    auto emf = Emf::fromBytes(hostile::picture(kind, size_t(state.range(0)) * 1024)).value();
    RasterSurface surface(w, h);
    bool whole = true;
    long long peak = 0;
    for (auto _ : state) {
        long long before = gHeld.load();
        gPeak.store(before);
        {
            RasterBackend backend(surface);
            DeviceContext dc(backend);
            whole = PlayEnhMetaFile(dc, emf, {0, 0, w, h}).ok() && whole;
        }
        peak = std::max(peak, gPeak.load() - before);
    }
    state.counters["whole"] = whole ? 1 : 0;
    state.counters["peakMB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["records"] = double(emf.records().size());
}

// The unit of "fills a record": one solid rectangle over the whole surface,
// pen and brush, as a picture's shape fills it.
void BM_OneFill(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    RasterSurface surface(w, h);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    dc.SelectObject(CreateSolidBrush(RGB(0, 255, 0)));
    for (auto _ : state)
        dc.Rectangle(-1, -1, w + 1, h + 1);
}
BENCHMARK(BM_OneFill)->Args({80, 60})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

// One iteration each: some kinds take seconds a play on the page.
#define COST_BENCH(name, kind)                                                                          \
    void BM_Cost##name##Cell(benchmark::State& s) { playCost(s, kind, 80, 60); }                           \
    void BM_Cost##name##Page(benchmark::State& s) { playCost(s, kind, 1000, 1000); }                       \
    BENCHMARK(BM_Cost##name##Cell)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1); \
    BENCHMARK(BM_Cost##name##Page)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

COST_BENCH(HugeShapes, Kind::HugeShapes)
COST_BENCH(PathStrokedLater, Kind::PathStrokedLater)
COST_BENCH(Beziers, Kind::Beziers)
COST_BENCH(DashedCurves, Kind::DashedCurves)
COST_BENCH(Text, Kind::Text)
COST_BENCH(FloodFill, Kind::FloodFill)
COST_BENCH(WidePens, Kind::WidePens)
COST_BENCH(PatternBrushes, Kind::PatternBrushes)
COST_BENCH(WorldTransform, Kind::WorldTransform)
COST_BENCH(ArcsAndRegions, Kind::ArcsAndRegions)

}  // namespace
