#pragma once
// TCanvas: the component library's drawing surface over a device context that
// someone else owns. The canvas never creates, maps or deletes the context;
// what it selected into the context is deselected when the canvas goes.

#include "platform/components/Types.h"
#include "platform/gfx/DeviceContext.h"

namespace vesk {

class TCanvas {
public:
    explicit TCanvas(gfx::DeviceContext& dc) : dc_(dc), saved_(dc.SaveDC()) {}
    ~TCanvas()
    {
        if (saved_ > 0)
            (void)dc_.RestoreDC(saved_);
    }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    gfx::DeviceContext& Handle() const { return dc_; }

private:
    gfx::DeviceContext& dc_;
    int saved_;
};

// A canvas on a device context handed in by the caller.
using TDCCanvas = TCanvas;

}  // namespace vesk
