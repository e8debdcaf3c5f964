/*
 * Lays a window object over a toolkit widget. Attach ties the two together: a property on the
 * widget points back to the object, and an event filter turns widget events into the On...
 * handlers, until Detach or the widget's own destruction clears widget_. Methods that need the
 * widget test widget_ first and give a neutral result without one. owned_ decides whether the
 * widget is deleted with its window. Timers sit in a map per window, while a process-wide set
 * names the windows that have some, so that they can be fired by the toolkit or by the process
 * clock.
 */
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>

#include "platform/base/Clock.h"
#include "platform/ui/CursorShapes.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ViewWidgets.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowIconData.h"

namespace vesk {

namespace {
// Dynamic property that carries a control's id; GetDlgItem finds controls by it.
const char* const kIdProperty = "veskCtrlId";

// Scrolled views draw into the scroll area's viewport, which is their client area.
bool ClientIsViewport(const QWidget* widget)
{
    return widget && widget->property(kClientIsViewportProperty).toBool();
}

QWidget* ClientWidget(QWidget* widget)
{
    if (!ClientIsViewport(widget))
        return widget;
    // The cast is unchecked: the property may be set only on a QAbstractScrollArea, or this is
    // undefined behaviour.
    auto* area = static_cast<QAbstractScrollArea*>(widget);
    return area->viewport();
}

// Every live timer, so that tests can fire the due ones by the process clock.
std::set<CWnd*>& windowsWithTimers()
{
    // Holds plain pointers that FireDueTimers follows, so a window must leave the set before it
    // dies. The destructor, DestroyWindow and the KillTimer of the last timer see to that.
    static std::set<CWnd*> s;
    return s;
}
}  // namespace

// Forwards the widget's events to the window object.
class WndEventBridge : public QObject {
public:
    explicit WndEventBridge(CWnd* wnd) : QObject(nullptr), wnd_(wnd) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget replaced by a second Attach without Detach still has this filter; its events
        // are dropped here.
        if (watched != wnd_->widget_)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            // The window object decides; the widget never closes by itself.
            event->ignore();
            wnd_->HandleCloseRequest();
            // True ends the event here; the widget's own close handler would accept it again.
            return true;
        case QEvent::Resize: {
            // A scrolled view's client area is its viewport, which reports its own size.
            if (ClientIsViewport(wnd_->widget_))
                break;
            auto* e = static_cast<QResizeEvent*>(event);
            wnd_->OnSize(0, e->size().width(), e->size().height());
            break;
        }
        case QEvent::Move: {
            auto* e = static_cast<QMoveEvent*>(event);
            wnd_->OnMove(e->pos().x(), e->pos().y());
            break;
        }
        case QEvent::Show:
            wnd_->OnShowWindow(TRUE);
            break;
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Of the double clicks just the right button's is passed on, with the position cut to
            // whole pixels.
            if (e->button() == Qt::RightButton)
                wnd_->OnRButtonDblClk(0, gfx::Point{static_cast<int>(e->position().x()), static_cast<int>(e->position().y())});
            break;
        }
        case QEvent::Hide:
            // isHidden() tells a widget hidden by itself from one that went out of sight with its
            // parent or was minimised; those two cases send no OnShowWindow(FALSE).
            if (wnd_->widget_->isHidden())
                wnd_->OnShowWindow(FALSE);
            break;
        case QEvent::Paint:
            if (wnd_->ownerDraw_)
                return PaintOwnerDrawn();
            break;
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            if (e->mimeData() && e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            // Links that are not local files are left out, and encodeName gives each path as the
            // bytes the file system uses. A drop without a single local file goes on to the
            // widget.
            std::vector<GivenFile> files;
            if (e->mimeData())
                for (const QUrl& url : e->mimeData()->urls())
                    if (url.isLocalFile())
                        files.push_back(GivenFileOf(QFile::encodeName(url.toLocalFile()).toStdString()));
            if (!files.empty()) {
                e->acceptProposedAction();
                wnd_->OnDropFiles(files);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            wnd_->OnSetFocus();
            break;
        case QEvent::FocusOut:
            wnd_->OnKillFocus();
            break;
        default:
            break;
        }
        // False lets the widget do its own work as well. True is kept for close requests, accepted
        // drags and drops, and a paint that OnPaint has supplied.
        return false;
    }

private:
    // Runs the window's OnPaint; what its CPaintDC drew is shown instead of
    // the widget's own painting.
    bool PaintOwnerDrawn()
    {
        // Cleared first, so that an OnPaint that draws nothing does not show the previous picture
        // again; the widget then paints itself.
        wnd_->painted_.reset();
        wnd_->OnPaint();
        if (!wnd_->painted_ || !wnd_->widget_)
            return false;
        // widget_ was tested again above because OnPaint may have destroyed the window. The QImage
        // below borrows these pixels without copying, which is enough as they are drawn before the
        // call ends. RGB32 ignores the top byte of each pixel.
        const PaintResult& r = *wnd_->painted_;
        QPainter painter(wnd_->widget_);
        painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(r.pixels.data()), r.width, r.height, r.width * 4, QImage::Format_RGB32));
        return true;
    }

    // Not owned: the window object owns the bridge and deletes it in its destructor.
    CWnd* wnd_;
};

// One running timer. The QTimer fires it from the event loop, and dueAtMs lets FireDueTimers fire
// it by the process clock; both ways end in DeliverTimer, which moves dueAtMs on.
struct CWnd::TimerSlot {
    UINT elapseMs = 0;
    std::int64_t dueAtMs = 0;
    std::unique_ptr<QTimer> timer;
};

CWnd::CWnd() = default;

// Timers stop before the widget goes, so none can fire into a half-destroyed object. OnDestroy and
// PostNcDestroy are not called from here; they belong to DestroyWindow, after which widget_ is
// already null.
CWnd::~CWnd()
{
    *alive_ = false;
    timers_.clear();
    windowsWithTimers().erase(this);
    if (widget_) {
        // Read before Detach, which resets owned_. Detaching first also removes the filter and the
        // destroyed connection, so deleting the widget does not call back into this object.
        bool owned = owned_;
        QWidget* w = Detach();
        if (owned)
            delete w;
    }
    delete bridge_;
}

// With owned set, this object deletes the widget; otherwise it merely lets go of it. A null widget
// just clears both fields.
void CWnd::Attach(QWidget* widget, bool owned)
{
    widget_ = widget;
    owned_ = owned;
    if (!widget)
        return;
    // Stored as a void* made from a CWnd*, so a reader must cast it back to exactly CWnd*, not to
    // a derived class.
    widget->setProperty("veskWnd", QVariant::fromValue(static_cast<void*>(this)));
    if (!bridge_)
        bridge_ = new WndEventBridge(this);
    widget->installEventFilter(bridge_);
    // A widget deleted by its Qt parent leaves this object without a window.
    QObject::connect(widget, &QObject::destroyed, bridge_, [this] {
        widget_ = nullptr;
        owned_ = false;
    });
}

// A QObject that lives as long as this object, made on demand even before there is a widget.
// Connections and delayed calls that use it as context are dropped when the object dies, but not
// when merely its window is destroyed.
QObject* CWnd::LifetimeContext()
{
    if (!bridge_)
        bridge_ = new WndEventBridge(this);
    return bridge_;
}

// Separates the two without deleting either; the caller decides what becomes of the widget.
// Connections from the widget to the bridge go too, including those made with LifetimeContext() as
// context.
QWidget* CWnd::Detach()
{
    QWidget* w = widget_;
    if (w) {
        w->setProperty("veskWnd", QVariant());
        if (bridge_) {
            w->removeEventFilter(bridge_);
            QObject::disconnect(w, nullptr, bridge_, nullptr);
        }
    }
    widget_ = nullptr;
    owned_ = false;
    return w;
}

// The extended style is ignored. Fails when the object already has a widget, or when a child is
// asked for without a parent that has one.
BOOL CWnd::CreateEx(DWORD, const CString& title, DWORD style, int x, int y, int cx, int cy, CWnd* parent, UINT id)
{
    constexpr DWORD kChild = 0x40000000, kPopup = 0x80000000, kVisible = 0x10000000;
    if (widget_)
        return FALSE;
    EnsureUiApplication();
    QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
    QWidget* w = nullptr;
    // The child style wins when the popup style is given with it.
    if (style & kChild) {
        if (!parentWidget)
            return FALSE;
        w = new QWidget(parentWidget);
    } else {
        Qt::WindowFlags flags = Qt::Window;
        if (style & kPopup)
            flags = Qt::Tool | Qt::FramelessWindowHint;
        // An owned popup stays in front of its owner, also when the owner is
        // shown after it (the splash). The window manager learns that the two
        // belong together from the owner's native window; not every manager
        // keeps such a window in front, so it is also asked to stay on top.
        if (parentWidget) {
            (void)parentWidget->window()->winId();
            if (style & kPopup)
                flags |= Qt::WindowStaysOnTopHint;
        }
        w = new QWidget(parentWidget, flags);
    }
    w->setWindowTitle(ToQt(title));
    // A negative size counts as 0.
    w->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
    w->setProperty(kIdProperty, static_cast<int>(id));
    // The filter and the owner-draw flag must be in place before show(), or the window would miss
    // its first Show event and paint without OnPaint.
    Attach(w, true);
    ownerDraw_ = true;
    if (style & kVisible)
        w->show();
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!widget_)
        return FALSE;
    // Runs while the widget is still attached, so a handler can still read its controls and
    // placement.
    OnDestroy();
    timers_.clear();
    windowsWithTimers().erase(this);
    bool owned = owned_;
    QWidget* w = Detach();
    if (owned) {
        // Hidden at once although deleted later. As Detach came first, this hide is not reported
        // to OnShowWindow.
        w->hide();
        // Deferred: we may be inside one of the widget's own event handlers.
        w->deleteLater();
    }
    // Last, because an override may delete this object; no member is touched after it.
    PostNcDestroy();
    return TRUE;
}

// Returns whether the window went away. OnClose may destroy the widget or this object, so
// afterwards just the local QPointer is used. After DestroyWindow the widget may still await
// deletion, but it is hidden, so the answer is true as well.
bool CWnd::HandleCloseRequest()
{
    QPointer<QWidget> w(widget_);
    OnClose();
    return w.isNull() || !w->isVisible();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!widget_)
        return FALSE;
    // The result is the visibility before the call, not whether the call succeeded.
    BOOL wasVisible = widget_->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        widget_->hide();
        break;
    case SW_SHOWMAXIMIZED:
        widget_->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget_->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        widget_->showNormal();
        break;
    default:
        widget_->show();
        break;
    }
    // A control or other child has no activation of its own: showing it must
    // not activate its window, which would take the keyboard back from
    // whatever window or program the user is in (the library box is shown
    // on every idle pass).
    if (!widget_->isWindow()) {
        const QWidget* parent = widget_->parentWidget();
        // Qt keeps siblings in stacking order with the front one last, so a control already in
        // front is not raised again on every pass.
        const bool onTop = parent && !parent->children().isEmpty() && parent->children().last() == widget_;
        if (nCmdShow != SW_HIDE && !onTop)
            widget_->raise();
        return wasVisible;
    }
    // SW_SHOWMINIMIZED is not among the exceptions: unlike SW_MINIMIZE it goes on to activate the
    // window.
    if (nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWNA
        && nCmdShow != SW_MINIMIZE) {
        widget_->raise();
        widget_->activateWindow();
        // Windows owned by this one (the splash, tool windows) stay in front of it.
        if (widget_->isWindow())
            for (QWidget* owned : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (owned->isWindow() && owned->isVisible() && owned->windowType() == Qt::Tool)
                    owned->raise();
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return widget_ && widget_->isVisible(); }
BOOL CWnd::IsIconic() const { return widget_ && widget_->isMinimized(); }
BOOL CWnd::IsZoomed() const { return widget_ && widget_->isMaximized(); }

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!widget_)
        return FALSE;
    // The old state is returned inverted: nonzero means it was disabled. A control inside a
    // disabled parent counts as disabled too.
    BOOL wasDisabled = !widget_->isEnabled();
    widget_->setEnabled(enable != 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves, since the caller gets the former holder.
    CWnd* previous = GetFocus();
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    QWidget* w = QApplication::focusWidget();
    // Without an active window (no screen), the focus within the top window.
    if (!w)
        if (QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow())
            w = top->focusWidget();
    return w ? FromHandle(w) : nullptr;
}

void CWnd::SetWindowText(const CString& text)
{
    if (widget_)
        SetWidgetText(widget_, text);
}

CString CWnd::GetWindowText() const { return widget_ ? WidgetText(widget_) : CString(); }

void CWnd::Invalidate(BOOL) { if (QWidget* w = ClientWidget(widget_)) w->update(); }

BOOL CWnd::SaveWindowImage(const std::string& pngPath) const
{
    if (!widget_)
        return FALSE;
    // grab() paints the widget into a picture instead of reading the screen, so windows in front
    // of it do not show up.
    return widget_->grab().save(QString::fromStdString(pngPath), "PNG");
}

void CWnd::InvalidateRect(const gfx::Rect* rect, BOOL)
{
    QWidget* client = ClientWidget(widget_);
    if (!client)
        return;
    if (!rect) {
        client->update();
        return;
    }
    const gfx::Rect r = rect->Normalized();
    client->update(r.left, r.top, r.Width(), r.Height());
}

void CWnd::SetIcon(const WindowIcon& icon)
{
    // A null icon leaves the present one in place.
    if (widget_ && icon.data_)
        widget_->setWindowIcon(icon.data_->icon);
}

void CWnd::UpdateWindow()
{
    // repaint() paints before it returns, whereas Invalidate just queues a paint.
    if (widget_ && widget_->isVisible())
        widget_->repaint();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (widget_)
        widget_->setGeometry(x, y, width, height);
}

void CWnd::GetClientSize(int& width, int& height) const
{
    // For a scrolled view this is the viewport, so scroll bars are not counted.
    const QWidget* client = ClientWidget(widget_);
    width = client ? client->width() : 0;
    height = client ? client->height() : 0;
}

void CWnd::GetClientRect(gfx::Rect* rect) const
{
    if (!rect)
        return;
    int width = 0, height = 0;
    GetClientSize(width, height);
    *rect = {0, 0, width, height};
}

void CWnd::GetWindowRect(gfx::Rect* rect) const
{
    if (!rect)
        return;
    if (!widget_) {
        *rect = {};
        return;
    }
    // Measured from the widget's own corner, so a title bar and frame are left out. Right and
    // bottom lie one past the last pixel: a 300 by 200 widget at (100, 50) gives {100, 50, 400,
    // 250}.
    const QPoint topLeft = widget_->mapToGlobal(QPoint(0, 0));
    *rect = {topLeft.x(), topLeft.y(), topLeft.x() + widget_->width(), topLeft.y() + widget_->height()};
}

void CWnd::ClientToScreen(gfx::Point* point) const
{
    if (!point || !widget_)
        return;
    const QPoint p = widget_->mapToGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
}

void CWnd::ScreenToClient(gfx::Point* point) const
{
    if (!point || !widget_)
        return;
    const QPoint p = widget_->mapFromGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
}

void CWnd::GetWindowPlacement(int& x, int& y, int& width, int& height) const
{
    // The same rectangle that MoveWindow sets, without the frame, so the values can be handed back
    // to it. While the window is maximised these are the maximised bounds.
    QRect r = widget_ ? widget_->geometry() : QRect();
    x = r.x();
    y = r.y();
    width = r.width();
    height = r.height();
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!widget_)
        return;
    // Kept in the coordinates move() expects: the screen's for a window, the parent's for a child,
    // hence owner->rect() there.
    QRect area;
    QWidget* owner = alternateOwner ? alternateOwner->GetWidget() : widget_->parentWidget();
    // A window whose owner is not in sight yet is centred on the screen.
    if (owner && widget_->isWindow() && owner->isVisible() && !owner->isMinimized())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (owner && !widget_->isWindow())
        area = owner->rect();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // The frame is included, and move() places the frame's corner, so a title bar counts in the
    // centring. A 200 by 100 frame in an 800 by 600 area at the origin lands at (300, 250).
    QRect r = widget_->frameGeometry();
    r.moveCenter(area.center());
    widget_->move(r.topLeft());
}

CWnd* CWnd::GetParent() const
{
    // Owned popups have a parent widget too, so for them this is the owner.
    QWidget* p = widget_ ? widget_->parentWidget() : nullptr;
    return p ? FromHandle(p) : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    // 0 stands for no widget and for no id set, as well as for an id of 0.
    return widget_ ? widget_->property(kIdProperty).toInt() : 0;
}

void CWnd::SetDlgCtrlID(int id)
{
    if (widget_)
        widget_->setProperty(kIdProperty, id);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!widget_)
        return nullptr;
    // Direct children first, as a dialog's controls are; then controls deeper
    // inside (those placed in a bar's slots), but never those of another
    // window such as a dialog owned by this one.
    auto matches = [id](const QWidget* c) {
        // A widget without the property gives an invalid value, which toInt() would turn into 0;
        // isValid() keeps it from matching id 0.
        const QVariant v = c->property(kIdProperty);
        return v.isValid() && v.toInt() == id;
    };
    for (QWidget* c : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (matches(c) && !c->isWindow())
            return FromHandle(c);
    // The window() test drops controls of owned dialogs, which findChildren also reaches. With
    // duplicate ids the first one found wins.
    for (QWidget* c : widget_->findChildren<QWidget*>())
        if (matches(c) && c->window() == widget_->window())
            return FromHandle(c);
    return nullptr;
}

void CWnd::SetDlgItemText(int id, const CString& text)
{
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

CString CWnd::GetDlgItemText(int id) const
{
    CWnd* w = GetDlgItem(id);
    return w ? w->GetWindowText() : CString();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    // Set first, so that every early return reports failure. A result of 0 may also be a real
    // value, and this flag is how the caller tells them apart.
    if (translated)
        *translated = FALSE;
    CWnd* w = GetDlgItem(id);
    if (!w)
        return 0;
    long long v = 0;
    if (!ParseDialogInteger(w->GetWindowText(), isSigned != 0, v))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value wraps: -5 comes back as 4294967291, and a caller that asked for a signed
    // number casts it to int.
    return static_cast<UINT>(v);
}

void CWnd::SetDlgItemInt(int id, int value, BOOL isSigned)
{
    // Unsigned, a value of -1 is written as 4294967295.
    SetDlgItemText(id, isSigned ? CString::Format("%d", value) : CString::Format("%u", static_cast<unsigned>(value)));
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* w = GetDlgItem(id))
        if (auto* b = qobject_cast<QAbstractButton*>(w->GetWidget())) {
            // Needed first: setChecked does nothing on a button that is not checkable. Any state
            // other than BST_UNCHECKED counts as checked.
            b->setCheckable(true);
            b->setChecked(check != BST_UNCHECKED);
        }
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    if (CWnd* w = GetDlgItem(id))
        if (auto* b = qobject_cast<QAbstractButton*>(w->GetWidget()))
            return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Both ends belong to the group, and ids without a button are skipped. With 10, 12 and 11,
    // buttons 10 and 12 are asked to go off and 11 to go on.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    // 0 means that none is checked; otherwise the lowest checked id was returned.
    return 0;
}

// Starts a repeating timer that runs until KillTimer or the end of the window. Setting an id again
// replaces its slot and starts the interval afresh. Returns 0 without a window.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    if (!widget_)
        return 0;
    auto slot = std::make_unique<TimerSlot>();
    slot->elapseMs = elapseMs;
    // On the process clock: set at 1000 with 250 ms, it is due at 1250.
    slot->dueAtMs = clock().monotonicMs() + elapseMs;
    slot->timer = std::make_unique<QTimer>();
    slot->timer->setInterval(static_cast<int>(elapseMs));
    // Captures the id and not the slot; DeliverTimer looks the slot up and does nothing when it
    // has gone.
    QObject::connect(slot->timer.get(), &QTimer::timeout, [this, id] { DeliverTimer(id); });
    slot->timer->start();
    timers_[id] = std::move(slot);
    windowsWithTimers().insert(this);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return FALSE;
    // The slot may be the one delivering right now; stop it and drop it later.
    it->second->timer->stop();
    // Released before the erase, or the slot would delete the QTimer while its timeout signal may
    // still be running.
    it->second->timer.release()->deleteLater();
    timers_.erase(it);
    if (timers_.empty())
        windowsWithTimers().erase(this);
    return TRUE;
}

void CWnd::DeliverTimer(UINT_PTR id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // Moved on before OnTimer, which may kill the timer or destroy the window. It counts from now,
    // so missed ticks are not made up: a 250 ms timer delivered at 1300 is next due at 1550.
    it->second->dueAtMs = clock().monotonicMs() + it->second->elapseMs;
    if (CWinApp* app = AfxGetApp())
        app->NoteMessage(MessageKind::Timer);
    OnTimer(id);
}

// Delivers each timer due at this moment once, however many intervals have passed, and returns how
// many were delivered. Timers that handlers add wait for the next call, so a zero interval cannot
// keep this loop going.
int CWnd::FireDueTimers()
{
    int fired = 0;
    // Collect first: handlers may set, kill or destroy.
    std::vector<std::pair<CWnd*, UINT_PTR>> due;
    const std::int64_t now = clock().monotonicMs();
    for (CWnd* w : windowsWithTimers())
        for (auto& [id, slot] : w->timers_)
            if (slot->dueAtMs <= now)
                due.emplace_back(w, id);
    for (auto& [w, id] : due) {
        // An earlier handler may have ended this window or timer. The set is asked first, since w
        // may be followed only while it is still listed.
        if (!windowsWithTimers().count(w) || !w->timers_.count(id))
            continue;
        w->DeliverTimer(id);
        ++fired;
    }
    return fired;
}

void CWnd::MapNotify(int id, int code, std::function<void()> handler)
{
    // One handler for each pair of id and code; mapping the pair again replaces it.
    notifies_[{id, code}] = std::move(handler);
}

BOOL CWnd::OnControlNotify(int id, int code)
{
    auto it = notifies_.find({id, code});
    // FALSE tells the caller that nothing is mapped for this notification.
    if (it == notifies_.end())
        return FALSE;
    auto handler = it->second;  // it may remap itself
    handler();
    return TRUE;
}

void CWnd::SetControlColors(COLORREF text, COLORREF background)
{
    if (!widget_)
        return;
    // A COLORREF holds red in its lowest byte: 0x00336699 becomes red 0x99, green 0x66, blue 0x33.
    auto toQ = [](COLORREF c) { return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)); };
    QPalette pal = widget_->palette();
    // Widgets draw with different palette roles: labels use WindowText on Window, edit fields Text
    // on Base, and buttons ButtonText on Button. Setting all three pairs covers each kind.
    pal.setColor(QPalette::WindowText, toQ(text));
    pal.setColor(QPalette::Text, toQ(text));
    pal.setColor(QPalette::ButtonText, toQ(text));
    pal.setColor(QPalette::Window, toQ(background));
    pal.setColor(QPalette::Base, toQ(background));
    pal.setColor(QPalette::Button, toQ(background));
    widget_->setPalette(pal);
    // Without this a plain child widget does not fill its own background, and the parent's shows
    // through.
    widget_->setAutoFillBackground(true);
    widget_->update();
}

void CWnd::SetToolTipText(const CString& text)
{
    if (widget_)
        widget_->setToolTip(ToQt(text));
}

void CWnd::SetOwnerDraw(bool ownerDraw)
{
    ownerDraw_ = ownerDraw;
    if (widget_)
        widget_->update();
}

// The bridge's DragEnter and Drop cases depend on this, as Qt sends no drag events to a widget
// that does not accept drops.
void CWnd::DragAcceptFiles(BOOL accept)
{
    if (widget_)
        widget_->setAcceptDrops(accept != 0);
}

void CWnd::SetWindowCursor(UINT cursorId)
{
    if (widget_)
        widget_->setCursor(CursorShapeOf(cursorId));
}

void CWnd::SetFont(const gfx::LOGFONT& lf)
{
    if (!widget_)
        return;
    QFont font(QString::fromStdString(SubstituteFace(CString(lf.lfFaceName).ToUtf8())));
    // Negative: character height; positive: cell height, near enough to the
    // em size for a control's text.
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight * 4 / 5 : 11);
    // Heights of -13, 20 and 0 give 13, 16 and 11 pixels. A height of 1 becomes 0 in the division,
    // which setPixelSize does not take, hence the minimum of 1.
    font.setPixelSize(std::max(1, height));
    // Weights are reduced to bold or not, so 500 set here is read back by GetFont as 400.
    font.setBold(lf.lfWeight >= 600);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    widget_->setFont(font);
}

gfx::LOGFONT CWnd::GetFont() const
{
    gfx::LOGFONT lf;
    if (!widget_)
        return lf;
    const QFont font = widget_->font();
    // Asks for the font really in use: a QFont set in points has no pixel size of its own. The
    // height is returned negative, as a character height, which SetFont takes without scaling.
    const QFontInfo info(font);
    lf.lfHeight = -std::max(1, info.pixelSize());
    lf.lfWeight = info.bold() ? 700 : 400;
    lf.lfItalic = info.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // A LOGFONT face name has room for 32 characters including the terminator.
    lf.lfFaceName = CString::FromUtf8(font.family().toStdString()).Left(31).str();
    return lf;
}

// Handles just these three messages; others do nothing and return 0.
LPARAM CWnd::SendMessage(UINT message, UINT_PTR wParam, LPARAM)
{
    switch (message) {
    case WM_COMMAND:
        // The command id is the low word, so a wParam of 0x1E110 gives 0xE110 (57616).
        return OnCmdMsg(static_cast<UINT>(wParam & 0xFFFF), CN_COMMAND, nullptr);
    case WM_CLOSE:
        if (widget_)
            HandleCloseRequest();
        return 0;
    case WM_TIMER:
        // Goes straight to the handler: unlike DeliverTimer, it needs no such timer to exist and
        // leaves due times alone.
        OnTimer(wParam);
        return 0;
    default:
        return 0;
    }
}

// TRUE means queued, not handled. The context drops the call when this object dies first, and the
// test of widget_ inside covers an object that outlives its window.
BOOL CWnd::PostMessage(UINT message, UINT_PTR wParam, LPARAM lParam)
{
    if (!widget_)
        return FALSE;
    // The window may be gone by the time the message comes round.
    QTimer::singleShot(0, LifetimeContext(), [this, message, wParam, lParam] {
        if (widget_)
            SendMessage(message, wParam, lParam);
    });
    return TRUE;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type)
{
    return ShowMessageBox(this, text, caption, type);
}

}  // namespace vesk
