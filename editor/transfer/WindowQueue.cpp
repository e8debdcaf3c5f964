/*
 * Carries calls from other threads to the window's thread and runs them there in order. Handing
 * one over adds an item under the mutex and decides under the same lock whether the window's loop
 * needs a turn now, later or not at all; the turn is asked for after unlocking. It comes back
 * through onWake into RunPending, which takes the items one by one and runs each with the mutex
 * released, so a call may itself hand over more.
 */
#include "WindowQueue.h"

#include "platform/base/Clock.h"
#include "platform/ui/UiThread.h"

#include <atomic>

#include <pthread.h>

namespace {
std::atomic<WindowQueue::TraceHook> g_trace{nullptr};
}  // namespace

void WindowQueue::SetTraceHook(TraceHook hook) { g_trace = hook; }

// make_shared cannot reach the private constructor. The queue must be held by a shared_ptr,
// because post and RunPending take weak and shared pointers to it.
std::shared_ptr<WindowQueue> WindowQueue::Create() { return std::shared_ptr<WindowQueue>(new WindowQueue); }

WindowQueue::~WindowQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopWaker_ = true;
    }
    wakerCv_.notify_all();
    if (waker_.joinable())
        waker_.join();
}

void WindowQueue::Post(std::function<void()> f, Where where)
{
    Wake wake = Wake::None;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        items_.push_back(Item{kPlain, 0, std::move(f), where, {}});
        wake = wakeLocked(false);
    }
    cv_.notify_all();
    send(wake);
}

// With 10, 20 and 30 of one kind waiting, 20 becomes before, 30 becomes f and 10 is dropped. Only
// the last item is merged, so an update never moves ahead of another call.
void WindowQueue::PostProgress(int kind, std::function<void()> f, Where where)
{
    Wake wake = Wake::None;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        // The same bar or line still waiting: its newest value takes the
        // place of the ones before. The one right before it runs first, as
        // the window would have run it: the dialog passes over a value equal
        // to the last one it showed, and the newest differs from that one.
        if (!items_.empty() && items_.back().kind == kind && items_.back().ticket == 0)
            items_.back().before = std::move(items_.back().f), items_.back().f = std::move(f),
            items_.back().where = where;
        else
            items_.push_back(Item{kind, 0, std::move(f), where, {}});
        wake = wakeLocked(true);
    }
    cv_.notify_all();
    send(wake);
}

// Not for the window's thread, which would wait here for a run that only it can do.
bool WindowQueue::Call(std::function<void()> f, Where where)
{
    std::unique_lock lock(mutex_);
    if (closed_)
        return false;
    const std::uint64_t ticket = ++lastTicket_;
    items_.push_back(Item{kPlain, ticket, std::move(f), where, {}});
    const Wake wake = wakeLocked(false);
    // send may reach post, which locks the mutex itself when no loop takes the event.
    lock.unlock();
    cv_.notify_all();
    send(wake);
    lock.lock();
    cv_.wait(lock, [&] { return ranTicket_ >= ticket || closed_; });
    return ranTicket_ >= ticket;
}

WindowQueue::Wake WindowQueue::wakeLocked(bool progress)
{
    if (wakePosted_)
        return Wake::None;
    if (progress) {
        if (delayedWakePosted_)
            return Wake::None;
        // The pause is 1000 / 3 = 333 ms: if the last item was taken 100 ms ago, the turn is due
        // in 233 ms. Plain calls skip this and ask for a turn at once.
        const auto due = lastRun_ + std::chrono::milliseconds(1000 / kProgressPerSecond);
        if (due > Clock::now()) {
            delayedWakePosted_ = true;
            wakeAt_ = due;
            if (!waker_.joinable())
                waker_ = std::thread([this] { wake(); });
            return Wake::Later;
        }
    }
    wakePosted_ = true;
    return Wake::Now;
}

void WindowQueue::send(Wake wake)
{
    if (wake == Wake::Now)
        post(false);
    else if (wake == Wake::Later)
        wakerCv_.notify_all();
}

void WindowQueue::post(bool delayed)
{
    // The posted event can outlive the queue, so it holds only a weak pointer.
    std::weak_ptr<WindowQueue> weak = weak_from_this();
    const bool posted = vesk::PostToUiThread([weak, delayed] {
        if (auto self = weak.lock())
            self->onWake(delayed);
    });
    // A flag left set would make wakeLocked believe a turn is coming and keep back later ones.
    if (!posted) {
        // No window loop (a program without one drives the queue itself).
        std::lock_guard lock(mutex_);
        (delayed ? delayedWakePosted_ : wakePosted_) = false;
    }
}

void WindowQueue::wake()
{
    ::pthread_setname_np(::pthread_self(), "voortgang");
    std::unique_lock lock(mutex_);
    while (!stopWaker_) {
        if (!wakeAt_) {
            wakerCv_.wait(lock);
            continue;
        }
        // The time is read afresh after every wait, since RunPending or Close may have cleared it
        // meanwhile.
        const auto at = *wakeAt_;
        if (Clock::now() < at) {
            wakerCv_.wait_until(lock, at);
            continue;
        }
        wakeAt_.reset();
        lock.unlock();
        post(true);
        lock.lock();
    }
}

void WindowQueue::onWake(bool delayed)
{
    {
        // Cleared before the run, so that an item added during it can ask for a new turn.
        std::lock_guard lock(mutex_);
        (delayed ? delayedWakePosted_ : wakePosted_) = false;
    }
    RunPending();
}

bool WindowQueue::RunPending(bool nested, int max)
{
    // What is left here is picked up by the outer run's loop once its call returns, unless that
    // run reaches max.
    if (running_ && !nested)
        return false;
    // A call may end the transfer that owns the queue.
    const std::shared_ptr<WindowQueue> keep = shared_from_this();
    const bool outer = !running_;
    running_ = true;
    bool ran = false;
    for (int n = 0; max < 0 || n < max; ++n) {
        Item item;
        {
            std::lock_guard lock(mutex_);
            if (closed_ || items_.empty())
                break;
            item = std::move(items_.front());
            items_.pop_front();
            lastRun_ = Clock::now();
            // A delayed turn still waiting to be posted would find nothing left.
            if (items_.empty() && wakeAt_) {
                wakeAt_.reset();
                delayedWakePosted_ = false;
            }
        }
        const auto run = [&item] {
            if (item.before)
                item.before();
            item.f();
        };
        if (const TraceHook trace = g_trace.load(std::memory_order_relaxed)) {
            const auto start = Clock::now();
            const long long cpuStart = vesk::threadCpuNs();
            run();
            trace(item.where, std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count(),
                  vesk::threadCpuNs() - cpuStart);
        } else {
            run();
        }
        ran = true;
        if (item.ticket != 0) {
            {
                std::lock_guard lock(mutex_);
                ranTicket_ = item.ticket;
            }
            cv_.notify_all();
        }
    }
    if (outer)
        running_ = false;
    return ran;
}

bool WindowQueue::WaitForWork(int ms)
{
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !items_.empty() || closed_; });
}

void WindowQueue::Close()
{
    // Declared outside the lock's block, so the dropped calls and what they captured are destroyed
    // after the mutex is released.
    std::deque<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
        wakeAt_.reset();
        stopWaker_ = true;
    }
    cv_.notify_all();
    wakerCv_.notify_all();
}
