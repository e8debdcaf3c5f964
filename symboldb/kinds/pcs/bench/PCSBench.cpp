// Decoding one picture-symbol (unpacking its bitmap) from an open part file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/base/Paths.h"
#include "samples/symboldb-kinds/PcsWriter.h"
#include "symboldb/kinds/pcs/PCSFile.h"
#include "symboldb/kinds/pictures/Graphic.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// A typical symbol: 96 x 96 at 8 bits, shapes over a white ground.
gfx::Dib symbolBitmap()
{
    auto d = gfx::Dib::create(96, 96, 8).value();
    for (int i = 0; i < 8; ++i)
        d.palette()[static_cast<size_t>(i)] = gfx::RgbQuad::fromRgb(static_cast<std::uint32_t>(i * 0x203040));
    // A disc of radius 30 in vertical bands 12 pixels wide, index 0 around it: x = 48 at the
    // centre gives 1 + 4 % 7 = 5. This yields long runs outside and short ones inside.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            d.setPixel(x, y, std::hypot(x - 48, y - 48) < 30 ? static_cast<std::uint32_t>(1 + (x / 12) % 7) : 0u);
    return d;
}

void BM_DecodePCSSymbol(benchmark::State& state)
{
    const vesk::test::ScopedTempDir scratch("vesk-bench-pcs");
    const auto file = scratch / "Foodc.pcs";
    samples::PcsSymbol s;
    s.names[0] = "appel";
    s.bitmap = symbolBitmap();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream(file, std::ios::binary) << samples::pcsFile({s, s, s});
    // Opened outside the loop to keep header and index parsing out of the timing; reading the
    // block from the stream is still measured.
    TPCSFile pcs(ToStoredPath(file));
    for (auto _ : state)
        benchmark::DoNotOptimize(pcs.GetBitmap(1));
}

}  // namespace

BENCHMARK(BM_DecodePCSSymbol)->Unit(benchmark::kMicrosecond);
