#pragma once
// The raster backend as it drew before paths kept their curves until they
// were stroked: the reference of the differential drawing tests.

#include <cstdint>
#include <memory>

#include "platform/gfx/DcBackend.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx::reference1c44 {

class Reference1c44Backend : public DcBackend {
public:
    explicit Reference1c44Backend(RasterSurface& surface, int pixelsPerInch = 96);
    ~Reference1c44Backend() override;

    Size deviceSize() const override;
    int pixelsPerInch() const override { return ppi_; }
    void draw(const DcState& state, const DrawCall& call) override;
    void restored(const DcState& state, int levelsDropped) override;
    COLORREF pixel(Point device) const override { return surface_.getPixel(device.x, device.y); }
    std::uint64_t drawWork() const override { return work_; }

private:
    struct Impl;
    RasterSurface& surface_;
    int ppi_;
    std::uint64_t work_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk::gfx::reference1c44
