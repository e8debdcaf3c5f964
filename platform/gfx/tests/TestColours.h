#pragma once
// Colours the drawing tests paint with and look for in the pixels.

#include "platform/gfx/GdiTypes.h"

inline constexpr vesk::gfx::COLORREF kWhite = vesk::gfx::RGB(255, 255, 255);
inline constexpr vesk::gfx::COLORREF kBlack = vesk::gfx::RGB(0, 0, 0);
inline constexpr vesk::gfx::COLORREF kRed = vesk::gfx::RGB(255, 0, 0);
