#pragma once
// The toolkit's side of a WindowIcon, for the layer's own code.

#include <QIcon>

#include "platform/ui/WindowIcon.h"

namespace vesk {

struct WindowIcon::Data {
    QIcon icon;
};

}  // namespace vesk
