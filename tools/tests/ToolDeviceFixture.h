#pragma once
// A simulated device for the tools' tests: on a pseudo-terminal as COM 7 and,
// when plugged in, on the USB stand-in; the tools' dialogues installed; a
// test clock that moves only while the host waits; message boxes recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPortList.h"
#include "platform/settings/Profile.h"
#include "testing/DeviceModel.h"
#include "testing/DeviceToolLink.h"
#include "testing/SerialDeviceSim.h"
#include "testing/SimClock.h"
#include "testing/TempSettingsHome.h"
#include "testing/usb/DeviceToolUsb.h"
#include "testing/usb/SimUsbDevice.h"

class ToolDeviceFixture : public ::testing::Test {
protected:
    static constexpr unsigned kPort = 7;

    ToolDeviceFixture()
    {
        vesk::SerialPortList::setScanMachine(false);
        vesk::SerialPortList::clearExplicit();
        sim.attachAs(kPort);
        (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileInt("Computer", "com", static_cast<int>(kPort));
    }
    ~ToolDeviceFixture() override
    {
        if (usbDev)
            vesk::sim::SimUsbBus::detach(usbDev.get());
    }

    // A USB device of kind 99 ('c') or 100 ('d') on the bus.
    vesk::sim::SimUsbDevice& PlugInUsb(int kind)
    {
        usbDev = std::make_unique<vesk::sim::SimUsbDevice>(model, kind);
        // Memory size and second value of the identify record: not given.
        for (auto& c : usbDev->chars)
            c = 0xFF;
        usbTools = std::make_unique<vesk::sim::DeviceToolUsb>(*usbDev, tools);
        vesk::sim::SimUsbBus::attach(usbDev.get());
        return *usbDev;
    }

    // The bytes the serial device received, as text.
    std::string Wire()
    {
        sim.waitQuiet();
        auto r = model.received();
        return std::string(r.begin(), r.end());
    }

    vesk::sim::TempSettingsHome home;
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim sim{model};
    vesk::sim::DeviceToolLink tools{model};
    vesk::sim::SimClock clock;
    vesk::ScopedClock scoped{clock};
    vesk::ScriptedMessageBoxes boxes;
    std::unique_ptr<vesk::sim::SimUsbDevice> usbDev;
    std::unique_ptr<vesk::sim::DeviceToolUsb> usbTools;
};
