// Links: glarvin_glyphs
// A glyph database file (the older headerless layout of 16-byte records or the
// checked layout of 32-byte records) opened as the library opens it, a few of
// its glyphs drawn into a small bitmap, saved under a new name and opened
// again: what was saved must read back with the same glyphs.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/Database.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// A code held twice (older files allow it) is saved once, as lookups find it: the last.
bool SameGlyphs(const TGlyphDB& saved, const TGlyphDB& read)
{
    size_t j = 0;
    for (size_t i = 0; i < saved.Glyphs.Items.size(); ++i) {
        const TGlyph& x = *saved.Glyphs.Items[i];
        if (saved.Glyphs.IndexOfCode(x.Code) != static_cast<int>(i))
            continue;
        if (j >= read.Glyphs.Items.size())
            return false;
        const TGlyph& y = *read.Glyphs.Items[j++];
        if (x.Code != y.Code || x.Kind != y.Kind || x.Elements.size() != y.Elements.size() ||
            x.RefPoint != y.RefPoint)
            return false;
    }
    return j == read.Glyphs.Items.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("gebaren.gly", {data, size});
    TGlyphDB db;
    db.InitIOHandlers();
    db.SetFileName(CString::FromUtf8(file.string()));
    if (!db.Open(omRead))
        return 0;

    gfx::RasterSurface surface(64, 64);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    const TPenRecord pen{1, 0x000000, 0x00C0C0};
    size_t drawn = 0;
    for (const auto& g : db.Glyphs.Items) {
        if (++drawn > 8)
            break;
        const auto direction = static_cast<std::uint8_t>(g->Code ^ g->Kind);
        db.DrawGlyph(g->Code, canvas, {0, 0, 64, 64}, static_cast<int>(drawn % 3), direction, pen, 2, nullptr);
    }

    const auto copy = fuzz::Scratch() / "kopie.gly";
    db.SetModified(true);
    if (!db.SaveAs(CString::FromUtf8(copy.string())))
        std::abort();
    TGlyphDB again;
    again.InitIOHandlers();
    again.SetFileName(CString::FromUtf8(copy.string()));
    const bool any = !db.Glyphs.Items.empty();
    if (again.Open(omRead) != any || !SameGlyphs(db, again))
        std::abort();
    return 0;
}
