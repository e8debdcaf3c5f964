#include "SimClock.h"

#include "testing/SerialDeviceSim.h"

namespace vesk::sim {

void SimClock::sleepMs(std::int64_t ms)
{
    SerialDeviceSim::waitAllQuiet();
    FakeClock::sleepMs(ms);
}

}  // namespace vesk::sim
