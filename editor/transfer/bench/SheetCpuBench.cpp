// The CPU work of one sheet of a send, per kind of sheet and device: drawing
// the device image, filling the data block, and compressing both. The
// target: all of it at most 1/50 of the time the sheet's compressed bytes
// take on the serial line at 115200 baud 8E1 (10472 bytes/s). The counters
// give the compressed sizes, the line time they cost and the share of it the
// CPU work takes ("cpu_share", target at most 0.02): BM_SheetWait is what a
// send waits for (the drawing, and compression the device's pause does not
// cover), BM_SheetCpu the whole work when nothing overlaps it.
// BM_Strategies compares zlib's strategies on the same image.
//
// Configure a Release build with -DVESK_BENCHMARKS=ON, build editor_transfer_bench
// and run build/bench/bin/editor_transfer_bench.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/CDrawRect.h"
#include "editor/transfer/CDllZip.h"
#include "editor/transfer/SheetStreams.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr double kLineBytesPerSecond = 10472.0;

// The kinds of sheet a user sends: an empty new sheet, a simple sheet of a
// few coloured cells with texts and a display band, and a busy sheet of 8 x 8
// coloured cells with shapes and texts.
enum SheetKind { kEmpty = 0, kSimple = 1, kBusy = 2 };

struct SheetFixture {
    explicit SheetFixture(int kind)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        vesk::EnsureUiApplication();
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
        if (kind == kSimple) {
            doc.m_blad.columns = 4;
            doc.m_blad.rows = 3;
            doc.m_blad.displayRows = 1;
            doc.m_blad.displayColour = 0x00C0FF;
            doc.m_kleur[1].m_crColour = 0x0000FF;
            doc.m_kleur[17].m_crColour = 0x00FF00;
            doc.SetVakSpecial(0, ToRaw(CellType::Speak), 0x41, "hallo");
            doc.SetVakSpecial(5, ToRaw(CellType::Speak), 0x42, "dag");
        } else if (kind == kBusy) {
            doc.m_blad.displayRows = 1;
            doc.m_blad.displayColour = 0xC0FFFF;
            for (int i = 0; i < 64; ++i) {
                const int cell = (i % 8) + 16 * (i / 8);
                doc.m_kleur[static_cast<std::size_t>(cell)].m_crColour = 0x102030u * static_cast<unsigned>(i % 7 + 1);
                doc.SetVakSpecial(cell, ToRaw(CellType::Speak), 0x41, "woord");
                doc.m_nCurCol = cell % 16;
                doc.m_nCurRow = cell / 16;
                doc.Add(new CDrawRect(vesk::gfx::Rect{-200 + i, 150, 200, -150 + i}));
            }
        }
        app->m_nTransferState = 3;
        doc.m_windowExt = doc.m_viewportExt = {640, 480};
    }
    ~SheetFixture() { view->DestroyWindow(); }

    ScopedSheetApp app;
    ScopedSheetViewState state;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
    CVeskDoc doc;
    CVeskView* view = nullptr;
};

void sheetCounters(benchmark::State& state, int imageSize, int dataSize)
{
    const double lineSeconds = (imageSize + dataSize) / kLineBytesPerSecond;
    state.counters["image_bytes"] = imageSize;
    state.counters["data_bytes"] = dataSize;
    state.counters["line_ms"] = lineSeconds * 1000.0;
    // Time per sheet over the line time: the target is at most 1/50.
    state.counters["cpu_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * lineSeconds,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What the send waits for, as a send has it: the transfer draws the sheet
// (the window's thread, waited for) and starts its streams, then asks the
// device for the sheet's checksum, which pauses before it answers (1.5 s for
// a 'C' device, 0.5 s for a colour device); only what is left of the
// compression after that pause is waited for. Each sheet is drawn right
// after the one before it, with the caches as that left them: the pause is
// not slept here (a sleep would leave the next drawing a cold machine) but
// taken off the compression's own time.
void BM_SheetWait(benchmark::State& state)
{
    using Steady = std::chrono::steady_clock;
    const int type = static_cast<int>(state.range(0));
    SheetFixture f(static_cast<int>(state.range(1)));
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> image(0x96000), data(0x15000), cimage(0x96000), cdata(0x15000);
    SheetStreams streams;
    SheetStreams::Sizes sizes;
    const auto devicePause = std::chrono::milliseconds(type == 99 ? 500 : 1500);
    double drawn = 0, left = 0;
    for (auto _ : state) {
        const auto start = Steady::now();
        sheet_image::Render(*f.view, image.data(), image.size(), type);
        f.doc.VulBladData(data.data());
        streams.Start(image.data(), static_cast<std::uint32_t>(sheet_image::ImageBytes(type)), data.data(),
                      0x15000, cimage.data(), cimage.size() - 16, cdata.data(), cdata.size() - 16, type == 99);
        const auto started = Steady::now();
        sizes = streams.Wait();
        const auto compressed = Steady::now();
        benchmark::DoNotOptimize(sizes);
        const auto after = std::max(Steady::duration::zero(), compressed - started - devicePause);
        const double draw = std::chrono::duration<double>(started - start).count();
        const double rest = std::chrono::duration<double>(after).count();
        drawn += draw;
        left += rest;
        state.SetIterationTime(draw + rest);
    }
    sheetCounters(state, sizes.image, sizes.data);
    state.counters["draw_ms"] = benchmark::Counter(drawn * 1000, benchmark::Counter::kAvgIterations);
    state.counters["left_ms"] = benchmark::Counter(left * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SheetWait)
    ->ArgNames({"type", "kind"})
    ->ArgsProduct({{'C', 99}, {kEmpty, kSimple, kBusy}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole work of a sheet before its bytes go out, when nothing overlaps
// it: the device image, the data block, both streams compressed.
void BM_SheetCpu(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    SheetFixture f(static_cast<int>(state.range(1)));
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> image(0x96000), data(0x15000), cimage(0x96000), cdata(0x15000);
    CDllZip zip;
    int imageSize = 0, dataSize = 0;
    for (auto _ : state) {
        sheet_image::Render(*f.view, image.data(), image.size(), type);
        f.doc.VulBladData(data.data());
        imageSize = zip.Compress(image.data(), static_cast<std::uint32_t>(sheet_image::ImageBytes(type)),
                                 cimage.data(), cimage.size() - 16, type == 99);
        dataSize = zip.Compress(data.data(), 0x15000, cdata.data(), cdata.size() - 16, type == 99);
        benchmark::DoNotOptimize(imageSize + dataSize);
    }
    sheetCounters(state, imageSize, dataSize);
}
BENCHMARK(BM_SheetCpu)
    ->ArgNames({"type", "kind"})
    ->ArgsProduct({{'C', 99}, {kEmpty, kSimple, kBusy}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The parts alone, to see where a sheet's time goes.
void BM_RenderOnly(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    SheetFixture f(static_cast<int>(state.range(1)));
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> image(0x96000);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet_image::Render(*f.view, image.data(), image.size(), type));
}
BENCHMARK(BM_RenderOnly)->ArgNames({"type", "kind"})->ArgsProduct({{'C', 99}, {kEmpty, kBusy}})->Unit(benchmark::kMillisecond);

void BM_CompressParts(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const bool image = state.range(2) == 0;
    SheetFixture f(static_cast<int>(state.range(1)));
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> src(0x96000), out(0x96000);
    std::uint32_t n = 0x15000;
    if (image) {
        sheet_image::Render(*f.view, src.data(), src.size(), type);
        n = static_cast<std::uint32_t>(sheet_image::ImageBytes(type));
    } else {
        f.doc.VulBladData(src.data());
    }
    CDllZip zip;
    int size = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(size = zip.Compress(src.data(), n, out.data(), out.size() - 16, type == 99));
    state.counters["bytes"] = size;
}
BENCHMARK(BM_CompressParts)
    ->ArgNames({"type", "kind", "data"})
    ->ArgsProduct({{'C', 99}, {kEmpty, kSimple, kBusy}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Compressed size of the same image with each zlib strategy at level 9.
void BM_Strategies(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int strategy = static_cast<int>(state.range(1));
    SheetFixture f(kBusy);
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> image(0x96000);
    sheet_image::Render(*f.view, image.data(), image.size(), type);
    const uLong n = static_cast<uLong>(sheet_image::ImageBytes(type));
    std::vector<std::uint8_t> out(compressBound(n));
    long size = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS, 9, strategy);
        z.next_in = image.data();
        z.avail_in = static_cast<uInt>(n);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        size = static_cast<long>(z.total_out);
        deflateEnd(&z);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Strategies)
    ->ArgsProduct({{'C', 99}, {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
