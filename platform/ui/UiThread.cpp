#include "platform/ui/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/HandOver.h"

namespace vesk {

namespace {

// A call as the toolkit's queue carries it. The queue puts the post before
// the call with a lock inside the toolkit; the call says so itself, for
// ThreadSanitizer: the posting thread gives it, the window's thread receives
// it before touching it, also when it is dropped without running.
class PostedCall {
public:
    explicit PostedCall(std::function<void()> f) : f_(std::make_unique<std::function<void()>>(std::move(f)))
    {
        hand_over::Give(f_.get());
    }
    PostedCall(PostedCall&&) noexcept = default;
    PostedCall& operator=(PostedCall&&) noexcept = default;
    ~PostedCall()
    {
        if (f_)
            hand_over::Receive(f_.get());
    }
    void operator()()
    {
        hand_over::Receive(f_.get());
        (*f_)();
    }

private:
    std::unique_ptr<std::function<void()>> f_;
};

}  // namespace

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
    // and run by whichever loop that thread turns. The toolkit's holder of the
    // call is made here and read there after the hand-over.
    PostedCall call(std::move(f));
    hand_over::Unwatched holder;
    return QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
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

void CallOnUiThread(const std::function<void()>& f)
{
    if (!f)
        return;
    if (!QCoreApplication::instance() || IsUiThread()) {
        f();
        return;
    }
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    const bool posted = PostToUiThread([&] {
        f();
        std::lock_guard lock(mutex);
        done = true;
        ran.notify_all();
    });
    if (!posted)
        return;
    std::unique_lock lock(mutex);
    ran.wait(lock, [&] { return done; });
}

}  // namespace vesk
