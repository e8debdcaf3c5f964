#include "platform/ui/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace vesk {

bool IsUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool PostToUiThread(std::function<void()> f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !f)
        return false;
    // A queued call on the application object: posted to its thread's queue
    // and run by whichever loop that thread turns.
    return QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

bool PostToUiThreadAfter(int delayMs, std::function<void()> f)
{
    if (delayMs <= 0)
        return PostToUiThread(std::move(f));
    // The timer has to belong to the window's thread: it is started there.
    return PostToUiThread([delayMs, f = std::move(f)]() mutable {
        if (QCoreApplication* app = QCoreApplication::instance())
            QTimer::singleShot(delayMs, Qt::PreciseTimer, app, std::move(f));
    });
}

void RunOnUiThread(std::function<void()> f)
{
    if (!f)
        return;
    if (!QCoreApplication::instance() || IsUiThread())
        f();
    else
        PostToUiThread(std::move(f));
}

}  // namespace vesk
