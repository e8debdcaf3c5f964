/*
 * Turns a submenu of a menu resource into a list of item states, shows that list through the
 * active dialog runner or else a Qt menu, and sends the chosen command to the target. The list is
 * built once, before anything is shown, and the answer is checked against that same list.
 */
#include "platform/ui/PopupMenu.h"

#include <QMenu>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

std::vector<PopupItemState> PopupMenuStates(UINT menuId, int subMenu, CCmdTarget* target)
{
    std::vector<PopupItemState> states;
    const MenuResource* menu = FindMenuResource(menuId);
    // An unknown menu or an index out of range gives an empty list, on which TrackPopupMenu
    // returns 0 without showing anything.
    if (!menu || subMenu < 0 || subMenu >= static_cast<int>(menu->items.size()))
        return states;
    for (const MenuItem& item : menu->items[static_cast<size_t>(subMenu)].items) {
        PopupItemState s;
        s.text = CString::FromUtf8(item.text);
        if (item.kind != MenuItem::Kind::Command) {
            s.separator = item.kind == MenuItem::Kind::Separator;
            states.push_back(s);
            continue;
        }
        s.id = item.id;
        CCmdUI ui(item.id);
        ui.DoUpdate(target, TRUE);
        // An item greyed in the resource stays disabled even if its update handler enables it. The
        // check mark works differently: once a handler has set it, the resource's flag no longer
        // counts.
        s.enabled = ui.m_bEnabled && !(item.flags & MF_GRAYED);
        s.checked = ui.m_bCheckChanged ? ui.m_nCheck != 0 : (item.flags & MF_CHECKED) != 0;
        if (ui.m_text)
            s.text = *ui.m_text;
        states.push_back(s);
    }
    return states;
}

UINT TrackPopupMenu(UINT menuId, int subMenu, gfx::Point screenPoint, CCmdTarget* target, CWnd* owner)
{
    const std::vector<PopupItemState> states = PopupMenuStates(menuId, subMenu, target);
    if (states.empty())
        return 0;
    UINT chosen = 0;
    {
        ModalLoopScope modal;
        if (DialogRunner* runner = DialogRunner::Active()) {
            chosen = runner->RunPopupMenu(states);
        } else {
            EnsureUiApplication();
            QMenu menu(owner ? owner->GetWidget() : nullptr);
            for (const PopupItemState& s : states) {
                if (s.separator) {
                    menu.addSeparator();
                    continue;
                }
                QAction* a = menu.addAction(ToQt(s.text));
                a->setEnabled(s.enabled);
                // Qt ignores setChecked on an action that is not checkable, so this comes first.
                a->setCheckable(s.checked);
                a->setChecked(s.checked);
                a->setData(s.id);
            }
            if (QAction* a = menu.exec(QPoint(screenPoint.x, screenPoint.y)))
                chosen = a->data().toUInt();
        }
    }
    // The modal scope has ended by now, so the command runs outside it.
    for (const PopupItemState& s : states)
        if (s.id == chosen && !s.separator && s.enabled) {
            ExecuteCommandChecked(target, chosen);
            return chosen;
        }
    return 0;
}

}  // namespace vesk
