/*
 * Builds small bitmap, placeable and enhanced metafile pictures in memory and draws them through
 * Picture onto a white 20 x 20 surface. The bytes go to Picture::load, the kind and himetric size
 * are compared, then Draw or Render paints through a DeviceContext and single pixels are read back
 * as 0xRRGGBB. The bitmap and placeable tests also read pixels just outside the destination, so a
 * picture that spills over fails. Each drawing gets a PictureCanvas of its own, so no paint
 * carries over from one case to the next.
 */
#include "platform/gfx/image/Picture.h"

#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/Wmf.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

uint32_t at(const RasterSurface& s, int x, int y) { return RasterSurface::toNative(s.getPixel(x, y)); }

// 2 x 2 at 96 dpi: red top row, blue bottom row; in a BMP file.
std::vector<uint8_t> twoRowBmp() {
    auto d = Dib::create(2, 2, 24).value();
    d.setPixel(0, 0, 0xFF0000);
    d.setPixel(1, 0, 0xFF0000);
    d.setPixel(0, 1, 0x0000FF);
    d.setPixel(1, 1, 0x0000FF);
    // 96 dots per inch is 96 / 0.0254 = 3779.5 dots per metre, rounded up to 3780.
    d.setPelsPerMeter(3780, 3780);
    auto packed = d.toPacked();
    std::vector<uint8_t> f = {'B', 'M'};
    putU32(f, uint32_t(14 + packed.size()));
    putU32(f, 0);
    // The pixel bits start after the 14-byte file header and the 40-byte info header, as 24-bit
    // pixels need no colour table.
    putU32(f, 54);
    f.insert(f.end(), packed.begin(), packed.end());
    return f;
}

// The order of the members matters: the backend is built on the surface and the context on the
// backend, and members are initialised in the order they are declared.
struct PictureCanvas {
    RasterSurface surface{20, 20};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
};

}  // namespace

TEST(Picture, BitmapSizesAndUprightRendering) {
    auto p = Picture::load(twoRowBmp());
    ASSERT_TRUE(p.ok()) << p.error().describe();
    EXPECT_EQ(p->kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(p->pixelSize(), (Size{2, 2}));
    // 2 pixels / 3780 per metre is 0.529 mm, or 52.9 hundredths of a millimetre, which rounds to
    // 53.
    EXPECT_EQ(p->himetricSize(), (Size{53, 53}));
    Size hm = p->himetricSize();

    struct Case {
        const char* name;
        int x, y, cx, cy, ySrc, cySrc;
    };
    // The usual way (top of the source first, downward) and the way the
    // sheet's pictures are drawn (from the bottom edge, negative height).
    const Case cases[] = {
        {"top first", 2, 2, 8, 8, hm.cy, -hm.cy},
        {"from the bottom", 2, 10, 8, -8, 0, hm.cy},
    };
    for (const auto& c : cases) {
        PictureCanvas cv;
        ASSERT_TRUE(p->Render(cv.dc, c.x, c.y, c.cx, c.cy, 0, c.ySrc, hm.cx, c.cySrc).ok()) << c.name;
        // Both cases cover 2..9 on each axis, four surface pixels to a source pixel: rows 2..5 are
        // red and rows 6..9 blue.
        EXPECT_EQ(at(cv.surface, 3, 3), 0xFF0000u) << c.name;
        EXPECT_EQ(at(cv.surface, 8, 5), 0xFF0000u) << c.name;
        EXPECT_EQ(at(cv.surface, 3, 7), 0x0000FFu) << c.name;
        EXPECT_EQ(at(cv.surface, 9, 9), 0x0000FFu) << c.name;
        EXPECT_EQ(at(cv.surface, 10, 10), 0xFFFFFFu) << c.name;
        EXPECT_EQ(at(cv.surface, 1, 1), 0xFFFFFFu) << c.name;
    }

    // Half the source (its lower half) fills the whole destination.
    PictureCanvas cv;
    ASSERT_TRUE(p->Render(cv.dc, 0, 0, 4, 4, 0, hm.cy / 2, hm.cx, -hm.cy / 2).ok());
    EXPECT_EQ(at(cv.surface, 1, 1), 0x0000FFu);
    EXPECT_EQ(at(cv.surface, 3, 3), 0x0000FFu);
}

TEST(Picture, PlaceableMetafileIsSizedByItsBoxAndDrawnIntoTheRectangle) {
    // A box of 0..1440 twips (one inch) with a green rectangle over its right half.
    std::vector<uint8_t> f;
    putU32(f, 0x9AC6CDD7);
    putU16(f, 0);
    for (int v : {0, 0, 1440, 1440})
        putI16(f, int16_t(v));
    putU16(f, 1440);
    putU32(f, 0);
    // The checksum covers the fields written so far, so it has to be computed before anything else
    // is appended.
    putU16(f, PlaceableChecksum(f));
    std::vector<uint8_t> recs;
    auto rec = [&](uint16_t fn, std::initializer_list<int> params) {
        // Record sizes count 16-bit words: two for the size itself, one for the function, then the
        // parameters.
        putU32(recs, uint32_t(3 + params.size()));
        putU16(recs, fn);
        for (int v : params)
            putI16(recs, int16_t(v));
    };
    rec(0x02FA, {5, 0, 0, 0, 0});          // null pen
    rec(0x02FC, {0, 0xFF00, 0x00, 0});     // green brush
    rec(0x012D, {0});
    rec(0x012D, {1});
    // Rectangle parameters are stored backwards: bottom, right, top, left.
    rec(0x041B, {1440, 1440, 0, 720});     // right half
    putU32(recs, 3);
    putU16(recs, 0);
    putU16(f, 1);
    putU16(f, 9);
    putU16(f, 0x300);
    putU32(f, uint32_t((18 + recs.size()) / 2));
    putU16(f, 2);
    // The largest record in words: the pen's 3 + 5.
    putU32(f, 8);
    putU16(f, 0);
    f.insert(f.end(), recs.begin(), recs.end());

    auto p = Picture::load(f);
    ASSERT_TRUE(p.ok()) << p.error().describe();
    EXPECT_EQ(p->kind(), Picture::Kind::Wmf);
    EXPECT_EQ(p->himetricSize(), (Size{2540, 2540}));
    PictureCanvas cv;
    ASSERT_TRUE(p->Draw(cv.dc, {0, 0, 10, 10}).ok());
    // The box maps 0..1440 onto 0..10, so the green half starts at x = 5.
    EXPECT_EQ(at(cv.surface, 7, 5), 0x00FF00u);
    EXPECT_EQ(at(cv.surface, 2, 5), 0xFFFFFFu);
    EXPECT_EQ(at(cv.surface, 12, 5), 0xFFFFFFu);
    EXPECT_EQ(cv.dc.GetMapMode(), MM_TEXT);
}

TEST(Picture, EnhancedMetafileAndUnknownBytes) {
    EmfRecorder rec(10, 10);
    {
        DeviceContext dc(rec);
        dc.FillSolidRect({0, 0, 5, 10}, RGB(255, 0, 0));
    }
    auto p = Picture::load(rec.bytes());
    ASSERT_TRUE(p.ok()) << p.error().describe();
    EXPECT_EQ(p->kind(), Picture::Kind::Emf);
    EXPECT_EQ(p->himetricSize(), (Size{300, 300}));
    PictureCanvas cv;
    ASSERT_TRUE(p->Draw(cv.dc, {0, 0, 20, 20}).ok());
    // The 10-pixel picture is doubled to 20, so the red half ends at x = 10.
    EXPECT_EQ(at(cv.surface, 4, 10), 0xFF0000u);
    EXPECT_EQ(at(cv.surface, 12, 10), 0xFFFFFFu);

    EXPECT_FALSE(Picture::load(std::vector<uint8_t>{0, 1, 2, 3}).ok());
    EXPECT_FALSE(Picture::load(std::vector<uint8_t>{}).ok());
}
