#pragma once
// A child frame of the multi-document main frame, holding a document's view.

#include "platform/ui/FrameWnd.h"

namespace vesk {

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    ~CMDIChildWnd() override;

    // pParentWnd: the main frame (the program's main window when null).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const { return mdiFrame_; }
    // -1 or SW_SHOW etc.: show and activate; SW_HIDE hides.
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIActivate();
    void MDIRestore();
    void MDIMaximize();
    void MDIDestroy() { DestroyWindow(); }
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnDestroy() override;
    // A child's commands take the main frame's path, which starts at this
    // child when it is the active one.
    BOOL ExecuteCommand(UINT nID) override;
    // However the child was hidden, another child becomes the active one.
    void OnShowWindow(BOOL bShow) override;
    // Whether the child's view and document take commands: not while the
    // child is only an icon, whose cells cannot be seen.
    bool TakesCommands() const;
    // Minimised, the child takes its own commands but passes none to its
    // view and document: they would act on cells that cannot be seen.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    // True while the toolkit minimises, maximises or restores the child.
    bool IsChangingState() const;
    // The template's accelerators are the main frame's business.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // The template whose menu and accelerators apply while this child is active.
    CDocTemplate* m_pTemplate = nullptr;

protected:
    QWidget* MakeFrameWidget(CWnd* parent, const CREATESTRUCT& cs) override;
    QWidget* ViewHost() const override { return host_; }

private:
    CMDIFrameWnd* mdiFrame_ = nullptr;
    QWidget* host_ = nullptr;
};

}  // namespace vesk
