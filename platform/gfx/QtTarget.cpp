#include "platform/gfx/QtTarget.h"

#include <cstring>

namespace vesk::gfx {

QImage ToQImage(const RasterSurface& surface)
{
    // The surface keeps 0x00RRGGBB per pixel, which is the layout of a
    // 32-bit RGB image; the copy lets the image outlive the surface.
    QImage wrapped(reinterpret_cast<const uchar*>(surface.pixels().data()), surface.width(), surface.height(),
                   surface.width() * 4, QImage::Format_RGB32);
    return wrapped.copy();
}

RasterSurface FromQImage(const QImage& image)
{
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    RasterSurface s(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::uint32_t* dst = s.row(y);
        for (int x = 0; x < img.width(); ++x)
            dst[x] = src[x] & 0x00FFFFFF;
    }
    return s;
}

void PaintSurface(QPainter& painter, const RasterSurface& surface, int x, int y)
{
    painter.drawImage(QPoint(x, y), ToQImage(surface));
}

void PaintSurfaceScaled(QPainter& painter, const RasterSurface& surface, const QRect& target)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, ToQImage(surface));
    painter.restore();
}

}  // namespace vesk::gfx
