#pragma once
// The colours the sheet view tests paint with and look for in the pixels.

#include "platform/gfx/GdiTypes.h"

inline constexpr vesk::gfx::COLORREF kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kGreen = 0x00FF00, kRed = 0x0000FF, kBlack = 0;
