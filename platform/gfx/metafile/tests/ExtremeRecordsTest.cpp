// Records whose coordinates and advances lie at the ends of int, played
// through the normal entry point: each draws what the raster can hold of it.

#include <gtest/gtest.h>

#include <climits>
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

constexpr int kNullPen = int(0x80000000u | NULL_PEN);

std::vector<uint8_t> u32Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Bytes{}.u32(bits).v;
}

// An EMR_EXTTEXTOUTA of "abc" at (0, 0) with the given advances.
std::vector<uint8_t> textWithAdvances(int a, int b, int c) {
    Bytes r;
    r.longs({0, 0, 0, 0});  // bounds
    r.u32(1).raw(u32Bits(1.0f)).raw(u32Bits(1.0f));
    r.longs({0, 0});        // reference point
    r.u32(3).u32(76).u32(0);  // characters, string offset, options
    r.longs({0, 0, 0, 0});  // rectangle
    r.u32(80);              // advances offset
    r.u8('a').u8('b').u8('c').u8(0);
    r.longs({a, b, c});
    return r.v;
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
