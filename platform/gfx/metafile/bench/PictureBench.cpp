// Drawing pictures where users wait: a recorded sheet-sized metafile played
// into the 640 x 480 device image, and a photo-sized PNG decoded.

#include <benchmark/benchmark.h>

#include <png.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/ImageDecoders.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/EmfRecorder.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

// 16 x 16 cells, each with a frame, a filled shape and a word.
std::vector<uint8_t> recordSheet() {
    EmfRecorder rec(640, 480);
    DeviceContext dc(rec);
    dc.SelectObject(CreateFont(-11, FW_NORMAL, false, false, false, "Arial"));
    dc.SetBkMode(TRANSPARENT);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            // Steps of 40 by 30 tile the 640 x 480 sheet exactly: the last cell starts at (600,
            // 450) and ends at (640, 480).
            int x = col * 40, y = row * 30;
            // The factor 16 keeps red and green within a byte (15 * 16 = 240) and gives each of
            // the 256 cells a colour of its own.
            dc.SelectObject(CreateSolidBrush(RGB(col * 16, row * 16, 128)));
            dc.Rectangle(x, y, x + 40, y + 30);
            dc.Ellipse(x + 4, y + 4, x + 16, y + 16);
            dc.TextOut(x + 2, y + 16, CString("woord"));
        }
    return rec.bytes();
}

// libpng hands over the encoded stream in pieces, so each is appended; the io pointer is the
// vector given to png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

std::vector<uint8_t> photoPng() {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, nullptr);
    // Without interlacing one pass over the rows, top to bottom, writes the whole image.
    png_set_IHDR(png, info, 640, 480, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(640 * 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The casts keep the low byte: at x = 300, y = 200 the pixel is (228, 244, 96), from
            // 484, 500 and 60000.
            row[size_t(x) * 3] = uint8_t(x ^ y);
            row[size_t(x) * 3 + 1] = uint8_t(x + y);
            row[size_t(x) * 3 + 2] = uint8_t(x * y);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_PlayRecordedSheet(benchmark::State& state) {
    // Recording and parsing stay outside the loop, so only playing is timed.
    auto emf = Emf::fromBytes(recordSheet()).value();
    RasterSurface surface(640, 480);
    for (auto _ : state) {
        // A new backend and context each time keep selected objects from carrying over; the
        // surface is shared, so later plays draw over earlier pixels.
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        benchmark::DoNotOptimize(PlayEnhMetaFile(dc, emf, {0, 0, 640, 480}).ok());
    }
}
BENCHMARK(BM_PlayRecordedSheet)->Unit(benchmark::kMillisecond);

void BM_DecodePng640x480(benchmark::State& state) {
    // Encoded once, ahead of the timed loop, which then decodes the same bytes each time.
    auto png = photoPng();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePng(png).ok());
}
BENCHMARK(BM_DecodePng640x480)->Unit(benchmark::kMillisecond);

}  // namespace
