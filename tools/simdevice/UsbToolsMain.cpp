// vesk_usbsim_tools parvex|tramlo: the program on a simulated USB device of
// kind 'c' (the stand-in for libusb is linked in place of the real one) whose
// first answer to the read's block comes late: the read waits its whole
// time-out for it, as with a device that is slow to answer. For the tests of
// what the program shows while it waits.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "testing/DeviceModel.h"
#include "testing/DeviceToolLink.h"
#include "testing/usb/DeviceToolUsb.h"
#include "testing/usb/SimUsbDevice.h"
#include "tools/CParvexApp.h"
#include "tools/CTramloApp.h"

int main(int argc, char** argv)
{
    const std::string program = argc > 1 ? argv[1] : "";
    if (program != "parvex" && program != "tramlo") {
        std::fprintf(stderr, "gebruik: %s parvex|tramlo\n", argv[0]);
        return 2;
    }
    vesk::sim::DeviceModel model;
    model.serialType = 'c';
    vesk::sim::SimUsbDevice device(model, 99);
    // A sync value the device's status answers carry; each answer ends in a
    // short packet, so the host's wait for the rest ends at once.
    const std::uint8_t sync[4] = {'S', 'Y', 'N', 'C'};
    for (int i = 0; i < 4; ++i)
        device.chars[4 + i] = sync[i];
    vesk::sim::Bytes status(64 + 16, 0);
    std::copy(sync, sync + 4, status.begin());
    device.statusPackets.assign(64, status);
    vesk::sim::DeviceToolLink link(model);
    vesk::sim::DeviceToolUsb usb(device, link);
    link.setSpeech(vesk::sim::Bytes(8 * 1024, 's'));
    link.locked()->speechStep = 0x10;
    // Parvex's block comes with request 16, Tramlo's speech with request 32.
    const int lateRequest = program == "parvex" ? 16 : 32;
    bool late = true;
    const auto answer = device.requestHook;
    device.requestHook = [&](vesk::sim::SimUsbDevice& d, int request, int value, int index, char* reply) {
        if (request == lateRequest && late) {
            d.lateAnswers = 1;
            late = false;
        }
        return answer ? answer(d, request, value, index, reply) : false;
    };
    vesk::sim::SimUsbBus::attach(&device);
    int result = 0;
    if (program == "parvex") {
        CParvexApp app;
        result = vesk::AfxWinMain(app, argc, argv);
    } else {
        CTramloApp app;
        result = vesk::AfxWinMain(app, argc, argv);
    }
    device.requestHook = answer;
    vesk::sim::SimUsbBus::detach(&device);
    return result;
}
