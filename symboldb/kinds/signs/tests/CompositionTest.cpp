/*
 * Checks composition files and the drawing and editing of their parts without a screen or a real
 * glyph database. Compositions are built in memory and either written to a stream and read back or
 * drawn into a recording backend, whose text calls are then searched for lines. Since the test
 * glyphs are single diagonals, the ends of a recorded line give the rectangle its part was placed
 * in, and its pen gives the outline colour. Many cases use places and sizes at the ends of the int
 * range, as a damaged file may hold them.
 */
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Glyph databases whose glyphs are one diagonal line over the whole grid, so
// the drawn line shows the rectangle a glyph was given.
std::unique_ptr<TGlyphDB> DiagonalGlyphs(std::initializer_list<std::uint32_t> codes, std::uint32_t version = 2)
{
    // The line runs from corner to corner of the 0 to 255 grid and the reference point is its
    // middle. The version matters to the old-style frames, which are drawn for versions below 2
    // only.
    auto db = std::make_unique<TGlyphDB>();
    db->FormatVersion = version;
    for (std::uint32_t code : codes) {
        auto g = std::make_unique<TGlyph>();
        g->Code = code;
        g->RefPoint = {128, 128};
        auto line = std::make_unique<TLine>();
        line->Points = {{0, 0}, {255, 255}};
        g->Elements.push_back(std::move(line));
        db->Glyphs.Items.push_back(std::move(g));
    }
    return db;
}

struct Drawn {
    // Each member works on the one above it, so they must stay in this order: members are built in
    // the order of declaration and destroyed in reverse.
    gfx::RecordingBackend backend{{1000, 1000}};
    gfx::DeviceContext dc{backend};
    TCanvas canvas{dc};
    // The (from, to) x pairs of the drawn lines.
    std::vector<std::pair<int, int>> spansX() const
    {
        std::vector<std::pair<int, int>> out;
        int fromX = 0;
        for (const std::string& c : backend.calls()) {
            int x = 0, y = 0;
            // sscanf returns 2 only when the name fits and both numbers are read, so other
            // recorded calls are passed over. MoveTo(50,0) and then LineTo(150,100) give the pair
            // (50, 150).
            if (std::sscanf(c.c_str(), "MoveTo(%d,%d)", &x, &y) == 2)
                fromX = x;
            else if (std::sscanf(c.c_str(), "LineTo(%d,%d)", &x, &y) == 2)
                out.push_back({fromX, x});
        }
        return out;
    }
};

// With the default arguments the result is a default reference, laid out by the drawing; a change
// to one of the four place values makes it a placed one.
std::unique_ptr<TSignComp> Ref(std::int32_t no, int cx = 0, int cy = 0, int w = 100, int h = 100)
{
    auto r = std::make_unique<TSignComp>();
    r->CompositionNo = no;
    r->CentreX = cx;
    r->CentreY = cy;
    r->Width = w;
    r->Height = h;
    return r;
}

std::unique_ptr<TSignGlyph> Glyph(std::uint32_t code, int cx = 50, int cy = 50, int size = 100)
{
    auto g = std::make_unique<TSignGlyph>();
    g->Code = code;
    g->CentreX = cx;
    g->CentreY = cy;
    g->Width = g->Height = size;
    return g;
}

// A composition of one glyph filling its square, for others to refer to.
void AddLeaf(TCompositionDB& db, std::int32_t id, std::uint32_t glyph)
{
    auto leaf = std::make_unique<TComposition>();
    leaf->Id = id;
    leaf->Elements.push_back(Glyph(glyph));
    db.Compositions.push_back(std::move(leaf));
}

}  // namespace

TEST(CompositionFile, HeadsFacesAndShouldersComeBackFromTheWriter)
{
    TDwFileIO file;
    TCompositionDB db(file);
    auto c = std::make_unique<TComposition>();
    c->Id = 7;
    c->HeadKind = 3;  // an old-style frame field: not written in the new form
    // The head goes in before the shoulder, and the shoulder is expected first after reading.
    auto head = std::make_unique<TSignHead>(2);
    head->Code = 0x200005;
    head->PenColor = 0x123456;
    head->Face.PartClass2 = 0x080002;
    head->Face.PartClass5 = 0x140003;
    head->Face.Part5Offset = 3;  // read back limited to 2
    head->Face.CentreX = 48;
    auto shoulder = std::make_unique<TSignShoulder>(2);
    shoulder->CentreY = 58;
    c->Elements.push_back(std::move(head));
    c->Elements.push_back(std::move(shoulder));
    c->Elements.push_back(Glyph(0x000010, 100, 50));  // centre at 100: not written
    c->Elements.push_back(Glyph(0x000011, 30, 60));
    c->Elements.push_back(Ref(9, 10, 10, 50, 50));
    db.Compositions.push_back(std::move(c));
    db.AddRef(500, 7);
    // No composition has number 8: a reference is kept and found again by its number alone.
    db.AddRef(500, 8);

    TMemoryStream out;
    ASSERT_TRUE(db.Write(out));
    TDwFileIO file2;
    TCompositionDB back(file2);
    TMemoryStream in(out.Data());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.FileVersion, 2u);
    TComposition* r = back.FindComposition(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->HeadKind, 0);
    ASSERT_EQ(r->Elements.size(), 4u);
    EXPECT_NE(dynamic_cast<TSignShoulder*>(r->Elements[0].get()), nullptr) << "shoulders before the head";
    auto* h = dynamic_cast<TSignHead*>(r->Elements[1].get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Code, 0x200005u);
    EXPECT_EQ(h->PenColor, 0x123456);
    EXPECT_EQ(h->Face.PartClass2, 0x080002u);
    EXPECT_EQ(h->Face.PartClass5, 0x140003u);
    EXPECT_EQ(h->Face.Part5Offset, 2);
    EXPECT_EQ(h->Face.CentreX, 48);
    EXPECT_EQ(dynamic_cast<TSignGlyph&>(*r->Elements[2]).Code, 0x11u);
    EXPECT_EQ(dynamic_cast<TSignComp&>(*r->Elements[3]).CompositionNo, 9);

    EXPECT_EQ(back.FindRef(500, 0), 7) << "synonym 0 counts as 1";
    EXPECT_EQ(back.FindRef(500, 2), 8);
    EXPECT_EQ(back.FindRef(500, 3), -1);
    EXPECT_EQ(back.FindRef(501, 1), -1);
}

TEST(CompositionFile, BrokenFilesAreRefused)
{
    TDwFileIO file;
    TCompositionDB db(file);
    auto c = std::make_unique<TComposition>();
    c->Id = 1;
    c->Elements.push_back(Ref(2));
    db.Compositions.push_back(std::move(c));
    TMemoryStream out;
    ASSERT_TRUE(db.Write(out));
    const std::string good = out.Data();

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badCrc = good;
    badCrc[20] ^= 1;
    std::string longRef = good;
    // The file ends with the reference's 24 data bytes, and the four bytes before them hold the
    // length, lowest byte first. Changing 24 to 25 there makes the chunk longer than a reference
    // and also longer than what is left of the file.
    longRef[good.size() - 24 - 4] = 25;  // the reference chunk claims 25 bytes
    // Cutting 24 + 3 bytes leaves one of the four length bytes, and cutting 1 leaves 23 of the 24
    // data bytes.
    const Case cases[] = {
        {"checksum", badCrc},
        {"chunk header cut", good.substr(0, good.size() - 24 - 3)},
        {"chunk data cut", good.substr(0, good.size() - 1)},
        {"reference of another length", longRef},
    };
    for (const Case& k : cases) {
        TMemoryStream in(k.bytes);
        EXPECT_FALSE(db.Read(in)) << k.what;
    }
    // The same set then reads the whole file, so a refused one must not leave it unusable.
    TMemoryStream in(good);
    EXPECT_TRUE(db.Read(in));
}

TEST(CompositionDrawing, ReferencesAreLaidOutCentredOrInColumns)
{
    auto glyphs = DiagonalGlyphs({0x10});
    TDwFileIO file;
    TCompositionDB db(file);
    AddLeaf(db, 2, 0x10);

    auto one = std::make_unique<TComposition>();
    one->Id = 1;
    one->Elements.push_back(Glyph(0x10, 10, 10, 10));  // not drawn beside a default reference
    one->Elements.push_back(Ref(2));
    TComposition* onePtr = one.get();
    db.Compositions.push_back(std::move(one));
    {
        Drawn d;
        // The target is wider than high, so the reference gets the centred 100 square: from (200 -
        // 100) / 2 = 50 to 150.
        db.DrawComposition(*glyphs, *onePtr, nullptr, {0, 0, 200, 100}, false, d.canvas);
        const auto spans = d.spansX();
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_NEAR(spans[0].first, 50, 1);
        EXPECT_NEAR(spans[0].second, 150, 1);
    }

    auto two = std::make_unique<TComposition>();
    two->Id = 3;
    two->Elements.push_back(Ref(2));
    two->Elements.push_back(Ref(2));
    TComposition* twoPtr = two.get();
    db.Compositions.push_back(std::move(two));
    {
        Drawn d;
        // Two default references share the width of 100. Each line is 50 wide, and the second
        // starts at 45, so the columns overlap by 5 and end at 95.
        db.DrawComposition(*glyphs, *twoPtr, nullptr, {0, 0, 100, 100}, false, d.canvas);
        const auto spans = d.spansX();
        ASSERT_EQ(spans.size(), 2u);
        EXPECT_NEAR(spans[0].first, 0, 1);
        EXPECT_NEAR(spans[0].second, 50, 1);
        EXPECT_NEAR(spans[1].first, 45, 1);
        EXPECT_NEAR(spans[1].second, 95, 1);
    }

    // A cycle of references ends at the depth guard.
    auto loop = std::make_unique<TComposition>();
    loop->Id = 4;
    loop->Elements.push_back(Ref(4));
    db.Compositions.push_back(std::move(loop));
    Drawn d;
    db.DrawById(*glyphs, 4, nullptr, {0, 0, 100, 100}, false, d.canvas);
    EXPECT_TRUE(d.spansX().empty());
}

// Each edge is its share of the side rounded on its own, then moved by the
// target's left or top: a part lies the same way in a target anywhere.
TEST(CompositionDrawing, PartsAreRoundedBeforeTheTargetsEdgeIsAdded)
{
    struct Case {
        const char* what;
        TRect target;
        bool fit;
        int cx, cy, w, h;
        TRect placed;
        TRect targetAfter;
    };
    // Worked through for the first case: the part spans 37.5 to 62.5 of 100, halves round to the
    // even number, giving 38 and 62, and the origin 1 is added for 39 and 63. Rounding after the
    // addition would turn 38.5 and 63.5 into 38 and 64.
    const Case cases[] = {
        {"halves at an odd origin", {1, 1, 101, 101}, false, 50, 50, 25, 25, {39, 39, 63, 63}, {1, 1, 101, 101}},
        {"negative origin", {-3, 7, 97, 107}, false, 40, 60, 15, 31, {29, 51, 45, 83}, {-3, 7, 97, 107}},
        {"quarters", {10, 20, 60, 120}, false, 50, 50, 25, 25, {29, 58, 41, 82}, {10, 20, 60, 120}},
        // Fitting first makes the target its centred square, 61..161.
        {"fitted, odd origin", {11, 0, 211, 100}, true, 50, 50, 25, 25, {99, 38, 123, 62}, {61, 0, 161, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PlacePart may change both arguments, so each case works on copies; with fit off the
        // target must come back as it was.
        TRect target = c.target;
        bool fit = c.fit;
        const TRect r = PlacePart(target, fit, c.cx, c.cy, c.w, c.h);
        EXPECT_EQ(r.Left, c.placed.Left);
        EXPECT_EQ(r.Top, c.placed.Top);
        EXPECT_EQ(r.Right, c.placed.Right);
        EXPECT_EQ(r.Bottom, c.placed.Bottom);
        EXPECT_EQ(target.Left, c.targetAfter.Left);
        EXPECT_EQ(target.Right, c.targetAfter.Right);
        EXPECT_FALSE(fit);
    }
}

// A placed reference takes its corners as shares of the rectangle before it,
// each rounded before that rectangle's edge is added: it draws exactly what
// drawing its composition straight into that rectangle draws.
TEST(CompositionDrawing, APlacedReferenceIsRoundedBeforeTheEdgeIsAdded)
{
    auto glyphs = DiagonalGlyphs({0x10});
    TDwFileIO file;
    TCompositionDB db(file);
    AddLeaf(db, 2, 0x10);
    auto placed = std::make_unique<TComposition>();
    placed->Id = 1;
    placed->Elements.push_back(Ref(2));                  // the whole square {1, 1, 51, 51}
    placed->Elements.push_back(Ref(2, 25, 25, 50, 50));  // 12.5 and 37.5 of 50, from 1
    TComposition* placedPtr = placed.get();
    db.Compositions.push_back(std::move(placed));

    Drawn viaReference;
    db.DrawComposition(*glyphs, *placedPtr, nullptr, {1, 1, 51, 51}, false, viaReference.canvas);
    Drawn direct;
    db.DrawById(*glyphs, 2, nullptr, {1, 1, 51, 51}, false, direct.canvas);
    db.DrawById(*glyphs, 2, nullptr, {13, 13, 39, 39}, false, direct.canvas);
    EXPECT_EQ(viaReference.backend.calls(), direct.backend.calls());

    // In the first case 25 and 75 percent of 50 are 12.5 and 37.5, which round to 12 and 38; with
    // the edge 1 added that is 13 and 39. In the third, 7.5 of a width of 10 becomes 8, and 7 more
    // makes 15.
    const struct {
        TRect q;
        int left, top, w, h;
        TRect placed;
    } refs[] = {
        {{1, 1, 51, 51}, 25, 25, 50, 50, {13, 13, 39, 39}},
        {{-5, 3, 95, 53}, 25, 25, 50, 50, {20, 15, 70, 41}},
        {{7, 7, 17, 27}, 50, 25, 25, 50, {12, 12, 15, 22}},
    };
    for (const auto& r : refs) {
        const TRect got = PlaceReference(r.q, r.left, r.top, r.w, r.h);
        EXPECT_EQ(got.Left, r.placed.Left);
        EXPECT_EQ(got.Top, r.placed.Top);
        EXPECT_EQ(got.Right, r.placed.Right);
        EXPECT_EQ(got.Bottom, r.placed.Bottom);
    }
}

TEST(CompositionDrawing, FitPenWidthAndOldStyleFrames)
{
    TDwFileIO file;
    TCompositionDB db(file);
    // With a line weight the pen is side * weight / 24000, so 480 gives 2 and 100 gives 0.4,
    // raised to 1. Without one it is side / 240, and the shorter side counts: 960 would give 4.
    db.LineWeight = 100;
    EXPECT_EQ(db.PenWidth({0, 0, 480, 480}), 2);
    EXPECT_EQ(db.PenWidth({0, 0, 100, 100}), 1) << "never 0";
    db.LineWeight = 0;
    EXPECT_EQ(db.PenWidth({0, 0, 480, 960}), 2);

    TComposition c;
    c.Id = 1;
    c.HeadKind = 1;  // old-style head: glyph 200
    c.Elements.push_back(Glyph(0x10));
    for (std::uint32_t version : {1u, 2u}) {
        auto glyphs = DiagonalGlyphs({0x10, 200}, version);
        Drawn d;
        // The frame glyph is drawn before the parts, so the last line is the part's in both
        // versions.
        db.DrawComposition(*glyphs, c, nullptr, {0, 0, 200, 100}, true, d.canvas);
        const auto spans = d.spansX();
        ASSERT_EQ(spans.size(), version < 2 ? 2u : 1u) << "frames only for the old numbering";
        // With fit, the glyph lies in the centred square.
        EXPECT_NEAR(spans.back().first, 50, 1);
        EXPECT_NEAR(spans.back().second, 150, 1);
    }
}

TEST(SignParts, StyleMirrorAndTurnSteps)
{
    TSignGlyph g;
    g.Selected = 1;
    g.PenColor = 0x00FF00;
    // The steps lead from plain to bold, then to not bold in grey, then to black; the green pen is
    // lost at the second step.
    g.CycleStyle();
    EXPECT_EQ(g.Bold, 1);
    g.CycleStyle();
    EXPECT_EQ(g.Bold, 0);
    EXPECT_EQ(g.PenColor, kSignGrey);
    g.CycleStyle();
    EXPECT_EQ(g.PenColor, 0);

    // The pairs fit one rule: directions 0 to 7 go to 16 + (8 - d) mod 8 and back, so 3 gives 21,
    // and 8 to 15 go to 39 - d, so 9 gives 30. Mirroring twice by this rule leads back to the
    // start.
    const std::pair<int, int> mirrors[] = {{0, 16}, {16, 0}, {3, 21}, {9, 30}, {17, 7}, {24, 15}};
    for (auto [from, to] : mirrors) {
        g.Direction = static_cast<std::uint8_t>(from);
        g.Mirror();
        EXPECT_EQ(g.Direction, to) << from;
    }
    g.Direction = 0;
    // One step is half of the distance between two directions below 8: 8 lies between 0 and 1, 9
    // between 1 and 2. Four steps back from 2 reach 0, and one more reaches 15, between 7 and 0.
    const int order[] = {8, 1, 9, 2};
    for (int expected : order) {
        g.Rotate(1);
        EXPECT_EQ(g.Direction, expected);
    }
    g.Rotate(-4);
    EXPECT_EQ(g.Direction, 0);
    g.Rotate(-1);
    EXPECT_EQ(g.Direction, 15);

    TSignFace face;
    // Part classes lie 0x40000 apart, class 2 beginning at 0x080000. This code falls in class 7,
    // which has no part of its own, while 0x0C0009 below is class 3 and belongs in that part.
    face.SetPart(0x1C0197);  // a composite face: all five parts
    EXPECT_EQ(face.PartClass6, 0x180001u);
    EXPECT_EQ(face.PartClass4, 0x10001Fu);
    face.SetPart(0x0C0009);
    EXPECT_EQ(face.PartClass3, 0x0C0009u);
}

TEST(CompositionDrawing, PartsFarOutsideTheFrameStayInsideTheIntRange)
{
    // Places from a damaged file: far beyond the percentages a part can have.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    TRect target{0, 0, 300, 100};
    bool fit = false;
    // The ends of the int range are taken here as percentages of a 300 by 100 target, so the true
    // edges lie beyond an int and have to be held back.
    const TRect far = PlacePart(target, fit, kMax, kMin, kMax, kMax);
    EXPECT_LE(far.Left, far.Right);
    EXPECT_GT(far.Right, 300);
    EXPECT_LT(far.Top, 0);
    // The difference is taken in 64 bits, as an int could overflow in the very check that the
    // width fits one.
    EXPECT_LT(static_cast<std::int64_t>(far.Right) - far.Left, std::int64_t{kMax});
    EXPECT_EQ(Shifted(kMin, 2), kMin);
    EXPECT_EQ(Shifted(kMax, -1), kMax);
    EXPECT_EQ(Shifted(50, 2), 48);
}

TEST(CompositionDrawing, ReferencesThatMultiplyStopAfterABoundedNumber)
{
    // Three references to itself on each of 16 levels would be 3^16 drawings;
    // the fourth reference draws a sign of one line.
    TDwFileIO file;
    TCompositionDB db(file);
    auto c = std::make_unique<TComposition>();
    c->Id = 1;
    for (int no : {1, 1, 1, 2}) {
        auto ref = std::make_unique<TSignComp>();
        ref->CompositionNo = no;
        c->Elements.push_back(std::move(ref));
    }
    db.Compositions.push_back(std::move(c));
    auto sign = std::make_unique<TComposition>();
    sign->Id = 2;
    auto part = std::make_unique<TSignGlyph>();
    part->Code = 0x10;
    part->CentreX = part->CentreY = part->Width = part->Height = 50;
    sign->Elements.push_back(std::move(part));
    db.Compositions.push_back(std::move(sign));
    TGlyphDB glyphs;
    glyphs.FormatVersion = 2;
    auto glyph = std::make_unique<TGlyph>();
    glyph->Code = 0x10;
    auto line = std::make_unique<TLine>();
    line->Points = {{0, 0}, {255, 255}};
    glyph->Elements.push_back(std::move(line));
    glyphs.Glyphs.Items.push_back(std::move(glyph));

    for (int round = 0; round < 2; ++round) {  // the count starts over with each drawing
        gfx::RecordingBackend rec({100, 100});
        gfx::DeviceContext dc(rec);
        TCanvas canvas(dc);
        db.DrawById(glyphs, 1, nullptr, {0, 0, 100, 100}, true, canvas);
        // A line comes only from the glyph of sign 2, so the number of lines cannot be above the
        // number of references drawn.
        const auto lines = std::count_if(rec.calls().begin(), rec.calls().end(),
                                         [](const std::string& call) { return call.rfind("LineTo", 0) == 0; });
        EXPECT_GT(lines, 0);
        EXPECT_LE(lines, TCompositionDB::kMaxDrawnReferences);
    }
}

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The outline colours of the drawn lines, as the recording writes them (BBGGRR).
std::vector<std::string> OutlineColours(const Drawn& d)
{
    std::vector<std::string> out;
    for (const std::string& c : d.backend.calls())
        if (c.rfind("LineTo", 0) == 0) {
            // Skips two colons after the pen mark and takes the six characters that follow as the
            // colour. A line recorded without a pen still adds an entry, so the count stays that
            // of the lines.
            const auto at = c.find(" pen=");
            out.push_back(at == std::string::npos ? "" : c.substr(c.find(':', c.find(':', at) + 1) + 1, 6));
        }
    return out;
}

}  // namespace

TEST(CompositionDrawing, PenWidthOfRectanglesAsWideAsTheIntRange)
{
    TDwFileIO file;
    TCompositionDB db(file);
    // The full range is 4294967295 wide, more than an int holds, so the sides need a wider type.
    // At 480 high the shorter side counts: 480 * 100 / 24000 = 2. A rectangle turned over has
    // negative sides and gets the least pen, 1; the largest weight leads past the int range and is
    // held at its end.
    const struct {
        const char* what;
        int lineWeight;
        TRect r;
        int pen;
    } cases[] = {
        {"a 480 square", 100, {0, 0, 480, 480}, 2},
        {"a 100 square, never 0", 100, {0, 0, 100, 100}, 1},
        // 4294967295 * 100 / 24000 = 17895697.06
        {"the whole int range", 100, {kIntMin, kIntMin, kIntMax, kIntMax}, 17895697},
        {"the int range wide, 480 high", 100, {kIntMin, 0, kIntMax, 480}, 2},
        {"the int range turned over", 100, {kIntMax, kIntMax, kIntMin, kIntMin}, 1},
        // 4294967295 / 240 = 17895697.06
        {"the whole int range, no line weight", 0, {kIntMin, kIntMin, kIntMax, kIntMax}, 17895697},
        {"the largest line weight", kIntMax, {kIntMin, kIntMin, kIntMax, kIntMax}, kIntMax},
    };
    for (const auto& c : cases) {
        db.LineWeight = c.lineWeight;
        EXPECT_EQ(db.PenWidth(c.r), c.pen) << c.what;
    }
}

TEST(CompositionDrawing, OneReferenceIntoRectanglesAtTheEdgesOfTheIntRange)
{
    auto glyphs = DiagonalGlyphs({0x10});
    TDwFileIO file;
    TCompositionDB db(file);
    AddLeaf(db, 2, 0x10);
    auto one = std::make_unique<TComposition>();
    one->Id = 1;
    one->Elements.push_back(Ref(2));
    TComposition* onePtr = one.get();
    db.Compositions.push_back(std::move(one));

    // The centred square: left + (w div 2) - (h div 2) .. left + (w div 2) + (h div 2).
    const struct {
        const char* what;
        TRect target;
        int left, right;
    } cases[] = {
        {"200 by 100", {0, 0, 200, 100}, 50, 150},
        {"the int range wide, 100 high", {kIntMin, 0, kIntMax, 100}, -51, 49},
    };
    // In the second case half the width is 2147483647; added to the left edge this gives -1, and
    // 50 to either side makes -51 and 49.
    for (const auto& c : cases) {
        Drawn d;
        db.DrawComposition(*glyphs, *onePtr, nullptr, c.target, false, d.canvas);
        const auto spans = d.spansX();
        ASSERT_EQ(spans.size(), 1u) << c.what;
        EXPECT_NEAR(spans[0].first, c.left, 1) << c.what;
        EXPECT_NEAR(spans[0].second, c.right, 1) << c.what;
    }

    // A reference to itself placed far off and turned over: each level moves
    // its rectangle to the edge of the int range, and the default reference
    // beside it takes the square of that rectangle.
    const struct {
        const char* what;
        int left, top, width, height;
    } selfReferences[] = {
        {"far left, upside down", -1000000, 0, 1000000, -100},
        {"far up, mirrored", 0, -1000000, -100, 1000000},
    };
    for (const auto& s : selfReferences) {
        auto self = std::make_unique<TComposition>();
        self->Id = 3;
        // A size of 1000000 percent multiplies the side by 10000, so 100 becomes 1000000 on the
        // first level and passes the int range on the second. The negative size turns the
        // rectangle over each time.
        self->Elements.push_back(Ref(3, s.left, s.top, s.width, s.height));
        self->Elements.push_back(Ref(2));
        db.Compositions.push_back(std::move(self));
        Drawn d;
        db.DrawById(*glyphs, 3, nullptr, {0, 0, 100, 100}, false, d.canvas);
        const auto spans = d.spansX();
        ASSERT_FALSE(spans.empty()) << s.what;
        // The last drawn is the default reference of the first level, in the target.
        EXPECT_NEAR(spans.back().first, 0, 1) << s.what;
        EXPECT_NEAR(spans.back().second, 100, 1) << s.what;
        // Taken out again so that the next case can use number 3 with its own reference.
        db.Compositions.pop_back();
    }
}

TEST(CompositionDrawing, SelectedHeadsAndFacesAreRedAndGreyGlyphPartsMagenta)
{
    // The head keeps the code its constructor chose and is expected to draw a line, so 0x200001
    // has to be that code.
    constexpr std::uint32_t kHead = 0x200001, kEyes = 0x080000;
    auto glyphs = DiagonalGlyphs({kHead, kEyes, 0x10});
    TDwFileIO file;
    TCompositionDB db(file);

    auto head = std::make_unique<TSignHead>(2);
    head->Face.PartClass2 = kEyes;
    auto face = std::make_unique<TSignFace>();
    face->PartClass2 = kEyes;
    const struct {
        const char* what;
        std::unique_ptr<TCompositionElement> part;
        TColor pen;
        bool selected;
        std::vector<std::string> outlines;  // head, then face part; or the one glyph
    } cases[] = {
        {"selected head, grey pen", head->Clone(), kSignGrey, true, {"0000ff", "0000ff"}},
        {"selected head, black pen", head->Clone(), 0, true, {"0000ff", "0000ff"}},
        {"head not selected, grey pen", head->Clone(), kSignGrey, false, {"808080", "808080"}},
        {"selected face by itself, grey pen", face->Clone(), kSignGrey, true, {"0000ff"}},
        {"selected face by itself, black pen", face->Clone(), 0, true, {"0000ff"}},
        {"face not selected, grey pen", face->Clone(), kSignGrey, false, {"808080"}},
        {"selected glyph part, grey pen", Glyph(0x10), kSignGrey, true, {"ff00ff"}},
        {"selected glyph part, black pen", Glyph(0x10), 0, true, {"0000ff"}},
    };
    for (const auto& c : cases) {
        TComposition comp;
        comp.Elements.push_back(c.part->Clone());
        auto& glyph = dynamic_cast<TSignGlyph&>(*comp.Elements.back());
        // Pen and selection are set on the head alone, and yet its face part is expected in the
        // same colour: drawing a head has to hand them down.
        glyph.PenColor = c.pen;
        glyph.Selected = c.selected;
        Drawn d;
        db.DrawComposition(*glyphs, comp, nullptr, {0, 0, 100, 100}, false, d.canvas);
        EXPECT_EQ(OutlineColours(d), c.outlines) << c.what;
    }
}

// Places, sizes and kinds as a damaged file may hold them, then edited and drawn.
TEST(SignParts, EditingAndOldFramesAtTheEdgesOfTheIntRange)
{
    TSignGlyph g;
    g.Selected = 1;
    g.CentreX = kIntMax;
    g.CentreY = kIntMin;
    // Moving holds the centre of a plain part to 0 to 100, so one step from the ends of the int
    // range brings it back to the nearest bound.
    g.Move(1, 1);
    EXPECT_EQ(g.CentreX, 100);
    EXPECT_EQ(g.CentreY, 0);
    g.Width = kIntMax;
    g.Height = kIntMin;
    // Growing has no such bounds but stops at the ends of the int range: the width stays, the
    // height goes up by 1, and the two steps down that follow would pass the end, so it stops
    // there.
    g.Grow(1);
    EXPECT_EQ(g.Width, kIntMax);
    EXPECT_EQ(g.Height, kIntMin + 1);
    g.Grow(-2);
    EXPECT_EQ(g.Height, kIntMin);
    // Mirrored and turned half round, direction 0 becomes 20: down by half the height.
    g.CentreY = kIntMax;
    g.Height = kIntMax;
    // The centre is already at the end of the range, so moving down by half of the largest height
    // must leave it there. The temporary database has no glyphs and lives until the call is over.
    g.Flip(*DiagonalGlyphs({}));
    EXPECT_EQ(g.Direction, 20);
    EXPECT_EQ(g.CentreY, kIntMax);

    TSignFace face;
    face.CentreX = kIntMax;
    face.CentreY = kIntMin;
    // The face stays where it is; a plain addition would overflow in x and give kIntMin + 1 in y.
    face.Move(1, 1);
    EXPECT_EQ(face.CentreX, kIntMax);
    EXPECT_EQ(face.CentreY, kIntMin);

    TSignHead head;
    head.Selected = 1;
    head.CentreX = head.Face.CentreX = kIntMax;
    head.CentreY = head.Face.CentreY = kIntMin;
    head.Move(1, 1);
    EXPECT_EQ(head.Face.CentreX, kIntMax);
    EXPECT_EQ(head.Face.CentreY, kIntMin);

    TSignShoulder shoulder;
    shoulder.Selected = 1;
    shoulder.CentreX = kIntMax;
    shoulder.CentreY = kIntMin;
    // A shoulder has narrower bounds than a plain glyph: the step ends at 52 in x and 56 in y, not
    // at 100 and 0.
    shoulder.Move(1, 1);
    EXPECT_EQ(shoulder.CentreX, 52);
    EXPECT_EQ(shoulder.CentreY, 56);

    // Old-style frames of the largest kinds name glyphs that are not there; the part is drawn.
    TDwFileIO file;
    TCompositionDB db(file);
    TComposition c;
    // The glyph number of a frame is worked out from its kind (kind 1 of a head is glyph 200),
    // which must not overflow here. The glyph database below has version 1, as frames are not
    // drawn for version 2.
    c.HeadKind = kIntMax;
    c.ShoulderKind = kIntMax;
    c.Elements.push_back(Glyph(0x10));
    auto glyphs = DiagonalGlyphs({0x10}, 1);
    Drawn d;
    db.DrawComposition(*glyphs, c, nullptr, {0, 0, 100, 100}, false, d.canvas);
    EXPECT_EQ(d.spansX().size(), 1u);
}
