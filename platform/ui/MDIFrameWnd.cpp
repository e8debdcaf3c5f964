#include "platform/ui/MDIFrameWnd.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// A child in sight with its view: shown and neither minimised nor hidden.
bool ShownWhole(const CMDIChildWnd* child)
{
    const QWidget* w = child ? child->GetWidget() : nullptr;
    return w && w->isVisible() && !w->isMinimized();
}

// When the program becomes active again (after a dialog, or back from another
// program), the toolkit's area activates the child that it last saw active,
// which need not be the frame's active child (a child maximised or restored
// meanwhile is hidden for a moment). The frame's active child is told to the
// area first, so that it stays the active one.
class KeepActiveChild : public QObject {
public:
    KeepActiveChild(QMdiArea* area, std::function<QMdiSubWindow*()> active)
        : QObject(area), area_(area), active_(std::move(active))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationActivate)
            if (QMdiSubWindow* sub = active_(); sub && sub->isVisible() && area_->activeSubWindow() != sub)
                area_->setActiveSubWindow(sub);
        return false;
    }

private:
    QMdiArea* area_;
    std::function<QMdiSubWindow*()> active_;
};

// Tells the frame each time its client area changes its size.
class WatchAreaSize : public QObject {
public:
    WatchAreaSize(QWidget* area, std::function<void()> resized) : QObject(area), resized_(std::move(resized))
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

// Tells the frame once, when a child's window is shown the first time.
class WatchFirstShow : public QObject {
public:
    WatchFirstShow(QWidget* sub, std::function<void()> shown) : QObject(sub), shown_(std::move(shown))
    {
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            deleteLater();
            shown_();
        }
        return false;
    }

private:
    std::function<void()> shown_;
};
}  // namespace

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
    activeKeeper_ = new KeepActiveChild(area_, [this] { return active_ ? qobject_cast<QMdiSubWindow*>(active_->GetWidget()) : nullptr; });
    // A window system may give the main window its size only after the
    // program tiled the children (a maximise that the window manager carries
    // out later): a tile still as it was made fills the new area, once the
    // toolkit has laid the area out.
    areaSizeWatch_ = new WatchAreaSize(area_->viewport(), [this] { QTimer::singleShot(0, LifetimeContext(), [this] { RetileIfKept(); }); });
    QObject::connect(area_, &QMdiArea::subWindowActivated, LifetimeContext(), [this](QMdiSubWindow* sub) {
        // The toolkit sends the minimised children to the back as another
        // child comes forward; their icons are the only way back to them.
        RaiseIcons();
        if (!sub)
            return;
        for (CMDIChildWnd* c : children_)
            if (c->GetWidget() == sub) {
                // The toolkit activates a child as it minimises it. The child
                // the user works in, in sight, stays the active one instead
                // of an icon that shows none of its cells; it takes the
                // toolkit's activation back once the minimise is done.
                if (c->IsChangingState() && sub->isMinimized() && c != active_ && ShownWhole(active_)) {
                    QTimer::singleShot(0, LifetimeContext(), [this] {
                        if (ShownWhole(active_) && area_->activeSubWindow() != active_->GetWidget())
                            area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(active_->GetWidget()));
                    });
                    return;
                }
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

CMDIChildWnd* CMDIFrameWnd::MDIGetCommandChild() const { return active_ && active_->TakesCommands() ? active_ : nullptr; }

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

std::vector<QMdiSubWindow*> CMDIFrameWnd::Icons() const
{
    std::vector<QMdiSubWindow*> icons;
    for (CMDIChildWnd* c : children_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(c->GetWidget()); sub && !sub->isHidden() && sub->isMinimized())
            icons.push_back(sub);
    return icons;
}

void CMDIFrameWnd::RaiseIcons()
{
    for (QMdiSubWindow* icon : Icons())
        icon->raise();
}

int CMDIFrameWnd::ArrangeIcons()
{
    const std::vector<QMdiSubWindow*> icons = Icons();
    if (!area_ || icons.empty())
        return 0;
    const QRect area = area_->viewport()->rect();
    int width = 1, height = 0;
    for (QMdiSubWindow* icon : icons) {
        width = std::max(width, icon->width());
        height = std::max(height, icon->height());
    }
    // In creation order from the bottom left, a row further up for each
    // row that is full.
    const int across = std::max(area.width() / width, 1);
    const int rows = (static_cast<int>(icons.size()) + across - 1) / across;
    for (size_t i = 0; i < icons.size(); ++i) {
        const int col = static_cast<int>(i) % across, row = static_cast<int>(i) / across;
        icons[i]->move(area.left() + col * width, area.bottom() + 1 - height * (row + 1));
        icons[i]->raise();
    }
    return rows * height;
}

void CMDIFrameWnd::MDITile(int nType)
{
    if (!area_)
        return;
    std::vector<QMdiSubWindow*> subs;
    for (CMDIChildWnd* c : children_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(c->GetWidget()); sub && !sub->isHidden() && !sub->isMinimized())
            subs.push_back(sub);
    // The icons of minimised children keep the bottom rows; the tile fills
    // the rest, so that no window covers an icon.
    QRect area = area_->viewport()->rect();
    area.setHeight(std::max(area.height() - ArrangeIcons(), 1));
    tileType_ = nType;
    tileSlots_.clear();
    tileIcons_.clear();
    for (CMDIChildWnd* c : children_)
        if (const QWidget* w = c->GetWidget(); w && w->isVisible() && w->isMinimized())
            tileIcons_.push_back(c);
    if (subs.empty())
        return;
    const int n = static_cast<int>(subs.size());
    // Many windows make a grid, not slivers: as many rows as the square root
    // of their number, and the columns that this gives; the last columns take
    // one window more each when they do not come out even. A horizontal tile
    // is the same grid turned over.
    int lines = 1;
    while ((lines + 1) * (lines + 1) <= n)
        ++lines;
    const int across = n / lines;
    const int extra = n % lines;
    const bool vertical = nType != MDITILE_HORIZONTAL;
    const int width = vertical ? area.width() : area.height();
    const int height = vertical ? area.height() : area.width();
    int i = 0;
    for (int col = 0; col < across; ++col) {
        const int inColumn = lines + (col >= across - extra ? 1 : 0);
        const int left = width * col / across, right = width * (col + 1) / across;
        for (int row = 0; row < inColumn; ++row, ++i) {
            QMdiSubWindow* sub = subs[static_cast<size_t>(i)];
            if (sub->isMaximized())
                sub->showNormal();
            const int top = height * row / inColumn, bottom = height * (row + 1) / inColumn;
            if (vertical)
                sub->setGeometry(left, top, right - left, bottom - top);
            else
                sub->setGeometry(top, left, bottom - top, right - left);
        }
    }
    for (CMDIChildWnd* c : children_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(c->GetWidget()); std::find(subs.begin(), subs.end(), sub) != subs.end())
            tileSlots_.push_back({c, sub->x(), sub->y(), sub->width(), sub->height()});
}

bool CMDIFrameWnd::TileKept(const CMDIChildWnd* joining) const
{
    if (tileType_ < 0 || !area_)
        return false;
    // Every child in sight still where the tile put it, or an icon then that
    // has been restored since; none maximised over the others.
    for (CMDIChildWnd* c : children_) {
        if (!ShownWhole(c))
            continue;
        if (c->GetWidget()->isMaximized())
            return false;
        if (c == joining)
            continue;
        const auto slot = std::find_if(tileSlots_.begin(), tileSlots_.end(), [c](const TileSlot& s) { return s.child == c; });
        if (slot == tileSlots_.end() ? std::find(tileIcons_.begin(), tileIcons_.end(), c) == tileIcons_.end()
                                     : QRect(slot->x, slot->y, slot->width, slot->height) != c->GetWidget()->geometry())
            return false;
    }
    return true;
}

void CMDIFrameWnd::RetileIfKept()
{
    if (TileKept())
        MDITile(tileType_);
}

void CMDIFrameWnd::PlaceFirstShown(CMDIChildWnd* child)
{
    auto* sub = child && area_ ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
    if (!sub || sub->isMinimized() || sub->isMaximized())
        return;
    if (TileKept(child)) {
        MDITile(tileType_);
        return;
    }
    // The area puts a new window where it overlaps the others least: in a
    // tiled set that is beside the icons, off the bottom of the area.
    const QRect area = area_->viewport()->rect();
    int bottom = area.bottom();
    for (QMdiSubWindow* icon : Icons())
        if (icon != sub)
            bottom = std::min(bottom, icon->y() - 1);
    const QRect room(area.topLeft(), QPoint(area.right(), bottom));
    if (bottom == area.bottom() || room.height() < 1 || room.contains(sub->geometry()))
        return;
    QRect r(sub->pos(), sub->size().boundedTo(room.size()));
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
    sub->setGeometry(r);
}

void CMDIFrameWnd::ChildIconicChanged(CMDIChildWnd*)
{
    // Once the toolkit is done with the icons: a restored child comes back
    // at its old place first, a minimised one leaves a hole.
    QTimer::singleShot(0, LifetimeContext(), [this] { RetileIfKept(); });
}

void CMDIFrameWnd::MDICascade()
{
    tileType_ = -1;
    tileSlots_.clear();
    tileIcons_.clear();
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
    // The area may outlive this frame for a while; its helper asks this frame.
    delete activeKeeper_;
    activeKeeper_ = nullptr;
    delete areaSizeWatch_;
    areaSizeWatch_ = nullptr;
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

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child, QMdiSubWindow* sub)
{
    if (std::find(children_.begin(), children_.end(), child) == children_.end())
        children_.push_back(child);
    // A child maximised or restored comes to the front, over the icons
    // along the bottom: they go in front again once it is done.
    if (sub) {
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, LifetimeContext(), [this] { RaiseIcons(); },
                         Qt::QueuedConnection);
        // The child's window may outlive this frame for a while.
        new WatchFirstShow(sub, [this, child, alive = QPointer<QObject>(LifetimeContext())] {
            if (alive && std::find(children_.begin(), children_.end(), child) != children_.end())
                PlaceFirstShown(child);
        });
    }
}

void CMDIFrameWnd::ChildGone(CMDIChildWnd* child)
{
    std::erase(children_, child);
    std::erase_if(tileSlots_, [child](const TileSlot& s) { return s.child == child; });
    std::erase(tileIcons_, child);
    ChildHidden(child);
}

void CMDIFrameWnd::ChildHidden(CMDIChildWnd* child)
{
    if (active_ != child) {
        // No child active any more (the last one went while inactive): the
        // frame's own menu comes back instead of the menu of a closed document.
        if (!active_) {
            if (CurrentMenuResource() != frameMenu_)
                SetMenuResource(frameMenu_);
            OnUpdateFrameTitle(TRUE);
        }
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
    if (next) {
        active_ = nullptr;
        MDIActivate(next);
    } else {
        // No child left in sight: the frame's own menu and title, without
        // the name of a document that is no longer shown.
        ChildActivated(nullptr);
    }
}

}  // namespace vesk
