/*
 * Draws small pictures with known colours through a DeviceContext onto a RasterSurface and checks
 * single pixels of the result. Each context works through a RasterBackend bound to one surface, so
 * the tests read the outcome from the surface rather than from the context. They cover stretching
 * with flips, mapping modes, empty or partly missing sources, conversion between surface and
 * bitmap, and copying between contexts. White backgrounds show where a blit must not have painted.
 */
#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"

using namespace vesk::gfx;

namespace {

// A 3 x 2 picture, colours (0x00RRGGBB) numbered by position.
Dib NumberedDib(RowOrder order)
{
    Dib d = Dib::create(3, 2, 24, order).value();
    // Row 0 is the top of the picture for either row order, so the expected colours don't depend
    // on how the rows are stored.
    const std::uint32_t px[2][3] = {{0x110000, 0x220000, 0x330000}, {0x001100, 0x002200, 0x003300}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            d.setPixel(x, y, px[y][x]);
    return d;
}

// Picture colours hold red in the high byte and a COLORREF holds it in the low one: 0x110000
// becomes 0x000011.
COLORREF Ref(std::uint32_t rgb) { return RasterSurface::toColorRef(rgb); }

}  // namespace

TEST(Blit, StretchWithSourceRectangleAndFlips)
{
    struct Case {
        const char* name;
        int wDest, hDest, xSrc, ySrc, wSrc, hSrc;
        std::uint32_t topLeft, bottomRight;
    };
    const Case cases[] = {
        {"whole, doubled", 6, 4, 0, 0, 3, 2, 0x110000, 0x003300},
        {"mirrored left-right", -6, 4, 0, 0, 3, 2, 0x330000, 0x001100},
        {"upside down", 6, -4, 0, 0, 3, 2, 0x001100, 0x330000},
        {"source mirrored", 6, 4, 3, 0, -3, 2, 0x330000, 0x001100},
        {"right column only", 2, 2, 2, 0, 1, 2, 0x330000, 0x003300},
    };
    // Both storage orders must give the same pixels for every case.
    for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
        Dib pic = NumberedDib(order);
        for (const auto& c : cases) {
            RasterSurface s(16, 16, RGB(255, 255, 255));
            RasterBackend b(s);
            DeviceContext dc(b);
            // A negative size draws from the far edge back to the given point.
            int x = c.wDest < 0 ? 8 - c.wDest : 8, y = c.hDest < 0 ? 8 - c.hDest : 8;
            // The result counts source rows, so it is 2 even where 4 rows are painted. For a width
            // of -6, x is 14 and columns 8 to 13 are covered, which lets the checks below share
            // one corner at (8, 8).
            EXPECT_EQ(dc.StretchDIBits(x, y, c.wDest, c.hDest, c.xSrc, c.ySrc, c.wSrc, c.hSrc, pic), 2) << c.name;
            int w = std::abs(c.wDest), h = std::abs(c.hDest);
            EXPECT_EQ(s.getPixel(8, 8), Ref(c.topLeft)) << c.name;
            EXPECT_EQ(s.getPixel(8 + w - 1, 8 + h - 1), Ref(c.bottomRight)) << c.name;
            // The columns just right and left of the target must stay white, which catches a flip
            // that lands one pixel off.
            EXPECT_EQ(s.getPixel(8 + w, 8), RGB(255, 255, 255)) << c.name;
            EXPECT_EQ(s.getPixel(7, 8), RGB(255, 255, 255)) << c.name;
        }
    }
}

TEST(Blit, YUpMappingKeepsThePictureUpright)
{
    Dib pic = NumberedDib(RowOrder::BottomUp);
    RasterSurface s(8, 8, RGB(255, 255, 255));
    RasterBackend b(s);
    DeviceContext dc(b);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(8, -8);
    dc.SetViewportExt(8, 8);
    // With these extents device y is 8 - logical y, so the picture's logical span 8 to 6 becomes
    // device rows 0 and 1.
    dc.SetWindowOrg(0, 8);
    // Logical top 8 is device row 0; a negative logical height goes down.
    dc.StretchDIBits(0, 8, 3, -2, 0, 0, 3, 2, pic);
    EXPECT_EQ(s.getPixel(0, 0), Ref(0x110000));
    EXPECT_EQ(s.getPixel(2, 1), Ref(0x003300));
    // One picture pixel per device pixel whatever the mapping.
    RasterSurface t(8, 8, RGB(255, 255, 255));
    RasterBackend tb(t);
    DeviceContext tdc(tb);
    tdc.SetMapMode(MM_ANISOTROPIC);
    tdc.SetWindowExt(16, 16);
    tdc.SetViewportExt(8, 8);
    // The mapping halves the origin, (2, 2) to (1, 1), but not the size: 3 x 2 pixels cover
    // columns 1 to 3 and rows 1 to 2, leaving column 4 white.
    EXPECT_EQ(tdc.SetDIBitsToDevice(2, 2, 3, 2, 0, 0, pic), 2);
    EXPECT_EQ(t.getPixel(1, 1), Ref(0x110000));
    EXPECT_EQ(t.getPixel(3, 2), Ref(0x003300));
    EXPECT_EQ(t.getPixel(4, 1), RGB(255, 255, 255));
}

TEST(Blit, NothingForEmptyPicturesOrSizesAndSourceOutsideIsSkipped)
{
    Dib empty;
    Dib pic = NumberedDib(RowOrder::TopDown);
    RasterSurface s(8, 8, RGB(255, 255, 255));
    RasterBackend b(s);
    DeviceContext dc(b);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 1, 1, empty), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 0, 4, 0, 0, 1, 1, pic), 0);
    // A source rectangle reaching past the picture draws only what exists.
    dc.StretchDIBits(0, 0, 6, 2, 0, 0, 6, 2, pic);
    EXPECT_EQ(s.getPixel(2, 0), Ref(0x330000));
    EXPECT_EQ(s.getPixel(4, 0), RGB(255, 255, 255));
    // Raster operations other than copying combine with what is there.
    dc.StretchDIBits(0, 0, 3, 2, 0, 0, 3, 2, pic, SRCINVERT);
    // The earlier stretch left the same colour at this pixel, and XOR of equal values gives black,
    // so this depends on that draw coming first.
    EXPECT_EQ(s.getPixel(0, 0), RGB(0, 0, 0));
}

#include "platform/gfx/SurfaceDib.h"

TEST(Blit, SurfaceToBitmapAndBackKeepsPixels)
{
    RasterSurface s(5, 3, RGB(255, 255, 255));
    s.setPixel(0, 0, RGB(1, 2, 3));
    s.setPixel(4, 2, RGB(200, 100, 50));
    for (int bits : {24, 32}) {
        auto dib = SurfaceToDib(s, bits);
        ASSERT_TRUE(dib.ok());
        EXPECT_EQ(dib->pixel(0, 0), 0x010203u);   // y = 0 is the top row
        // Comparing the whole pixel store also covers the opposite corner, (4, 2), and the
        // untouched white between.
        EXPECT_EQ(DibToSurface(*dib).pixels(), s.pixels()) << bits;
    }
    EXPECT_FALSE(SurfaceToDib(s, 8).ok());
}

TEST(Blit, MemoryContextCopiedIntoAnother)
{
    RasterSurface memory(4, 4, RGB(0, 0, 255));
    RasterBackend mb(memory);
    DeviceContext mem(mb);
    mem.SetPixel(1, 1, RGB(255, 0, 0));
    RasterSurface screen(10, 10, RGB(255, 255, 255));
    RasterBackend sb(screen);
    DeviceContext dc(sb);
    // The copy covers 5 to 8 both ways, so source pixel (1, 1) lands on (6, 6) and (9, 9) is just
    // outside.
    EXPECT_TRUE(dc.BitBlt(5, 5, 4, 4, mem, 0, 0));
    EXPECT_EQ(screen.getPixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(screen.getPixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(screen.getPixel(9, 9), RGB(255, 255, 255));
    EXPECT_TRUE(dc.StretchBlt(0, 0, 2, 2, mem, 1, 1, 1, 1));   // one pixel doubled
    EXPECT_EQ(screen.getPixel(1, 1), RGB(255, 0, 0));
    EXPECT_FALSE(dc.BitBlt(0, 0, 4, 4, mem, 10, 10));   // nothing of the source there
}
