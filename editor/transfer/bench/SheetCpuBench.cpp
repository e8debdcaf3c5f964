// The CPU work of one sheet of a send: drawing the device image, filling the
// data block, and compressing both. The target: all of it at most 1/50 of
// the time the sheet's compressed bytes take on the serial line at 115200
// baud 8E1 (10472 bytes/s). The counters give the compressed sizes, the line
// time they cost and the share of it the CPU work takes ("cpu_share", target
// at most 0.02). BM_Strategies compares zlib's strategies on the same image.
//
// Configure a Release build with -DVESK_BENCHMARKS=ON, build editor_transfer_bench
// and run build/bench/bin/editor_transfer_bench.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/CDrawRect.h"
#include "editor/transfer/CDllZip.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr double kLineBytesPerSecond = 10472.0;

// A busy sheet: 8 × 8 coloured cells with shapes and texts, a display band.
struct SheetFixture {
    SheetFixture()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        vesk::EnsureUiApplication();
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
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

void BM_SheetCpu(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    SheetFixture f;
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
    const double lineSeconds = (imageSize + dataSize) / kLineBytesPerSecond;
    state.counters["image_bytes"] = imageSize;
    state.counters["data_bytes"] = dataSize;
    state.counters["line_ms"] = lineSeconds * 1000.0;
    // Time per sheet over the line time: the target is at most 1/50.
    state.counters["cpu_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * lineSeconds,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SheetCpu)->Arg('C')->Arg(99)->Unit(benchmark::kMillisecond);

// The drawing alone, to see where a sheet's time goes.
void BM_RenderOnly(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    SheetFixture f;
    f.app->m_nDeviceType = type;
    std::vector<std::uint8_t> image(0x96000);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet_image::Render(*f.view, image.data(), image.size(), type));
}
BENCHMARK(BM_RenderOnly)->Arg('C')->Arg(99)->Unit(benchmark::kMillisecond);

// Compressed size of the same image with each zlib strategy at level 9.
void BM_Strategies(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int strategy = static_cast<int>(state.range(1));
    SheetFixture f;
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
