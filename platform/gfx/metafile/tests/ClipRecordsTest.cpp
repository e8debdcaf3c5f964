// Pictures of thousands of clip records over a clip of thousands of
// rectangles: they play whole and clip to the right pixels, and a picture
// whose clipping cannot be bounded by its size is stopped where it got.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/WmfToEmf.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

constexpr int kWidth = 64;
constexpr int kRows = 4000;
constexpr uint32_t kBlue = 0x0000FF;

// Row y of the clip is one rectangle of 8 pixels from 13 (y mod 4): in
// four steps, [0, 8), [13, 21), [26, 34) and [39, 47).
int ClipLeft(int y) { return 13 * (y % 4); }

// The edit of row y: by y mod 4, a 2-pixel hole inside the row (row at 0),
// a rectangle right of the clip (row at 13), the right end of the row from
// 32 on, past the clip's edge (row at 26); the fourth rows intersect, with a
// rectangle around the clip or its box exactly (row at 39). The last
// record, row 3999, clips to (1, 1)-(46, 3999), inside the clip's box.
struct Edit {
    bool exclude;
    Rect r;
};
Edit EditOfRow(int y)
{
    const int x = ClipLeft(y);
    switch (y % 4) {
    case 0: return {true, {x + 2, y, x + 4, y + 1}};
    case 1: return {true, {70, y, 90, y + 1}};
    case 2: return {true, {x + 6, y, x + 20, y + 1}};
    default:
        if (y == kRows - 1)
            return {false, {1, 1, 46, kRows - 1}};
        if (y % 8 == 3)
            return {false, {-1000, -1000, 1000, 10000}};
        return {false, {0, 0, 47, kRows}};
    }
}

// What is left of row y after every edit, worked out row kind by row kind:
// rows 0 and 3999 and columns 0 and 46 on are gone; the holed rows keep
// [1, 2) and [4, 8), the edged rows [26, 32), the others their 8 pixels
// less column 46.
bool Clipped(int x, int y)
{
    if (y < 1 || y >= kRows - 1 || x < 1 || x >= 46)
        return false;
    switch (y % 4) {
    case 0: return x == 1 || (x >= 4 && x < 8);
    case 1: return x >= 13 && x < 21;
    case 2: return x >= 26 && x < 32;
    default: return x >= 39 && x < 46;
    }
}

// Rows 1 to 3998 hold 999 holed rows (5 pixels), 1,000 whole ones (8),
// 1,000 edged ones (6) and 999 of the last step (7).
constexpr int kClippedPixels = 999 * 5 + 1000 * 8 + 1000 * 6 + 999 * 7;

void ExpectClippedFill(const RasterSurface& surface)
{
    int blue = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t want = Clipped(x, y) ? kBlue : kWhite;
            const uint32_t got = rgbAt(surface, x, y);
            blue += got == kBlue;
            ASSERT_EQ(got, want) << "at " << x << "," << y;
        }
    EXPECT_EQ(blue, kClippedPixels);
}

// The clip as region data of one rectangle per row.
std::vector<uint8_t> ClipRegionRecord(int rows)
{
    Bytes rgn;
    rgn.u32(32).u32(1).u32(uint32_t(rows)).u32(uint32_t(16 * rows)).longs({0, 0, 47, rows});
    for (int y = 0; y < rows; ++y)
        rgn.longs({ClipLeft(y), y, ClipLeft(y) + 8, y + 1});
    Bytes p;
    p.u32(uint32_t(rgn.v.size())).u32(RGN_COPY).raw(rgn.v);
    return p.v;
}

EmfWriter& BlueBrushWithoutPen(EmfWriter& w)
{
    return w.rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0})
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SELECTOBJECT, {kNullPen});
}

struct ClipCanvas {
    RasterSurface surface{kWidth, kRows};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
};

constexpr uint16_t kWmfExclude = 0x0415;
constexpr uint16_t kWmfIntersect = 0x0416;
constexpr uint16_t kWmfCreatePen = 0x02FA;
constexpr uint16_t kWmfCreateBrush = 0x02FC;
constexpr uint16_t kWmfSelectObject = 0x012D;
constexpr uint16_t kWmfRectangle = 0x041B;

}  // namespace

// 4,000 rectangles of clip, then 4,000 exclusions and intersections each
// outside, at the edge of, or inside the clip (a picture of 160 KB), then a
// fill over all: every pixel is clipped as the records say.
TEST(ClipRecords, FourThousandEditsOfAClipOfFourThousandRectangles)
{
    EmfWriter w(kWidth, kRows, 2);
    BlueBrushWithoutPen(w).rec(EMR_EXTSELECTCLIPRGN, ClipRegionRecord(kRows));
    for (int y = 0; y < kRows; ++y) {
        const Edit e = EditOfRow(y);
        w.rec(e.exclude ? EMR_EXCLUDECLIPRECT : EMR_INTERSECTCLIPRECT, {e.r.left, e.r.top, e.r.right, e.r.bottom});
    }
    w.rec(EMR_RECTANGLE, {-1, -1, kWidth + 1, kRows + 1});
    const std::vector<uint8_t> bytes = w.bytes();
    ASSERT_LT(bytes.size(), 170000u);
    auto emf = Emf::fromBytes(bytes);
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    ClipCanvas c;
    Status s = PlayEnhMetaFile(c.dc, *emf, {0, 0, kWidth, kRows});
    ASSERT_TRUE(s.ok()) << s.error().describe();
    ExpectClippedFill(c.surface);
}

// The same in a plain metafile, which cannot select a region: the clip of
// one rectangle per row is cut out of the surface by two exclusions a row
// (each reaching the surface's edge), then edited as above.
TEST(ClipRecords, PlainMetafileCutsAndEditsAClipOfFourThousandRectangles)
{
    WmfWriter w(2);
    // Rectangles are stored bottom, right, top, left.
    for (int y = 0; y < kRows; ++y) {
        w.rec(kWmfExclude, {y + 1, ClipLeft(y), y, 0});
        w.rec(kWmfExclude, {y + 1, kWidth, y, ClipLeft(y) + 8});
    }
    for (int y = 0; y < kRows; ++y) {
        const Edit e = EditOfRow(y);
        w.rec(e.exclude ? kWmfExclude : kWmfIntersect, {e.r.bottom, e.r.right, e.r.top, e.r.left});
    }
    w.rec(kWmfCreatePen, {PS_NULL, 0, 0, 0, 0})
        .rec(kWmfCreateBrush, {BS_SOLID, 0x0000, 0x00FF, 0})  // blue as 0x00BBGGRR in two words
        .rec(kWmfSelectObject, {0})
        .rec(kWmfSelectObject, {1})
        .rec(kWmfRectangle, {kRows + 1, kWidth + 1, -1, -1});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    ClipCanvas c;
    Status s = PlayMetaFile(c.dc, *wmf);
    ASSERT_TRUE(s.ok()) << s.error().describe();
    ExpectClippedFill(c.surface);
}

// Each row takes a hole out of the caller's clip of 4,000 rectangles and is
// then filled: every fill reads the whole clip again, so the work grows with
// rows times clip while the picture grows with rows. The player stops once
// the work passes the bound of the picture's size: the first rows are
// drawn, the last are not, the context is left as it was given, and
// drawing goes on after.
TEST(ClipRecords, APictureWhoseClippingOutgrowsItsSizeStopsWhereItGot)
{
    constexpr int rows = 400;
    EmfWriter w(kWidth, kRows, 2);
    BlueBrushWithoutPen(w);
    for (int y = 0; y < rows; ++y) {
        w.rec(EMR_EXCLUDECLIPRECT, {ClipLeft(y) + 2, y, ClipLeft(y) + 4, y + 1});
        w.rec(EMR_RECTANGLE, {-1, y - 1, kWidth + 1, y + 1});
    }
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    ClipCanvas c;
    std::vector<Rect> clipRects;
    for (int y = 0; y < kRows; ++y)
        clipRects.push_back({ClipLeft(y), y, ClipLeft(y) + 8, y + 1});
    const Region clip = Region::FromRects(clipRects);
    c.dc.SelectClipRgn(&clip);
    const int depth = c.dc.SaveDepth();
    Status s = PlayEnhMetaFile(c.dc, *emf, {0, 0, kWidth, kRows});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, ErrorKind::Unsupported) << s.error().describe();
    // Row 0: [0, 8) less its hole [2, 4).
    EXPECT_EQ(rgbAt(c.surface, 1, 0), kBlue);
    EXPECT_EQ(rgbAt(c.surface, 2, 0), kWhite);
    EXPECT_EQ(rgbAt(c.surface, 4, 0), kBlue);
    // The last row was never reached: [39, 47) stays white.
    EXPECT_EQ(rgbAt(c.surface, 40, rows - 1), kWhite);
    EXPECT_EQ(c.dc.SaveDepth(), depth);
    ASSERT_TRUE(c.dc.state().clip.has_value());
    EXPECT_EQ(*c.dc.state().clip, clip);
    // The caller draws on.
    c.dc.SetPixel(40, rows - 1, 0x00FF00);
    EXPECT_EQ(rgbAt(c.surface, 40, rows - 1), 0x00FF00u);
}

// A plain metafile stopped so is converted as far as it got: the picture
// keeps what it drew before it was stopped.
TEST(ClipRecords, AStoppedPlainMetafileConvertsAsFarAsItGot)
{
    WmfWriter w(1);
    w.rec(kWmfCreateBrush, {0, 0x00FF, 0x00, 0}).rec(kWmfSelectObject, {0});
    // Cut one rectangle per row, each row filled after its cut: the
    // recorder is handed the whole clip after every cut.
    for (int y = 0; y < 1200; ++y) {
        w.rec(kWmfExclude, {y + 1, ClipLeft(y), y, 0});
        w.rec(kWmfRectangle, {y + 2, kWidth, y, 0});
    }
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    Status played = [&] {
        ClipCanvas c;
        return PlayMetaFile(c.dc, *wmf);
    }();
    ASSERT_FALSE(played.ok());
    auto emf = ConvertWmfToEmf(*wmf);
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    EXPECT_GT(emf->records().size(), 10u);
}
