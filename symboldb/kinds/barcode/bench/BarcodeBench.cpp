/*
 * Times building and drawing a barcode as one unit: each pass makes a fresh TBarcode, so setters
 * and encoding count as well as the bars, while the surface and device context are set up once
 * outside the loop.
 */
#include <benchmark/benchmark.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/kinds/barcode/TBarcode.h"

using namespace vesk;
using namespace vesk::glarvin;

// One barcode as the barcode kind draws it: EAN-13 with its label, into a cell-sized raster.
static void BM_DrawEan13(benchmark::State& state)
{
    gfx::RasterSurface surface(240, 120);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    for (auto _ : state) {
        TBarcode code;
        code.SetModul(2);
        code.SetTyp(bcCodeEAN13);
        code.SetChecksum(true);
        // The fixed-length text BarcodeTextOf builds for code 1234, synonym 1.
        code.SetText("830000123401");
        code.SetHeight(100);
        code.SetShowText(bcoCode);
        code.SetShowTextPosition(stpBottomCenter);
        code.DrawBarcode(dc);
    }
}
BENCHMARK(BM_DrawEan13)->Unit(benchmark::kMicrosecond);

static void BM_DrawCode128(benchmark::State& state)
{
    gfx::RasterSurface surface(400, 120);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    for (auto _ : state) {
        TBarcode code;
        code.SetModul(2);
        code.SetTyp(bcCode128B);
        // The same concept as letters allow it, without padding; no label is drawn here.
        code.SetText("DWC123401");
        code.SetHeight(100);
        code.DrawBarcode(dc);
    }
}
BENCHMARK(BM_DrawCode128)->Unit(benchmark::kMicrosecond);
