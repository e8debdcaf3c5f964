#pragma once
// Driving something in turns until a condition holds. How many turns a piece
// of work takes depends on how busy the machine is, so the bound is a time on
// the machine's clock, generous enough for a fully loaded one; a condition
// that holds ends the wait at once.

#include <chrono>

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

}  // namespace vesk::test
