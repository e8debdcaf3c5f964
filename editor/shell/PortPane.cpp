/*
 * Picks the pane's text by priority: USB, then the running transfer's port, then the kept probe
 * answer. USB and no-port results leave `port` as it was.
 */
#include "editor/shell/PortPane.h"

#include "platform/base/Clock.h"

vesk::CString PortPane::Text(bool usbFound, int transferState, unsigned transferPort, unsigned& port)
{
    if (usbFound)
        return UsbText();
    if (transferState != 0) {
        port = transferPort;
        return ComText(transferPort);
    }
    const std::int64_t now = vesk::clock().monotonicMs();
    if (!valid_ || now - askedMs_ >= kRefreshMs) {
        unsigned found = 0;
        // An empty probe_ counts as no port.
        found_ = probe_ && probe_(found);
        port_ = found;
        askedMs_ = now;
        valid_ = true;
    }
    if (!found_)
        return NoneText();
    port = port_;
    return ComText(port_);
}
