#pragma once
// The status bar: a message pane and panes by id whose texts come from
// update handlers, redrawn at once when asked.

#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Resources.h"

class QStatusBar;
class QLabel;

namespace vesk {

// Pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_STRETCH = 0x0800;
inline constexpr UINT SBPS_DISABLED = 0x04000000;

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // Panes by id: ID_SEPARATOR (0) is the message pane; other panes start
    // with their id's string; the key indicators show their key's name.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    // bUpdate: redraw the pane at once.
    BOOL SetPaneText(int index, const CString& text, BOOL bUpdate = TRUE);
    CString GetPaneText(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    BOOL IsPaneEnabled(int index) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
        bool enabled = true;
        QLabel* label = nullptr;
    };
    QStatusBar* Bar() const;
    void Show(Pane& pane, bool now);

    std::vector<Pane> panes_;
};

}  // namespace vesk
