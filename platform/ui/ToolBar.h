#pragma once
// A toolbar: buttons from a drawn strip of images, separators of chosen
// widths, and controls placed in separator slots.

#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

class QToolBar;
class QAction;

namespace vesk {

// Button styles.
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;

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

}  // namespace vesk
