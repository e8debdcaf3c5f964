/*
 * Serves a speech read through the device's requestHook, with the bytes taken from the link.
 * Request 32 with index 'S' starts the read and sets speechPos_, and request 33 goes on from
 * there. Other requests fall through to the device.
 */
#include "testing/usb/DeviceToolUsb.h"

#include <algorithm>

namespace vesk::sim {

DeviceToolUsb::DeviceToolUsb(SimUsbDevice& dev, DeviceToolLink& link) : dev_(dev), link_(link)
{
    dev_.requestHook = [this](SimUsbDevice& d, int r, int v, int i, char* reply) { return request(d, r, v, i, reply); };
}

// The hook captures this, so it is cleared here; the device must still exist then.
DeviceToolUsb::~DeviceToolUsb() { dev_.requestHook = nullptr; }

bool DeviceToolUsb::request(SimUsbDevice& dev, int request, int value, int index, char* reply)
{
    if (request == 32 && index == 'S') {
        const Bytes h = link_.speechHeader();
        std::copy(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(h.size(), 64)), reply);
        const Bytes s = link_.speech();
        const std::size_t first = std::min<std::size_t>(4096, s.size());
        dev.bulkIn.insert(dev.bulkIn.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first));
        speechPos_ = first;
        return true;
    }
    if (request == 33) {
        const Bytes s = link_.speech();
        if (index <= 0 || speechPos_ >= s.size()) {
            reply[0] = 4;
            return true;
        }
        // A piece is index KiB, zero-padded. With 5000 bytes of speech, index 1 after the first
        // 4096 gives 904 bytes and 120 zeros; the position is then 5120, so the next request
        // answers 4.
        Bytes part(static_cast<std::size_t>(index) * 1024, 0);
        const std::size_t n = std::min(part.size(), s.size() - speechPos_);
        std::copy(s.begin() + static_cast<std::ptrdiff_t>(speechPos_), s.begin() + static_cast<std::ptrdiff_t>(speechPos_ + n),
                  part.begin());
        speechPos_ += part.size();
        dev.bulkIn.insert(dev.bulkIn.end(), part.begin(), part.end());
        reply[0] = 1;
        return true;
    }
    return false;
}

}  // namespace vesk::sim
