#pragma once
// Bars of a frame: the toolbar and the status bar.

#include "platform/ui/ControlBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
