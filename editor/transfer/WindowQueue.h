#pragma once
// WindowQueue: what the transfer's worker hands the window's thread, run
// there in the order it was handed. Each call wakes the window's loop with a
// posted event; a progress update (one bar, the status line) takes the
// place of the same kind of update still waiting right before it (which
// then runs just before it, nothing older), and wakes
// the window at most kProgressPerSecond times a second, so a person sees
// every last value but the window is not woken for every block. An update
// that has to wait for its turn is posted by a small thread of the queue's
// own when the turn comes: the window's loop wakes once for it, not also to
// start a timer. Only a call whose answer the worker needs makes it wait.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <thread>

class WindowQueue : public std::enable_shared_from_this<WindowQueue> {
public:
    // A bar that moves a step every third of a second still moves to the
    // eye; each turn of the window's loop costs the process more than the
    // paint it brings (most of it the waking itself, after a pause).
    static constexpr int kProgressPerSecond = 3;
    // A progress update of this kind; kinds below it are plain calls.
    static constexpr int kPlain = -1;

    using Where = std::source_location;
    // Where a call was handed over, how long it ran and how much of that the
    // thread had a processor, for measuring the window's answers; null (the
    // default) costs nothing.
    using TraceHook = void (*)(const Where& where, long long ns, long long cpuNs);
    static void SetTraceHook(TraceHook hook);

    static std::shared_ptr<WindowQueue> Create();
    ~WindowQueue();
    WindowQueue(const WindowQueue&) = delete;
    WindowQueue& operator=(const WindowQueue&) = delete;

    // From any thread: f runs on the window's thread after every call handed
    // before it.
    void Post(std::function<void()> f, Where where = Where::current());
    // A progress update of one kind (a bar, the status line).
    void PostProgress(int kind, std::function<void()> f, Where where = Where::current());
    // Hands f over and waits until it has run; false when the queue was
    // closed first (f then never runs).
    bool Call(std::function<void()> f, Where where = Where::current());

    // The window's thread: runs what waits, in order. A call that opens a box
    // runs the box's own loop, which wakes the queue again: nothing more runs
    // from there until the call has returned, unless nested is set (the
    // transfer is being stopped from inside such a box). At most max calls
    // run. False when nothing waited.
    bool RunPending(bool nested = false, int max = -1);
    // True while one of the calls runs.
    bool Running() const { return running_; }
    // Waits at most ms for a call to be handed over (or the queue to close);
    // for callers that drive the transfer in a loop of their own.
    bool WaitForWork(int ms);
    // Nothing more runs; waiting callers return.
    void Close();

private:
    WindowQueue() = default;
    struct Item {
        int kind = kPlain;
        std::uint64_t ticket = 0;  // non-zero for a call the worker waits for
        std::function<void()> f;
        Where where;
        std::function<void()> before;  // the update f took the place of
    };
    using Clock = std::chrono::steady_clock;
    // A turn of the window's loop to ask for now (a later one is left to
    // the waker).
    enum class Wake { None, Now, Later };
    // With the lock held: the turn a new item needs (none when one is asked
    // for already; a progress update waits for the progress pause).
    Wake wakeLocked(bool progress);
    // Without the lock: asks for it.
    void send(Wake wake);
    void post(bool delayed);
    void onWake(bool delayed);
    // The waker's thread: posts the delayed turn when it is due.
    void wake();

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item> items_;
    std::uint64_t lastTicket_ = 0;
    std::uint64_t ranTicket_ = 0;
    bool closed_ = false;
    bool wakePosted_ = false;
    bool delayedWakePosted_ = false;
    Clock::time_point lastRun_{};
    std::optional<Clock::time_point> wakeAt_;  // the delayed turn, until the waker posts it
    bool stopWaker_ = false;
    std::condition_variable wakerCv_;
    std::thread waker_;
    bool running_ = false;  // the window's thread only
};
