#pragma once
// The USB side of the transfer tools' speech read on the simulated device:
// request 32 ('S') answers the speech header and queues the first 4 KiB,
// request 33 queues the next pieces of the speech. Everything else the tools
// do over USB (areas, data headers, flash and speech writes) the device
// already answers; the written bytes are in SimUsbDevice::bulkOut.

#include <cstddef>

#include "testing/DeviceToolLink.h"
#include "testing/usb/SimUsbDevice.h"

namespace vesk::sim {

class DeviceToolUsb {
public:
    DeviceToolUsb(SimUsbDevice& dev, DeviceToolLink& link);
    ~DeviceToolUsb();
    DeviceToolUsb(const DeviceToolUsb&) = delete;
    DeviceToolUsb& operator=(const DeviceToolUsb&) = delete;

private:
    bool request(SimUsbDevice& dev, int request, int value, int index, char* reply);

    SimUsbDevice& dev_;
    DeviceToolLink& link_;
    std::size_t speechPos_ = 0;
};

}  // namespace vesk::sim
