#pragma once
// TFont: the component library's font description: a face name, a style set,
// a colour, a pitch and a height. The height is kept in pixels at 96 per inch
// (negative: the character height; positive: the cell height); the size in
// points is worked out from it, as a screen font does.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Helpers.h"
#include "platform/components/Types.h"

namespace vesk {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum class TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

struct TFont {
    static constexpr int kPixelsPerInch = 96;

    CString Name = "Arial";
    std::uint8_t Style = 0;  // TFontStyle bits
    TColor Color = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;

    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    int Size() const { return -MulDiv(height_, 72, kPixelsPerInch); }
    void SetSize(int points) { height_ = -MulDiv(points, kPixelsPerInch, 72); }

    friend bool operator==(const TFont&, const TFont&) = default;

private:
    int height_ = -11;  // 8 points
};

}  // namespace vesk
