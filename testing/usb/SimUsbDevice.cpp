/*
 * Answers control requests and bulk transfers as a simulated device, on top of a DeviceModel that
 * holds the areas, sheets and clock. control() records a request, acts on it and puts announced
 * data in bulkIn, which read() hands out from the front. Data from the host needs its request
 * first: request 17 or 2 sets a pending flag, and write() stores the next bytes by that flag.
 * Faults set by a test are applied on the way, and time-outs pass on the clock. The bus functions
 * at the end keep the attached devices behind one mutex.
 */
#include "SimUsbDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/base/Clock.h"

namespace vesk::sim {

namespace {

constexpr int kReply = 64;
constexpr int kBlock99 = 0x40000;
constexpr std::uint8_t kEpIn = 0x81;
constexpr std::uint8_t kEpOut = 0x02;
constexpr int kSpeechArea = 1000;  // where the simulated speech lives
constexpr int kNoLimitMs = 100000;

void putLe32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

// The sum wraps at 32 bits.
std::uint32_t byteSum(const Bytes& b)
{
    std::uint32_t s = 0;
    for (auto x : b)
        s += x;
    return s;
}

}  // namespace

// Adds the thread's processor time from its start to stop() (or its end) to
// the device's work.
class SimUsbDevice::WorkClock {
public:
    explicit WorkClock(SimUsbDevice& d) : d_(d), from_(vesk::threadCpuNs()) {}
    ~WorkClock() { stop(); }
    void stop()
    {
        // A start of -1 marks a clock already stopped, so an explicit stop() before a wait and the
        // one in the destructor count the work once.
        if (from_ >= 0)
            d_.workCpuNs += vesk::threadCpuNs() - from_;
        from_ = -1;
    }

private:
    SimUsbDevice& d_;
    long long from_;
};

SimUsbDevice::SimUsbDevice(DeviceModel& model, int k) : kind(k), model_(model)
{
    // The same firmware as the serial side of the model.
    idVersion1 = model.version1;
    // Copied once: a version changed in the model later does not reach this device.
    idVersion2 = model.version2;
    battery[1] = 0xF001;
}

// The bus holds a plain pointer, so it must be dropped before the object goes. Detaching a device
// that was never attached changes nothing.
SimUsbDevice::~SimUsbDevice() { SimUsbBus::detach(this); }

void SimUsbDevice::tick() const
{
    if (msPerTransfer > 0)
        vesk::clock().sleepMs(msPerTransfer);
}

void SimUsbDevice::waitOut(int timeoutMs)
{
    // libusb 0.1 takes a time-out of 0 as no limit; a device that never
    // answers would hang the host, so it costs the longest one the link uses.
    vesk::clock().sleepMs(timeoutMs > 0 ? timeoutMs : kNoLimitMs);
}

void SimUsbDevice::pace(int bytes)
{
    if (bytesPerSecond <= 0 || bytes <= 0)
        return;
    // A line's time per byte, slept in whole milliseconds as it adds up.
    paceDebtUs_ += static_cast<std::int64_t>(bytes) * 1'000'000 / bytesPerSecond;
    // The rest below a millisecond is carried over, so small transfers are not free. At 11520
    // bytes per second, 64 bytes add 5555 microseconds: 5 ms are slept and 555 stay for the next
    // transfer.
    if (paceDebtUs_ >= 1000) {
        vesk::clock().sleepMs(paceDebtUs_ / 1000);
        paceDebtUs_ %= 1000;
    }
}

void SimUsbDevice::buildDescriptors()
{
    endpoints_.clear();
    alts_.clear();
    const int n = std::max(altSettings, 1);
    // Both vectors get their full size before the loop, because the descriptors keep pointers into
    // them and a later reallocation would leave those dangling. Setting j owns endpoints 2j (IN)
    // and 2j + 1 (OUT).
    endpoints_.resize(static_cast<size_t>(2 * n));
    alts_.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        auto& in = endpoints_[static_cast<size_t>(2 * j)];
        auto& out = endpoints_[static_cast<size_t>(2 * j + 1)];
        in.bLength = out.bLength = 7;
        in.bDescriptorType = out.bDescriptorType = 5;
        in.bEndpointAddress = kEpIn;
        out.bEndpointAddress = kEpOut;
        in.bmAttributes = out.bmAttributes = USB_ENDPOINT_TYPE_BULK;
        in.wMaxPacketSize = out.wMaxPacketSize = 64;
        auto& a = alts_[static_cast<size_t>(j)];
        a.bLength = 9;
        a.bDescriptorType = 4;
        a.bInterfaceNumber = 0;
        a.bAlternateSetting = static_cast<std::uint8_t>(j);
        // With altSettings at 0 there is still one setting, but it has no endpoints.
        a.bNumEndpoints = altSettings > 0 ? 2 : 0;
        a.endpoint = altSettings > 0 ? &endpoints_[static_cast<size_t>(2 * j)] : nullptr;
    }
    interface_.altsetting = alts_.data();
    interface_.num_altsetting = n;
    config_.bLength = 9;
    config_.bDescriptorType = 2;
    config_.bNumInterfaces = 1;
    config_.bConfigurationValue = 1;
    config_.interface = &interface_;
    device_.descriptor.bLength = 18;
    device_.descriptor.bDescriptorType = 1;
    device_.descriptor.idVendor = vendor;
    device_.descriptor.idProduct = static_cast<std::uint16_t>(kind);
    device_.descriptor.bcdDevice = releaseNumber;
    device_.descriptor.bNumConfigurations = 1;
    device_.config = &config_;
    std::snprintf(device_.filename, sizeof device_.filename, "%03d", number_);
}

std::vector<int> SimUsbDevice::requestNumbers() const
{
    std::vector<int> out;
    for (const auto& r : requests)
        out.push_back(r.request);
    return out;
}

// Carries out one request and returns the number of reply bytes, or a negative errno. The order
// matters: the request acts first, then the status override, the late data and the lost reply
// change what the host sees of it.
int SimUsbDevice::control(int request, int value, int index, char* bytes, int size, int timeout)
{
    tick();
    WorkClock work(*this);
    requests.push_back({request, value, index, timeout});
    // Fails before the request has any effect, though it is already in the records.
    if (failRequests.count(request))
        return -EIO;
    char reply[kReply] = {};
    reply[0] = 1;
    // Marks where this request's own bulk data will begin, for the late answers below.
    const std::size_t queued = bulkIn.size();
    if (requestHook && requestHook(*this, request, value, index, reply)) {
        // answered by the hook
    } else switch (request) {
    case 1:
        reply[4] = static_cast<char>(kind);
        reply[6] = static_cast<char>(idVersion1);
        reply[8] = static_cast<char>(idVersion2);
        reply[10] = static_cast<char>(idVersion3);
        // One character in every second byte, from reply[12] for chars[0] to reply[26] for
        // chars[7].
        for (int i = 0; i < 8; ++i)
            reply[12 + 2 * i] = static_cast<char>(chars[i]);
        break;
    case 2:
        reply[0] = 2;
        // A page is not announced while a block write is still waiting for its data. A request 2
        // with other values cancels an announced page.
        pagePending_ = !blockWrite_ && value == 0x2525 && index == 1;
        break;
    case 3: {
        Bytes packet;
        // Packets given by the test go first, one for each request; the built-in ones follow when
        // they run out.
        if (!statusPackets.empty()) {
            packet = statusPackets.front();
            statusPackets.pop_front();
        } else if (kind == 100) {
            packet.assign(256, 0);
            std::memcpy(packet.data() + 4, "STAR", 4);
            packet[252] = 0x46;
            packet[253] = 0x02;
            packet[254] = 0x05;
            packet[255] = 0x06;
        } else {
            packet.assign(64, 0);
            std::copy(chars + 4, chars + 8, packet.begin());
        }
        bulkIn.insert(bulkIn.end(), packet.begin(), packet.end());
        break;
    }
    case 16: {
        Bytes data = model_.area(index);
        if (data.empty() && index == 16)
            data = model_.area(250);  // the infrared control table
        // The area is cut or zero-padded to the announced size: 4 chunks give 4096 bytes for kind
        // 100, while other kinds send 262144.
        size_t n = kind == 100 ? size_t{kind100Chunks} * 1024 : size_t{kBlock99};
        data.resize(n, 0);
        bulkIn.insert(bulkIn.end(), data.begin(), data.end());
        reply[2] = static_cast<char>(kind100Chunks & 0xFF);
        reply[3] = static_cast<char>(kind100Chunks >> 8);
        break;
    }
    case 17:
        // Nothing is stored yet: the block number waits for the next bulk write, which puts its
        // data there.
        lastBlock_ = index;
        blockWrite_ = true;
        reply[2] = static_cast<char>(kind100WriteKb & 0xFF);
        reply[3] = static_cast<char>(kind100WriteKb >> 8);
        break;
    case 18:
        // Sums the data of the last block write, so the host can compare it with what it sent. A
        // test's delta makes the two differ.
        putLe32(reply + 4, byteSum(lastWritten_) + request18Delta);
        break;
    case 33:
        if (speechKb <= 0) {
            reply[0] = 4;
        } else {
            Bytes data = model_.area(kSpeechArea);
            data.resize(static_cast<size_t>(speechKb) * 1024, 0);
            bulkIn.insert(bulkIn.end(), data.begin(), data.end());
        }
        break;
    case 64: {
        // areaSumLocked is called with the model's mutex held.
        std::lock_guard lock(model_.mutex());
        putLe32(reply + 4, model_.sheets.reportSum(model_.areaSumLocked(index)));
        break;
    }
    case 66:
        if (pagePending_) {
            // Cleared first, so an announced page is stored once even when storing fails. The data
            // is what the bulk write between request 2 and this one left in page_.
            pagePending_ = false;
            std::lock_guard lock(model_.mutex());
            const int answer = model_.sheets.storePage(model_, value, index, page_, true);
            if (answer < 0) {
                openFails = true;  // the device dropped off the bus
                return -EIO;
            }
            reply[0] = static_cast<char>(answer);
        }
        // A scripted answer replaces only the status byte; the page above has been stored all the
        // same.
        if (!pageAnswers.empty()) {
            reply[0] = static_cast<char>(pageAnswers.front());
            pageAnswers.pop_front();
        }
        break;
    case 97:
        if (pagePending_) {
            pagePending_ = false;
            std::lock_guard lock(model_.mutex());
            // Copies no more than the shorter of the two, so a short page leaves the rest of the
            // clock as it was.
            for (size_t i = 0; i < model_.clock.size() && i < page_.size(); ++i)
                model_.clock[i] = page_[i];
        }
        break;
    case 96: {
        std::lock_guard lock(model_.mutex());
        std::memcpy(reply, model_.clock.data(), model_.clock.size());
        break;
    }
    case 240:
        if (batteryHeaderOk) {
            reply[0] = 0x01;
            reply[1] = static_cast<char>(0xF0);
        } else {
            reply[0] = 0;
        }
        break;
    case 241:
        for (int i = 0; i < 27 && 2 * i + 1 < kReply; ++i) {
            reply[2 * i] = static_cast<char>(battery[i] & 0xFF);
            reply[2 * i + 1] = static_cast<char>(battery[i] >> 8);
        }
        break;
    default:
        break;
    }
    // Applies to hook answers too, and changes only what is reported: the request has already
    // acted.
    if (auto it = statusOverride.find(request); it != statusOverride.end())
        reply[0] = static_cast<char>(it->second);
    // Takes back what this request queued. With 10 bytes queued before and 64 added, the 64 move
    // to late_ and the 10 stay. Requests that queue nothing do not use up the count.
    if (lateAnswers > 0 && bulkIn.size() > queued) {
        --lateAnswers;
        late_.insert(late_.end(), bulkIn.begin() + static_cast<std::ptrdiff_t>(queued), bulkIn.end());
        bulkIn.resize(queued);
    }
    if (auto it = lostReplies.find(request); it != lostReplies.end()) {
        // The clock is stopped before the wait, so that waiting is not counted as the device's
        // work.
        work.stop();
        if (it->second == -ETIMEDOUT)
            waitOut(timeout);
        return it->second;
    }
    int n = shortRequests.count(request) ? 10 : kReply;
    n = std::min(n, size);
    if (bytes && n > 0)
        std::memcpy(bytes, reply, static_cast<size_t>(n));
    work.stop();
    pace(n);
    return n;
}

// Hands out queued bytes and returns their number, or a negative errno. Scripted faults are looked
// at first, then the general time-out, then late data, and only then the queue.
int SimUsbDevice::read(int ep, char* bytes, int size, int timeout)
{
    tick();
    WorkClock work(*this);
    bulkInSizes.push_back(size);
    int limit = size;
    if (!readFaults.empty()) {
        const int fault = readFaults.front();
        readFaults.pop_front();
        if (fault < 0)
            return fault;
        limit = std::min(size, fault);
    }
    if (bulkTimeout) {
        work.stop();
        waitOut(timeout);
        return -ETIMEDOUT;
    }
    // This read times out even if older data is queued. The late bytes join the end of the queue
    // after the wait, so the next read can get them.
    if (!late_.empty()) {
        work.stop();
        waitOut(timeout);
        bulkIn.insert(bulkIn.end(), late_.begin(), late_.end());
        late_.clear();
        return -ETIMEDOUT;
    }
    // With nothing queued the device does not answer the host's IN tokens at
    // all: the read ends only by its time-out.
    if (bulkIn.empty() && size > 0) {
        work.stop();
        waitOut(timeout);
        return -ETIMEDOUT;
    }
    // Less than asked for ends with the device's short packet, at once.
    int n = std::min<int>(limit, static_cast<int>(bulkIn.size()));
    // What is held back stays queued. Asked for 64 with 50 queued and bulkShortBy 3, the read
    // moves 47, or 46 if shortBulkReads is also set.
    n = std::max(0, n - bulkShortBy);
    if (shortBulkReads > 0 && n > 0) {
        --shortBulkReads;
        --n;
    }
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(bulkIn.front());
        bulkIn.pop_front();
    }
    work.stop();
    pace(n);
    return n;
}

// Takes the host's bytes and returns how many were accepted. Each accepted write is kept in
// bulkOut, whether or not a request announced it.
int SimUsbDevice::write(int ep, const char* bytes, int size, int timeout)
{
    tick();
    WorkClock work(*this);
    if (bulkTimeout) {
        work.stop();
        waitOut(timeout);
        return -ETIMEDOUT;
    }
    int n = std::max(0, size - bulkShortBy);
    Bytes data(bytes, bytes + n);
    bulkOut.push_back(data);
    if (blockWrite_) {
        lastWritten_ = data;
        model_.setArea(lastBlock_, data);
        // Blocks 16 and 17 carry the infrared control table and library,
        // summed by the device as areas 250 and 251.
        if (lastBlock_ == 16 || lastBlock_ == 17) {
            Bytes table = data;
            // The summed table is at most 0x20000 bytes; the block itself is stored whole above.
            table.resize(std::min<std::size_t>(table.size(), 0x20000));
            model_.setArea(lastBlock_ == 16 ? 250 : 251, table);
        }
        // One request 17 covers one write, so the next block needs a new request.
        blockWrite_ = false;
    } else if (pagePending_) {
        // The page stays pending here; request 66 or 97 uses it and clears the flag.
        page_ = data;
    }
    work.stop();
    pace(n);
    return n;
}

// ---- the bus ----

namespace {
std::mutex g_busMutex;
// Not owned: each device takes itself out in its destructor. Guarded by g_busMutex.
std::vector<SimUsbDevice*> g_devices;
}  // namespace

void SimUsbBus::attach(SimUsbDevice* d)
{
    std::lock_guard lock(g_busMutex);
    // Each plug-in gets a number of its own on the bus, as the host gives it.
    static int plugIns = 0;
    d->number_ = ++plugIns;
    d->buildDescriptors();
    g_devices.push_back(d);
}

void SimUsbBus::detach(SimUsbDevice* d)
{
    std::lock_guard lock(g_busMutex);
    g_devices.erase(std::remove(g_devices.begin(), g_devices.end(), d), g_devices.end());
}

SimUsbDevice* SimUsbBus::find(const struct usb_device* d)
{
    std::lock_guard lock(g_busMutex);
    // Compares addresses only and never reads through d, so a descriptor of a device no longer
    // attached is simply not found.
    for (auto* x : g_devices)
        if (x->usbDevice() == d)
            return x;
    return nullptr;
}

namespace {
int g_debugLevel = -1;
}

int SimUsbBus::debugLevel() { return g_debugLevel; }
void SimUsbBus::noteDebugLevel(int level) { g_debugLevel = level; }

bool SimUsbBus::attached(const struct usb_device* d) { return find(d) != nullptr; }

std::vector<SimUsbDevice*> simUsbDevicesForStandIn()
{
    // Returns a copy, so the caller can go through the devices without holding the lock.
    std::lock_guard lock(g_busMutex);
    return g_devices;
}

}  // namespace vesk::sim
