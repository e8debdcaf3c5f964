/*
 * Finds or makes the window object that belongs to a widget, and turns the widget's signals into
 * OnControlNotify calls on its owner. The link from widget to window object is the "veskWnd"
 * property, which both lookups read. ConnectControlNotifications picks the signals by widget class
 * and ties them to the owner's lifetime context, while an event filter covers right double clicks.
 * The control's id is read from its "veskCtrlId" property when a notification is sent.
 */
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace vesk {

namespace {
// Lasting wrappers for widgets that have no window object of their own.
CWnd* MakeWrapper(QWidget* w)
{
    if (qobject_cast<QComboBox*>(w))
        return new CComboBox;
    if (qobject_cast<QListWidget*>(w))
        return new CListBox;
    if (qobject_cast<QAbstractButton*>(w))
        return new CButton;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return new CEdit;
    if (qobject_cast<QProgressBar*>(w))
        return new CProgressCtrl;
    if (qobject_cast<QLabel*>(w))
        return new CStatic;
    return new CWnd;
}
}  // namespace

// Gives back the object recorded on the widget, or makes a wrapper of the fitting class. The
// property holds a void pointer that is cast straight to CWnd, so it must have been stored from a
// CWnd pointer.
CWnd* CWnd::FromHandle(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property("veskWnd");
    if (v.isValid())
        return static_cast<CWnd*>(v.value<void*>());
    CWnd* wrapper = MakeWrapper(widget);
    wrapper->Attach(widget, false);
    // The wrapper lives as long as the widget and is deleted here, so callers must not delete it.
    QObject::connect(widget, &QObject::destroyed, qApp, [wrapper] { delete wrapper; });
    return wrapper;
}

// Climbs from the innermost widget at the point to the nearest ancestor with a window object.
// Unlike FromHandle it makes no wrapper, and gives null when nothing is found.
CWnd* CWnd::WindowFromPoint(gfx::Point screen)
{
    for (QWidget* w = QApplication::widgetAt(QPoint(screen.x, screen.y)); w; w = w->parentWidget()) {
        QVariant v = w->property("veskWnd");
        if (v.isValid())
            return static_cast<CWnd*>(v.value<void*>());
    }
    return nullptr;
}

namespace {
// Right-button double clicks have no signal of their own.
class RightDoubleClickFilter : public QObject {
public:
    RightDoubleClickFilter(QObject* parent, CWnd* owner) : QObject(parent), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            auto* w = qobject_cast<QWidget*>(parent());
            if (CWnd* owner = owner_.get(); w && owner)
                owner->OnControlNotify(w->property("veskCtrlId").toInt(), NM_RDBLCLK_CONTROL);
        }
        // False lets the event go on to the control as usual.
        return false;
    }

private:
    WndRef<CWnd> owner_;
};
}  // namespace

// Call it once for each control: a second call would add another filter and send each notification
// twice.
void ConnectControlNotifications(QWidget* control, CWnd* owner)
{
    auto idOf = [control] { return control->property("veskCtrlId").toInt(); };
    // Notifications stop when the owner goes, even if the control lingers.
    QObject* ctx = owner->LifetimeContext();
    control->installEventFilter(new RightDoubleClickFilter(control, owner));
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), BN_CLICKED); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textChanged, ctx, [owner, idOf] {
            owner->OnControlNotify(idOf(), EN_UPDATE);
            owner->OnControlNotify(idOf(), EN_CHANGE);
        });
        QObject::connect(e, &QLineEdit::editingFinished, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), EN_KILLFOCUS); });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, ctx, [owner, idOf] {
            owner->OnControlNotify(idOf(), EN_UPDATE);
            owner->OnControlNotify(idOf(), EN_CHANGE);
        });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::currentIndexChanged, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), CBN_SELCHANGE); });
        // The line edit is looked up at this moment, so a combo box must already be editable to
        // report edits.
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), CBN_EDITCHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), LBN_DBLCLK); });
    }
}

}  // namespace vesk
