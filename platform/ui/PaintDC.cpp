/*
 * Gives a window's paint handler a white raster the size of its widget to draw on, and hands the
 * finished pixels to that window when the context is destroyed.
 */
#include "platform/ui/PaintDC.h"

#include <QWidget>

#include "platform/ui/Wnd.h"

namespace vesk {

namespace detail {
// A zero or negative size becomes 1, so the surface always has a pixel.
PaintSurface::PaintSurface(int width, int height)
    : surface(std::max(1, width), std::max(1, height), gfx::RGB(255, 255, 255)), rasterBackend(surface)
{
}
}  // namespace detail

namespace {
int WidthOf(CWnd* w) { return w && w->GetWidget() ? w->GetWidget()->width() : 1; }
int HeightOf(CWnd* w) { return w && w->GetWidget() ? w->GetWidget()->height() : 1; }
}  // namespace

CPaintDC::CPaintDC(CWnd* wnd)
    : detail::PaintSurface(WidthOf(wnd), HeightOf(wnd)), gfx::DeviceContext(rasterBackend), wnd_(wnd)
{
    m_rcPaint = {0, 0, surface.width(), surface.height()};
}

CPaintDC::~CPaintDC()
{
    if (!wnd_)
        return;
    // Replaces whatever earlier result the window still held.
    auto result = std::make_unique<PaintResult>();
    result->width = surface.width();
    result->height = surface.height();
    result->pixels = surface.pixels();
    wnd_->painted_ = std::move(result);
}

}  // namespace vesk
