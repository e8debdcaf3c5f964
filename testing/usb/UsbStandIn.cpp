// libusb 0.1 functions over the simulated devices. Only what the device link
// calls is here; a test program that links this library finds these before
// the machine's libusb.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "testing/usb/SimUsbDevice.h"

namespace vesk::sim {
// Defined in SimUsbDevice.cpp and not declared in its header, so the two signatures must be kept
// the same by hand.
std::vector<SimUsbDevice*> simUsbDevicesForStandIn();
}

using vesk::sim::SimUsbBus;
using vesk::sim::SimUsbDevice;

// What the host holds between usb_open and usb_close. The device is borrowed, and interface is -1
// while none is claimed.
struct usb_dev_handle {
    SimUsbDevice* device;
    int interface;
};

namespace {

usb_bus g_bus{};
// Lives as long as the program, because usb_strerror hands out a pointer into it.
std::string g_error = "no error";

SimUsbDevice* deviceOf(usb_dev_handle* h)
{
    // A device unplugged since the handle was opened fails every call.
    return h && SimUsbBus::attached(h->device->usbDevice()) ? h->device : nullptr;
}

// Takes a negative errno, keeps its text for usb_strerror and returns it unchanged, so a caller
// can fail in one return statement.
int fail(int code, const char* what)
{
    g_error = std::string(what) + ": " + std::strerror(-code);
    return code;
}

}  // namespace

extern "C" {

void usb_init(void) {}
void usb_set_debug(int level) { vesk::sim::SimUsbBus::noteDebugLevel(level); }

int usb_find_busses(void) { return 1; }

// Links the attached devices into the list the host walks from the bus, and returns how many there
// are. For devices A and B the bus points to A, A's next is B and B's prev is A.
int usb_find_devices(void)
{
    auto devices = vesk::sim::simUsbDevicesForStandIn();
    struct usb_device* prev = nullptr;
    g_bus.devices = nullptr;
    std::snprintf(g_bus.dirname, sizeof g_bus.dirname, "001");
    for (auto* d : devices) {
        d->buildDescriptors();  // a test may have changed the device since
        struct usb_device* u = d->usbDevice();
        u->bus = &g_bus;
        u->prev = prev;
        // Reset on each search, since an earlier one may have left a link to a device that has
        // gone.
        u->next = nullptr;
        if (prev)
            prev->next = u;
        else
            g_bus.devices = u;
        prev = u;
    }
    return static_cast<int>(devices.size());
}

struct usb_bus* usb_get_busses(void) { return &g_bus; }

usb_dev_handle* usb_open(struct usb_device* dev)
{
    SimUsbDevice* d = SimUsbBus::find(dev);
    // Fails for a device that has left the bus since the search as well as for one told to refuse.
    if (!d || d->openFails) {
        g_error = "could not open device";
        return nullptr;
    }
    d->calls.push_back("open");
    ++d->openHandles;
    return new usb_dev_handle{d, -1};
}

int usb_close(usb_dev_handle* h)
{
    if (!h)
        return -EINVAL;
    // The records change only while the device is attached, but the handle is freed either way and
    // must not be used again.
    if (SimUsbDevice* d = deviceOf(h)) {
        d->calls.push_back("close");
        --d->openHandles;
    }
    delete h;
    return 0;
}

struct usb_device* usb_device(usb_dev_handle* h) { return h ? h->device->usbDevice() : nullptr; }

int usb_set_configuration(usb_dev_handle* h, int configuration)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "set configuration");
    // Recorded before the check, so a refused configuration shows up in calls too; claims and
    // alternate settings do the same.
    d->calls.push_back("config " + std::to_string(configuration));
    return configuration == 1 ? 0 : fail(-EINVAL, "set configuration");
}

int usb_claim_interface(usb_dev_handle* h, int interface)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "claim interface");
    d->calls.push_back("claim " + std::to_string(interface));
    h->interface = interface;
    return interface == 0 ? 0 : fail(-EINVAL, "claim interface");
}

int usb_release_interface(usb_dev_handle* h, int interface)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "release interface");
    d->calls.push_back("release " + std::to_string(interface));
    h->interface = -1;
    return 0;
}

int usb_set_altinterface(usb_dev_handle* h, int alternate)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "set alternate interface");
    d->calls.push_back("alt " + std::to_string(alternate));
    // The lower bound of 1 matches buildDescriptors: with altSettings at 0, setting 0 still exists
    // and can be chosen.
    return alternate >= 0 && alternate < std::max(d->altSettings, 1) ? 0 : fail(-EINVAL, "set alternate interface");
}

int usb_clear_halt(usb_dev_handle* h, unsigned int ep)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "clear halt");
    char name[16];
    // Endpoint 0x02 is recorded as "halt 02" and 0x81 as "halt 81". Queued data is left alone.
    std::snprintf(name, sizeof name, "halt %02x", ep);
    d->calls.push_back(name);
    return 0;
}

int usb_control_msg(usb_dev_handle* h, int requesttype, int request, int value, int index, char* bytes,
                    int size, int timeout)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "control");
    // 0xC0 is a vendor request to the device with data coming back to the host, the one kind
    // answered here.
    if (requesttype != 0xC0)
        return fail(-EINVAL, "control");
    int r = d->control(request, value, index, bytes, size, timeout);
    return r < 0 ? fail(r, "control") : r;
}

int usb_bulk_read(usb_dev_handle* h, int ep, char* bytes, int size, int timeout)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "bulk read");
    // Bit 0x80 of an endpoint address means IN, so a read needs it and a write must not have it. A
    // null buffer is accepted only with size 0.
    if (size < 0 || (size > 0 && !bytes) || !(ep & 0x80))
        return fail(-EINVAL, "bulk read");
    int r = d->read(ep, bytes, size, timeout);
    return r < 0 ? fail(r, "bulk read") : r;
}

int usb_bulk_write(usb_dev_handle* h, int ep, const char* bytes, int size, int timeout)
{
    SimUsbDevice* d = deviceOf(h);
    if (!d)
        return fail(-ENODEV, "bulk write");
    if (size < 0 || (size > 0 && !bytes) || (ep & 0x80))
        return fail(-EINVAL, "bulk write");
    int r = d->write(ep, bytes, size, timeout);
    return r < 0 ? fail(r, "bulk write") : r;
}

// Gives the text of the last failure; a successful call does not clear it.
char* usb_strerror(void) { return g_error.data(); }

}  // extern "C"
