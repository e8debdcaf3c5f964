// Painting one sheet as the user waits for it: a full 16 x 16 sheet with cell
// colours, sheet links, drawn shapes and the cell information, onto a window
// of 640 by 480 pixels; whole, and only where a menu of 200 by 250 pixels at
// the top left closed over it.
#include <benchmark/benchmark.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"

namespace {

void PaintSheet(benchmark::State& st, const vesk::gfx::Region* clip)
{
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    app->m_bCornerMarks = true;
    app->m_bCellInfo = st.range(0) != 0;
    CVeskDoc doc;
    doc.m_blad.columns = 16;
    doc.m_blad.rows = 16;
    doc.m_blad.displayRows = 2;
    for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
        doc.m_kleur[cell].m_crColour = static_cast<std::uint32_t>(cell * 0x010203) & 0xFFFFFF;
        doc.m_vak[cell].m_nType = cell % 3 == 0 ? ToRaw(CellType::SheetReference) : ToRaw(CellType::Speak);
        doc.m_objects[cell].AddTail(new CDrawRect(CDrawObj::Rect{-200, 150, 200, -150}));
    }
    doc.m_windowExt = {680, 510};
    CVeskView view;
    view.m_pDocument = &doc;
    vesk::gfx::RasterSurface surface(640, 480);
    for (auto _ : st) {
        vesk::gfx::RasterBackend backend(surface);
        vesk::gfx::DeviceContext dc(backend);
        view.OnPrepareDC(&dc);
        if (clip)
            dc.SelectClipRgn(clip);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    view.m_pDocument = nullptr;
}

}  // namespace

static void BM_PaintFullSheet(benchmark::State& st) { PaintSheet(st, nullptr); }
BENCHMARK(BM_PaintFullSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_PaintMenuRegion(benchmark::State& st)
{
    const vesk::gfx::Region menu = vesk::gfx::Region::FromRect({0, 0, 200, 250});
    PaintSheet(st, &menu);
}
BENCHMARK(BM_PaintMenuRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
