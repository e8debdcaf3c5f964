/*
 * Copies pixels one by one between a raster surface and a bitmap, in either direction, keeping the
 * low 24 bits of each and clearing the top byte.
 */
#include "platform/gfx/SurfaceDib.h"

namespace vesk::gfx {

Result<Dib> SurfaceToDib(const RasterSurface& surface, int bitCount)
{
    if (bitCount != 24 && bitCount != 32)
        return Error::badArgument("surface bitmaps are 24 or 32 bits");
    auto dib = Dib::create(surface.width(), surface.height(), bitCount, RowOrder::BottomUp);
    if (!dib)
        return dib;
    // Both sides are addressed by the same y, so the bottom-up row order needs no flipping here.
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint32_t* row = surface.row(y);
        for (int x = 0; x < surface.width(); ++x)
            dib->setPixel(x, y, row[x] & 0x00FFFFFF);
    }
    return dib;
}

RasterSurface DibToSurface(const Dib& dib)
{
    RasterSurface s(dib.width(), dib.height());
    if (dib.isNull())
        return s;
    // One unpadded run of rows: at width 5, pixel (2, 3) is element 3 · 5 + 2 = 17. The index is
    // widened before multiplying so that large bitmaps don't overflow int.
    std::vector<std::uint32_t> argb = dib.toArgb32();
    for (int y = 0; y < dib.height(); ++y) {
        std::uint32_t* row = s.row(y);
        for (int x = 0; x < dib.width(); ++x)
            row[x] = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.width()) + static_cast<std::size_t>(x)] & 0x00FFFFFF;
    }
    return s;
}

}  // namespace vesk::gfx
