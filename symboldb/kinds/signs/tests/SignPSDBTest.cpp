#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/TSignPSDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

class GlyphManager : public IDatabaseManager {
public:
    TGlyphDB* glyphs = nullptr;
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t) override { return id == 5 ? glyphs : nullptr; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return nullptr; }
};

std::unique_ptr<TComposition> WithDefaults(std::int32_t id, int defaults)
{
    auto c = std::make_unique<TComposition>();
    c->Id = id;
    for (int i = 0; i < defaults; ++i) {
        auto r = std::make_unique<TSignComp>();
        r->CompositionNo = 1;
        c->Elements.push_back(std::move(r));
    }
    return c;
}

}  // namespace

TEST(SignPSDB, ItemSizesFollowTheDefaultReferences)
{
    TSignPSDB db;
    db.CompositionDB.Compositions.push_back(WithDefaults(1, 0));
    db.CompositionDB.Compositions.push_back(WithDefaults(20001, 3));
    db.CompositionDB.AddRef(40, 20001);
    db.CompositionDB.AddRef(41, 1);

    TListObject* data = nullptr;
    ASSERT_TRUE(db.GetData(40, 0, data)) << "synonym 0 is synonym 1";
    int w = 0, h = 0;
    ASSERT_TRUE(db.GetItemSize(data, TModifiers{}, w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 100);
    ASSERT_TRUE(db.GetScaledItemSize(data, TModifiers{}, 150, w, h));
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 150);
    EXPECT_TRUE(db.IsExtendedItem(40, 1));
    EXPECT_FALSE(db.IsExtendedItem(41, 1));
    EXPECT_FALSE(db.GetData(42, 1, data));
    EXPECT_EQ(db.HasCC(40), 1);
}

TEST(SignPSDB, OpensItsFileAndNeedsItsGlyphDatabase)
{
    const auto dir = std::filesystem::temp_directory_path() / ("signs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TSignPSDB writer;
        auto c = std::make_unique<TComposition>();
        c->Id = 3;
        auto g = std::make_unique<TSignGlyph>();
        g->Code = 0x10;
        g->CentreX = g->CentreY = 50;
        c->Elements.push_back(std::move(g));
        writer.CompositionDB.Compositions.push_back(std::move(c));
        writer.CompositionDB.AddRef(77, 3);
        TMemoryStream out;
        ASSERT_TRUE(writer.CompositionDB.Write(out));
        std::ofstream((dir / "signs.dps").string(), std::ios::binary) << out.Data();
    }
    TGlyphDB glyphs;
    glyphs.FormatVersion = 2;
    auto glyph = std::make_unique<TGlyph>();
    glyph->Code = 0x10;
    glyph->RefPoint = {128, 128};
    auto line = std::make_unique<TLine>();
    line->Points = {{0, 0}, {255, 255}};
    glyph->Elements.push_back(std::move(line));
    glyphs.Glyphs.Items.push_back(std::move(glyph));

    GlyphManager manager;
    IDatabaseManager* previous = DatabaseManager();
    SetDatabaseManager(&manager);

    TSignPSDB db;
    db.SetFileName(CString::FromUtf8((dir / "signs.dps").string()));
    db.UsesId = 5;
    try {
        db.Open(omRead);
        ADD_FAILURE() << "opened without its glyph database";
    } catch (const EDwError& e) {
        EXPECT_STREQ(e.what(), " GlyphDb is missing!");
    }
    manager.glyphs = &glyphs;
    ASSERT_TRUE(db.Open(omRead));
    EXPECT_EQ(db.HasCC(77), 1);

    // Fitted into the centred square, or stretched over the whole cell with modifier 7.
    for (bool stretch : {false, true}) {
        gfx::RecordingBackend rec({400, 400});
        gfx::DeviceContext dc(rec);
        TCanvas canvas(dc);
        TModifiers m;
        if (stretch)
            m.Include(7);
        ASSERT_TRUE(db.Draw(canvas, {0, 0, 200, 100}, 77, 1, m, nullptr, 2));
        int fromX = -1;
        for (const std::string& call : rec.calls()) {
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2)
                fromX = x;
        }
        EXPECT_NEAR(fromX, stretch ? 0 : 50, 1);
    }
    SetDatabaseManager(previous);
    std::filesystem::remove_all(dir);
}
