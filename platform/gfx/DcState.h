#pragma once
// Everything SaveDC keeps: mapping, selected objects, colours and modes.

#include <optional>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Region.h"

namespace vesk::gfx {

// Window-to-viewport mapping. Device = (logical − window origin) × viewport
// extent ÷ window extent + viewport origin, each axis through MulDiv, so
// halves round away from zero as the platform rounds them.
struct Mapping {
    int mode = MM_TEXT;
    Point windowOrg{};
    Size windowExt{1, 1};
    Point viewportOrg{};
    Size viewportExt{1, 1};

    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    // Lengths without sign: a logical width or height as device pixels and back.
    int widthToDevice(int logical) const;
    int heightToDevice(int logical) const;
    int widthToLogical(int device) const;
    int heightToLogical(int device) const;
    // True when logical y grows upward on the device.
    bool yUp() const { return (windowExt.cy < 0) != (viewportExt.cy < 0); }
    bool xLeft() const { return (windowExt.cx < 0) != (viewportExt.cx < 0); }
};

struct DcState {
    Mapping map;
    PenPtr pen;
    BrushPtr brush;
    FontPtr font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int polyFillMode = ALTERNATE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    int stretchBltMode = 1;
    Point currentPos{};   // logical
    Point brushOrg{};     // device
    // Device-space clip; none means the whole surface.
    std::optional<Region> clip;
};

}  // namespace vesk::gfx
