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

inline void PumpEvents(int rounds = 5)
{
    EnsureUiApplication();
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

}  // namespace vesk::testing
