// A full 16 x 16 sheet drawn into the 640 x 480 device image and packed to
// RGB565, as a send to the device does for every sheet.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"

using namespace vesk::gfx;

namespace {

// Builds a 64 x 48 gradient. The largest channel values are 252, 235 and 220, so none carries into
// the channel above it.
Dib MakePicture()
{
    Dib d = Dib::create(64, 48, 24, RowOrder::BottomUp).value();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            d.setPixel(x, y, static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | ((x + y) * 2)));
    return d;
}

// Draws 256 cells in logical units, 16 to a pixel with y upwards, so a cell of 640 x 480 units
// covers 40 x 30 pixels.
void DrawSheet(DeviceContext& dc, const Dib& picture)
{
    constexpr int kCols = 16, kRows = 16;
    // Has to come before the extents, which the fixed mapping modes ignore.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(640, 480);
    dc.SetWindowExt(640 * kCols, -480 * kRows);
    dc.FillRect({0, 0, 640 * kCols, -480 * kRows}, DeviceContext::GetStockBrush(BLACK_BRUSH));

    LOGFONT lf;
    lf.lfHeight = 150;
    lf.lfWeight = FW_BOLD;
    lf.lfFaceName = "Arial";
    FontPtr font = CreateFontIndirect(lf);
    PenPtr pen = CreatePen(PS_SOLID, 40, RGB(0, 0, 128));
    BrushPtr fill = CreateSolidBrush(RGB(255, 255, 0));
    BrushPtr sheet = CreateSolidBrush(RGB(192, 192, 192));
    char text[32];
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            int cell = i + j * kCols;
            // Puts logical (0, 0) at the centre of the cell, so the drawing below uses the same
            // coordinates for every cell. For i = 1, j = 2 that centre is pixel (60, 75).
            dc.SetWindowOrg(-(i * 640 + 320), j * 480 + 240);
            // Cell background.
            dc.FillRect({-320, -240, 320, 240}, CreateSolidBrush(RGB(cell, 255 - cell, (cell * 7) & 0xFF)));
            // A shape.
            {
                ScopedSelect<PenPtr> p(dc, pen);
                ScopedSelect<BrushPtr> b(dc, fill);
                if (cell % 3 == 0)
                    dc.Ellipse(-200, 200, 0, 0);
                else if (cell % 3 == 1)
                    dc.RoundRect(-200, 200, 0, 0, 60, 60);
                else
                    dc.Rectangle(-200, 200, 0, 0);
            }
            // cell % 16 equals i, so the picture appears in column 5 of every row. The negative
            // height runs down from y = 200 to 0.
            if (cell % 16 == 5)
                dc.StretchDIBits(0, 200, 300, -200, 0, 0, 64, 48, picture);
            // A text object: measured, then drawn with word breaks.
            {
                DcSaver save(dc);
                ScopedSelect<FontPtr> f(dc, font);
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(RGB(0, 0, 0));
                std::snprintf(text, sizeof text, "Vak %d tekst", cell);
                Rect r{-310, -230, 310, 230};
                // DT_CALCRECT changes the rectangle it is given and draws nothing, so it gets a
                // copy.
                Rect m = r;
                int h = dc.DrawText(text, &m, DT_CALCRECT | DT_WORDBREAK);
                // With y upwards the top is the larger value: a block of height h stands on -230,
                // 10 units above the cell's lower edge.
                Rect at{-310, -230 + h, 310, -230};
                dc.DrawText(text, &at, DT_WORDBREAK | DT_CENTER);
            }
            // Corner marks as two closed, stroked and filled paths.
            if (cell % 4 == 0) {
                ScopedSelect<BrushPtr> b(dc, sheet);
                dc.BeginPath();
                dc.MoveTo(192, 112);
                dc.LineTo(320, 112);
                dc.LineTo(192, 240);
                dc.CloseFigure();
                dc.EndPath();
                dc.StrokeAndFillPath();
            }
        }
    // Grid.
    dc.SetWindowOrg(0, 0);
    for (int i = 1; i < kCols; ++i) {
        dc.MoveTo(i * 640, 0);
        dc.LineTo(i * 640, -480 * kRows);
    }
    for (int j = 1; j < kRows; ++j) {
        dc.MoveTo(0, -j * 480);
        dc.LineTo(640 * kCols, -j * 480);
    }
}

// The context is new each turn, so mapping and selections start afresh. The surface is reused, as
// the first fill covers it all.
void BM_SheetSceneToRgb565(benchmark::State& state)
{
    Dib picture = MakePicture();
    RasterSurface surface(640, 480);
    for (auto _ : state) {
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        DrawSheet(dc, picture);
        auto bytes = PackRgb565(surface);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SheetSceneToRgb565)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

