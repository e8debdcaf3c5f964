#pragma once
// The multi-document main frame: its client area holds child frames, each
// with a document's view. The active child's template decides the menu and
// the accelerators; commands reach the active child's view and document first.

#include <vector>

#include "platform/ui/FrameWnd.h"

class QMdiArea;
class QMdiSubWindow;
class QObject;

namespace vesk {

class CMDIChildWnd;

inline constexpr int MDITILE_VERTICAL = 0x0000;
inline constexpr int MDITILE_HORIZONTAL = 0x0001;

class CMDIFrameWnd : public CFrameWnd {
public:
    // The active child (visible or not), or null; *pbMaximized tells whether
    // it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    // The active child while it takes commands (not an icon), else null: the
    // one frame whose document and view the program's commands may act on.
    CMDIChildWnd* MDIGetCommandChild() const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    // Arranges the visible, not minimised children: MDITILE_VERTICAL puts them
    // side by side, MDITILE_HORIZONTAL one above the other, above the rows
    // that the icons of the minimised children take along the bottom. While
    // the children stay where the tile put them, minimising or restoring one,
    // or a new size of the client area, tiles them again.
    void MDITile(int nType = MDITILE_VERTICAL);
    void MDICascade();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // Every child frame, in creation order.
    std::vector<CMDIChildWnd*> MDIChildren() const;

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() const override;
    const AcceleratorTable* CurrentAccelerators() const override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The children go first, so that none outlives the frame it lives in.
    void OnDestroy() override;

    QMdiArea* MdiArea() const { return area_; }

    // Called by the children.
    // sub: the child's window in the client area.
    void ChildCreated(CMDIChildWnd* child, QMdiSubWindow* sub);
    void ChildActivated(CMDIChildWnd* child);
    // A child was hidden (or destroyed): another visible child becomes active.
    void ChildHidden(CMDIChildWnd* child);
    void ChildGone(CMDIChildWnd* child);
    // A child was minimised or restored.
    void ChildIconicChanged(CMDIChildWnd* child);

protected:
    BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext) override;

private:
    // The visible minimised children, in creation order.
    std::vector<QMdiSubWindow*> Icons() const;
    // Puts the icons in rows along the bottom, in front of the other
    // children; returns the height the rows take.
    int ArrangeIcons();
    void RaiseIcons();
    // Tiles again when the children are still as the last tile left them.
    void RetileIfKept();
    // The children are still as the last tile left them; `joining` (a child
    // shown for the first time) counts as having a place in it.
    bool TileKept(const CMDIChildWnd* joining = nullptr) const;
    // A child shown for the first time joins a kept tile, or is moved above
    // the icons, where the area's own placement may have put it beside them.
    void PlaceFirstShown(CMDIChildWnd* child);

    QMdiArea* area_ = nullptr;
    CMDIChildWnd* active_ = nullptr;
    std::vector<CMDIChildWnd*> children_;
    // The last tile: its kind (-1: none since), the place it gave each child
    // and the children that were icons then.
    struct TileSlot {
        CMDIChildWnd* child;
        int x, y, width, height;
    };
    int tileType_ = -1;
    std::vector<TileSlot> tileSlots_;
    std::vector<CMDIChildWnd*> tileIcons_;
    const MenuResource* frameMenu_ = nullptr;
    // Keeps the active child active when the program is activated again.
    QObject* activeKeeper_ = nullptr;
    // Tiles again when the client area takes a new size.
    QObject* areaSizeWatch_ = nullptr;
};

}  // namespace vesk
