#pragma once
// CPaintDC: the device context a window's OnPaint draws with. It covers the
// window's client area (white at first); when it goes out of scope what was
// drawn becomes the window's picture.

#include <memory>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk {

class CWnd;

namespace detail {
// Built before the context that draws on it.
struct PaintSurface {
    explicit PaintSurface(int width, int height);
    gfx::RasterSurface surface;
    gfx::RasterBackend rasterBackend;
};
}  // namespace detail

class CPaintDC : private detail::PaintSurface, public gfx::DeviceContext {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // The client area, in device pixels.
    gfx::Rect m_rcPaint;

private:
    CWnd* wnd_;
};

// What a paint produced, kept by the window until its widget shows it.
struct PaintResult {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace vesk
