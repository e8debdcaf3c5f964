/*
 * Builds immutable, shared brushes, checking the arguments first and answering null for those that
 * do not fit.
 */
#include "platform/gfx/Brush.h"

namespace vesk::gfx {

std::shared_ptr<const Brush> Brush::Pattern(int width, int height, std::vector<COLORREF> pixels)
{
    // Multiplied as size_t because large dimensions could overflow int. An 8 by 8 pattern needs
    // exactly 64 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return nullptr;
    auto b = std::make_shared<Brush>(LOGBRUSH{BS_PATTERN, 0, 0});
    b->patW_ = width;
    b->patH_ = height;
    b->pattern_ = std::move(pixels);
    return b;
}

BrushPtr CreateSolidBrush(COLORREF color)
{
    // Keeps the three colour bytes and clears the high one, so 0xFF123456 becomes 0x00123456.
    return std::make_shared<const Brush>(LOGBRUSH{BS_SOLID, color & 0x00FFFFFF, 0});
}

BrushPtr CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return std::make_shared<const Brush>(LOGBRUSH{BS_HATCHED, color & 0x00FFFFFF, hatch});
}

BrushPtr CreateBrushIndirect(const LOGBRUSH& lb)
{
    switch (lb.lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb.lbColor);
    case BS_NULL:
        return std::make_shared<const Brush>(LOGBRUSH{BS_NULL, lb.lbColor, 0});
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb.lbHatch), lb.lbColor);
    // Pattern styles end here too, as the record carries no pixels.
    default:
        return nullptr;
    }
}

}  // namespace vesk::gfx
