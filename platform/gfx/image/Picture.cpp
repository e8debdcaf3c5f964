#include "platform/gfx/image/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/ImageDecoders.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"

namespace vesk::gfx {

namespace {

int roundToInt(double v) {
    if (!std::isfinite(v))
        return 0;
    v = std::round(v);
    return int(std::clamp(v, -1e9, 1e9));
}

// The distance between two stored coordinates, in 64 bits (a frame may hold
// any values) and clamped to what a size can hold.
int extent(int from, int to) {
    return int(std::min<int64_t>(std::abs(int64_t(to) - int64_t(from)), INT32_MAX));
}

// A caller's edge or edge plus size, kept where the distance between two of
// them still fits an int; the drawing layer saturates there as well.
int placeEdge(int64_t v) {
    constexpr int64_t kMax = 0x3FFFFFFF;
    return int(std::clamp<int64_t>(v, -kMax, kMax));
}

}  // namespace

Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;
Picture::~Picture() = default;

Picture Picture::fromDib(Dib dib) {
    Picture p;
    p.kind_ = Kind::Bitmap;
    p.himetric_ = HimetricSize(dib);
    p.dib_ = std::move(dib);
    return p;
}

Result<Picture> Picture::load(std::span<const uint8_t> data) {
    Picture p;
    switch (DetectImageFormat(data)) {
    case ImageFormat::Bmp:
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Gif: {
        auto dib = DecodeImage(data);
        if (!dib.ok())
            return std::move(dib).takeError();
        return fromDib(std::move(dib).value());
    }
    case ImageFormat::PlaceableWmf:
    case ImageFormat::Wmf: {
        auto wmf = Wmf::fromBytes(data);
        if (!wmf.ok())
            return std::move(wmf).takeError();
        p.kind_ = Kind::Wmf;
        p.wmf_ = std::make_unique<Wmf>(std::move(wmf).value());
        p.wmfWindow_ = p.wmf_->window();
        p.himetric_ = p.wmf_->himetricSize();
        return p;
    }
    case ImageFormat::Emf: {
        auto emf = Emf::fromBytes(data);
        if (!emf.ok())
            return std::move(emf).takeError();
        p.kind_ = Kind::Emf;
        p.emf_ = std::make_unique<Emf>(std::move(emf).value());
        const Rect& f = p.emf_->header().frame;
        p.himetric_ = {extent(f.left, f.right), extent(f.top, f.bottom)};
        return p;
    }
    default:
        return Error::unsupported("not a picture");
    }
}

Size Picture::pixelSize() const {
    if (kind_ == Kind::Bitmap)
        return {dib_.width(), dib_.height()};
    return {roundToInt(himetric_.cx * 96.0 / 2540), roundToInt(himetric_.cy * 96.0 / 2540)};
}

Status Picture::drawWhole(DeviceContext& dc, const Rect& d) const {
    switch (kind_) {
    case Kind::Bitmap: {
        const int l = placeEdge(d.left), t = placeEdge(d.top);
        dc.StretchDIBits(l, t, placeEdge(d.right) - l, placeEdge(d.bottom) - t, 0, 0, dib_.width(), dib_.height(), dib_);
        return {};
    }
    case Kind::Emf:
        return PlayEnhMetaFile(dc, *emf_, d);
    case Kind::Wmf: {
        // The metafile's window goes onto the destination in device units.
        Rect dev = d;
        dc.LPtoDP(&dev);
        DcSaver saver(dc);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowOrg(wmfWindow_.left, wmfWindow_.top);
        dc.SetWindowExt(wmfWindow_.Width() ? wmfWindow_.Width() : 1, wmfWindow_.Height() ? wmfWindow_.Height() : 1);
        dc.SetViewportOrg(dev.left, dev.top);
        dc.SetViewportExt(dev.Width() ? dev.Width() : 1, dev.Height() ? dev.Height() : 1);
        return PlayMetaFile(dc, *wmf_);
    }
    }
    return {};
}

Status Picture::Draw(DeviceContext& dc, const Rect& dest) const { return drawWhole(dc, dest); }

Status Picture::Render(DeviceContext& dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                       int cySrc) const {
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0)
        return Error::badArgument("empty picture rectangle");
    // Where the picture's corners land: u across, v upward from its bottom edge.
    double sx = double(cx) / cxSrc;
    double sy = double(cy) / cySrc;
    auto destX = [&](double u) { return roundToInt(x + (u - xSrc) * sx); };
    auto destY = [&](double v) { return roundToInt(y + (v - ySrc) * sy); };
    if (kind_ == Kind::Bitmap) {
        // Only the source part is drawn: its pixels from the HIMETRIC rectangle.
        double px = dib_.width() / double(himetric_.cx ? himetric_.cx : 1);
        double py = dib_.height() / double(himetric_.cy ? himetric_.cy : 1);
        int left = roundToInt(xSrc * px);
        int right = roundToInt((double(xSrc) + cxSrc) * px);
        int top = roundToInt((himetric_.cy - double(ySrc)) * py);
        int bottom = roundToInt((himetric_.cy - (double(ySrc) + cySrc)) * py);
        if (right == left || bottom == top)
            return {};
        // Source rows run from top to bottom as the source's v runs from ySrc
        // to ySrc + cySrc, which is upward for a positive cySrc.
        dc.StretchDIBits(x, y, cx, cy, left, top, right - left, bottom - top, dib_);
        return {};
    }
    Rect whole{destX(0), destY(himetric_.cy), destX(himetric_.cx), destY(0)};
    DcSaver saver(dc);
    Rect clip = Rect{placeEdge(x), placeEdge(y), placeEdge(int64_t(x) + cx), placeEdge(int64_t(y) + cy)}.Normalized();
    dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    return drawWhole(dc, whole);
}

}  // namespace vesk::gfx
