#include "platform/gfx/metafile/Emf.h"

#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

// A blue box (2, 2)-(6, 6) drawn with a blue brush and no pen, in a 10 x 10 frame.
EmfWriter blueBox() {
    EmfWriter w(10, 10, 2);
    w.rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0})  // COLORREF blue
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SELECTOBJECT, {kNullPen})
        .rec(EMR_RECTANGLE, {2, 2, 6, 6});
    return w;
}

struct EmfCanvas {
    RasterSurface surface{24, 24};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
};

int countColour(const RasterSurface& s, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += rgbAt(s, x, y) == rgb;
    return n;
}

}  // namespace

TEST(Emf, HeaderAndRecordsAreRead) {
    auto emf = Emf::fromBytes(blueBox().bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    EXPECT_EQ(emf->header().frame, (Rect{0, 0, 1000, 1000}));
    EXPECT_EQ(emf->header().handles, 2);
    auto recs = emf->records();
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs.front().type, EMR_HEADER);
    EXPECT_EQ(recs[4].type, EMR_RECTANGLE);
    EXPECT_EQ(recs.back().type, EMR_EOF);
}

TEST(Emf, FrameIsStretchedOntoTheDestination) {
    auto emf = Emf::fromBytes(blueBox().bytes());
    ASSERT_TRUE(emf.ok());
    // A 10-pixel frame into 20 pixels: the box covers (4, 4)-(12, 12).
    EmfCanvas c;
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, *emf, {0, 0, 20, 20}).ok());
    EXPECT_EQ(rgbAt(c.surface, 5, 5), 0x0000FFu);
    EXPECT_EQ(rgbAt(c.surface, 10, 10), 0x0000FFu);
    EXPECT_EQ(rgbAt(c.surface, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 13, 13), 0xFFFFFFu);
    // The context comes back as it was given.
    EXPECT_EQ(c.dc.SaveDepth(), 0);
    EXPECT_EQ(c.dc.GetCurrentPen(), DeviceContext::GetStockPen(BLACK_PEN));
}

TEST(Emf, OwnMappingAndBitmapRecords) {
    // Window 100 x 100 onto a 10 x 10 viewport: logical 20..60 is pixels 2..6.
    auto dib = Dib::create(2, 1, 24).value();
    dib.setPixel(0, 0, 0xFF0000);
    dib.setPixel(1, 0, 0x00FF00);
    auto packed = dib.toPacked();
    Bytes sd;
    sd.longs({0, 0, 9, 9, 0, 0, 0, 0, 2, 1});  // bounds, dest x y, src x y w h
    uint32_t offBmi = 80, cbBmi = 40, offBits = offBmi + cbBmi, cbBits = uint32_t(packed.size() - 40);
    sd.u32(offBmi).u32(cbBmi).u32(offBits).u32(cbBits).u32(0).u32(0x00CC0020).i32(4).i32(2);
    sd.raw(packed);

    EmfWriter w(10, 10, 2);
    w.rec(EMR_SETMAPMODE, {MM_ANISOTROPIC})
        .rec(EMR_SETWINDOWEXTEX, {100, 100})
        .rec(EMR_SETVIEWPORTEXTEX, {10, 10})
        .rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x00FF00, 0})
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SELECTOBJECT, {kNullPen})
        .rec(EMR_RECTANGLE, {20, 20, 60, 60})
        .rec(EMR_SETMAPMODE, {MM_TEXT})
        .rec(EMR_STRETCHDIBITS, sd.v);
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    EmfCanvas c;
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, *emf, {0, 0, 10, 10}).ok());
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0x00FF00u);
    EXPECT_EQ(rgbAt(c.surface, 1, 3), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(c.surface, 7, 3), 0xFFFFFFu);
    // The bitmap: red on columns 0-1, green on 2-3, two rows.
    EXPECT_EQ(rgbAt(c.surface, 0, 0), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 1), 0x00FF00u);
    EXPECT_EQ(rgbAt(c.surface, 4, 0), 0xFFFFFFu);
}

TEST(Emf, BitsSetWithOnlySomeScanLines) {
    // A 2 x 4 bitmap of which the record carries scan lines 1 and 2 (from the
    // bottom): red on line 1, blue on line 2; drawn from source rows 1..2 at (3, 3).
    auto part = Dib::create(2, 2, 24).value();
    part.setPixel(0, 1, 0xFF0000);
    part.setPixel(1, 1, 0xFF0000);
    part.setPixel(0, 0, 0x0000FF);
    part.setPixel(1, 0, 0x0000FF);
    auto packed = part.toPacked();
    packed[8] = 4;  // the header speaks of the whole bitmap, four lines high
    Bytes p;
    p.longs({0, 0, 9, 9, 3, 3, 0, 1, 2, 2});  // bounds, dest x y, src x y w h
    uint32_t offBmi = 76, cbBmi = 40, offBits = offBmi + cbBmi, cbBits = uint32_t(packed.size() - 40);
    p.u32(offBmi).u32(cbBmi).u32(offBits).u32(cbBits).u32(0).u32(1).u32(2);
    p.raw(packed);
    EmfWriter w(10, 10, 1);
    w.rec(EMR_SETDIBITSTODEVICE, p.v);
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok());
    EmfCanvas c;
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, *emf, {0, 0, 10, 10}).ok());
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0x0000FFu);
    EXPECT_EQ(rgbAt(c.surface, 4, 4), 0xFF0000u);
    EXPECT_EQ(rgbAt(c.surface, 3, 5), 0xFFFFFFu);
}

TEST(Emf, BrokenFilesAreRefusedBeforePlaying) {
    auto good = blueBox().bytes();
    auto put32 = [](std::vector<uint8_t> v, size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.at(at + size_t(i)) = uint8_t(x >> (8 * i));
        return v;
    };
    // The first record after the 88-byte header starts at 88; its size is at 92.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases = {
        {"record overruns", put32(good, 92, 0x10000)},
        {"record size not whole words", put32(good, 92, 26)},
        {"record below 8 bytes", put32(good, 92, 4)},
        {"stated size beyond the file", put32(good, 48, uint32_t(good.size() + 4))},
        {"wrong signature", put32(good, 40, 0x12345678)},
        {"header size beyond the file", put32(good, 4, 0x1000)},
        {"no object table", put32(good, 56, 0)},
        {"description outside the header", put32(put32(good, 60, 40), 64, 80)},
        {"huge palette count", EmfWriter(10, 10, 2).headerPalette(0x40000000).bytes()},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Emf::fromBytes(c.data).ok()) << c.name;
    // The end record's palette must lie inside it.
    auto eof = good;
    size_t at = eof.size() - 20;
    eof = put32(eof, at + 8, 0x01000000);
    EXPECT_FALSE(Emf::fromBytes(eof).ok());
}

TEST(Emf, BadObjectsAndCountsStopThePlayback) {
    struct Case {
        const char* name;
        EmfWriter w;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name) -> EmfWriter& {
        cases.push_back({name, EmfWriter(10, 10, 2)});
        return cases.back().w;
    };
    add("select past the table").rec(EMR_SELECTOBJECT, {9});
    add("select an empty slot").rec(EMR_SELECTOBJECT, {1});
    add("create into slot 0").rec(EMR_CREATEBRUSHINDIRECT, {0, 0, 0, 0});
    add("create past the table").rec(EMR_CREATEPEN, {5, 0, 1, 0, 0});
    add("delete an empty slot").rec(EMR_DELETEOBJECT, {1});
    {
        Bytes p;
        p.u32(1).u16(0x300).u16(0xFFFF).u32(0);
        add("huge palette count").rec(EMR_CREATEPALETTE, p.v);
    }
    add("points past the record").rec(EMR_POLYGON, {0, 0, 9, 9, 1000, 1, 1, 2, 2});
    add("polygon counts disagree").rec(EMR_POLYPOLYGON, {0, 0, 9, 9, 1, 5, 2, 1, 1, 2, 2});
    add("bitmap outside its record")
        .rec(EMR_STRETCHDIBITS, {0, 0, 9, 9, 0, 0, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0xCC0020, 1, 1});
    add("text outside its record").rec(EMR_EXTTEXTOUTW, {0, 0, 9, 9, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0});
    add("short rectangle").rec(EMR_RECTANGLE, {1, 2});
    for (auto& c : cases) {
        auto emf = Emf::fromBytes(c.w.bytes());
        ASSERT_TRUE(emf.ok()) << c.name << ": " << emf.error().describe();
        EmfCanvas cv;
        Status s = PlayEnhMetaFile(cv.dc, *emf, {0, 0, 10, 10});
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_EQ(cv.dc.SaveDepth(), 0) << c.name;
    }
}

TEST(Emf, RestoresOnlyItsOwnSaves) {
    EmfWriter w(10, 10, 1);
    w.rec(EMR_SAVEDC, {}).rec(EMR_RESTOREDC, {-3}).rec(EMR_SAVEDC, {}).rec(EMR_SETBKMODE, {TRANSPARENT});
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok());
    EmfCanvas c;
    c.dc.SaveDC();
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, *emf, {0, 0, 10, 10}).ok());
    EXPECT_EQ(c.dc.SaveDepth(), 1);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
}

TEST(Emf, CallbackRewritesRecordsBeforeTheyPlay) {
    auto emf = Emf::fromBytes(blueBox().bytes());
    ASSERT_TRUE(emf.ok());
    EmfCanvas c;
    int seen = 0;
    // Turn every solid brush black, as a black-and-white playback does; leave out nothing else.
    Status s = EnumEnhMetaFile(c.dc, *emf, {0, 0, 10, 10}, [&](EmfPlayer& player, std::vector<uint8_t>& rec) {
        ++seen;
        uint32_t type = rec[0] | (rec[1] << 8);
        if (type == EMR_CREATEBRUSHINDIRECT) {
            rec[16] = rec[17] = rec[18] = 0;
        }
        return player.playRecord(rec);
    });
    ASSERT_TRUE(s.ok()) << s.error().describe();
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(rgbAt(c.surface, 3, 3), 0x000000u);
    EXPECT_EQ(countColour(c.surface, 0x0000FF), 0);

    // A rewritten record must still be as long as it says.
    EmfCanvas c2;
    s = EnumEnhMetaFile(c2.dc, *emf, {0, 0, 10, 10}, [](EmfPlayer& player, std::vector<uint8_t>& rec) {
        rec.resize(rec.size() - 4);
        return player.playRecord(rec);
    });
    EXPECT_FALSE(s.ok());
}

TEST(Emf, UprightInAYUpSpaceWhenTopIsGivenAsTop) {
    // Logical y grows upward; the rectangle's top is the larger y, as the sheet gives it.
    auto emf = Emf::fromBytes(blueBox().bytes());
    ASSERT_TRUE(emf.ok());
    RasterSurface surface(20, 20);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 200);
    dc.SetWindowExt(200, -200);
    dc.SetViewportExt(20, 20);
    ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 200, 200, 0}).ok());
    // The box sits in the upper left of the picture: device rows 4 to 11.
    EXPECT_EQ(rgbAt(surface, 6, 6), 0x0000FFu);
    EXPECT_EQ(rgbAt(surface, 6, 15), 0xFFFFFFu);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST(Emf, ClipRegionOfSixteenThousandRectanglesClipsTheDrawing) {
    // One rectangle per row, five pixels wide, in four steps across: a
    // region of 16,000 bands in a 256 KB record, then a fill through it.
    constexpr int n = 16000;
    Bytes rgn;
    rgn.u32(32).u32(1).u32(n).u32(16 * n).longs({0, 0, 40, n});
    for (int y = 0; y < n; ++y) {
        int x = 10 * (y % 4);
        rgn.longs({x, y, x + 5, y + 1});
    }
    Bytes p;
    p.u32(uint32_t(rgn.v.size())).u32(RGN_COPY).raw(rgn.v);
    EmfWriter w(40, n, 2);
    w.rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0})
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SELECTOBJECT, {kNullPen})
        .rec(EMR_EXTSELECTCLIPRGN, p.v)
        .rec(EMR_RECTANGLE, {-1, -1, 41, n + 1});
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    RasterSurface surface(40, n);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 0, 40, n}).ok());
    EXPECT_EQ(countColour(surface, 0x0000FF), 5 * n);
    // Row 12345 is the second step: [10, 15).
    EXPECT_EQ(rgbAt(surface, 10, 12345), 0x0000FFu);
    EXPECT_EQ(rgbAt(surface, 14, 12345), 0x0000FFu);
    EXPECT_EQ(rgbAt(surface, 9, 12345), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(surface, 15, 12345), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(surface, 0, n - 1), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(surface, 30, n - 1), 0x0000FFu);
}
