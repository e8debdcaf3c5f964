#pragma once
// TFont: the component library's font description: a face name, a style set,
// a size in points and a colour.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/components/Types.h"

namespace vesk {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    CString Name = "Arial";
    std::uint8_t Style = 0;  // TFontStyle bits
    int Size = 8;
    TColor Color = 0;
};

}  // namespace vesk
