// Drawing a picture symbol (a bitmap, a metafile) into a 100 x 100 cell, fitted, as the editor draws a cell.
#include <benchmark/benchmark.h>

#include "platform/components/Streams.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "symboldb/kinds/pictures/Graphic.h"
#include "symboldb/kinds/pictures/PictureDrawing.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Builds a BMP file in memory: a 14-byte file header before the packed bitmap. At 24 bits there is
// no palette, so the pixels start at 14 + 40 = 54.
std::string bitmapBytes()
{
    auto d = gfx::Dib::create(64, 48, 24).value();
    // The gradient stays within a byte per channel: 63 * 4 = 252 and 47 * 5 = 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            d.setPixel(x, y, static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | 0x40));
    const auto packed = d.toPacked();
    std::string f = "BM";
    auto put = [&](std::uint32_t v) {
        // BMP fields are little-endian, so the low byte goes first.
        for (int i = 0; i < 4; ++i)
            f += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(static_cast<std::uint32_t>(14 + packed.size()));
    put(0);
    put(54);
    return f + std::string(packed.begin(), packed.end());
}

std::string metafileBytes()
{
    gfx::EmfRecorder rec(60, 90);
    {
        // The inner scope destroys the device context before the recorder's bytes are taken.
        gfx::DeviceContext dc(rec);
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 1, gfx::RGB(60, 40, 20)));
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(120, 70, 30)));
        dc.Rectangle(25, 50, 35, 90);
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(40, 160, 40)));
        dc.Ellipse(0, 0, 60, 60);
        for (int i = 0; i < 10; ++i) {
            dc.MoveTo(5 + i * 5, 10);
            dc.LineTo(10 + i * 5, 40);
        }
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

void drawInCell(benchmark::State& state, const std::string& bytes, const TModifiers& modifiers)
{
    TMemoryStream stream(bytes);
    // Decoding and setting up the surface stay outside the timed loop, which measures drawing
    // alone. The graphic is used without a null check, so the bytes must be ones that
    // CreateGraphic accepts.
    auto graphic = CreateGraphic(stream);
    gfx::RasterSurface surface(100, 100);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawGraphicInRect(canvas, *graphic, {0, 0, 100, 100}, 2, modifiers));
}

void BM_DrawBitmapInCell(benchmark::State& state) { drawInCell(state, bitmapBytes(), {}); }
void BM_DrawMetafileInCell(benchmark::State& state) { drawInCell(state, metafileBytes(), {}); }
void BM_DrawMetafileBlackAndWhiteInCell(benchmark::State& state)
{
    // Uses the same metafile as the colour run, so the difference between the two is the cost of
    // rewriting records and swapping pens.
    TModifiers m;
    m.Include(dmBlackWhite);
    drawInCell(state, metafileBytes(), m);
}

}  // namespace

BENCHMARK(BM_DrawBitmapInCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMetafileInCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMetafileBlackAndWhiteInCell)->Unit(benchmark::kMicrosecond);
