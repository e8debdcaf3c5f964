#pragma once
// Bars of a frame: toolbars (buttons from a drawn strip of 16 x 16 images,
// separators of chosen widths, controls placed in slots) and the status bar
// (panes by id). Their buttons, controls and panes take their state from
// update handlers in the frame's idle pass.

#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Wnd.h"

class QToolBar;
class QStatusBar;
class QAction;
class QLabel;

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
// Button and pane styles.
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_STRETCH = 0x0800;
inline constexpr UINT SBPS_DISABLED = 0x04000000;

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

class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // Buttons and images of a toolbar resource.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* ids, int count);
    // The images of the buttons (one per non-separator slot, left to right).
    void SetBitmap(const RasterImage& strip, int buttonWidth = 16, int buttonHeight = 16);

    int GetCount() const { return static_cast<int>(slots_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    // A separator slot of `width` pixels, or a button slot.
    void SetButtonInfo(int index, UINT id, UINT style, int widthOrImage);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& widthOrImage) const;
    // The slot's rectangle in the bar, in pixels.
    void GetItemRect(int index, gfx::Rect* rect) const;

    // Puts a control into a separator slot, sized to the slot (a drop-down
    // list's height is its closed height). Its notifications go to the frame
    // (MapNotify there); a click of a push button or check box runs the
    // command of its id. Kinds: ComboBox, CheckBox, AutoCheckBox,
    // PushButton, Edit, Static.
    CWnd* CreateSlotControl(int index, ControlKind kind, UINT id, const CString& text, DWORD style = 0);

    BOOL IsVisible() const;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL OnControlNotify(int id, int code) override;

private:
    struct Slot {
        UINT id = 0;
        UINT style = 0;
        int width = 0;    // separators
        int image = -1;   // buttons
        QAction* action = nullptr;
        QWidget* control = nullptr;
    };
    void Rebuild();
    QToolBar* Bar() const;

    std::vector<Slot> slots_;
    RasterImage strip_;
    int buttonWidth_ = 16, buttonHeight_ = 16;
};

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
