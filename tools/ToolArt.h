#pragma once
// The transfer programs' icons, drawn by the programs themselves in the
// suite's colours: Parvex a word list going to the device, Tramlo the device
// with its data going in.

#include "platform/ui/Resources.h"

namespace tool_art {

inline constexpr int kIconSize = 32;

vesk::RasterImage ParvexIcon();
vesk::RasterImage TramloIcon();

}  // namespace tool_art
