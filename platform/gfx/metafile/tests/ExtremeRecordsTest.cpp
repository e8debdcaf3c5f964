// Records whose coordinates and advances lie at the ends of int, played
// through the normal entry point: each draws what the raster can hold of it.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <cstring>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

std::vector<uint8_t> u32Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Bytes{}.u32(bits).v;
}

// An EMR_EXTTEXTOUTA at (0, 0), with advances when given.
std::vector<uint8_t> textRecord(const std::string& text, const std::vector<int>& dx = {}) {
    const uint32_t padded = uint32_t((text.size() + 3) / 4 * 4);
    Bytes r;
    r.longs({0, 0, 0, 0});  // bounds
    r.u32(1).raw(u32Bits(1.0f)).raw(u32Bits(1.0f));
    r.longs({0, 0});        // reference point
    r.u32(uint32_t(text.size())).u32(76).u32(0);  // characters, string offset, options
    r.longs({0, 0, 0, 0});  // rectangle
    r.u32(dx.empty() ? 0 : 76 + padded);
    for (char ch : text)
        r.u8(uint8_t(ch));
    while (r.v.size() % 4)
        r.u8(0);
    for (int d : dx)
        r.i32(d);
    return r.v;
}

std::vector<uint8_t> textWithAdvances(int a, int b, int c) { return textRecord("abc", {a, b, c}); }

// An EMR_EXTCREATEFONTINDIRECTW of the default face at the given size.
std::vector<uint8_t> fontRecord(uint32_t index, int height, int width) {
    Bytes r;
    r.u32(index).longs({height, width, 0, 0, FW_NORMAL});
    r.u8(0).u8(0).u8(0).u8(ANSI_CHARSET).u8(0).u8(0).u8(0).u8(0);
    for (int i = 0; i < 64; ++i)
        r.u8(0);
    return r.v;
}

// A text in a font of the given size, played onto a 32 x 32 surface.
RasterSurface textInFont(int height, int width, const std::string& text, unsigned align = TA_TOP) {
    EmfWriter w(32, 32, 2);
    w.rec(EMR_EXTCREATEFONTINDIRECTW, fontRecord(1, height, width))
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SETTEXTALIGN, {int(align)})
        .rec(EMR_EXTTEXTOUTA, textRecord(text))
        .rec(EMR_EXTTEXTOUTA, textRecord("W"));
    RasterSurface surface(32, 32);
    auto emf = Emf::fromBytes(w.bytes());
    EXPECT_TRUE(emf.ok()) << emf.error().describe();
    if (!emf.ok())
        return surface;
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    EXPECT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 0, 32, 32}).ok());
    return surface;
}

bool samePixels(const RasterSurface& a, const RasterSurface& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y))
                return false;
    return true;
}

}  // namespace

TEST(ExtremeRecords, BrushOriginAtTheEndsOfIntAnchorsTheHatch) {
    // A cross hatch repeats every 8 pixels: its lines lie where the distance
    // from the origin is a multiple of 8. INT_MIN is one, INT_MAX is 1 short.
    struct Case {
        int ox, oy;
        int lineX, lineY;  // the first vertical and horizontal line
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {INT_MIN, INT_MIN, 0, 0},
        {INT_MIN, INT_MAX, 0, 7},
        {INT_MAX, INT_MIN, 7, 0},
        {INT_MAX, INT_MAX, 7, 7},
    };
    for (const Case& c : cases) {
        EmfWriter w(16, 16, 2);
        w.rec(EMR_SETBRUSHORGEX, {c.ox, c.oy})
            .rec(EMR_CREATEBRUSHINDIRECT, {1, BS_HATCHED, 0x0000FF, HS_CROSS})  // COLORREF red
            .rec(EMR_SELECTOBJECT, {1})
            .rec(EMR_SELECTOBJECT, {kNullPen})
            .rec(EMR_RECTANGLE, {0, 0, 17, 17});
        auto emf = Emf::fromBytes(w.bytes());
        ASSERT_TRUE(emf.ok()) << emf.error().describe();
        RasterSurface surface(16, 16);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 0, 16, 16}).ok());
        const int off = (c.lineX + 4) % 8;  // between two lines
        EXPECT_EQ(rgbAt(surface, c.lineX, 3), 0xFF0000u) << c.ox << "," << c.oy;
        EXPECT_EQ(rgbAt(surface, c.lineX + 8, 3), 0xFF0000u) << c.ox << "," << c.oy;
        EXPECT_EQ(rgbAt(surface, 3, c.lineY), 0xFF0000u) << c.ox << "," << c.oy;
        EXPECT_EQ(rgbAt(surface, off, (c.lineY + 4) % 8), 0xFFFFFFu) << c.ox << "," << c.oy;
    }
}

TEST(ExtremeRecords, TextAdvancesBeyondIntMoveTheCurrentPositionToTheEdge) {
    // With the current position updated, three advances of 10^9 and then a
    // second text: the first letter stays at the origin, all else lies far
    // beyond the surface.
    EmfWriter w(64, 24, 1);
    w.rec(EMR_SETTEXTALIGN, {TA_UPDATECP})
        .rec(EMR_SETBKMODE, {TRANSPARENT})
        .rec(EMR_EXTTEXTOUTA, textWithAdvances(1000000000, 1000000000, 1000000000))
        .rec(EMR_EXTTEXTOUTA, textWithAdvances(INT_MAX, INT_MAX, INT_MAX));
    auto emf = Emf::fromBytes(w.bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    RasterSurface surface(64, 24);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, {0, 0, 64, 24}).ok());
    int left = 0, right = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            (x < 24 ? left : right) += rgbAt(surface, x, y) != 0xFFFFFFu;
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);
}

TEST(ExtremeRecords, FontSizesAtTheEndsOfIntDrawAtTheLargestSize) {
    // INT_MIN has no positive counterpart in int; it draws as the size next to it.
    EXPECT_TRUE(samePixels(textInFont(INT_MIN, 0, "W"), textInFont(-INT_MAX, 0, "W")));
    EXPECT_TRUE(samePixels(textInFont(-20, INT_MIN, "W"), textInFont(-20, -INT_MAX, "W")));
    EXPECT_FALSE(samePixels(textInFont(INT_MIN, 0, "W"), textInFont(-20, 0, "W")));
}

TEST(ExtremeRecords, ALongTextAtTheLargestSizeIsMeasuredWithoutWrapping) {
    // Two million letters at the largest size are wider than int: the first
    // letters are drawn, and with the current position updated the next text
    // starts far beyond the surface.
    const std::string letters(2000000, 'W');
    const RasterSurface placed = textInFont(-INT_MAX, 0, letters);
    EXPECT_TRUE(samePixels(placed, textInFont(-INT_MAX, 0, letters.substr(0, 4))));
    EXPECT_TRUE(samePixels(textInFont(-INT_MAX, 0, letters, TA_UPDATECP), textInFont(-INT_MAX, 0, "W", TA_UPDATECP)));
}
