#pragma once
// A brush: solid, hatched, null, or an 8 × 8 (or larger) pattern.

#include <memory>
#include <vector>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

// The logical-brush record (12 bytes in files: style, colour, hatch).
struct LOGBRUSH {
    unsigned lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    long lbHatch = 0;
};

class Brush {
public:
    explicit Brush(const LOGBRUSH& lb) : lb_(lb) {}

    // A pattern brush from colours, row by row, top row first.
    static std::shared_ptr<const Brush> Pattern(int width, int height, std::vector<COLORREF> pixels);

    const LOGBRUSH& logBrush() const { return lb_; }
    int style() const { return static_cast<int>(lb_.lbStyle); }
    COLORREF color() const { return lb_.lbColor; }
    int hatch() const { return static_cast<int>(lb_.lbHatch); }
    bool isNull() const { return lb_.lbStyle == BS_NULL; }

    int patternWidth() const { return patW_; }
    int patternHeight() const { return patH_; }
    const std::vector<COLORREF>& patternPixels() const { return pattern_; }

private:
    LOGBRUSH lb_;
    int patW_ = 0;
    int patH_ = 0;
    std::vector<COLORREF> pattern_;
};

using BrushPtr = std::shared_ptr<const Brush>;

BrushPtr CreateSolidBrush(COLORREF color);
// Null for a hatch index outside HS_HORIZONTAL..HS_DIAGCROSS.
BrushPtr CreateHatchBrush(int hatch, COLORREF color);
// Null for a style we cannot make (pattern brushes come from Brush::Pattern).
BrushPtr CreateBrushIndirect(const LOGBRUSH& lb);

}  // namespace vesk::gfx
