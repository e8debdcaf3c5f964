// Drawing one Bliss symbol into a cell, and a substring search over 5,000 words.
#include <benchmark/benchmark.h>

#include <string>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "samples/bliss/BlissWriter.h"

using bliss_writer::Element;

namespace {

// One glyph of three lines, for code 65; both data sets load it as their font.
const char* kFont = "#65;L0,0,32,128;L32,128,64,0;L16,64,48,64\n";

// A person under a roof, with an arc, a wave, an arrow and an indicator: the
// kinds of element a typical symbol has.
bliss::BlissData SymbolData()
{
    bliss_writer::SetBuilder b(10, 0);
    // Added before the symbol, because the returned index goes into the symbol's first element.
    const int person = b.AddChain({{1, 64, 224, 256, 0, 0, 32, 0, 0},
                                   {4, 64, 128, 256, 0, 90, 128, 0, 0},
                                   {4, 40, 32, 256, 0, 60, 74, 0, 0},
                                   {4, 88, 32, 256, 0, 120, 74, 0, 0}});
    b.AddSymbol(1, "thuis", {{0, 0, 0, 256, 0, 0, person, 0, 0},
                             {8, 128, 288, 256, 1, 0, 256, 64, 0},
                             {2, 192, 128, 256, 0, 0, 64, 180, 0},
                             {3, 192, 64, 256, 0, 0, 0, 0, 1},
                             {5, 224, 192, 256, 0, 90, 96, 32, 0},
                             {11, 128, 352, 64, 0, 0, 6, 0, 0}});
    const auto f = b.Build();
    bliss::BlissData data;
    data.LoadFromImages(f.tbl, f.sym, f.wrd, kFont);
    return data;
}

bliss::BlissData WordData(int count)
{
    bliss_writer::SetBuilder b(count / 2, count - count / 2);
    const char* stems[] = {"huis", "boom", "water", "eten", "drinken", "lopen", "blij", "groot", "klein", "rood"};
    for (int i = 0; i < count; ++i) {
        // For 5000 words the numbers are 1 to 2500 and then 20001 to 22500, so a full walk also
        // crosses the jump between the ranges.
        const int number = i < count / 2 ? i + 1 : 20001 + (i - count / 2);
        // The running number makes each word different: i = 12 gives "water (vorm 12)". The
        // element list is empty because the search reads only words.
        b.AddSymbol(number, std::string(stems[i % 10]) + " (vorm " + std::to_string(i) + ")", {});
    }
    const auto f = b.Build();
    bliss::BlissData data;
    data.LoadFromImages(f.tbl, f.sym, f.wrd, kFont);
    return data;
}

void DrawSymbolInCell(benchmark::State& state)
{
    // Loading and set-up stay outside the loop, so only Draw is timed. The renderer keeps
    // references to data and pens, so both must outlive it.
    const bliss::BlissData data = SymbolData();
    bliss::BlissPens pens;
    bliss::BlissRenderer renderer(data, pens);
    vesk::gfx::RasterSurface surface(100, 100);
    vesk::gfx::RasterBackend backend(surface);
    vesk::gfx::DeviceContext dc(backend);
    // The surface is not cleared between rounds; each one draws over the last. DoNotOptimize keeps
    // the returned width in use, so the call is not dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.Draw(dc, 1, {0, 0, 100, 100, 100, true, 1, false}));
}
BENCHMARK(DrawSymbolInCell)->Unit(benchmark::kMicrosecond);

void SubstringSearch5000Words(benchmark::State& state)
{
    const bliss::BlissData data = WordData(5000);
    // With ignoreCase set, each word is copied and lower-cased before the comparison, and that
    // cost is part of the time. The whole-word test is never reached, since it needs a hit first.
    for (auto _ : state)
        // Found by no word: the walk reads every word.
        benchmark::DoNotOptimize(bliss::NextBlissNrForSubstring(data, "Zeilboot", true, true, 1));
}
BENCHMARK(SubstringSearch5000Words)->Unit(benchmark::kMicrosecond);

}  // namespace
