#include "platform/gfx/metafile/Wmf.h"

#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/WmfToEmf.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kCreatePen = 0x02FA;
constexpr uint16_t kCreateBrush = 0x02FC;
constexpr uint16_t kCreatePalette = 0x00F7;
constexpr uint16_t kRectangle = 0x041B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kStretchDib = 0x0F43;
constexpr uint16_t kRestoreDC = 0x0127;
constexpr uint16_t kSaveDC = 0x001E;

// Pen: style, width (x, y), colour as two words (red|green<<8, blue).
// Brush: style, colour as two words, hatch.
WmfWriter boxMetafile() {
    WmfWriter w(2);
    w.rec(kCreatePen, {0, 1, 0, 0x0000, 0x00})          // black pen, slot 0
        .rec(kCreateBrush, {0, 0x00FF, 0x00, 0})         // red brush, slot 1
        .rec(kSelectObject, {0})
        .rec(kSelectObject, {1})
        .rec(kRectangle, {5, 6, 2, 2});                  // bottom, right, top, left
    return w;
}

struct WmfCanvas {
    RasterSurface surface{12, 12};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
};

}  // namespace

TEST(Wmf, PlainMetafileDrawsWithItsObjects) {
    auto wmf = Wmf::fromBytes(boxMetafile().bytes());
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    EXPECT_FALSE(wmf->placeable().has_value());
    EXPECT_EQ(wmf->objectCount(), 2);
    WmfCanvas c;
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    // Outline on the left/top and on right − 1/bottom − 1; red inside; nothing at right/bottom.
    EXPECT_EQ(rgbAt(c.surface, 2, 3), 0x000000u);
    EXPECT_EQ(rgbAt(c.surface, 5, 3), 0x000000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 4), 0x000000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 4, 3), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 6, 3), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 3, 5), 0xFFFFFFu);
}

TEST(Wmf, PlaceableHeaderKeepsBoundsAndChecksum) {
    auto plain = boxMetafile().bytes();
    Bytes h;
    h.u32(0x9AC6CDD7).u16(0).i16(-10).i16(-20).i16(30).i16(40).u16(1440).u32(0);
    uint16_t sum = PlaceableChecksum(h.v);
    h.u16(sum).raw(plain);
    auto wmf = Wmf::fromBytes(h.v);
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    ASSERT_TRUE(wmf->placeable().has_value());
    EXPECT_EQ(wmf->placeable()->bounds, (Rect{-10, -20, 30, 40}));
    EXPECT_EQ(wmf->placeable()->inch, 1440);
    EXPECT_TRUE(wmf->placeable()->checksumValid);
    // The stored bits leave the placeable header out.
    EXPECT_EQ(wmf->bits(), plain);

    h.v[20] ^= 0xFF;
    wmf = Wmf::fromBytes(h.v);
    ASSERT_TRUE(wmf.ok());
    EXPECT_FALSE(wmf->placeable()->checksumValid);
}

// Some drawing programs count the 22-byte placeable header in the metafile's
// size field. Such a file is read when the size overshoots by exactly that
// header and its records end with the end record; every other overshoot
// stays a truncated file.
TEST(Wmf, PlaceableSizeThatCountsItsOwnHeader) {
    auto placeable = [](std::vector<uint8_t> plain, int sizeExtraBytes) {
        // The size field: the metafile's own bytes and the extra ones, in words.
        const uint32_t words = uint32_t((plain.size() + size_t(sizeExtraBytes)) / 2);
        for (int i = 0; i < 4; ++i)
            plain[6 + size_t(i)] = uint8_t(words >> (8 * i));
        Bytes h;
        h.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(8).i16(8).u16(1440).u32(0);
        h.u16(PlaceableChecksum(h.v)).raw(plain);
        return h.v;
    };
    const auto plain = boxMetafile().bytes();
    auto wmf = Wmf::fromBytes(placeable(plain, 22));
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    // The size is set right, so that the stored bits read again without the header.
    EXPECT_EQ(wmf->bits(), plain);
    EXPECT_TRUE(Wmf::fromBytes(wmf->bits()).ok());
    WmfCanvas c;
    auto picture = Picture::load(placeable(plain, 22));
    ASSERT_TRUE(picture.ok()) << picture.error().describe();
    ASSERT_TRUE(picture->Draw(c.dc, {0, 0, 8, 8}).ok());
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0xFF0000u);

    std::vector<uint8_t> noEnd(plain.begin(), plain.end() - 6);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case refused[] = {
        {"overshoot by the header without the end record", placeable(noEnd, 22)},
        {"overshoot by 20", placeable(plain, 20)},
        {"overshoot by 24", placeable(plain, 24)},
        {"plain metafile overshooting by 22", [&] {
             auto v = placeable(plain, 22);
             return std::vector<uint8_t>(v.begin() + 22, v.end());
         }()},
    };
    for (const Case& k : refused) {
        auto r = Wmf::fromBytes(k.file);
        ASSERT_FALSE(r.ok()) << k.name;
        EXPECT_EQ(r.error().detail, "metafile truncated") << k.name;
    }
}

TEST(Wmf, MetafileWindowMeetsTheCallersViewport) {
    // The caller maps the picture onto 10 x 10 pixels; the metafile's window is 100 x 100.
    WmfWriter w(2);
    w.rec(kSetWindowExt, {100, 100})
        .rec(kCreatePen, {5, 0, 0, 0, 0})  // null pen
        .rec(kCreateBrush, {0, 0xFF00, 0x00, 0})  // green
        .rec(kSelectObject, {0})
        .rec(kSelectObject, {1})
        .rec(kRectangle, {60, 60, 20, 20});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok());
    WmfCanvas c;
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(1, 1);
    c.dc.SetViewportExt(10, 10);
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0x00FF00u);
    EXPECT_EQ(rgbAt(c.surface, 4, 4), 0x00FF00u);
    EXPECT_EQ(rgbAt(c.surface, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 7, 7), 0xFFFFFFu);
}

TEST(Wmf, StretchedBitmapRecord) {
    // A 2 x 1 bitmap, red then blue, stretched to 4 x 2 at (1, 1).
    auto dib = Dib::create(2, 1, 24).value();
    dib.setPixel(0, 0, 0xFF0000);
    dib.setPixel(1, 0, 0x0000FF);
    Bytes p;
    p.u32(0x00CC0020).u16(0);          // SRCCOPY, RGB colours
    p.words({1, 2, 0, 0, 2, 4, 1, 1});  // src h, w, y, x; dest h, w, y, x
    p.raw(dib.toPacked());
    WmfWriter w(0);
    w.rec(kStretchDib, p.v);
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok());
    WmfCanvas c;
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    EXPECT_EQ(rgbAt(c.surface, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 2, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 1), 0x0000FFu);
    EXPECT_EQ(rgbAt(c.surface, 4, 2), 0x0000FFu);
    EXPECT_EQ(rgbAt(c.surface, 5, 1), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 1, 3), 0xFFFFFFu);
}

TEST(Wmf, BrokenFilesAreRefusedBeforePlaying) {
    auto good = boxMetafile().bytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    auto overrun = good;
    overrun[18] = 0xFF;  // first record claims 255 words
    auto tiny = good;
    tiny[18] = 2;  // a record smaller than its own header
    tiny[19] = tiny[20] = tiny[21] = 0;
    auto sizeTooBig = good;
    sizeTooBig[6] = 0xFF;  // header size beyond the file
    sizeTooBig[9] = 0x7F;
    auto wrongType = good;
    wrongType[0] = 3;
    std::vector<uint8_t> cut(good.begin(), good.begin() + 10);
    std::vector<Case> cases = {
        {"overrunning record", overrun}, {"record below 3 words", tiny}, {"size beyond file", sizeTooBig},
        {"type 3", wrongType},          {"header cut", cut},             {"placeable cut", {0xD7, 0xCD, 0xC6, 0x9A, 0}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Wmf::fromBytes(c.data).ok()) << c.name;
}

TEST(Wmf, BadObjectsStopThePlayback) {
    struct Case {
        const char* name;
        WmfWriter w;
    };
    std::vector<Case> cases;
    cases.push_back({"select past the table", WmfWriter(2)});
    cases.back().w.rec(kSelectObject, {7});
    cases.push_back({"select an empty slot", WmfWriter(2)});
    cases.back().w.rec(kSelectObject, {1});
    cases.push_back({"delete an empty slot", WmfWriter(2)});
    cases.back().w.rec(kDeleteObject, {0});
    cases.push_back({"table full", WmfWriter(1)});
    cases.back().w.rec(kCreateBrush, {0, 0, 0, 0}).rec(kCreateBrush, {0, 0, 0, 0});
    cases.push_back({"huge palette count", WmfWriter(2)});
    cases.back().w.rec(kCreatePalette, {0x300, 0xFFFF, 0, 0});
    cases.push_back({"polygon count past its record", WmfWriter(0)});
    cases.back().w.rec(0x0324, {500, 1, 1, 2, 2});
    cases.push_back({"short rectangle", WmfWriter(0)});
    cases.back().w.rec(kRectangle, {1, 2});
    for (auto& c : cases) {
        auto wmf = Wmf::fromBytes(c.w.bytes());
        ASSERT_TRUE(wmf.ok()) << c.name;
        WmfCanvas cv;
        EXPECT_FALSE(PlayMetaFile(cv.dc, *wmf).ok()) << c.name;
    }
}

TEST(Wmf, RestoresOnlyItsOwnSaves) {
    WmfWriter w(0);
    w.rec(kSaveDC, {}).rec(kSetMapMode, {MM_LOMETRIC}).rec(kRestoreDC, {-5}).rec(kSaveDC, {});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok());
    WmfCanvas c;
    ASSERT_EQ(c.dc.SaveDC(), 1);
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    EXPECT_EQ(c.dc.SaveDepth(), 1);
    EXPECT_EQ(c.dc.GetMapMode(), MM_TEXT);
}

TEST(Wmf, ConvertsToAnEnhancedMetafileThatDrawsTheSame) {
    // A 12 x 12 unit window with the box metafile in it, played onto 12 x 12 pixels both ways.
    WmfWriter w(2);
    w.rec(kSetWindowExt, {12, 12})
        .rec(kCreatePen, {0, 1, 0, 0x0000, 0x00})
        .rec(kCreateBrush, {0, 0x00FF, 0x00, 0})
        .rec(kSelectObject, {0})
        .rec(kSelectObject, {1})
        .rec(kRectangle, {5, 6, 2, 2});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok());
    EXPECT_EQ(wmf->window(), (Rect{0, 0, 12, 12}));
    EXPECT_EQ(wmf->himetricSize(), (Size{318, 318}));  // 12 pixels at 96 per inch
    auto emf = ConvertWmfToEmf(*wmf);
    ASSERT_TRUE(emf.ok()) << emf.error().describe();

    WmfCanvas direct, converted;
    ASSERT_TRUE(PlayMetaFile(direct.dc, *wmf).ok());
    ASSERT_TRUE(PlayEnhMetaFile(converted.dc, *emf, {0, 0, 12, 12}).ok());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(rgbAt(converted.surface, x, y), rgbAt(direct.surface, x, y)) << x << "," << y;
}

TEST(Wmf, ExcludedClipAndScaledWindow) {
    // Window 20 x 20 scaled by 1/2 to 10 x 10 on a 10-pixel viewport: units are pixels.
    WmfWriter w(2);
    w.rec(kSetMapMode, {MM_ANISOTROPIC})
        .rec(kSetWindowExt, {20, 20})
        .rec(0x020E, {10, 10})                 // viewport extent
        .rec(0x0410, {2, 1, 2, 1})             // window extent × 1/2
        .rec(0x0415, {6, 6, 2, 2})             // exclude (2, 2)-(6, 6)
        .rec(kCreatePen, {5, 0, 0, 0, 0})
        .rec(kCreateBrush, {0, 0x00FF, 0x00, 0})
        .rec(kSelectObject, {0})
        .rec(kSelectObject, {1})
        .rec(kRectangle, {10, 10, 0, 0});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok());
    WmfCanvas c;
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    EXPECT_EQ(rgbAt(c.surface, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 7, 4), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 11, 4), 0xFFFFFFu);
}

TEST(Wmf, NewObjectsTakeTheLowestFreeSlotOfAFullTable) {
    // A table of 65,535 slots filled to the last, then that slot freed and
    // taken 50,000 times: each new object finds its slot at once.
    constexpr int slots = 65535;
    WmfWriter w{uint16_t(slots)};
    for (int i = 0; i < slots - 1; ++i)
        w.rec(kCreatePen, {0, 1, 0, 0x0000, 0x00});
    for (int i = 0; i < 50000; ++i)
        w.rec(kCreatePen, {0, 1, 0, 0x0000, 0x00}).rec(kDeleteObject, {slots - 1});
    // Slots 3 and 9 freed in that order: the red brush takes 3, the blue one 9.
    w.rec(kDeleteObject, {3})
        .rec(kDeleteObject, {9})
        .rec(kCreateBrush, {0, 0x00FF, 0x00, 0})
        .rec(kCreateBrush, {0, 0x0000, 0xFF, 0})
        .rec(kSelectObject, {3})
        .rec(kRectangle, {5, 5, 1, 1})
        .rec(kSelectObject, {9})
        .rec(kRectangle, {11, 11, 7, 7});
    auto wmf = Wmf::fromBytes(w.bytes());
    ASSERT_TRUE(wmf.ok()) << wmf.error().describe();
    WmfCanvas c;
    ASSERT_TRUE(PlayMetaFile(c.dc, *wmf).ok());
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 9, 9), 0x0000FFu);
}
