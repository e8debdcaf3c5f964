/*
 * Measures from startMs_, which both Start and Wait set; running_ only decides whether the readers
 * show the elapsed time or zero.
 */
#include "editor/shell/Timer.h"

#include "platform/base/Clock.h"

using vesk::CString;

void CTimer::Start()
{
    running_ = true;
    startMs_ = vesk::clock().monotonicMs();
}

void CTimer::Stop() { running_ = false; }

std::int64_t CTimer::ElapsedMs() const
{
    const std::int64_t elapsed = vesk::clock().monotonicMs() - startMs_;
    // Never negative, so the formatting and the wait need no sign handling.
    return elapsed > 0 ? elapsed : 0;
}

CString CTimer::GetTijd() const
{
    CString seconds("0");
    CString millis("0");
    if (running_) {
        const std::int64_t ms = ElapsedMs();
        seconds = CString::Format("%lld", static_cast<long long>(ms / 1000));
        millis = CString::Format("%lld", static_cast<long long>(ms % 1000));
    }
    // 7045 ms arrives here as "7" and "45" and leaves as "07.045"; longer seconds stay whole, as
    // in "123.456".
    if (seconds.GetLength() == 1)
        seconds = "0" + seconds;
    while (millis.GetLength() < 3)
        millis = "0" + millis;
    return CString::Format("%s.%s", seconds.c_str(), millis.c_str());
}

std::int32_t CTimer::GetMilliseconds() const
{
    if (!running_)
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ElapsedMs() & 0xFFFFFFFF));
}

// 15000 units are 1.5 ms and become a wait of 2 ms.
void CTimer::Wait(std::int64_t duration100ns)
{
    startMs_ = vesk::clock().monotonicMs();
    if (duration100ns <= 0)
        return;
    // Round up: the wait must last at least the asked time.
    const std::int64_t wantMs = (duration100ns + 9999) / 10000;
    for (;;) {
        // Worked out again after each sleep, so one that ends early is followed by another for the
        // remainder.
        const std::int64_t left = wantMs - ElapsedMs();
        if (left <= 0)
            return;
        vesk::clock().sleepMs(left);
    }
}
