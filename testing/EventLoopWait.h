#pragma once
// Waiting for what the event loop delivers. A test that expects the result of
// queued work (an activation, a repaint, a posted call) processes events
// until that result is there: a count of turns is only enough on an idle
// machine, where the work happens to be queued in time.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <thread>

namespace vesk::test {

// Processes events until `done()` holds; false if it still does not after
// `limit`. The limit only ends a test whose condition never comes; a
// condition that holds returns at once.
template <class Done>
bool ProcessEventsUntil(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vesk::test
