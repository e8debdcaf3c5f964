#pragma once
// A window's icon drawn by the program (0xAARRGGBB pixels), made once and
// shared by every window that shows it. The toolkit keeps the scaled images it
// makes of an icon by the icon's identity, and keeps them after the windows
// are gone: an icon made afresh for each window leaves a trail of them behind.

#include <memory>

#include "platform/ui/Resources.h"

namespace vesk {

class WindowIcon {
public:
    WindowIcon() = default;
    // Made from the image now; an empty or short image gives a null icon.
    explicit WindowIcon(const RasterImage& image);

    bool IsNull() const { return !data_; }

private:
    friend class CWnd;
    struct Data;
    std::shared_ptr<const Data> data_;
};

}  // namespace vesk
