#pragma once
// A picture of any kind the suite loads from bytes: a raster image (BMP,
// PNG, JPEG, GIF) or a metafile (placeable or plain WMF, EMF). It knows its
// natural size in hundredths of a millimetre and draws itself through a
// device context, as pictures loaded by the platform's picture loader do.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/Result.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

class DeviceContext;
class Emf;
class Wmf;

class Picture {
public:
    enum class Kind { Bitmap, Wmf, Emf };

    // Recognises the kind by the first bytes. A plain WMF carries no size of
    // its own; it is sized by its first window extent.
    static Result<Picture> load(std::span<const uint8_t> data);
    static Picture fromDib(Dib dib);

    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;
    ~Picture();

    Kind kind() const { return kind_; }
    // Natural size in hundredths of a millimetre (96 dpi for bitmaps without a resolution).
    Size himetricSize() const { return himetric_; }
    // Natural size in pixels at 96 dpi (a bitmap's own pixels).
    Size pixelSize() const;

    const Dib* bitmap() const { return kind_ == Kind::Bitmap ? &dib_ : nullptr; }
    const Wmf* wmf() const { return wmf_.get(); }
    const Emf* emf() const { return emf_.get(); }

    // Draws the part of the picture given in its own hundredths of a
    // millimetre (x to the right, y upward from the picture's bottom edge)
    // into the destination (logical units). Negative extents on either side
    // mirror; the picture is clipped to the destination.
    Status Render(DeviceContext& dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) const;
    // The whole picture stretched into the rectangle, upright.
    Status Draw(DeviceContext& dc, const Rect& dest) const;

private:
    Picture() = default;
    // Places the whole picture so that its frame covers dest.
    Status drawWhole(DeviceContext& dc, const Rect& dest) const;

    Kind kind_ = Kind::Bitmap;
    Dib dib_;
    std::unique_ptr<Wmf> wmf_;
    std::unique_ptr<Emf> emf_;
    Rect wmfWindow_{};  // the WMF's own coordinates that make up the picture
    Size himetric_{};
};

}  // namespace vesk::gfx
