// Repainting the drawing window while the user drags a handle: a full cell
// of 30 objects (shapes, polygons and a picture) in a window of 640 by 480
// pixels, the selected object's handle moved before every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskVtek.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "testing/ScopedTempDir.h"

namespace {

// A 24-bit BMP of 320 by 240 pixels with a colour ramp, in `folder`.
std::filesystem::path WritePicture(const std::filesystem::path& folder)
{
    // A BMP row must fill a multiple of 4 bytes. 320 * 3 = 960 does so already; another width
    // might need padding here.
    const int w = 320, h = 240, row = w * 3;
    // The pixels start after a 14-byte file header and a 40-byte info header, which gives 54 +
    // 230400 = 230454 bytes.
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
    // Starting from zeros leaves the header fields not written below at 0, which includes "no
    // compression".
    std::vector<unsigned char> b(size, 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // Planes and bits per pixel are 16-bit fields; their high bytes stay 0.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With a positive height the rows run from the bottom up, so y = 0 is the lowest row.
            // The bytes of a pixel are blue, green, red, and values above 255 wrap: x = 300 stores
            // 44.
            unsigned char* p = &b[54 + static_cast<std::size_t>(y * row + x * 3)];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>(x + y);
        }
    const auto path = folder / "picture.bmp";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
    return path;
}

}  // namespace

static void BM_DrawingRepaintDuringHandleDrag(benchmark::State& st)
{
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    app->m_bCornerMarks = true;
    app->m_bCellInfo = true;
    CVeskDoc owner;
    owner.m_vak[0].m_nType = ToRaw(CellType::SheetReference);
    owner.m_kleur[0].m_crColour = 0x80C0FF;
    const vesk::test::ScopedTempDir scratch("vesk-bench-picture");
    const auto picture = WritePicture(scratch.path());
    auto* fig = new CDrawFiguur(CDrawObj::Rect{-300, 220, 300, -220});
    if (!fig->m_figuur.LoadFile(vesk::ToStoredPath(picture), "BMP"))
        st.SkipWithError("the picture did not load");
    owner.m_objects[0].AddTail(fig);
    // Six columns 100 apart and rows 90 apart. Every fifth object is a polygon (i = 4, 9, 14, 19,
    // 24), the other 24 are rectangles; with the picture that makes 30.
    for (int i = 0; i < 29; ++i) {
        const int x = -300 + (i % 6) * 100, y = 200 - (i / 6) * 90;
        if (i % 5 == 4) {
            auto* poly = new CDrawPoly(CDrawObj::Rect{x, y, x, y});
            for (int k = 0; k < 12; ++k)
                poly->AddPoint({x + (k * 37) % 80, y - (k * 53) % 70});
            owner.m_objects[0].AddTail(poly);
        } else {
            auto* r = new CDrawRect(CDrawObj::Rect{x, y, x + 80, y - 70});
            r->m_nShape = i % 4;
            owner.m_objects[0].AddTail(r);
        }
    }
    CVeskDtek drawing;
    drawing.SetCell(&owner, 0);
    drawing.LoadVakGegevens();
    drawing.m_cellExt = DrawingExtentFor(640, 480);
    CVeskVtek view;
    view.m_pDocument = &drawing;
    view.m_bActive = true;
    view.m_bButtonReleased = false;
    // The tail is the object of i = 28, a rectangle, since 28 % 5 is 3.
    CDrawObj* dragged = owner.m_objects[0].GetTail();
    view.m_selection.push_back(dragged);
    vesk::gfx::RasterSurface surface(640, 480);
    int step = 0;
    for (auto _ : st) {
        // The handle follows the mouse a little further each frame.
        dragged->MoveHandleTo(5, {100 + step % 150, -100 - step % 100}, &view);
        ++step;
        // Backend and device context are made anew for each frame, so their cost is part of the
        // measured time; the surface is reused.
        vesk::gfx::RasterBackend backend(surface);
        vesk::gfx::DeviceContext dc(backend);
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    // The view points at the drawing and at one of the owner's objects. These links are cut before
    // the locals are destroyed.
    view.m_selection.clear();
    view.m_pDocument = nullptr;
    drawing.Detach();
}
BENCHMARK(BM_DrawingRepaintDuringHandleDrag)->Unit(benchmark::kMillisecond);
