#pragma once
// The USB front end of the simulated device, behind a stand-in for libusb's
// 0.1 functions: a test program that links vesk_usbstandin gets these
// devices from usb_find_devices() and talks to them with usb_control_msg(),
// usb_bulk_read() and usb_bulk_write() as the real library would.
//
// Vendor requests are answered as the device does (status byte 0, identify
// record, sums, block sizes), bulk IN data is queued by the requests that
// announce it, and bulk OUT data is kept and stored where the request before
// it says. A bulk read with nothing queued waits its whole time-out on the
// injected clock, as with a device that has nothing to send. Every call is
// recorded for the tests to check.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <usb.h>

#include "testing/DeviceModel.h"

namespace vesk::sim {

class SimUsbDevice {
public:
    explicit SimUsbDevice(DeviceModel& model, int kind = 99);
    ~SimUsbDevice();
    SimUsbDevice(const SimUsbDevice&) = delete;
    SimUsbDevice& operator=(const SimUsbDevice&) = delete;

    // Identity (set before the host's search).
    int kind;                        // identify byte 4: 99 or 100
    std::uint8_t idVersion1 = 0;     // identify byte 6; the model's first version
    std::uint8_t idVersion2 = 0;     // identify byte 8; the model's second version
    std::uint8_t idVersion3 = 0;     // identify byte 10
    std::uint8_t chars[8] = {'V', 'E', 'S', 'K', 0xFF, 0xFF, 0xFF, 0xFF};  // 5-8: sync value
    std::uint16_t vendor = 0x1122;
    std::uint16_t releaseNumber = 0;  // bcdDevice
    int altSettings = 1;              // alternate settings, each with bulk endpoints

    // Faults.
    bool openFails = false;
    std::set<int> failRequests;           // requests that fail (-EIO)
    std::set<int> shortRequests;          // requests that answer 10 bytes
    std::map<int, int> statusOverride;    // request -> reply byte 0
    bool bulkTimeout = false;             // every bulk transfer times out
    int bulkShortBy = 0;                  // bulk transfers move this many bytes fewer
    int shortBulkReads = 0;               // the next reads move one byte fewer
    // The bulk IN data of the next requests that announce some comes late:
    // the read waiting for it times out, and the data arrives just after,
    // to stay queued for whoever reads next.
    int lateAnswers = 0;
    // Requests the device carries out (queueing what they announce) whose
    // reply does not reach the host: the host sees this result instead, and
    // a time-out (-ETIMEDOUT) first waits the request's whole time-out.
    std::map<int, int> lostReplies;
    // The next bulk reads: a negative result (a stall -EPIPE, a lost device
    // -ENODEV) moves nothing and leaves what is queued; a count ends the read
    // after at most that many bytes (a short packet amid what is queued).
    std::deque<int> readFaults;
    std::uint32_t request18Delta = 0;     // added to the block sum of request 18
    std::uint16_t kind100Chunks = 4;      // request 16, kind 100: 1024-byte chunks
    std::uint16_t kind100WriteKb = 4;     // request 17, kind 100: block size in KB
    std::deque<int> pageAnswers;          // request 66 answers (default 1)
    std::deque<Bytes> statusPackets;      // bulk IN after request 3 (default: synced)
    int speechKb = 0;                     // request 33: 0 answers "nothing to read"
    std::uint16_t battery[27] = {};       // request 241 words; word 0 is ignored
    bool batteryHeaderOk = true;          // request 240 answers 0xF001
    std::int64_t msPerTransfer = 0;       // each transfer moves the injected clock
    int bytesPerSecond = 0;               // paces the bytes moved on the clock (0: at once)

    // Requests of later device features: a hook that answers a request
    // (filling the 64-byte reply, queueing bulk IN data) and returns true, or
    // returns false to leave it to the device's own answers.
    std::function<bool(SimUsbDevice&, int request, int value, int index, char* reply)> requestHook;

    // Records.
    struct Request {
        int request, value, index, timeout;
    };
    std::vector<Request> requests;
    std::vector<Bytes> bulkOut;
    std::vector<int> bulkInSizes;
    std::vector<std::string> calls;  // "open", "config 1", "claim 0", "alt 0", "halt 02", "release 0", "close"
    std::vector<int> requestNumbers() const;
    int openHandles = 0;
    // Processor time of the device's own work (keeping, storing, expanding
    // what it is sent) on the caller's thread, not the paced waits: a
    // benchmark of the host takes it out of the host's share.
    std::atomic<long long> workCpuNs{0};

    // The pending bulk IN data (tests may add to it).
    std::deque<std::uint8_t> bulkIn;

    // Used by the stand-in.
    int control(int request, int value, int index, char* bytes, int size, int timeout);
    int read(int ep, char* bytes, int size, int timeout);
    int write(int ep, const char* bytes, int size, int timeout);
    struct usb_device* usbDevice() { return &device_; }
    DeviceModel& model() { return model_; }
    void buildDescriptors();

private:
    class WorkClock;
    void tick() const;
    void pace(int bytes);
    // A transfer the device does not answer: it ends by its time-out, which
    // passes on the injected clock.
    void waitOut(int timeoutMs);

    friend class SimUsbBus;
    DeviceModel& model_;
    int number_ = 0;  // the device's number on the bus, given when attached
    struct usb_device device_{};
    usb_config_descriptor config_{};
    usb_interface interface_{};
    std::vector<usb_interface_descriptor> alts_;
    std::vector<usb_endpoint_descriptor> endpoints_;
    int lastBlock_ = -1;     // the block of the last request 17
    bool blockWrite_ = false;
    Bytes lastWritten_;
    // Bulk data announced as a page (request 2 with index 1), for request 66
    // or the clock's request 97.
    bool pagePending_ = false;
    Bytes page_;
    std::int64_t paceDebtUs_ = 0;
    Bytes late_;  // a late answer, queued once its read has timed out
};

// The simulated bus the stand-in enumerates.
class SimUsbBus {
public:
    static void attach(SimUsbDevice* d);
    static void detach(SimUsbDevice* d);
    static bool attached(const struct usb_device* d);
    static SimUsbDevice* find(const struct usb_device* d);
    // Whether usb_init and the searches were called.
    static int searches();
    // The last level given to usb_set_debug (-1 before any).
    static int debugLevel();
    static void noteDebugLevel(int level);
};

}  // namespace vesk::sim
