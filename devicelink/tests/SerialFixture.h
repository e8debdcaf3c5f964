#pragma once
// A simulated device on a pseudo-terminal attached as COM 7, and a test clock
// that moves only while the host waits.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Clock.h"
#include "platform/comm/SerialPortList.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/SimClock.h"
#include "testing/TempSettingsHome.h"

class SerialFixture : public ::testing::Test {
protected:
    static constexpr unsigned kPort = 7;

    SerialFixture()
    {
        vesk::SerialPortList::setScanMachine(false);
        sim.attachAs(kPort);
    }

    // The bytes the device received, as text.
    std::string wire()
    {
        sim.waitQuiet();
        auto r = model.received();
        return std::string(r.begin(), r.end());
    }

    std::int64_t elapsedMs() { return clock.monotonicMs() - start; }

    vesk::sim::TempSettingsHome home;
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim sim{model};
    vesk::sim::SimClock clock;
    vesk::ScopedClock scoped{clock};
    std::int64_t start = clock.monotonicMs();
};
