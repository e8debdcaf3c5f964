#pragma once
// Command routing by numeric id. Every object that can handle commands keeps
// a table of command handlers and update handlers; frames, views and
// documents pass a command along view -> document -> frame -> application
// until one of them handles it.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CCmdTarget;

// The state an update handler gives a menu item, toolbar button or control.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}

    UINT m_nID;
    UINT m_nIndex = 0;

    void Enable(BOOL on = TRUE) { m_bEnabled = on != 0; m_bEnableChanged = true; }
    void SetCheck(int check = 1) { m_nCheck = check; m_bCheckChanged = true; }
    void SetRadio(BOOL on = TRUE) { m_bRadio = on != 0; m_bRadioChanged = true; }
    void SetText(const CString& text) { m_text = text; }
    // Lets an update handler pass the update on to the next target.
    void ContinueRouting() { m_bContinueRouting = true; }

    // Asks the targets reachable from `target`. Without an update handler the
    // item is enabled exactly when some target handles the command (when
    // disableIfNoHandler), as a menu item without a handler is greyed.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;
    bool m_bCheckChanged = false;
    bool m_bRadio = false;
    bool m_bRadioChanged = false;
    bool m_bContinueRouting = false;
    bool m_bHandled = false;  // some update handler ran
    std::optional<CString> m_text;
};

class CCmdTarget : public CObject {
public:
    using CommandFn = std::function<void()>;
    using CommandRangeFn = std::function<void(UINT id)>;
    using UpdateFn = std::function<void(CCmdUI*)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Handler tables, filled by each class in its constructor.
    void MapCommand(UINT id, CommandFn fn);
    void MapCommandRange(UINT first, UINT last, CommandRangeFn fn);
    void MapUpdate(UINT id, UpdateFn fn);
    void MapUpdateRange(UINT first, UINT last, UpdateFn fn);

    // nCode: CN_COMMAND runs the command, CN_UPDATE_COMMAND_UI asks the update
    // handler (pCmdUI set), CN_COMMAND_PROBE only asks whether a command
    // handler exists. Returns whether this target (or one it routes to)
    // handled it. Overridden to route along the chain.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

protected:
    // This object's own tables only.
    BOOL DispatchOwn(UINT nID, int nCode, CCmdUI* pCmdUI);

private:
    struct Range {
        UINT first, last;
        CommandRangeFn command;
        UpdateFn update;
    };
    std::map<UINT, CommandFn> commands_;
    std::map<UINT, UpdateFn> updates_;
    std::vector<Range> ranges_;
};

// Runs a command the way a menu item, accelerator or toolbar button does:
// its update handler is asked first and a disabled command is not run.
// Returns whether it ran.
BOOL ExecuteCommandChecked(CCmdTarget* target, UINT nID);

}  // namespace vesk
