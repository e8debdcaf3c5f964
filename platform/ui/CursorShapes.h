#pragma once
// The toolkit's pointer shapes for the platform's cursor ids. Internal to the layer.

#include <Qt>

#include "platform/ui/Cursors.h"

namespace vesk {

// The arrow for ids it does not know.
Qt::CursorShape CursorShapeOf(UINT cursorId);

}  // namespace vesk
