// Links: bliss_core
// The Bliss data files as the Bliss library loads them from its folder. Byte
// 0 picks which of the four files (BLISS.TBL, .SYM, .WRD, .FNT) the rest of
// the input is; the other three are a small good set. A set that loads has
// every symbol measured, drawn into a small bitmap and its word looked up, and
// every glyph of the font drawn.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissPainter.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/seeds/BlissSet.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk::gfx;

namespace {

void Symbol(const bliss::BlissData& data, bliss::BlissPens& pens, DeviceContext& dc, int number)
{
    bliss::BlissRenderer renderer(data, pens);
    int width = 0, height = 0;
    (void)renderer.MeasureItem(number, 64, 100, width, height);
    const bool odd = number & 1;
    (void)renderer.Draw(dc, number, {2, 2, 60, 60, odd ? 150 : 100, odd, number % 3, !odd, number % 5 == 0});
    std::string word;
    if (bliss::BlissWord(data, number, 30, word) && !word.empty()) {
        (void)bliss::NextBlissNr(data, word, 1);
        (void)bliss::NextBlissNrForSubstring(data, word.substr(0, 3), odd, !odd, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_bliss::SetFiles good = fuzz_bliss::SmallSet();
    if (size < 1)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const int which = data[0] % 4;
    fuzz::WriteScratch(bliss::kDataFileNames[0], which == 0 ? rest : std::span<const uint8_t>(good.tbl));
    fuzz::WriteScratch(bliss::kDataFileNames[1], which == 1 ? rest : std::span<const uint8_t>(good.sym));
    fuzz::WriteScratch(bliss::kDataFileNames[2], which == 2 ? rest : std::span<const uint8_t>(good.wrd));
    fuzz::WriteScratch(bliss::kDataFileNames[3],
                       which == 3 ? rest
                                  : std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(good.font.data()), good.font.size()));

    bliss::BlissData bliss;
    if (!bliss.LoadFromFolder(fuzz::Scratch()))
        return 0;
    RasterSurface surface(64, 64);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    bliss::BlissPens pens;
    pens.minPenWidth = 1;
    // A bounded number of each range: a huge header must not make one input slow.
    for (int n = 1; n <= std::min(bliss.StdCount(), 48); ++n)
        Symbol(bliss, pens, dc, n);
    for (int n = 1; n <= std::min(bliss.ExtendedCount(), 16); ++n)
        Symbol(bliss, pens, dc, bliss::kExtendedBase + n);
    Symbol(bliss, pens, dc, 0);
    Symbol(bliss, pens, dc, -1);
    for (int linear = 0; linear < 8; ++linear)
        (void)bliss.NumberOfLinear(linear);

    bliss::BlissPainter painter(dc, 0);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(256, -256);
    dc.SetViewportExt(64, 64);
    for (int code = 0; code < 256; ++code)
        if (bliss.Font().GlyphStart(code) != 0)
            bliss.Font().DrawGlyph(painter, code, 16, 16);
    return 0;
}
