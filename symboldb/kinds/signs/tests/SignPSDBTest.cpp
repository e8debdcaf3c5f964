/*
 * Checks a sign database whose codes refer to numbered compositions, covering sizes, drawing,
 * merging, moving synonyms and importing. Each test fills CompositionDB by hand, first with
 * compositions and then with references from a code to a composition number. A code's synonyms are
 * its references counted from 1 in the order they were added. The tests that open or import a file
 * also install a GlyphManager as the current manager, because the sign database asks that manager
 * for its glyph database and for file names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/TSignPSDB.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Holds plain pointers and strings that a test may change between calls. The glyph database is not
// owned here, so it has to outlive its use through the manager.
class GlyphManager : public IDatabaseManager {
public:
    TGlyphDB* glyphs = nullptr;
    // While glyphs is still null, id 5 gives the same answer as an unknown id, which is how a test
    // makes the glyph database absent.
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t) override { return id == 5 ? glyphs : nullptr; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return nullptr; }
    CString DataFileName(std::int32_t id, const CString& key) const override
    {
        // The count check keeps at() from throwing for an id that has no entry; such an id gets an
        // empty name instead.
        return key == "DBFileName" && files.count(id) ? files.at(id) : CString();
    }
    std::map<std::int32_t, CString> files;
};

// Each element refers to composition 1, so the number of defaults is the number of cells expected
// side by side. With 0 the composition is empty.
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

// Composition 20001 holds three default references, so at height 100 it measures 3 x 100 = 300
// wide, and at height 150 it measures 3 x 150 = 450.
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
    // Codes 40 and 41 differ only in the composition they refer to: 20001 counts as extended, 1
    // does not.
    EXPECT_FALSE(db.IsExtendedItem(41, 1));
    EXPECT_FALSE(db.GetData(42, 1, data));
    // The three elements belong to one composition, and synonyms count references, so code 40
    // still has a single one.
    EXPECT_EQ(db.HasCC(40), 1);
}

TEST(SignPSDB, OpensItsFileAndNeedsItsGlyphDatabase)
{
    const vesk::test::ScopedTempDir scratch("signs");
    const std::filesystem::path& dir = scratch.path();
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
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the database below opens it.
        std::ofstream((dir / "signs.dps").string(), std::ios::binary) << out.Data();
    }
    TGlyphDB glyphs;
    glyphs.FormatVersion = 2;
    auto glyph = std::make_unique<TGlyph>();
    glyph->Code = 0x10;
    // The reference point lies in the middle of the 0 to 255 square that the line crosses,
    // matching the sign glyph's centre at 50, 50.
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
    // UsesId is 5 and the manager has no glyph database yet, so opening must throw. The same
    // object is opened again below, which also shows that a failed Open leaves it usable.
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
        // The cell is 200 by 100. Fitted, the glyph takes a square of 100 whose left edge is at
        // (200 - 100) / 2 = 50; stretched, it starts at 0. The check allows one pixel for
        // rounding.
        ASSERT_TRUE(db.Draw(canvas, {0, 0, 200, 100}, 77, 1, m, nullptr, 2));
        int fromX = -1;
        for (const std::string& call : rec.calls()) {
            int x = 0, y = 0;
            // Only a MoveTo with both numbers yields 2, so other recorded calls are passed over
            // and fromX ends as the start of the last line drawn.
            if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2)
                fromX = x;
        }
        EXPECT_NEAR(fromX, stretch ? 0 : 50, 1);
    }
    SetDatabaseManager(previous);
}

namespace {

// A composition of one reference to another composition (0 for none).
std::unique_ptr<TComposition> Referring(std::int32_t id, std::int32_t to)
{
    auto c = std::make_unique<TComposition>();
    c->Id = id;
    if (to) {
        auto r = std::make_unique<TSignComp>();
        r->CompositionNo = to;
        c->Elements.push_back(std::move(r));
    }
    return c;
}

// Gives 0 for an absent composition, an empty one, or one whose first element is not a reference,
// so a comparison with a real number fails in all of these cases.
std::int32_t ReferredBy(const TCompositionDB& db, std::int32_t id)
{
    const TComposition* c = db.FindComposition(id);
    if (!c || c->Elements.empty())
        return 0;
    const auto* r = dynamic_cast<const TSignComp*>(c->Elements.front().get());
    return r ? r->CompositionNo : 0;
}

}  // namespace

TEST(SignPSDB, MergeAppendsCompositionsAndReferencesAsFurtherSynonyms)
{
    TSignPSDB target;
    target.CompositionDB.Compositions.push_back(Referring(1, 0));
    target.CompositionDB.AddRef(10, 1);

    TSignPSDB source;
    source.CompositionDB.Compositions.push_back(Referring(1, 0));       // clashes with the target's 1
    source.CompositionDB.Compositions.push_back(Referring(20005, 1));   // refers to the source's own 1
    source.CompositionDB.AddRef(10, 20005);
    source.CompositionDB.AddRef(11, 1);

    ASSERT_TRUE(target.Merge(source));
    EXPECT_TRUE(target.Modified());
    // The target's 1, the source's 20005 and the source's 1 under its new number make three; a
    // clash never replaces the target's composition.
    EXPECT_EQ(target.CompositionDB.Compositions.size(), 3u);
    EXPECT_EQ(target.HasCC(10), 2) << "the source's reference is the code's next synonym";
    // The target's own reference keeps its place, so existing uses of code 10, synonym 1 still
    // show the same sign.
    EXPECT_EQ(target.CompositionDB.FindRef(10, 1), 1);
    EXPECT_EQ(target.CompositionDB.FindRef(10, 2), 20005);
    // The clashing 1 got the next free number (above the highest, 20005); its references followed it.
    EXPECT_EQ(target.CompositionDB.FindRef(11, 1), 20006);
    EXPECT_EQ(ReferredBy(target.CompositionDB, 20005), 20006);
    EXPECT_NE(target.CompositionDB.FindComposition(20006), nullptr);
    EXPECT_TRUE(target.IsExtendedItem(10, 2));

    TDatabase other;
    EXPECT_FALSE(target.Merge(other)) << "only from another sign database";
}

// Numbers and sizes at the end of the int range, as a file or a caller may give them.
TEST(SignPSDB, MergeAndItemSizesAtTheEndOfTheIntRange)
{
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    TSignPSDB target;
    target.CompositionDB.Compositions.push_back(Referring(kLast, 0));
    TSignPSDB source;
    source.CompositionDB.Compositions.push_back(Referring(kLast, 0));  // clashes, and no number is above it
    source.CompositionDB.Compositions.push_back(Referring(1, kLast));
    source.CompositionDB.AddRef(12, kLast);
    // The clashing number is already the largest an int32 holds, so counting on from the highest
    // is impossible and the search has to turn to the low numbers.
    ASSERT_TRUE(target.Merge(source));
    // The lowest free number then: 1 is the source's own.
    EXPECT_EQ(target.CompositionDB.FindRef(12, 1), 2);
    // Composition 1 kept its number, while its reference moved along from kLast to 2.
    EXPECT_EQ(ReferredBy(target.CompositionDB, 1), 2);
    EXPECT_NE(target.CompositionDB.FindComposition(2), nullptr);

    TSignPSDB db;
    // Composition 5 is not in this database, and the element added next is left as constructed.
    // Both still count as one cell each, giving 2 x 150 = 300.
    db.CompositionDB.Compositions.push_back(Referring(3, 5));
    db.CompositionDB.Compositions.back()->Elements.push_back(std::make_unique<TSignComp>());
    db.CompositionDB.AddRef(40, 3);
    TListObject* data = nullptr;
    ASSERT_TRUE(db.GetData(40, 1, data));
    int w = 0, h = 0;
    ASSERT_TRUE(db.GetScaledItemSize(data, TModifiers{}, 150, w, h));
    EXPECT_EQ(w, 300) << "two default references side by side";
    // Twice 2147483647 is 4294967294, which would wrap to a negative width in 32 bits; the result
    // has to stop at the largest int.
    ASSERT_TRUE(db.GetScaledItemSize(data, TModifiers{}, kLast, w, h));
    EXPECT_EQ(w, kLast) << "twice the height is more than an int holds";
    EXPECT_EQ(h, kLast);
}

// Starts with code 10 holding compositions 1 and 2, and code 20 holding 3. The first move leaves
// 10 with 2 and gives 20 the pair 3, 1.
TEST(SignPSDB, ChangeCCMovesOneSynonymToAnotherCode)
{
    TSignPSDB db;
    for (std::int32_t id : {1, 2, 3})
        db.CompositionDB.Compositions.push_back(Referring(id, 0));
    db.CompositionDB.AddRef(10, 1);
    db.CompositionDB.AddRef(10, 2);
    db.CompositionDB.AddRef(20, 3);

    EXPECT_EQ(db.ChangeCC(10, 1, 20), 2) << "appended after code 20's own synonym";
    EXPECT_EQ(db.HasCC(10), 1);
    // Removing synonym 1 closes the gap, so composition 2 is now synonym 1. A caller that keeps
    // synonym numbers must look them up again after a move.
    EXPECT_EQ(db.CompositionDB.FindRef(10, 1), 2);
    EXPECT_EQ(db.HasCC(20), 2);
    EXPECT_EQ(db.CompositionDB.FindRef(20, 2), 1);

    EXPECT_EQ(db.ChangeCC(10, 1, 30), 1) << "a new code starts at synonym 1";
    EXPECT_EQ(db.HasCC(10), 0);
    TIntegerList codes;
    db.GetCCList(codes);
    // Code 10 lost its last reference and drops out of the list, which leaves 20 and 30.
    EXPECT_EQ(codes.Count(), 2);
    EXPECT_EQ(db.CompositionDB.FindRef(30, 1), 2);
}

TEST(SignPSDB, ImportDatabaseReadsTheOtherDatabasesFile)
{
    const vesk::test::ScopedTempDir scratch("signs-import");
    const std::filesystem::path& dir = scratch.path();
    {
        TSignPSDB writer;
        writer.CompositionDB.Compositions.push_back(Referring(7, 0));
        writer.CompositionDB.Compositions.push_back(Referring(8, 7));
        writer.CompositionDB.AddRef(50, 8);
        TMemoryStream out;
        ASSERT_TRUE(writer.CompositionDB.Write(out));
        std::ofstream((dir / "andere.dps").string(), std::ios::binary) << out.Data();
    }
    GlyphManager manager;
    manager.files[33] = CString::FromUtf8((dir / "andere.dps").string());
    // Id 34 names a file that is never written, and id 35 gets no entry at all, so the two
    // failures below arise in different ways.
    manager.files[34] = CString::FromUtf8((dir / "weg.dps").string());
    IDatabaseManager* previous = DatabaseManager();
    SetDatabaseManager(&manager);

    TSignPSDB db;
    db.CompositionDB.Compositions.push_back(Referring(7, 0));
    // Code 50 already has a synonym and composition 7 already exists, so the import meets both a
    // used code and a clashing number.
    db.CompositionDB.AddRef(50, 7);
    ASSERT_TRUE(db.ImportDatabase(33));
    EXPECT_EQ(db.CompositionDB.Compositions.size(), 3u);
    EXPECT_EQ(db.HasCC(50), 2);
    EXPECT_EQ(db.CompositionDB.FindRef(50, 2), 8);
    // Composition 8 was free in the target and keeps its number. The next number above the
    // highest, 8, is 9, and the reference inside 8 has to follow it.
    EXPECT_EQ(ReferredBy(db.CompositionDB, 8), 9) << "the imported 7 clashed and became 9";
    EXPECT_FALSE(db.ImportDatabase(34)) << "its file is missing";
    EXPECT_FALSE(db.ImportDatabase(35)) << "no such database";
    // The two failed imports must leave the earlier result as it was.
    EXPECT_EQ(db.CompositionDB.Compositions.size(), 3u);

    SetDatabaseManager(previous);
}
