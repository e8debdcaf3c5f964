// Links: glarvin_signs glarvin_glyphs
// A sign composition file (versions 1 and 2, chunks) opened as the library
// opens the sign kind, with the small glyph database of the sample signs
// (fuzz/data/gebaren.gly), its signs drawn at 300 x 100 as a cell shows them,
// then saved under a new name and opened again: what was saved must read back.
#include <cstdlib>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/TSignPSDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

constexpr std::int32_t kGlyphDbId = 5;

class GlyphManager : public IDatabaseManager {
public:
    TGlyphDB glyphs;
    GlyphManager()
    {
        glyphs.InitIOHandlers();
        glyphs.SetFileName(CString::FromUtf8(GlyphFile().string()));
        if (!glyphs.Open(omRead))
            std::abort();  // the glyphs of the samples belong beside the targets
    }
    // The build folders sit in build/<name>/bin of the tree; else from the tree's root.
    static std::filesystem::path GlyphFile()
    {
        namespace fs = std::filesystem;
        const fs::path inTree = fs::path("fuzz") / "data" / "gebaren.gly";
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        for (const fs::path& p : {exe.parent_path() / ".." / ".." / ".." / inTree, fs::path(__FILE__).parent_path() / ".." / "data" / "gebaren.gly", inTree})
            if (fs::exists(p, ec))
                return fs::weakly_canonical(p, ec);
        return inTree;
    }
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t) override { return id == kGlyphDbId ? &glyphs : nullptr; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return nullptr; }
};

bool OpenSigns(TSignPSDB& db, const std::filesystem::path& file)
{
    db.UsesId = kGlyphDbId;
    db.SetFileName(CString::FromUtf8(file.string()));
    try {
        return db.Open(omRead);
    } catch (const EDwError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GlyphManager manager;
    SetDatabaseManager(&manager);
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    const auto file = fuzz::WriteScratch("gebaren.dps", {data, size});
    TSignPSDB db;
    if (!OpenSigns(db, file))
        return 0;

    gfx::RasterSurface surface(300, 100);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    // Each concept's first sign, fitted and stretched; then the compositions themselves.
    TIntegerList codes;
    db.GetCCList(codes);
    for (int i = 0; i < codes.Count() && i < 6; ++i)
        for (bool stretch : {false, true}) {
            TModifiers m;
            if (stretch)
                m.Include(7);
            m.Include(5);
            db.Draw(canvas, {0, 0, 300, 100}, codes.Get(i), 1, m, nullptr, 2);
        }
    const size_t count = db.CompositionDB.Compositions.size();
    for (size_t i = 0; i < count && i < 6; ++i)
        db.CompositionDB.DrawById(manager.glyphs, db.CompositionDB.Compositions[i]->Id, nullptr, {0, 0, 300, 100},
                                  i % 2 == 0, canvas);

    const auto copy = fuzz::Scratch() / "kopie.dps";
    db.SetModified(true);
    if (!db.SaveAs(CString::FromUtf8(copy.string())))
        std::abort();
    TSignPSDB again;
    if (!OpenSigns(again, copy) || again.CompositionDB.Compositions.size() != count ||
        again.CompositionDB.Refs.EntryCount() != db.CompositionDB.Refs.EntryCount())
        std::abort();
    return 0;
}
