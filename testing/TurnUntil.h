#pragma once
// Driving something in turns until a condition holds. How many turns a piece
// of work takes depends on how busy the machine is, so the bound is a time on
// the machine's clock, generous enough for a fully loaded one; a condition
// that holds ends the wait at once.

#include <chrono>
#include <utility>

namespace vesk::test {

inline constexpr std::chrono::milliseconds kTurnLimit = std::chrono::seconds(120);

// Runs turn() until done() holds; false if it still does not after limit.
template <class Turn, class Done>
bool TurnUntil(Turn&& turn, Done&& done, std::chrono::milliseconds limit = kTurnLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        turn();
    }
    return true;
}

// Runs turn() until done() holds; false if what progress() answers stays the
// same for limit. Long work that goes on (a read-back of thousands of blocks,
// each a round trip with the device) is no hang, however busy the machine.
template <class Turn, class Done, class Progress>
bool TurnWhileProgressing(Turn&& turn, Done&& done, Progress&& progress, std::chrono::milliseconds limit = kTurnLimit)
{
    auto last = progress();
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        turn();
        auto seen = progress();
        if (seen != last) {
            last = std::move(seen);
            deadline = std::chrono::steady_clock::now() + limit;
        }
    }
    return true;
}

}  // namespace vesk::test
