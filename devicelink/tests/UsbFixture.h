#pragma once
// A simulated USB device behind the libusb stand-in, a frozen test clock and
// a host that records message boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devicelink/CUsbFunctie.h"
#include "devicelink/LinkorHost.h"
#include "platform/base/Clock.h"
#include "testing/DeviceModel.h"
#include "testing/usb/SimUsbDevice.h"

class RecordingHost : public linkor::LinkorHost {
public:
    void messageBox(const std::string& text, const std::string& caption, bool infoIcon) override
    {
        messages.push_back(text);
        captions.push_back(caption);
        infoIcons.push_back(infoIcon);
    }
    void setWaitCursor(bool on) override { cursor.push_back(on); }
    std::vector<std::string> messages;
    std::vector<bool> cursor;
    std::vector<std::string> captions;
    std::vector<bool> infoIcons;
};

class UsbFixture : public ::testing::Test {
protected:
    explicit UsbFixture(int kind = 99) : dev(model, kind) {}
    // The link's device table outlives the case: a search of the bus without
    // this case's device leaves it empty, nothing pointing at the device.
    ~UsbFixture() override
    {
        vesk::sim::SimUsbBus::detach(&dev);
        usb.FindUsb();
    }

    // Attaches the device and searches the bus.
    void plugIn()
    {
        vesk::sim::SimUsbBus::attach(&dev);
        ASSERT_EQ(usb.FindUsb(), 1);
        dev.requests.clear();
        dev.calls.clear();
        dev.bulkInSizes.clear();
    }

    vesk::sim::DeviceModel model;
    vesk::sim::SimUsbDevice dev;
    CUsbFunctie usb;
    vesk::FakeClock clock;
    vesk::ScopedClock scoped{clock};
    RecordingHost host;
    struct HostGuard {
        explicit HostGuard(linkor::LinkorHost* h) : previous(linkor::setHost(h)) {}
        ~HostGuard() { linkor::setHost(previous); }
        linkor::LinkorHost* previous;
    } hostGuard{&host};
};
