#include "platform/ui/MDIFrameWnd.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {

BOOL CMDIFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext*)
{
    QMainWindow* mw = MainWindow();
    if (!mw)
        return FALSE;
    area_ = new QMdiArea(mw);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mw->setCentralWidget(area_);
    frameMenu_ = CurrentMenuResource();
    QObject::connect(area_, &QMdiArea::subWindowActivated, LifetimeContext(), [this](QMdiSubWindow* sub) {
        if (!sub)
            return;
        for (CMDIChildWnd* c : children_)
            if (c->GetWidget() == sub) {
                ChildActivated(c);
                return;
            }
    });
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = active_ && active_->IsZoomed();
    return active_;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const { return children_; }

void CMDIFrameWnd::MDIActivate(CWnd* pWnd)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWnd);
    if (!child || !area_)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->GetWidget())) {
        if (sub->isHidden())
            sub->show();
        area_->setActiveSubWindow(sub);
    }
    // The toolkit tells only while the main window is active; say it here too.
    ChildActivated(child);
}

void CMDIFrameWnd::MDINext()
{
    std::vector<CMDIChildWnd*> visible;
    for (CMDIChildWnd* c : children_)
        if (c->IsWindowVisible())
            visible.push_back(c);
    if (visible.size() < 2)
        return;
    auto it = std::find(visible.begin(), visible.end(), active_);
    MDIActivate(it == visible.end() || it + 1 == visible.end() ? visible.front() : *(it + 1));
}

void CMDIFrameWnd::MDITile(int nType)
{
    if (!area_)
        return;
    std::vector<QMdiSubWindow*> subs;
    for (CMDIChildWnd* c : children_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(c->GetWidget()); sub && !sub->isHidden() && !sub->isMinimized())
            subs.push_back(sub);
    if (subs.empty())
        return;
    const QRect area = area_->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs[static_cast<size_t>(i)];
        if (sub->isMaximized())
            sub->showNormal();
        if (nType == MDITILE_HORIZONTAL) {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            sub->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            sub->setGeometry(left, 0, right - left, area.height());
        }
    }
}

void CMDIFrameWnd::MDICascade()
{
    if (area_)
        area_->cascadeSubWindows();
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd && pWnd->GetWidget())
        pWnd->GetWidget()->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd && pWnd->GetWidget())
        pWnd->GetWidget()->showNormal();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() { return active_ ? static_cast<CFrameWnd*>(active_) : this; }

CDocument* CMDIFrameWnd::GetActiveDocument() const { return active_ ? active_->GetActiveDocument() : nullptr; }

const AcceleratorTable* CMDIFrameWnd::CurrentAccelerators() const
{
    if (active_ && active_->m_pTemplate)
        if (const AcceleratorTable* t = active_->m_pTemplate->GetAccelerators())
            return t;
    return CFrameWnd::CurrentAccelerators();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != MSG::KeyDown)
        return FALSE;
    // The active document's table first, then the frame's own.
    const AcceleratorTable* tables[] = {
        active_ && active_->m_pTemplate ? active_->m_pTemplate->GetAccelerators() : nullptr,
        CFrameWnd::CurrentAccelerators(),
    };
    for (const AcceleratorTable* t : tables) {
        if (!t)
            continue;
        if (UINT cmd = FindAccelerator(*t, pMsg->vkey, pMsg->modifiers)) {
            ExecuteCommand(cmd);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (active_ && active_->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && active_)
        if (CDocument* doc = active_->GetActiveDocument(); doc && !doc->GetTitle().IsEmpty())
            title += " - [" + doc->GetTitle() + "]";
    SetWindowText(title);
}

void CMDIFrameWnd::OnDestroy()
{
    for (CMDIChildWnd* c : std::vector<CMDIChildWnd*>(children_))
        c->DestroyWindow();
    children_.clear();
    active_ = nullptr;
    CFrameWnd::OnDestroy();
}

void CMDIFrameWnd::ChildActivated(CMDIChildWnd* child)
{
    if (child == active_)
        return;
    CMDIChildWnd* old = active_;
    active_ = child;
    CView* oldView = old ? old->GetActiveView() : nullptr;
    CView* newView = child ? child->GetActiveView() : nullptr;
    if (oldView)
        oldView->OnActivateView(FALSE, newView, oldView);
    const MenuResource* menu = child && child->m_pTemplate ? child->m_pTemplate->GetMenu() : nullptr;
    SetMenuResource(menu ? menu : frameMenu_);
    if (newView)
        newView->OnActivateView(TRUE, newView, oldView);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child)
{
    if (std::find(children_.begin(), children_.end(), child) == children_.end())
        children_.push_back(child);
}

void CMDIFrameWnd::ChildGone(CMDIChildWnd* child)
{
    std::erase(children_, child);
    ChildHidden(child);
}

void CMDIFrameWnd::ChildHidden(CMDIChildWnd* child)
{
    if (active_ != child) {
        // No child active any more (the last one went while inactive): the
        // frame's own menu comes back instead of the menu of a closed document.
        if (!active_ && CurrentMenuResource() != frameMenu_)
            SetMenuResource(frameMenu_);
        return;
    }
    // The most recently active visible child takes over.
    CMDIChildWnd* next = nullptr;
    if (area_) {
        const auto order = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.rbegin(); it != order.rend() && !next; ++it)
            for (CMDIChildWnd* c : children_)
                if (c->GetWidget() == *it && c->IsWindowVisible()) {
                    next = c;
                    break;
                }
    }
    active_ = nullptr;
    if (next)
        MDIActivate(next);
    else
        ChildActivated(nullptr);
}

}  // namespace vesk
