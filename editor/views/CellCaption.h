#pragma once
// The label that the sheet, library and drawing views draw in a cell of a
// given type and value. Empty for a type that draws no caption.

#include <cstdint>

#include "platform/base/CString.h"

vesk::CString CellCaption(std::int32_t rawType, std::int32_t value);
