#pragma once
// The text of the status pane that names the link to the device. Finding a
// free serial port opens ports, so the answer is kept and asked again at most
// once a second, however often the status bar is updated.

#include <cstdint>
#include <functional>

#include "platform/base/CString.h"

class PortPane {
public:
    // Finds the serial port; false when there is none.
    using Probe = std::function<bool(unsigned& port)>;

    explicit PortPane(Probe probe) : probe_(std::move(probe)) {}

    static constexpr std::int64_t kRefreshMs = 1000;

    // usbFound: the start-up USB probe found the device. transferState: 0
    // when no transfer runs. transferPort: the port a running transfer uses.
    // `port` receives the serial port found (the application keeps it).
    vesk::CString Text(bool usbFound, int transferState, unsigned transferPort, unsigned& port);

    // The next Text asks the probe again.
    void Invalidate() { valid_ = false; }

    static vesk::CString UsbText() { return "Usb   "; }
    static vesk::CString NoneText() { return "Geen  "; }
    static vesk::CString ComText(unsigned port) { return vesk::CString::Format("Com %u ", port); }

private:
    Probe probe_;
    bool valid_ = false;
    bool found_ = false;
    unsigned port_ = 0;
    std::int64_t askedMs_ = 0;
};
