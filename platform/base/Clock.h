#pragma once
// Time and sleeping go through one replaceable clock, so that protocol waits,
// time-outs and dated log entries run instantly and deterministically in tests.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace vesk {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; only differences mean anything.
    virtual std::int64_t monotonicMs() = 0;
    // Wall-clock time as seconds since the epoch (UTC).
    virtual std::time_t wallTime() = 0;
    virtual void sleepMs(std::int64_t ms) = 0;
};

// The process-wide clock; the system clock unless a test installed another.
Clock& clock();
// Installs a clock (nullptr restores the system clock); returns the previous one.
Clock* setClock(Clock* c);
// True while no test clock is installed.
bool isSystemClock();

// Processor time the calling thread has used, in nanoseconds (the system's,
// whatever clock is installed): for measuring where a thread's time goes.
std::int64_t threadCpuNs();

// Local calendar fields of a wall-clock time.
std::tm localTime(std::time_t t);

// A clock for tests: time moves only when told to, or when someone sleeps.
// Several threads may sleep on it and read it (a transfer's worker and the
// window's thread).
class FakeClock : public Clock {
public:
    explicit FakeClock(std::time_t wall = 1'800'000'000) : wall_(wall) {}
    std::int64_t monotonicMs() override { return mono_.load(); }
    std::time_t wallTime() override { return wall_.load() + static_cast<std::time_t>(mono_.load() / 1000); }
    void sleepMs(std::int64_t ms) override { advanceMs(ms); }
    void advanceMs(std::int64_t ms) { if (ms > 0) mono_ += ms; }
    void setWallTime(std::time_t t) { wall_ = t - static_cast<std::time_t>(mono_.load() / 1000); }

private:
    std::atomic<std::time_t> wall_;
    std::atomic<std::int64_t> mono_{0};
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) : previous_(setClock(&c)) {}
    ~ScopedClock() { setClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace vesk
