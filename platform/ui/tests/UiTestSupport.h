#pragma once
// Helpers shared by the layer's tests: the toolkit application and the event
// pump, bounded but never waiting for a set time.

#include <QCoreApplication>
#include <chrono>
#include <functional>

#include "platform/ui/WinApp.h"
#include "testing/EventLoopWait.h"

namespace vesk::testing {

// Processes events until `done` holds; false if it still does not after
// `limit`, which only ends a test whose condition never comes.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    EnsureUiApplication();
    return test::ProcessEventsUntil(done, limit);
}

// Also deletes what was deleted later outside any event loop (a destroyed
// window), which processing events alone leaves for the next test's loops.
inline void PumpEvents(int rounds = 5)
{
    EnsureUiApplication();
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace vesk::testing
