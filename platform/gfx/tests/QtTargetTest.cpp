/*
 * Checks that colours survive the trip from surface to QImage and back, and that scaled painting
 * copies pixels without blending.
 */
#include <gtest/gtest.h>

#include "platform/gfx/QtTarget.h"

using namespace vesk::gfx;

TEST(QtTarget, SurfaceAndImageKeepExactPixels)
{
    RasterSurface s(5, 3, RGB(255, 255, 255));
    s.setPixel(1, 2, RGB(0x12, 0x34, 0x56));
    QImage img = ToQImage(s);
    ASSERT_EQ(img.size(), QSize(5, 3));
    // The mask drops QImage's alpha byte.
    EXPECT_EQ(img.pixel(1, 2) & 0xFFFFFF, 0x123456u);
    RasterSurface back = FromQImage(img);
    EXPECT_EQ(back.pixels(), s.pixels());

    QImage target(10, 6, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter p(&target);
        PaintSurfaceScaled(p, s, QRect(0, 0, 10, 6));   // doubled, no smoothing
    }
    // Doubled, pixel (1,2) covers x 2..3 and y 4..5; x = 4 belongs to its white neighbour.
    EXPECT_EQ(target.pixel(2, 4) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(target.pixel(3, 5) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(target.pixel(4, 4) & 0xFFFFFF, 0xFFFFFFu);
}
