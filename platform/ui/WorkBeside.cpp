#include "platform/ui/WorkBeside.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <thread>

#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {

// Refuses the input of one window and its children, and keeps a close asked
// for until the work is done.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    bool closeAsked() const { return closeAsked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !window_)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != window_ && !window_->isAncestorOf(widget))
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (widget != window_)
                return false;
            closeAsked_ = true;
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::ToolTip:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
    bool closeAsked_ = false;
};

}  // namespace

void RunBesideWindow(CWnd& window, const std::function<void()>& work)
{
    QWidget* widget = window.GetWidget();
    if (!QCoreApplication::instance() || !widget || !IsUiThread()) {
        work();
        return;
    }
    QEventLoop loop;
    InputHold hold(widget);
    bool done = false;
    // The end comes as a posted call: after everything the work posted.
    std::thread worker([&] {
        work();
        PostToUiThread([&] {
            done = true;
            loop.quit();
        });
    });
    // Idle work (a handed file, say) waits until the transfer is over.
    ModalLoopScope modal;
    // A box the work opens turns a loop of its own inside this one; the end
    // may come while it is open, and this loop then ends at once.
    while (!done)
        loop.exec();
    worker.join();
    if (hold.closeAsked()) {
        QPointer<QWidget> target(widget);
        PostToUiThread([target] {
            if (target)
                target->close();
        });
    }
}

}  // namespace vesk
