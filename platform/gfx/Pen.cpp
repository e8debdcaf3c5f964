/*
 * Makes shared immutable pens; CreatePen goes through CreatePenIndirect, so both apply one style
 * check.
 */
#include "platform/gfx/Pen.h"

namespace vesk::gfx {

PenPtr CreatePenIndirect(const LOGPEN& lp)
{
    // Only the low nibble is tested: 0x13 passes as PS_DASHDOT, 7 is refused.
    if ((lp.lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    return std::make_shared<const Pen>(lp);
}

PenPtr CreatePen(int style, int width, COLORREF color)
{
    return CreatePenIndirect(LOGPEN{static_cast<unsigned>(style), {width, 0}, color});
}

}  // namespace vesk::gfx
