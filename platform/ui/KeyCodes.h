#pragma once
// Translation between the toolkit's key codes and the virtual key codes that
// accelerator tables and key handlers are written with. Internal to the layer.

#include <Qt>

#include "platform/ui/UiTypes.h"

namespace vesk {

WORD VirtualKeyOf(int qtKey);
BYTE ModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace vesk
