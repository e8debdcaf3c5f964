/*
 * Unregisters a bar from its frame when the bar is destroyed.
 */
#include "platform/ui/ControlBar.h"

#include "platform/ui/FrameWnd.h"

namespace vesk {

CControlBar::~CControlBar()
{
    if (frame_)
        frame_->RemoveControlBar(this);
}

}  // namespace vesk
