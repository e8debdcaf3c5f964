#pragma once
// The raster backend as it drew before shapes were cut to the surface and
// wide pens written by runs: the reference of the drawing tests.

#include <memory>

#include "platform/gfx/DcBackend.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx::reference {

class ReferenceBackend : public DcBackend {
public:
    explicit ReferenceBackend(RasterSurface& surface, int pixelsPerInch = 96);
    ~ReferenceBackend() override;

    Size deviceSize() const override;
    int pixelsPerInch() const override { return ppi_; }
    void draw(const DcState& state, const DrawCall& call) override;
    void restored(const DcState& state, int levelsDropped) override;
    COLORREF pixel(Point device) const override { return surface_.getPixel(device.x, device.y); }

private:
    struct Impl;
    RasterSurface& surface_;
    int ppi_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk::gfx::reference
