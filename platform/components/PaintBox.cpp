/*
 * Lets the owner draw a control through OnPaint. On a Qt paint event the widget makes a raster
 * surface of its own size, has PaintTo run the handler on a canvas over it, and then paints the
 * result on itself.
 */
#include "platform/components/PaintBox.h"

#include <QPainter>
#include <QWidget>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtTarget.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk {

namespace {

class PaintWidget : public QWidget {
public:
    TPaintBox* box = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // box is null until the TPaintBox constructor body sets it.
        if (!box || width() <= 0 || height() <= 0)
            return;
        gfx::RasterSurface surface(width(), height());
        box->PaintTo(surface);
        QPainter painter(this);
        gfx::PaintSurface(painter, surface);
    }
};

PaintWidget* newPaintWidget()
{
    EnsureComponentToolkit();
    return new PaintWidget;
}

}  // namespace

TPaintBox::TPaintBox() : TControl(newPaintWidget()) { static_cast<PaintWidget*>(Widget())->box = this; }

void TPaintBox::Invalidate() { Widget()->update(); }

void TPaintBox::PaintTo(gfx::RasterSurface& surface)
{
    // Without a handler the surface stays as it was handed in.
    if (!OnPaint)
        return;
    gfx::DeviceContext dc(std::make_unique<gfx::RasterBackend>(surface));
    TCanvas canvas(dc);
    OnPaint(canvas, surface.width(), surface.height());
}

}  // namespace vesk
