#pragma once
// The five Bliss background colours of a cell (0x00BBGGRR), in the order of
// the "Bliss kleur" dialog: orange, blue, green, yellow, white. The cell
// command, the dialog and the sheet's colour page all offer these.

#include <array>
#include <cstdint>

inline constexpr std::array<std::uint32_t, 5> kBlissColours = {0x4FA7FF, 0xFFBF39, 0x00F279, 0x2BFFFF, 0xFFFFFF};
// The dialog's choice for "no Bliss colour".
inline constexpr int kNoBlissColour = 5;
