#pragma once
// The component library's small value types.

#include <cstdint>

namespace vesk {

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A colour value: 0x00BBGGRR; values with the high byte set are system colours.
using TColor = std::int32_t;

}  // namespace vesk
