#pragma once
// CTimer: elapsed time since Start, shown as seconds with three decimals.
// It measures with the monotonic clock, so a change of the wall clock cannot
// make it jump or run backwards.

#include <cstdint>

#include "platform/base/CString.h"

class CTimer {
public:
    void Start();
    void Stop();
    bool IsRunning() const { return running_; }

    // "SS.mmm": seconds padded to two digits, milliseconds to three;
    // "00.000" when stopped.
    vesk::CString GetTijd() const;
    // Elapsed milliseconds (low 32 bits) while running, 0 when stopped.
    std::int32_t GetMilliseconds() const;
    // Restarts the measurement and returns once at least `duration100ns`
    // (100-nanosecond units) has passed, sleeping rather than spinning.
    void Wait(std::int64_t duration100ns);

private:
    std::int64_t ElapsedMs() const;

    bool running_ = false;
    std::int64_t startMs_ = 0;
};
