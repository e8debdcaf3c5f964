#include "SimClock.h"

#include "testing/SerialDeviceSim.h"

namespace vesk::sim {

void SimClock::sleepMs(std::int64_t ms)
{
    SerialDeviceSim::waitAllQuiet();
    FakeClock::sleepMs(ms);
    // An answer held back until now reaches the line before the host goes on.
    SerialDeviceSim::waitAllQuiet();
}

}  // namespace vesk::sim
