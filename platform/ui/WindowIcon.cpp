/*
 * Turns a program-drawn pixel image into one shared toolkit icon; a side of zero or less, or too
 * few pixels, leaves it null.
 */
#include "platform/ui/WindowIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/ui/WinApp.h"
#include "platform/ui/WindowIconData.h"

namespace vesk {

WindowIcon::WindowIcon(const RasterImage& image)
{
    const int width = image.width, height = image.height;
    if (width <= 0 || height <= 0 || image.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    EnsureUiApplication();
    const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), width, height, width * 4,
                      QImage::Format_ARGB32);
    // view only borrows the caller's pixels; copy() gives the picture its own.
    data_ = std::make_shared<const Data>(Data{QIcon(QPixmap::fromImage(view.copy()))});
}

}  // namespace vesk
