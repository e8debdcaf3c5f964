/*
 * Looks up handlers for numeric commands and runs or queries them. An update request fills a
 * CCmdUI through the update tables; a command or a probe goes through the command tables, where a
 * single-id mapping is tried before the ranges. DoUpdate combines both queries into an enabled
 * state, and ExecuteCommandChecked relies on that state before it sends the real command.
 */
#include "platform/ui/CmdTarget.h"

namespace vesk {

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target)
        return;
    // Cleared so that an Enable() from an earlier pass is not taken for this one's answer.
    m_bEnableChanged = false;
    m_bHandled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this) != 0;
    if (!m_bHandled || !m_bEnableChanged) {
        // Nobody said: enabled when someone would run it.
        if (disableIfNoHandler)
            m_bEnabled = target->OnCmdMsg(m_nID, CN_COMMAND_PROBE, nullptr) != 0;
        else
            m_bEnabled = true;
    }
}

void CCmdTarget::MapCommand(UINT id, CommandFn fn) { commands_[id] = std::move(fn); }

void CCmdTarget::MapCommandRange(UINT first, UINT last, CommandRangeFn fn)
{
    ranges_.push_back({first, last, std::move(fn), {}});
}

void CCmdTarget::MapUpdate(UINT id, UpdateFn fn) { updates_[id] = std::move(fn); }

void CCmdTarget::MapUpdateRange(UINT first, UINT last, UpdateFn fn)
{
    ranges_.push_back({first, last, {}, std::move(fn)});
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) { return DispatchOwn(nID, nCode, pCmdUI); }

BOOL CCmdTarget::DispatchOwn(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nCode == CN_UPDATE_COMMAND_UI) {
        if (!pCmdUI)
            return FALSE;
        UpdateFn fn;
        if (auto it = updates_.find(nID); it != updates_.end())
            fn = it->second;
        else
            // The latest mapping of a range wins, as for single ids.
            for (auto r = ranges_.rbegin(); r != ranges_.rend(); ++r)
                if (r->update && nID >= r->first && nID <= r->last) {
                    // With 100-110 mapped first and 105-106 later, id 105 gets the later handler.
                    fn = r->update;
                    break;
                }
        if (!fn)
            return FALSE;
        pCmdUI->m_bContinueRouting = false;
        fn(pCmdUI);
        // A handler that passes the update on counts as not handling it.
        return pCmdUI->m_bContinueRouting ? FALSE : TRUE;
    }
    // Reached by CN_COMMAND and the probe alike: both return TRUE when a mapping exists, but only
    // CN_COMMAND calls it.
    if (auto it = commands_.find(nID); it != commands_.end()) {
        if (nCode == CN_COMMAND) {
            // Copy: the handler may remap or destroy its own table entry.
            CommandFn fn = it->second;
            fn();
        }
        return TRUE;
    }
    for (auto r = ranges_.rbegin(); r != ranges_.rend(); ++r) {
        if (r->command && nID >= r->first && nID <= r->last) {
            if (nCode == CN_COMMAND) {
                // Copied because a handler that maps another range can make the vector reallocate
                // under r.
                CommandRangeFn fn = r->command;
                fn(nID);
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL ExecuteCommandChecked(CCmdTarget* target, UINT nID)
{
    if (!target)
        return FALSE;
    CCmdUI ui(nID);
    ui.DoUpdate(target, TRUE);
    if (!ui.m_bEnabled)
        return FALSE;
    return target->OnCmdMsg(nID, CN_COMMAND, nullptr);
}

}  // namespace vesk
