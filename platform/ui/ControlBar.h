#pragma once
// A bar of a frame (toolbar or status bar): it takes the state of its
// buttons, controls or panes from the frame's update handlers in the idle pass.

#include "platform/ui/Wnd.h"

namespace vesk {

class CFrameWnd;

// Bar styles.
inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;

class CControlBar : public CWnd {
public:
    // Asks the frame's update handlers for every button, control or pane.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    CFrameWnd* GetOwnerFrame() const { return frame_; }
    DWORD GetBarStyle() const { return barStyle_; }
    void SetBarStyle(DWORD style) { barStyle_ = style; }
    void EnableDocking(DWORD) {}
    ~CControlBar() override;

protected:
    CFrameWnd* frame_ = nullptr;
    DWORD barStyle_ = 0;
};

}  // namespace vesk
