/*
 * Checks how a symbol database that extends a base database finds, sizes, prepares and draws
 * symbols, and how opening one fills in pairs from a code file. The tests build small symbols in
 * memory with LineSymbol, and three of them reach these through a linked pair of databases.
 * Prepared copies are checked by the place and order of their elements, and drawing is read back
 * as text from a recording backend. The file test first writes its data, codes and ini section to
 * a scratch folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/blisselements/TBlissDBEx.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// A single level line keeps expected sizes easy to work out: x is its middle and length its whole
// extent, so x 200 with length 128 runs from 136 to 264 and the symbol is 264 wide.
std::unique_ptr<TBlissSymbol> LineSymbol(std::int32_t id, int x, int length)
{
    auto s = std::make_unique<TBlissSymbol>();
    s->Id = id;
    auto line = std::make_unique<TBlissLine>();
    line->X = x;
    line->Y = 256;
    line->Scale = 256;
    line->Length = length;
    s->Elements.push_back(std::move(line));
    return s;
}

TModifiers With(std::initializer_list<int> ms)
{
    TModifiers m;
    for (int e : ms)
        m.Include(e);
    return m;
}

// Keeps the order of the elements and skips the lines, so an empty result means that no mark is
// left, even if the symbol still has elements.
std::vector<int> IndicatorKinds(const TBlissSymbol& s)
{
    std::vector<int> kinds;
    for (const auto& e : s.Elements)
        if (const auto* i = dynamic_cast<const TBlissIndicator*>(e.get()))
            kinds.push_back(i->Kind);
    return kinds;
}

// Both stores answer to code 7, which makes the order of synonyms across the two visible. base is
// declared before own because own points at it: members are destroyed in reverse order, so the
// base outlives its user.
struct Databases {
    TBlissDB_Ex base;
    TBlissDB_Ex own;
    Databases()
    {
        base.CreateFromFile("base.dat");
        own.CreateFromFile("own.dat");
        base.Store().Symbols.Items.push_back(LineSymbol(100, 128, 256));
        base.Store().AddReference(7, 100, false);
        own.Store().Symbols.Items.push_back(LineSymbol(20001, 200, 128));
        own.Store().AddReference(7, 20001, false);
        own.Base = &base;
        own.SetExtendFlags(false, true);  // the base's synonyms come first
    }
};

}  // namespace

TEST(BlissDBEx, SynonymsOfTheBaseComeFirstAndIdsBelow20000AreTheBases)
{
    Databases d;
    TListObject* data = nullptr;
    // Synonyms count from 1 and run on from one store into the other: 1 is the base's symbol 100,
    // 2 the own symbol 20001, and 3 is past the end.
    ASSERT_TRUE(d.own.GetData(7, 1, data));
    EXPECT_EQ(static_cast<TBlissSymbolHandle*>(data)->Id, 100);
    ASSERT_TRUE(d.own.GetData(7, 2, data));
    EXPECT_EQ(static_cast<TBlissSymbolHandle*>(data)->Id, 20001);
    EXPECT_FALSE(d.own.GetData(7, 3, data));
    EXPECT_TRUE(d.own.IsExtendedItem(7, 0)) << "counted past the base's synonyms: the own symbol";
    EXPECT_EQ(d.own.FindSymbolAnywhere(100)->Id, 100);

    int w = 0, h = 0;
    ASSERT_TRUE(d.own.GetItemSize(d.own.HandleFor(20001), TModifiers{}, w, h));
    EXPECT_EQ(w, 264);  // the line's right end at 200 + 64
    EXPECT_EQ(h, 640);
    ASSERT_TRUE(d.own.GetScaledItemSize(d.own.HandleFor(20001), TModifiers{}, 320, w, h));
    EXPECT_EQ(w, 132);
    EXPECT_EQ(h, 320);
}

TEST(BlissDBEx, ModifiersChooseTheIndicator)
{
    Databases d;
    auto marked = LineSymbol(20002, 200, 128);
    auto stored = std::make_unique<TBlissIndicator>();
    stored->Kind = 5;
    stored->X = 123;
    stored->Y = 400;
    stored->Scale = 64;
    marked->Elements.push_back(std::move(stored));

    // The same work symbol is filled several times; the empty result after the second call shows
    // that earlier contents are replaced, not added to.
    TBlissSymbol work;
    d.own.PrepareSymbol(*marked, With({16}), 264, work);
    ASSERT_EQ(IndicatorKinds(work), std::vector<int>{0}) << "the stored mark takes the kind";
    EXPECT_EQ(work.Elements.back()->X, 123) << "at its stored place";

    d.own.PrepareSymbol(*marked, With({0, 17}), 264, work);
    EXPECT_TRUE(IndicatorKinds(work).empty()) << "modifier 0 takes every mark away";

    const auto plain = LineSymbol(20003, 200, 128);
    d.own.PrepareSymbol(*plain, With({1, 16}), 264, work);
    EXPECT_EQ(IndicatorKinds(work), std::vector<int>{12}) << "the first modifier of the list wins";

    // Framing a one-element symbol adds no frame; a new frame mark is placed past x 160.
    d.own.PrepareSymbol(*plain, With({34}), 264, work);
    ASSERT_EQ(IndicatorKinds(work), std::vector<int>{13});
    EXPECT_EQ(work.Elements.back()->X, 132) << "half of the line's right end";
    EXPECT_EQ(work.Elements.back()->Y, 352);

    // A symbol of two elements is framed on both sides (and, as modifier 34 also
    // names the frame mark, gets one more above it).
    auto two = LineSymbol(20004, 200, 128);
    // The temporary symbol owns its line and dies at the end of this statement, so a clone is
    // stored.
    two->Elements.push_back(LineSymbol(0, 200, 64)->Elements.front()->Clone());
    d.own.PrepareSymbol(*two, With({34}), 264, work);
    EXPECT_EQ(IndicatorKinds(work), (std::vector<int>{13, 13, 13}));
    // The left mark comes first, the lines follow from index 1, and the right mark is at index 3.
    // The lines move right by 128, which takes the right end from 264 to 392; the marks stand 80
    // outside, at 128 - 80 = 48 and 392 + 80 = 472.
    EXPECT_EQ(work.Elements.front()->X, 48);
    EXPECT_EQ(work.Elements[3]->X, 264 + 208);
    EXPECT_EQ(work.Elements[1]->X, 200 + 128) << "the symbol moves right inside its frame";
}

TEST(BlissDBEx, DrawsAlignedInsideThePenMargin)
{
    Databases d;
    // 0 puts the symbol at the left, 1 at the right, 2 in the centre; the line's right end is then
    // expected near 133, 794 and 463.
    for (int align : {0, 1, 2}) {
        gfx::RecordingBackend rec({800, 400});
        gfx::DeviceContext dc(rec);
        TCanvas canvas(dc);
        canvas.Pen.Color = 0x1FFFFFFF;  // the default colour: drawn in the background's contrast
        ASSERT_TRUE(d.own.DrawH(canvas, {0, 0, 800, 320}, d.own.HandleFor(20001), TModifiers{}, nullptr,
                                static_cast<std::uint8_t>(align)));
        // -1 is far from the expected places, so a missing MoveTo or LineTo fails the comparison
        // below.
        int x1 = -1, x2 = -1, y = 0;
        for (const std::string& c : rec.calls()) {
            if (std::sscanf(c.c_str(), "MoveTo(%d,%d)", &x1, &y) == 2)
                continue;
            std::sscanf(c.c_str(), "LineTo(%d,%d)", &x2, &y);
        }
        // f = (320 - 2 × (4 + 2)) / 640; the line spans grid x 136..264 of a 264-wide symbol.
        const double f = 308.0 / 640;
        // 264 * 0.48125 = 127.05, so the symbol is 127 wide. The tolerance of 2 below leaves room
        // for coordinates that are rounded one by one.
        const int width = static_cast<int>(std::nearbyint(264 * f));
        const int left = align == 0 ? 6 : (align == 1 ? 794 - width : (800 - width) / 2);
        EXPECT_NEAR(x2, left + static_cast<int>(std::nearbyint(264 * f)), 2) << align;
        EXPECT_NEAR(x1, left + static_cast<int>(std::nearbyint(136 * f)), 2) << align;
    }
    // An id that neither store holds draws nothing.
    gfx::RecordingBackend rec;
    gfx::DeviceContext dc(rec);
    TCanvas canvas(dc);
    EXPECT_FALSE(d.own.DrawH(canvas, {0, 0, 100, 100}, d.own.HandleFor(20999), TModifiers{}, nullptr, 2));
}

TEST(BlissDBEx, SubSymbolsThatMultiplyAreFollowedABoundedNumberOfTimes)
{
    // Two symbols holding each other three times: 3^16 copies when followed to the depth limit.
    TBlissDB_Ex db;
    db.CreateFromFile("subs.dat");
    for (std::int32_t id : {20001, 20002}) {
        auto s = LineSymbol(id, 100, 64);
        for (int i = 0; i < 3; ++i) {
            auto sub = std::make_unique<TBlissSubSymbol>();
            // The two ids point at each other, so the nesting has no end of its own.
            sub->SymbolId = id == 20001 ? 20002 : 20001;
            s->Elements.push_back(std::move(sub));
        }
        db.Store().Symbols.Items.push_back(std::move(s));
    }
    // 3^16 is 43,046,721, far too many elements to build. Each symbol here holds one line, so the
    // size of work shows how far the nesting was followed: more than 16 means that it is expanded,
    // and the upper bound that the visits are limited.
    TBlissSymbol work;
    db.PrepareSymbol(*db.FindSymbolAnywhere(20001), TModifiers{}, 256, work);
    EXPECT_GT(work.Elements.size(), 16u);
    EXPECT_LE(work.Elements.size(), static_cast<size_t>(TBlissDB_Ex::kMaxSubSymbolVisits + 8));
    int w = 0, h = 0;
    EXPECT_TRUE(db.GetItemSize(db.HandleFor(20001), TModifiers{}, w, h));
}

namespace scratch = vesk::glarvin::testing;

TEST(BlissDBEx, OpeningReadsTheConceptCodeFileNamedInItsSection)
{
    scratch::ScratchFolder dir;
    {
        TBlissDB_Ex writer;
        writer.CreateFromFile("eigen.dat");
        writer.Store().Symbols.Items.push_back(LineSymbol(20001, 128, 256));
        writer.Store().Symbols.Items.push_back(LineSymbol(20002, 128, 128));
        writer.Store().AddReference(86400 + 20001, 20001, false);
        writer.Store().AddReference(86400 + 20002, 20002, false);
        // Two codes share symbol 20002, so one line of the code file has to reach both references.
        writer.Store().AddReference(86400 + 20003, 20002, false);
        TMemoryStream out;
        ASSERT_TRUE(writer.Store().WriteTo(out));
        scratch::writeFile(dir / "eigen.dat", out.Data());
    }
    // Five numbers a line: the second is the symbol id, the fourth and fifth the pair. A short
    // line is skipped; a second line for an id already read is ignored.
    scratch::writeFile(dir / "codes.txt",
                       "1\t20001\t0\t5\t6\r\n2\t20002\r\n3\t20002\t0\t7\t8\r\n4\t20002\t0\t9\t9\r\n");
    const std::string section = "[Eigen]\r\nClass=TBlissDBEx\r\nID=77\r\nDBFileName=eigen.dat\r\nPath=" +
                                dir.path().string() + "/\r\n";
    scratch::writeFile(dir / "Glarvin.ini", section + "CCFile=codes.txt\r\n");
    TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
    TBlissDB_Ex db;
    db.CreateFromIni(&ini, "Eigen");
    ASSERT_TRUE(db.Open(omRead));
    // 20002 takes 7 and 8 from the third line: the short second line must not count as having read
    // the id, and the fourth comes too late.
    const struct {
        std::int32_t cc, isoA, isoB;
    } expected[] = {{86400 + 20001, 5, 6}, {86400 + 20002, 7, 8}, {86400 + 20003, 7, 8}};
    for (const auto& e : expected) {
        TCCNode* node = db.Store().References.FindNode(e.cc);
        ASSERT_NE(node, nullptr) << e.cc;
        const auto* ref = static_cast<const TSymRef*>(node->GetEntry(1));
        EXPECT_EQ(ref->IsoA, e.isoA) << e.cc;
        EXPECT_EQ(ref->IsoB, e.isoB) << e.cc;
    }

    // Without the key the pairs stay 0.
    scratch::writeFile(dir / "Glarvin.ini", section);
    // codes.txt is still in the folder, but without CCFile in the section it must not be used. The
    // ini object is made anew after the file was rewritten.
    TGlarvinIniFile plain(dir.stored("Glarvin.ini"));
    TBlissDB_Ex without;
    without.CreateFromIni(&plain, "Eigen");
    ASSERT_TRUE(without.Open(omRead));
    EXPECT_EQ(static_cast<const TSymRef*>(without.Store().References.FindNode(86400 + 20001)->GetEntry(1))->IsoA, 0);
}
