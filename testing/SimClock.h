#pragma once
// A test clock for talks with the simulated device: time moves only when the
// host sleeps or waits, and before it moves the simulated devices have
// answered everything they were sent. So a time-out fires exactly when the
// device really stays silent, whatever the machine's load.

#include "platform/base/Clock.h"

namespace vesk::sim {

class SimClock : public FakeClock {
public:
    void sleepMs(std::int64_t ms) override;
};

}  // namespace vesk::sim
