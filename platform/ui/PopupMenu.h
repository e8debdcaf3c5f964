#pragma once
// Context menus from menu resources. The items take their state from the
// update handlers reachable from the target (greyed, checked, text) and the
// chosen command runs through the same target, only when enabled.

#include <vector>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CCmdTarget;
class CWnd;

struct PopupItemState {
    UINT id = 0;
    CString text;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

// The states of the items of submenu `subMenu` of menu `menuId` as they would
// show now.
std::vector<PopupItemState> PopupMenuStates(UINT menuId, int subMenu, CCmdTarget* target);

// Shows the submenu at a screen point and runs the chosen command; returns
// its id, or 0 when nothing (or a disabled item) was chosen.
UINT TrackPopupMenu(UINT menuId, int subMenu, gfx::Point screenPoint, CCmdTarget* target, CWnd* owner = nullptr);

}  // namespace vesk
