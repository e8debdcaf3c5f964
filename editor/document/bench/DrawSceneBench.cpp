// A full 16 × 16 sheet scene drawn into the 640 × 480 device image and packed
// to RGB565: a frame, a caption and a shape per cell, and one picture.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "platform/base/CString.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

namespace {

constexpr int kCells = 16;

std::vector<std::uint8_t> pictureBytes()
{
    // A 64 × 64 24-bit BMP with a diagonal split.
    const int n = 64;
    // 64 pixels of 3 bytes make 192, already a multiple of 4, so the rows need no padding bytes.
    const int stride = n * 3;
    std::vector<std::uint8_t> b = {'B', 'M'};
    // BMP fields are little-endian: the lowest byte goes first.
    auto w32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    auto w16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); };
    // File header: the total size is 54 + 192 * 64 = 12342 bytes, and the pixels start at 54,
    // after 14 bytes of file header and 40 of info header.
    w32(54 + stride * n); w32(0); w32(54);
    w32(40); w32(n); w32(n); w16(1); w16(24); w32(0); w32(stride * n); w32(0); w32(0); w32(0); w32(0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixels are stored as blue, green, red. The height is positive, so y = 0 is the
            // bottom row of the picture.
            const bool red = x > y;
            b.push_back(red ? 0 : 255);
            b.push_back(0);
            b.push_back(red ? 255 : 0);
        }
    return b;
}

struct Scene {
    // Indexed by column + 16 * row. Objects are drawn in list order, so later ones lie on top; the
    // picture covers the others in cell 0.
    std::vector<std::unique_ptr<CDrawObj>> cells[kCells * kCells];

    Scene()
    {
        for (int i = 0; i < kCells * kCells; ++i) {
            auto frame = std::make_unique<CDrawRect>(CDrawObj::Rect{-318, 238, 318, -238});
            frame->m_bBrush = false;
            cells[i].push_back(std::move(frame));
            auto shape = std::make_unique<CDrawRect>(CDrawObj::Rect{-200, 150, 200, -150});
            shape->m_nShape = i % 2 ? CDrawRect::ellipse : CDrawRect::roundRectangle;
            cells[i].push_back(std::move(shape));
            auto text = std::make_unique<CDrawText>(CDrawObj::Rect{-310, -230, 310, 230});
            text->m_captionText = vesk::CString::Format("Vak %d", i);
            text->m_nTextPlace = i % 2 ? TextPlaceAbove : TextPlaceBelow;
            // A negative height asks for the character height, as in GDI: 120 units of a 480-unit
            // cell that is 30 pixels high, or 7.5 pixels.
            text->m_logfont.lfHeight = -120;
            cells[i].push_back(std::move(text));
        }
        auto pic = std::make_unique<CDrawFiguur>(CDrawObj::Rect{-300, 220, 300, -220});
        (void)pic->m_figuur.LoadBytes(pictureBytes(), "BMP");
        cells[0].push_back(std::move(pic));
    }

    void draw(DeviceContext& dc)
    {
        const int cw = 640 / kCells;
        const int ch = 480 / kCells;
        for (int row = 0; row < kCells; ++row)
            for (int col = 0; col < kCells; ++col) {
                // Puts the mapping back after each cell, so no cell builds on the one before.
                DcSaver save(dc);
                dc.SetMapMode(MM_ANISOTROPIC);
                // Each cell is 640 by 480 units with y upwards and the origin in its middle. In a
                // cell of 40 by 30 pixels (-320, 240) falls on its top left pixel and (0, 0) on
                // (20, 15).
                dc.SetWindowExt(640, -480);
                dc.SetWindowOrg(-320, 240);
                dc.SetViewportExt(cw, ch);
                dc.SetViewportOrg(col * cw, row * ch);
                for (auto& obj : cells[col + kCells * row])
                    obj->Draw(dc);
            }
    }
};

void BM_SheetSceneToRgb565(benchmark::State& state)
{
    Scene scene;
    RasterSurface surface(640, 480);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    // The scene and surface are built once outside the timing; clearing, drawing and packing are
    // all timed.
    for (auto _ : state) {
        surface.fill(RGB(255, 255, 255));
        scene.draw(dc);
        auto packed = PackRgb565(surface);
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_SheetSceneToRgb565)->Unit(benchmark::kMillisecond);

}  // namespace
