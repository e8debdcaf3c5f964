#pragma once
// TPaintBox: a control whose picture its owner draws on a canvas whenever it
// is shown. The drawing goes to a surface of the box's size first, so the
// screen shows exactly what PaintTo gives.

#include <functional>

#include "platform/components/Canvas.h"
#include "platform/components/Control.h"

namespace vesk::gfx {
class RasterSurface;
}

namespace vesk {

class TPaintBox : public TControl {
public:
    TPaintBox();
    std::function<void(TCanvas& canvas, int width, int height)> OnPaint;
    void Invalidate();
    // Draws the box as the screen would, into a surface of width by height.
    void PaintTo(gfx::RasterSurface& surface);
};

}  // namespace vesk
