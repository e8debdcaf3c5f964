/*
 * Keeps one atomic pointer to the clock in use, which starts at the system clock and is swapped by
 * setClock.
 */
#include "Clock.h"

#include <atomic>
#include <thread>

#include <time.h>

namespace vesk {

namespace {

class SystemClock : public Clock {
public:
    std::int64_t monotonicMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::time_t wallTime() override { return std::time(nullptr); }
    void sleepMs(std::int64_t ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

SystemClock g_system;
std::atomic<Clock*> g_clock{&g_system};

}  // namespace

Clock& clock() { return *g_clock.load(); }

bool isSystemClock() { return g_clock.load() == &g_system; }

// A previous system clock is reported as nullptr, which setClock takes as the system clock again,
// so the result can be handed straight back to restore it. The caller keeps ownership, and c must
// outlive its time as the installed clock.
Clock* setClock(Clock* c)
{
    Clock* previous = g_clock.exchange(c ? c : &g_system);
    return previous == &g_system ? nullptr : previous;
}

std::tm localTime(std::time_t t)
{
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::int64_t threadCpuNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace vesk
