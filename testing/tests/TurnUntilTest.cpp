#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testing/TurnUntil.h"

namespace {

using namespace std::chrono_literals;

// Work that keeps going is waited for past the limit; work that stops
// moving is given up once the limit has passed since its last step.
TEST(TurnWhileProgressing, WaitsAsLongAsTheWorkMovesAndGivesUpWhenItStops)
{
    struct Case {
        const char* what;
        int movingTurns;  // turns that move the work on
        bool expected;
    } cases[] = {
        {"moves on every turn, longer than the limit in all", 100, true},
        {"stops moving halfway", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int turns = 0, moved = 0;
        const bool ended = vesk::test::TurnWhileProgressing(
            [&] {
                std::this_thread::sleep_for(20ms);
                ++turns;
                if (turns <= c.movingTurns)
                    ++moved;
            },
            [&] { return moved == 100; }, [&] { return moved; }, 1s);
        EXPECT_EQ(ended, c.expected);
        EXPECT_EQ(moved, c.movingTurns);
    }
}

}  // namespace
