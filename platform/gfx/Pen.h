#pragma once
// A pen as the suite describes it: style, width in logical units, colour.

#include <memory>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

// The logical-pen record (16 bytes in files: style, width as a point whose
// x counts, colour).
struct LOGPEN {
    unsigned lopnStyle = PS_SOLID;
    Point lopnWidth{};
    COLORREF lopnColor = 0;
};

class Pen {
public:
    explicit Pen(const LOGPEN& lp) : lp_(lp) {}
    Pen(int style, int width, COLORREF color) : lp_{static_cast<unsigned>(style), {width, 0}, color} {}

    const LOGPEN& logPen() const { return lp_; }
    int style() const { return static_cast<int>(lp_.lopnStyle & PS_STYLE_MASK); }
    int width() const { return lp_.lopnWidth.x; }
    COLORREF color() const { return lp_.lopnColor; }
    bool isNull() const { return style() == PS_NULL; }

private:
    LOGPEN lp_;
};

using PenPtr = std::shared_ptr<const Pen>;

// An unknown style (above PS_INSIDEFRAME) is refused with null, as the
// platform refuses to make such a pen.
PenPtr CreatePen(int style, int width, COLORREF color);
PenPtr CreatePenIndirect(const LOGPEN& lp);

}  // namespace vesk::gfx
