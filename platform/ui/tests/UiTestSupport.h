#pragma once
// Helpers shared by the layer's tests: the toolkit application and a bounded
// event pump (never waits in real seconds).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "platform/ui/WinApp.h"

namespace vesk::testing {

// Processes events until `done` holds or `limitMs` of real time passed.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 500)
{
    EnsureUiApplication();
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void PumpEvents(int rounds = 5)
{
    EnsureUiApplication();
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

}  // namespace vesk::testing
