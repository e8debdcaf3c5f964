#pragma once
// The multi-document frames: the main frame and its child frames.

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
