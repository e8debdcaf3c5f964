// Links: glarvin_blisselements
// An extended Bliss store (references, then symbols as element records behind
// their headers, flagged headers passed over) opened as the library opens the
// kind, a few symbols drawn with and without indicator, frame and grid
// modifiers, then saved under a new name and opened again: the symbols and
// references that were saved must read back.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/blisselements/TBlissDBEx.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

TModifiers With(std::initializer_list<int> ms)
{
    TModifiers m;
    for (int e : ms)
        m.Include(e);
    return m;
}

bool SameSymbols(const TBlissStore& a, const TBlissStore& b)
{
    if (a.Symbols.Items.size() != b.Symbols.Items.size() || a.ReferenceCount() != b.ReferenceCount())
        return false;
    for (size_t i = 0; i < a.Symbols.Items.size(); ++i)
        if (a.Symbols.Items[i]->Id != b.Symbols.Items[i]->Id)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("blissplus.bex", {data, size});
    TBlissDB_Ex db;
    db.CreateFromFile(CString::FromUtf8(file.string()));
    if (!db.Open(omRead))
        return 0;

    gfx::RasterSurface surface(96, 96);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    const TModifiers modifiers[] = {With({}), With({1, 7}), With({0, 2, 8, 20}), With({71, 36})};
    TIntegerList codes;
    db.GetCCList(codes);
    for (int i = 0; i < codes.Count() && i < 4; ++i)
        for (int syn = 1; syn <= 2; ++syn)
            for (const TModifiers& m : modifiers)
                db.Draw(canvas, {0, 0, 96, 96}, codes.Get(i), syn, m, nullptr, static_cast<std::uint8_t>(i % 3));

    const auto copy = fuzz::Scratch() / "kopie.bex";
    db.SetModified(true);
    if (!db.SaveAs(CString::FromUtf8(copy.string())))
        std::abort();
    TBlissDB_Ex again;
    again.CreateFromFile(CString::FromUtf8(copy.string()));
    if (!again.Open(omRead) || !SameSymbols(db.Store(), again.Store()))
        std::abort();
    return 0;
}
