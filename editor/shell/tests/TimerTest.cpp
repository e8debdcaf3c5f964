#include "editor/shell/Timer.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"

namespace {

class CTimerTest : public ::testing::Test {
protected:
    vesk::FakeClock clock;
    vesk::ScopedClock scope{clock};
};

}  // namespace

TEST_F(CTimerTest, StoppedTimerShowsZero)
{
    CTimer t;
    EXPECT_EQ(t.GetTijd(), "00.000");
    EXPECT_EQ(t.GetMilliseconds(), 0);
    t.Start();
    clock.advanceMs(4321);
    t.Stop();
    EXPECT_EQ(t.GetTijd(), "00.000");
    EXPECT_EQ(t.GetMilliseconds(), 0);
}

TEST_F(CTimerTest, ElapsedTextPadsSecondsAndMilliseconds)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00.000"}, {9500, "09.500"}, {1005, "01.005"}, {65432, "65.432"}, {123040, "123.040"},
    };
    for (const auto& [ms, text] : cases) {
        CTimer t;
        t.Start();
        clock.advanceMs(ms);
        EXPECT_EQ(t.GetTijd(), text);
        EXPECT_EQ(t.GetMilliseconds(), ms);
    }
}

TEST_F(CTimerTest, WaitSleepsAtLeastTheAskedTimeAndRestarts)
{
    CTimer t;
    t.Start();
    clock.advanceMs(5000);
    // 2.5 ms in 100-ns units rounds up to 3 ms; the clock only moves by sleeping.
    const std::int64_t before = clock.monotonicMs();
    t.Wait(25000);
    EXPECT_EQ(clock.monotonicMs() - before, 3);
    EXPECT_EQ(t.GetTijd(), "00.003");
    // A stopped timer still waits, and a non-positive wait returns at once.
    t.Stop();
    t.Wait(10'000'000);
    EXPECT_EQ(clock.monotonicMs() - before, 1003);
    t.Wait(-1);
    EXPECT_EQ(clock.monotonicMs() - before, 1003);
}
