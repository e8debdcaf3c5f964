#include "platform/ui/MDIChildWnd.h"

#include <QEvent>
#include <functional>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>
#include <QVBoxLayout>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
class ChildSubWindow : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    // True while the toolkit hides and shows the window again to maximise,
    // minimise or restore it: the window is not really going away.
    bool ChangingState() const { return changingState_; }
    // Called once the window has been minimised or restored.
    std::function<void()> iconicChanged;

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange) {
            QMdiSubWindow::changeEvent(e);
            return;
        }
        const bool was = changingState_;
        QMdiArea* area = mdiArea();
        const bool active = area && area->activeSubWindow() == this;
        changingState_ = true;
        QMdiSubWindow::changeEvent(e);
        changingState_ = was;
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        const bool iconicChanged = !change->isOverride() && ((change->oldState() ^ windowState()) & Qt::WindowMinimized);
        // Hidden for a moment, the window may have lost its place in front and
        // as the area's active one; it takes both back, or another window
        // would come to the front the next time the main window is activated.
        if (active && isVisible() && !isMinimized()) {
            raise();
            if (area->activeSubWindow() != this)
                area->setActiveSubWindow(this);
        }
        if (iconicChanged && this->iconicChanged)
            this->iconicChanged();
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // The title bar knows which button a press is on from the moves
        // before it. A window that came under a pointer at rest (the next
        // icon moved up into the place of one restored) has seen none, and
        // would let the click on its button go: it looks where the press is.
        if (e->button() == Qt::LeftButton) {
            QMouseEvent hover(QEvent::MouseMove, e->position(), e->globalPosition(), Qt::NoButton, Qt::NoButton, e->modifiers());
            QMdiSubWindow::mouseMoveEvent(&hover);
        }
        QMdiSubWindow::mousePressEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QMdiSubWindow::resizeEvent(e);
        // The toolkit finds the title-bar buttons' new places only a moment
        // after a resize: until then a click on the minimise button of a
        // window that the tile just made narrower starts a move instead.
        // A change of layout direction makes it find them at once.
        QEvent refresh(QEvent::LayoutDirectionChange);
        QMdiSubWindow::event(&refresh);
    }

private:
    bool changingState_ = false;
};
}  // namespace

CMDIChildWnd::~CMDIChildWnd()
{
    if (mdiFrame_)
        mdiFrame_->ChildGone(this);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    mdiFrame_ = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
    if (!mdiFrame_ || !mdiFrame_->MdiArea())
        return FALSE;
    if (pContext && !m_pTemplate)
        m_pTemplate = pContext->m_pNewDocTemplate;
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) {
        mdiFrame_->ChildGone(this);
        mdiFrame_ = nullptr;
        return FALSE;
    }
    return TRUE;
}

QWidget* CMDIChildWnd::MakeFrameWidget(CWnd*, const CREATESTRUCT& cs)
{
    auto* sub = new ChildSubWindow;
    host_ = new QWidget(sub);
    auto* layout = new QVBoxLayout(host_);
    layout->setContentsMargins(0, 0, 0, 0);
    sub->setWidget(host_);
    sub->iconicChanged = [this] {
        if (mdiFrame_)
            mdiFrame_->ChildIconicChanged(this);
    };
    mdiFrame_->MdiArea()->addSubWindow(sub);
    sub->hide();
    // A new child starts at a default place unless its creation hook gave one.
    if (cs.cx == CW_USEDEFAULT || cs.cy == CW_USEDEFAULT)
        sub->resize(400, 300);
    mdiFrame_->ChildCreated(this, sub);
    return sub;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (!mdiFrame_ || !GetWidget())
        return;
    if (nCmdShow == SW_HIDE) {
        GetWidget()->hide();
        mdiFrame_->ChildHidden(this);
        return;
    }
    if (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_MAXIMIZE)
        GetWidget()->showMaximized();
    else if (nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_MINIMIZE)
        GetWidget()->showMinimized();
    else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL)
        GetWidget()->showNormal();
    else
        GetWidget()->show();
    if (nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWNA && nCmdShow != SW_MINIMIZE)
        mdiFrame_->MDIActivate(this);
}

BOOL CMDIChildWnd::ExecuteCommand(UINT nID)
{
    if (mdiFrame_ && mdiFrame_->MDIGetActive() == this)
        return mdiFrame_->ExecuteCommand(nID);
    return CFrameWnd::ExecuteCommand(nID);
}

void CMDIChildWnd::OnShowWindow(BOOL bShow)
{
    // Maximising or restoring hides the window for a moment; it stays the
    // active child, with its menu and its view's selection.
    if (IsChangingState())
        return;
    if (!bShow && mdiFrame_)
        mdiFrame_->ChildHidden(this);
}

bool CMDIChildWnd::IsChangingState() const
{
    auto* sub = dynamic_cast<ChildSubWindow*>(GetWidget());
    return sub && sub->ChangingState();
}

bool CMDIChildWnd::TakesCommands() const { return !IsIconic(); }

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (!TakesCommands())
        return CWnd::OnCmdMsg(nID, nCode, pCmdUI);
    return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

void CMDIChildWnd::MDIActivate()
{
    if (mdiFrame_)
        mdiFrame_->MDIActivate(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (GetWidget())
        GetWidget()->showNormal();
}

void CMDIChildWnd::MDIMaximize()
{
    if (GetWidget())
        GetWidget()->showMaximized();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The main title names the active child's document: it follows a new name.
    if (mdiFrame_ && mdiFrame_->MDIGetActive() == this)
        mdiFrame_->OnUpdateFrameTitle(bAddToTitle);
    // A child without the style keeps the text its program gave it.
    if (!(m_dwStyle & FWS_ADDTOTITLE))
        return;
    CString title = m_strTitle;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE))
        if (CDocument* doc = GetActiveDocument())
            title = doc->GetTitle();
    SetWindowText(title);
}

void CMDIChildWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    if (mdiFrame_)
        mdiFrame_->ChildGone(this);
    mdiFrame_ = nullptr;
}

}  // namespace vesk
