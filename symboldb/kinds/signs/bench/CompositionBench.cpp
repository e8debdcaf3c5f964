/*
 * Times the drawing of one sign composition through TCompositionDB. Ten glyphs and a composition
 * that uses each of them once are built in memory, with no file read, and then drawn again and
 * again into a small raster surface. Only the drawing call is inside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"

using namespace vesk;
using namespace vesk::glarvin;

// A sign of ten glyphs, each a filled polygon, an ellipse and two curves, drawn into a 100 × 100 cell.
static void BM_DrawSignOfTenGlyphs(benchmark::State& state)
{
    TGlyphDB glyphs;
    glyphs.FormatVersion = 2;
    for (std::uint32_t code = 1; code <= 10; ++code) {
        auto g = std::make_unique<TGlyph>();
        g->Code = code;
        g->RefPoint = {128, 128};
        auto poly = std::make_unique<TPolygon>();
        poly->FillKind = 3;
        poly->Points = {{20, 20}, {230, 40}, {200, 220}, {40, 200}, {128, 100}};
        g->Elements.push_back(std::move(poly));
        auto ellipse = std::make_unique<TEllipse>();
        ellipse->Center = {128, 128};
        ellipse->RadiusX = 60;
        ellipse->RadiusY = 30;
        ellipse->FillKind = 1;
        ellipse->UpdatePoints();
        g->Elements.push_back(std::move(ellipse));
        for (int k = 0; k < 2; ++k) {
            auto curve = std::make_unique<TBezier>();
            // The two curves differ in their ends: from (10, 10) to (250, 240) and from (10, 60)
            // to (250, 190).
            curve->Points = {{10, 10 + k * 50}, {80, 200}, {160, 0}, {250, 240 - k * 50}};
            g->Elements.push_back(std::move(curve));
        }
        glyphs.Glyphs.Items.push_back(std::move(g));
    }
    TDwFileIO file;
    TCompositionDB db(file);
    auto c = std::make_unique<TComposition>();
    c->Id = 1;
    for (std::uint32_t code = 1; code <= 10; ++code) {
        auto part = std::make_unique<TSignGlyph>();
        part->Code = code;
        part->Direction = static_cast<std::uint8_t>(code);
        // Centres run from 26 to 80, so with a width of 40 the places of the parts reach from 6 to
        // 100 and overlap without leaving the cell.
        part->CentreX = 20 + static_cast<int>(code) * 6;
        part->CentreY = 50;
        part->Width = part->Height = 40;
        c->Elements.push_back(std::move(part));
    }
    db.Compositions.push_back(std::move(c));

    gfx::RasterSurface surface(100, 100);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    // Nothing here clears the surface between rounds, so each round draws over the picture of the
    // last one.
    for (auto _ : state)
        db.DrawById(glyphs, 1, nullptr, {0, 0, 100, 100}, true, canvas);
}
BENCHMARK(BM_DrawSignOfTenGlyphs)->Unit(benchmark::kMicrosecond);
