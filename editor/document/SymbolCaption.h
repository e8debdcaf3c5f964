#pragma once
// The caption that symbols and embedded objects draw above or below
// themselves, and the failure text that stands in for a symbol that cannot be
// drawn.

#include <cstdint>

#include "platform/base/CString.h"

namespace vesk::gfx {
class DeviceContext;
}
class CDrawObj;

// Records of older versions put their captions this many units higher.
inline constexpr int kOldCaptionLift = 10;

// How the caption takes its room. Bliss symbols are stored upside down (top
// below bottom) and turn the rectangle over first; the others are in normal
// form. The scale factors of the font differ per kind.
enum class CaptionLayout { Bliss, Symbol, Embedded };

// Room the caption took from the top and the bottom of the position.
struct CaptionReserve {
    int top = 0;
    int bottom = 0;
};

// The font height scaled with the object's size: height × num × h / ((base − w) × den),
// in 64 bits; unchanged when the divisor is not positive or the result would
// not fit (positions from files or free move can be that wide).
int ScaleCaptionHeight(int height, int width, int objectHeight, int numerator, int base, int denominator);

// Draws the caption of obj when captions are on and place is above or below.
// Answers false when the caption's font cannot be made: then the object
// draws nothing more.
bool DrawSymbolCaption(vesk::gfx::DeviceContext& dc, const CDrawObj& obj, const vesk::CString& caption,
                       std::int32_t place, CaptionLayout layout, CaptionReserve& reserve);

// The text, in half the program's font, word-wrapped across the cell.
void DrawSymbolFailureText(vesk::gfx::DeviceContext& dc, const vesk::CString& text);
