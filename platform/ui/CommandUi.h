#pragma once
// How an update handler's answer reaches a menu item or bar button, and the
// parts of a command's string. Internal to the layer.

#include "platform/base/CString.h"
#include "platform/ui/CmdTarget.h"

class QAction;

namespace vesk {

// Enabled, checked (or radio-checked) and text, as the handler said.
void ApplyCommandState(QAction* action, const CCmdUI& ui);
// A command's string is "prompt\ntooltip": the status-line prompt and the
// tooltip.
CString CommandPrompt(UINT id);
CString CommandTooltip(UINT id);

}  // namespace vesk
