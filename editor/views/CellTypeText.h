#pragma once
// The fixed texts of each cell type: the choice that the cell-type dialog
// offers for it and the caption with which the views label such a cell. Both
// are empty for a type outside 0..31; a type without a caption has an empty one.

#include <cstdint>

#include "platform/base/CString.h"

vesk::CString CellTypeChoice(std::int32_t rawType);
// The caption string before any value is appended; see CellCaption for the
// full label.
vesk::CString CellTypeCaption(std::int32_t rawType);
