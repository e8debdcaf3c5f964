// A picture whose drawing costs more than its size allows stops where it
// got: what it drew stays, the context is left as it was given, and the
// caller goes on.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/tests/CostlyPictures.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

// Draws onto a raster surface and reports each call as costing `perCall`:
// the player's bound is tried without depending on what a shape costs.
class CostlyBackend : public DcBackend {
public:
    CostlyBackend(RasterSurface& s, std::uint64_t perCall) : inner_(s), perCall_(perCall) {}
    Size deviceSize() const override { return inner_.deviceSize(); }
    void stateChanged(const DcState& st, DcItem item) override { inner_.stateChanged(st, item); }
    void saved(const DcState& st, int depth) override { inner_.saved(st, depth); }
    void restored(const DcState& st, int dropped) override { inner_.restored(st, dropped); }
    void draw(const DcState& st, const DrawCall& c) override
    {
        inner_.draw(st, c);
        work_ += perCall_;
    }
    COLORREF pixel(Point p) const override { return inner_.pixel(p); }
    std::uint64_t drawWork() const override { return work_; }

private:
    RasterBackend inner_;
    std::uint64_t perCall_;
    std::uint64_t work_ = 0;
};

constexpr int kSide = 40;

// Ten 4-pixel-wide columns, left to right, each in a colour of its own.
std::vector<uint8_t> columnsEmf()
{
    EmfWriter w(kSide, kSide, 12);
    w.rec(EMR_SELECTOBJECT, {int(0x80000000u | NULL_PEN)});
    for (int i = 0; i < 10; ++i) {
        w.rec(EMR_CREATEBRUSHINDIRECT, {1 + i, BS_SOLID, 0x000010 * (i + 1), 0});
        w.rec(EMR_SELECTOBJECT, {1 + i});
        w.rec(EMR_RECTANGLE, {4 * i, 0, 4 * i + 5, kSide + 1});
    }
    return w.bytes();
}

std::vector<uint8_t> columnsWmf()
{
    constexpr uint16_t kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
                       kRectangle = 0x041B;
    WmfWriter w(2);
    w.rec(kCreatePen, {PS_NULL, 0, 0, 0, 0}).rec(kSelectObject, {0});
    for (int i = 0; i < 10; ++i) {
        // Colour words: red | green << 8, then blue.
        w.rec(kCreateBrush, {BS_SOLID, 0x10 * (i + 1), 0, 0}).rec(kSelectObject, {1});
        w.rec(kRectangle, {kSide + 1, 4 * i + 5, 0, 4 * i});  // bottom, right, top, left
        w.rec(kDeleteObject, {1});
    }
    return w.bytes();
}

}  // namespace

TEST(DrawBudget, PictureThatDrawsBeyondItsBoundStopsAndKeepsWhatItDrew)
{
    struct Case {
        const char* kind;
        std::function<Status(DeviceContext&)> play;
    };
    const std::vector<uint8_t> emfBytes = columnsEmf(), wmfBytes = columnsWmf();
    const Case cases[] = {
        {"enhanced", [&](DeviceContext& dc) {
             auto emf = Emf::fromBytes(emfBytes);
             EXPECT_TRUE(emf.ok());
             return PlayEnhMetaFile(dc, *emf, {0, 0, kSide, kSide});
         }},
        {"plain", [&](DeviceContext& dc) {
             auto wmf = Wmf::fromBytes(wmfBytes);
             EXPECT_TRUE(wmf.ok());
             return PlayMetaFile(dc, *wmf);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Cheap calls: the whole picture, ten columns.
        {
            RasterSurface s(kSide, kSide);
            CostlyBackend backend(s, 1);
            DeviceContext dc(backend);
            ASSERT_TRUE(c.play(dc).ok());
            EXPECT_EQ(rgbAt(s, 38, 20), 0xA00000u) << "the last column";
        }
        // Each call far beyond any bound: the first column is drawn, then the player stops.
        {
            RasterSurface s(kSide, kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    s.setPixel(x, y, RGB(255, 255, 255));
            CostlyBackend backend(s, std::uint64_t(1) << 50);
            DeviceContext dc(backend);
            const int depth = dc.SaveDepth();
            const Status played = c.play(dc);
            ASSERT_FALSE(played.ok());
            EXPECT_TRUE(DrawBudget::isError(played.error())) << played.error().describe();
            EXPECT_FALSE(ClipBudget::isError(played.error()));
            EXPECT_EQ(rgbAt(s, 1, 20), 0x100000u) << "what was drawn stays";
            EXPECT_EQ(rgbAt(s, 6, 20), 0xFFFFFFu) << "nothing after the bound was passed";
            EXPECT_EQ(dc.SaveDepth(), depth);
            // The caller goes on with the same context.
            dc.FillSolidRect({30, 30, 40, 40}, RGB(0, 0, 255));
            EXPECT_EQ(rgbAt(s, 35, 35), 0x0000FFu);
        }
    }
}

TEST(DrawBudget, BoundGrowsWithThePictureAndTheSurface)
{
    // Work a little under each bound passes; a little over it stops. The
    // bound is a fixed part, a part per byte, and passes over the surface
    // (a row and eight pixels a unit): 160, and one more per 256 bytes.
    struct Case {
        int side;
        std::size_t bytes;
    };
    for (const Case& c : {Case{40, 100}, Case{40, 10'000}, Case{1000, 100}, Case{1000, 10'000}}) {
        const std::uint64_t pass = std::uint64_t(c.side) * (1 + std::uint64_t(c.side) / 8);
        const std::uint64_t bound = (std::uint64_t(1) << 20) + c.bytes * 64 + pass * (160 + c.bytes / 256);
        RasterSurface s(c.side, c.side);
        CostlyBackend under(s, bound), over(s, bound + 1);
        DeviceContext dcUnder(under), dcOver(over);
        DrawBudget budgetUnder(dcUnder, c.bytes), budgetOver(dcOver, c.bytes);
        dcUnder.SetPixel(0, 0, RGB(1, 2, 3));
        dcOver.SetPixel(0, 0, RGB(1, 2, 3));
        EXPECT_FALSE(budgetUnder.exceeded()) << c.side << " " << c.bytes;
        EXPECT_TRUE(budgetOver.exceeded()) << c.side << " " << c.bytes;
    }
}

// A surface claimed at the ends of int allows more work per byte than 64
// bits hold: the bound stays at the most they hold instead of wrapping round
// to a small one, which would stop an ordinary picture at once.
TEST(DrawBudget, BoundOfAHugeSurfaceDoesNotWrap)
{
    class HugeBackend : public CostlyBackend {
    public:
        using CostlyBackend::CostlyBackend;
        Size deviceSize() const override { return {INT_MAX, INT_MAX}; }
    };
    for (const std::size_t bytes : {std::size_t(100), std::size_t(1) << 20}) {
        RasterSurface s(kSide, kSide);
        HugeBackend backend(s, std::uint64_t(1) << 62);
        DeviceContext dc(backend);
        DrawBudget budget(dc, bytes);
        dc.SetPixel(0, 0, RGB(1, 2, 3));
        EXPECT_FALSE(budget.exceeded()) << bytes;
    }
}

namespace {

// Collects what the players tell of stopped pictures while it lives.
struct ToldLines {
    std::vector<std::string> lines;
    PictureLog before;
    ToldLines() { before = SetPictureLog([this](const std::string& l) { lines.push_back(l); }); }
    ~ToldLines() { SetPictureLog(std::move(before)); }
};

}  // namespace

// A picture of any costly kind of record, far past what its size allows on
// its surface, is stopped, and told once; each kind is counted by what it
// does. Fills, floods and bitmaps are cheap on a cell: they are tried on a
// page.
TEST(DrawBudget, CostlyPicturesOfEveryKindAreStoppedAndToldOnce)
{
    const struct {
        const char* name;
        Hostile kind;
        int w, h;
        size_t kb;
    } kinds[] = {
        {"whole-surface rectangles", kRects, 400, 400, 16},
        {"fonts near the largest size", kFonts, 80, 60, 16},
        {"characters a pixel apart", kSteppedText, 400, 400, 16},
        {"stretched bitmaps", kBitmaps, 400, 400, 16},
        {"flood fills", kFloods, 200, 200, 16},
        {"wide pens", kWidePens, 80, 60, 16},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> bytes = HostilePicture(k.kind, k.w, k.h, k.kb * 1024);
        auto emf = Emf::fromBytes(bytes);
        ASSERT_TRUE(emf.ok());
        ToldLines told;
        RasterSurface s(k.w, k.h);
        RasterBackend backend(s);
        DeviceContext dc(backend);
        const Status played = PlayEnhMetaFile(dc, *emf, {0, 0, k.w, k.h});
        ASSERT_FALSE(played.ok());
        EXPECT_TRUE(DrawBudget::isError(played.error())) << played.error().describe();
        ASSERT_EQ(told.lines.size(), 1u);
        EXPECT_NE(told.lines[0].find("stopped"), std::string::npos) << told.lines[0];
    }
}

// Single pixels cost a unit each: 64 KB of them stays far under the bound,
// but they are counted.
TEST(DrawBudget, PixelsAreCounted)
{
    const std::vector<uint8_t> bytes = HostilePicture(kPixels, 80, 60, 64 * 1024);
    auto emf = Emf::fromBytes(bytes);
    ASSERT_TRUE(emf.ok());
    RasterSurface s(80, 60);
    RasterBackend backend(s);
    DeviceContext dc(backend);
    ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 0, 80, 60}).ok());
    // 12-byte parameters and an 8-byte head a pixel.
    EXPECT_GE(dc.DrawWork(), 64u * 1024 / 20 - 16);
}

// Ordinary pictures, the sample set's clip art and a page of words, are
// drawn whole from a small cell to a printed page, and nothing is told.
TEST(DrawBudget, OrdinaryPicturesAreNeverStopped)
{
    std::vector<std::vector<uint8_t>> pictures = ClipArt();
    pictures.push_back(WordsEmf(400, 300, 16 * 1024));
    pictures.push_back(columnsEmf());
    ToldLines told;
    for (const auto& [w, h] : {std::pair{48, 32}, std::pair{80, 60}, std::pair{1000, 1000}})
        for (size_t i = 0; i < pictures.size(); ++i) {
            auto emf = Emf::fromBytes(pictures[i]);
            ASSERT_TRUE(emf.ok());
            RasterSurface s(w, h);
            RasterBackend backend(s);
            DeviceContext dc(backend);
            const Status played = PlayEnhMetaFile(dc, *emf, {0, 0, w, h});
            EXPECT_TRUE(played.ok()) << i << " on " << w << "x" << h << ": " << played.error().describe();
            EXPECT_LT(dc.DrawWork(), DrawBudget::boundFor(emf->bits().size(), {w, h}) / 3) << i;
        }
    EXPECT_TRUE(told.lines.empty());
}
