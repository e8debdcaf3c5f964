#include "CUsbFunctie.h"

#include <usb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "devicelink/LinkorHost.h"
#include "platform/base/CString.h"
#include "platform/base/Clock.h"

namespace {

constexpr std::uint16_t kVendor = 0x1122;
constexpr int kMaxDevices = 4;
constexpr int kReply = 64;
constexpr int kRequestType = 0xC0;  // device to host, vendor, device recipient
constexpr int kAnnounce = 0x2525;
constexpr int kTimeoutMs = 10000;
constexpr int kLongTimeoutMs = 100000;
constexpr int kDrainTimeoutMs = 50000;
constexpr int kPollTimeoutMs = 5000;
constexpr int kBlock99 = 0x40000;
constexpr int kChunk = 1024;
// Taking stale bulk IN data off the line: reads of this size, each given a
// short time-out, up to a bound in case the device keeps sending. Only done
// when an earlier exchange may have left some: a device with nothing queued
// does not answer, so the read that finds the line empty costs its whole
// time-out.
constexpr int kDiscardChunk = 0x4000;
constexpr int kDiscardTimeoutMs = 100;
constexpr int kDiscardBound = 2 * kBlock99;
constexpr int kDiscardMaxReads = 2 * kDiscardBound / kDiscardChunk;
// The last read of a counted block's rest asks for this much more than is
// left, so that a device that sends more than its block is seen.
constexpr int kSurplusProbe = 64;
// Bound of one synchronisation, over all its polls.
constexpr std::int64_t kSyncTotalMs = 30000;
constexpr int kSyncMaxPolls = 100000;

enum Kind { kKind99 = 99, kKind100 = 100 };

struct Record {
    struct usb_device* device = nullptr;
    std::uint8_t configuration = 0;
    std::uint8_t interface = 0;
    std::uint8_t altSetting = 0;
    std::uint8_t epIn = 0;
    std::uint8_t epOut = 0;
    int kind = 0;
    int idVersion1 = 0;
    int idVersion2 = 0;
    int idVersion3 = 0;
    std::uint32_t chars1to4 = 0;
    std::uint32_t syncValue = 0;  // characters 5 to 8
    std::uint32_t release = 0;
    // Where the device sits on the bus, to know it again in the next search.
    std::string location;
};

// One table per loaded library, shared by all objects.
Record g_table[kMaxDevices];
int g_found = 0;

// The devices (by location) whose bulk IN line may hold data no exchange
// read: a read that timed out or came back short, a request that announces
// bulk IN data and got no answer, a write that failed. The next exchange that
// reads from the device takes it off first. Kept per device, not per record:
// the records of one device's alternate settings share its IN line. The link
// runs on the transfers' worker threads too: the list is kept under a lock.
std::vector<std::string> g_staleLines;
std::mutex g_staleLinesMutex;

bool lineStale(const Record& r)
{
    std::lock_guard lock(g_staleLinesMutex);
    return std::find(g_staleLines.begin(), g_staleLines.end(), r.location) != g_staleLines.end();
}

void markLine(const Record& r, bool stale)
{
    std::lock_guard lock(g_staleLinesMutex);
    auto it = std::find(g_staleLines.begin(), g_staleLines.end(), r.location);
    if (stale && it == g_staleLines.end())
        g_staleLines.push_back(r.location);
    else if (!stale && it != g_staleLines.end())
        g_staleLines.erase(it);
}

// Requests after which the device queues bulk IN data: a status packet, a
// block, the speech header's first part, speech pieces.
bool announcesBulkIn(int request) { return request == 3 || request == 16 || request == 32 || request == 33; }

// The Linux time-out result of the 0.1 interface, and the one of the library
// the device family was first driven with.
bool isTimeout(int r) { return r == -ETIMEDOUT || r == -116; }

std::uint32_t le32(const char* p)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}

unsigned le16(const char* p)
{
    return static_cast<unsigned>(static_cast<unsigned char>(p[0])) |
           static_cast<unsigned>(static_cast<unsigned char>(p[1])) << 8;
}

unsigned char byte0(const char* reply) { return static_cast<unsigned char>(reply[0]); }

Record* recordOf(int device)
{
    if (device < 0 || device >= g_found)
        return nullptr;
    return &g_table[device];
}

// One transaction: open, and for a full frame set the configuration, claim the
// interface and set the alternate setting; release and close at the end.
class Session {
public:
    enum Frame { OpenOnly, Full };

    Session(int device, Frame frame) : rec_(recordOf(device))
    {
        if (!rec_)
            return;
        handle_ = usb_open(rec_->device);
        if (!handle_)
            return;
        if (frame == OpenOnly) {
            ready_ = true;
            return;
        }
        if (usb_set_configuration(handle_, rec_->configuration) < 0)
            return;
        if (usb_claim_interface(handle_, rec_->interface) < 0)
            return;
        claimed_ = true;
        if (usb_set_altinterface(handle_, rec_->altSetting) < 0)
            return;
        ready_ = true;
    }
    ~Session()
    {
        if (claimed_)
            usb_release_interface(handle_, rec_->interface);
        if (handle_)
            usb_close(handle_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ready() const { return ready_; }
    const Record& rec() const { return *rec_; }

    // A vendor request with a 64-byte reply; the byte count or a negative code.
    int request(int req, int value, int index, char* reply, int timeout = kTimeoutMs)
    {
        std::memset(reply, 0, kReply);
        const int n = usb_control_msg(handle_, kRequestType, req, value, index, reply, kReply, timeout);
        // A reply lost on the way says nothing of what the device did: it may
        // have carried the request out and queue its data all the same.
        if (n != kReply && announcesBulkIn(req))
            markStale();
        return n;
    }
    // A request whose reply must be 64 bytes starting with the given status.
    bool requestStatus(int req, int value, int index, unsigned char status, int timeout = kTimeoutMs)
    {
        char reply[kReply];
        return request(req, value, index, reply, timeout) == kReply && byte0(reply) == status;
    }
    bool request64(int req, int value, int index, int timeout = kTimeoutMs)
    {
        char reply[kReply];
        return request(req, value, index, reply, timeout) == kReply;
    }
    // A bulk read of data the device was asked for. One that timed out or
    // came back short may leave the rest, or a late answer, on the line.
    int bulkRead(char* data, int count, int timeout = kTimeoutMs)
    {
        const int n = usb_bulk_read(handle_, rec_->epIn, data, count, timeout);
        if (n != count)
            markStale();
        return n;
    }
    // A bulk read whose short end is expected (the synchronisation's drain):
    // it says nothing about what is left.
    int bulkReadToEnd(char* data, int count, int timeout)
    {
        return usb_bulk_read(handle_, rec_->epIn, data, count, timeout);
    }
    int bulkWrite(const char* data, int count, int timeout = kTimeoutMs)
    {
        const int n = usb_bulk_write(handle_, rec_->epOut, data, count, timeout);
        // The device may answer a transfer it did not get whole on bulk IN.
        if (n != count)
            markStale();
        return n;
    }
    void markStale() { markLine(*rec_, true); }
    // Before an exchange that reads from the device: when an earlier one may
    // have left bulk IN data, reads it away (at most a bound), so that it
    // cannot pass for this exchange's answer. Otherwise nothing goes out.
    // Only a read that finds nothing until its time-out shows the line empty:
    // a short read may be one part of what the device still sends. False when
    // the line could not be cleared; the exchange then must not go on.
    bool discardStaleIn()
    {
        if (!lineStale(*rec_))
            return true;
        std::vector<char> sink(kDiscardChunk);
        int dropped = 0;
        for (int reads = 0; reads < kDiscardMaxReads && dropped <= kDiscardBound; ++reads) {
            const int n = bulkReadToEnd(sink.data(), kDiscardChunk, kDiscardTimeoutMs);
            if (isTimeout(n)) {
                markLine(*rec_, false);
                return true;
            }
            if (n == -EPIPE) {
                // A stalled line holds its data behind the halt.
                clearHaltIn();
                continue;
            }
            if (n < 0)
                return false;  // the device is gone or the line broken: still stale
            dropped += n;
        }
        return false;
    }
    // After a counted read of part of a block: reads the rest of the block
    // off the line. The device's data is on its way, so a short time-out is
    // enough; a device that sends less costs one such time-out, not the
    // read's, and one that sends more leaves the line marked.
    void discardBlockRest(int rest)
    {
        std::vector<char> sink(kDiscardChunk + kSurplusProbe);
        for (int reads = 0; reads < kDiscardMaxReads; ++reads) {
            const int want = rest > kDiscardChunk ? kDiscardChunk : rest + kSurplusProbe;
            const int n = bulkReadToEnd(sink.data(), want, kDiscardTimeoutMs);
            if (isTimeout(n))
                return;  // the device sent less, and nothing is left
            if (n < 0)
                break;
            rest -= n;
            if (rest < 0)
                break;  // more than the block came
            if (rest == 0 && n < want)
                return;  // the block ended where it should
        }
        markStale();
    }
    void clearHaltOut() { usb_clear_halt(handle_, rec_->epOut); }
    void clearHaltIn() { usb_clear_halt(handle_, rec_->epIn); }

private:
    Record* rec_;
    usb_dev_handle* handle_ = nullptr;
    bool claimed_ = false;
    bool ready_ = false;
};

void showMessage(const vesk::CString& text) { linkor::host().messageBox(text.str(), {}, false); }

}  // namespace

int CUsbFunctie::FindUsb()
{
    usb_init();
    usb_find_busses();
    usb_find_devices();
    int count = 0;
    // The remembered endpoints carry over from one setting to the next.
    std::uint8_t epIn = 0;
    std::uint8_t epOut = 0;
    for (struct usb_bus* bus = usb_get_busses(); bus; bus = bus->next) {
        for (struct usb_device* dev = bus->devices; dev; dev = dev->next) {
            // Every device is opened and closed again; a device that does not
            // open (no rights to it) is passed over.
            usb_dev_handle* h = usb_open(dev);
            if (!h)
                continue;
            if (dev->descriptor.idVendor != kVendor || count >= kMaxDevices) {
                usb_close(h);
                continue;
            }
            usb_set_debug(4);
            for (int k = 0; dev->config && k < dev->descriptor.bNumConfigurations && count < kMaxDevices; ++k) {
                const usb_config_descriptor& cfg = dev->config[k];
                for (int i = 0; cfg.interface && i < cfg.bNumInterfaces && count < kMaxDevices; ++i) {
                    const usb_interface& itf = cfg.interface[i];
                    for (int j = 0; itf.altsetting && j < itf.num_altsetting && count < kMaxDevices; ++j) {
                        const usb_interface_descriptor& alt = itf.altsetting[j];
                        bool bulk = false;
                        for (int e = 0; alt.endpoint && e < alt.bNumEndpoints; ++e) {
                            const usb_endpoint_descriptor& ep = alt.endpoint[e];
                            if ((ep.bmAttributes & USB_ENDPOINT_TYPE_MASK) != USB_ENDPOINT_TYPE_BULK)
                                continue;
                            bulk = true;
                            if (ep.bEndpointAddress & USB_ENDPOINT_DIR_MASK)
                                epIn = ep.bEndpointAddress;
                            else
                                epOut = ep.bEndpointAddress;
                        }
                        if (!bulk)
                            continue;
                        Record& r = g_table[count];
                        r.device = dev;
                        r.configuration = static_cast<std::uint8_t>(k + 1);
                        r.interface = static_cast<std::uint8_t>(i);
                        r.altSetting = static_cast<std::uint8_t>(j);
                        r.epIn = epIn;
                        r.epOut = epOut;
                        // A failed identify leaves no stale values: the
                        // reply is zeroed and the kind becomes 0, which no
                        // caller accepts.
                        char reply[kReply] = {};
                        if (usb_control_msg(h, kRequestType, 1, 0, 0, reply, kReply, kTimeoutMs) != kReply)
                            std::memset(reply, 0, sizeof reply);
                        r.kind = static_cast<unsigned char>(reply[4]);
                        r.idVersion1 = static_cast<unsigned char>(reply[6]);
                        r.idVersion2 = static_cast<unsigned char>(reply[8]);
                        r.idVersion3 = static_cast<unsigned char>(reply[10]);
                        r.chars1to4 = 0;
                        r.syncValue = 0;
                        for (int c = 0; c < 4; ++c) {
                            r.chars1to4 |= static_cast<std::uint32_t>(static_cast<unsigned char>(reply[12 + 2 * c])) << (8 * c);
                            r.syncValue |= static_cast<std::uint32_t>(static_cast<unsigned char>(reply[20 + 2 * c])) << (8 * c);
                        }
                        r.release = dev->descriptor.bcdDevice;
                        r.location = std::string(bus->dirname) + '/' + dev->filename;
                        g_found = std::max(g_found, count + 1);
                        InitBulk(count);
                        ++count;
                    }
                }
            }
            usb_close(h);
        }
    }
    g_found = count;
    // A device found again keeps what its line may still hold (the search
    // does not touch the line); one no longer found takes its line with it.
    std::lock_guard lock(g_staleLinesMutex);
    std::erase_if(g_staleLines, [&](const std::string& where) {
        return std::none_of(g_table, g_table + count, [&](const Record& r) { return r.location == where; });
    });
    return count;
}

int CUsbFunctie::VerbindingUsb(char* out, int device)
{
    const Record* r = recordOf(device);
    if (!r || !out)
        return 0;
    out[4] = static_cast<char>(r->kind);
    out[6] = static_cast<char>(r->idVersion1);
    out[8] = static_cast<char>(r->idVersion2);
    out[10] = static_cast<char>(r->idVersion3);
    for (int c = 0; c < 4; ++c) {
        out[12 + 2 * c] = static_cast<char>(r->chars1to4 >> (8 * c));
        out[20 + 2 * c] = static_cast<char>(r->syncValue >> (8 * c));
    }
    return 1;
}

int CUsbFunctie::InitBulk(int device)
{
    Session s(device, Session::Full);
    if (s.ready())
        s.clearHaltOut();
    return -20;
}

int CUsbFunctie::InitDataUsb(int device)
{
    Session s(device, Session::OpenOnly);
    return s.ready() && s.request64(50, 0, 0) ? 1 : 0;
}

int CUsbFunctie::StopUsbLoop(int device)
{
    Session s(device, Session::OpenOnly);
    return s.ready() && s.request64(4, 0, 0) ? 0 : -100;
}

int CUsbFunctie::LockFlashNubo(int device)
{
    Session s(device, Session::OpenOnly);
    if (!s.ready() || !s.request64(50, kAnnounce, 0))
        return 0;
    return s.request64(4, kAnnounce, 0) ? 1 : 0;
}

int CUsbFunctie::LeesBladUsb(char* reply, int value, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !reply)
        return 0;
    // The request may announce bulk IN data (the speech's first part).
    if (!s.discardStaleIn())
        return 0;
    return s.request(32, 0, value, reply) == kReply ? 1 : 0;
}

int CUsbFunctie::ReadClock(char* reply, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !reply)
        return 0;
    return s.request(96, 0, 0, reply) == kReply ? 1 : 0;
}

int CUsbFunctie::Checksum(int area, unsigned* sum, int device)
{
    Session s(device, Session::Full);
    if (!s.ready())
        return 0;
    char reply[kReply];
    if (s.request(64, 0, area, reply) != kReply)
        return 0;
    if (sum)
        *sum = le32(reply + 4);
    return static_cast<signed char>(reply[0]);
}

int CUsbFunctie::AccuNubo(void*, int device)
{
    Session s(device, Session::Full);
    if (!s.ready())
        return 1;
    char reply[kReply];
    if (s.request(240, 0, 0, reply) != kReply || le16(reply) != 0xF001)
        return 1;
    if (s.request(241, 0, 0, reply) != kReply)
        return 1;
    auto w = [&](int i) { return le16(reply + 2 * i); };
    for (int i = 0; i < 3; ++i)
        battery.small[i] = static_cast<std::uint8_t>(w(1 + i));
    for (int i = 0; i < 3; ++i)
        battery.large[i] = w(4 + 2 * i) | (static_cast<std::uint32_t>(w(5 + 2 * i)) << 16);
    battery.flags[0] = w(10) != 0;
    battery.flags[1] = w(11) != 0;
    for (int i = 0; i < 10; ++i)
        battery.words[i] = static_cast<std::uint16_t>(w(12 + i));
    battery.large2[0] = w(22) | (static_cast<std::uint32_t>(w(23)) << 16);
    battery.large2[1] = w(24) | (static_cast<std::uint32_t>(w(25)) << 16);
    battery.last = static_cast<std::uint8_t>(w(26));
    return 1;
}

int CUsbFunctie::UsbBulkIn(char* data, int count, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || count < 0)
        return 0;
    return s.bulkRead(data, count);
}

int CUsbFunctie::LeesSpraakSegmentenUsb(char* data, int kilobytes, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || kilobytes <= 0)
        return 0;
    // An answer that came too late for an earlier read would pass for this one.
    if (!s.discardStaleIn())
        return 0;
    char reply[kReply];
    if (s.request(33, 0, kilobytes, reply) != kReply || byte0(reply) == 4)
        return 0;
    int n = s.bulkRead(data, kilobytes * kChunk);
    return n > 0 ? n : 0;
}

int CUsbFunctie::LeesBlokUsb(int block, char* data, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data)
        return -100;
    // A block or chunks that came too late for an earlier read would pass
    // for this block's first bytes.
    if (!s.discardStaleIn())
        return -100;
    char reply[kReply];
    if (s.request(16, 256, block, reply) != kReply || byte0(reply) != 1)
        return -100;
    if (s.rec().kind == kKind99) {
        int n = s.bulkRead(data, kBlock99);
        if (n == kBlock99)
            return 0;
        return isTimeout(n) ? -22 : -100;
    }
    if (s.rec().kind == kKind100) {
        // The chunk count comes from the device: it must fit the block.
        unsigned chunks = le16(reply + 2);
        if (chunks == 0)
            return -100;
        if (chunks > kBlock99 / kChunk) {
            s.markStale();  // what the device sends is not read
            return -100;
        }
        // A full chunk makes the block good; a short one is passed over, so
        // the device may end its block early without failing the read.
        int result = -100;
        for (unsigned k = 0; k < chunks; ++k) {
            int n = s.bulkRead(data + k * kChunk, kChunk);
            if (isTimeout(n))
                return -22;
            if (n == kChunk)
                result = 0;
        }
        return result;
    }
    s.markStale();
    return -100;
}

int CUsbFunctie::LeesBlokUsb(int block, char* data, int count, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || count <= 0)
        return -100;
    if (!s.discardStaleIn() || !s.requestStatus(16, 256, block, 1))
        return -100;
    if (s.rec().kind != kKind99) {
        s.markStale();  // the block the device sends is not read
        return -100;
    }
    const int n = s.bulkRead(data, count);
    // The device sends its whole block whatever part of it is wanted; the
    // rest must not stay queued for the next exchange.
    if (n == count && count < kBlock99)
        s.discardBlockRest(kBlock99 - count);
    return n == count ? 0 : -100;
}

unsigned CUsbFunctie::ChecksumBlok(char* data, int count)
{
    unsigned sum = 0;
    for (int i = 0; data && i < count; ++i)
        sum += static_cast<unsigned char>(data[i]);
    return sum;
}

int CUsbFunctie::SchrijfBlokUsb(int block, char* data, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data)
        return -20;
    char reply[kReply];
    if (s.rec().kind == kKind99) {
        if (s.request(17, 1024, block, reply) != kReply)
            return -20;
        if (!s.requestStatus(2, kAnnounce, 256, 2))
            return -20;
        int n = s.bulkWrite(data, kBlock99);
        s.clearHaltOut();
        if (!s.requestStatus(5, 0, 0, 1) || n != kBlock99)
            return -20;
        // Newer firmware confirms the block with its own sum.
        if (s.rec().idVersion1 > 12) {
            unsigned sum = ChecksumBlok(data, kBlock99);
            if (s.request(18, 1024, block, reply) != kReply || le32(reply + 4) != sum)
                return -32;
        }
        return 0;
    }
    if (s.rec().kind == kKind100) {
        if (s.request(17, 0, block, reply) != kReply || byte0(reply) != 1)
            return -20;
        // The size comes from the device: it must fit the caller's block.
        int size = static_cast<int>(le16(reply + 2)) * kChunk;
        if (size <= 0 || size > kBlock99)
            return -20;
        int n = s.bulkWrite(data, size, kLongTimeoutMs);
        s.clearHaltOut();
        if (s.requestStatus(5, 0, 0, 1) && n == size)
            return 0;
        return -22;
    }
    return -20;
}

int CUsbFunctie::SchrijfBlokUsb(int block, char* data, int count, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || count <= 0 || s.rec().kind != kKind99)
        return -20;
    if (!s.request64(17, 1024, block) || !s.requestStatus(2, kAnnounce, 256, 2))
        return -20;
    int n = s.bulkWrite(data, count);
    s.clearHaltOut();
    bool confirmed = s.requestStatus(5, 0, 0, 1);
    confirmed = s.requestStatus(18, 1024, block, 1) || confirmed;
    return n == count && confirmed ? 0 : -20;
}

int CUsbFunctie::SchrijfSpraakUsb(char* header, char* data, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !header || !data || !s.requestStatus(2, kAnnounce, 1024, 2))
        return 0;
    int n = 0;
    if (s.bulkWrite(header, 64) == 64)
        n = s.bulkWrite(data, 4096);
    s.clearHaltOut();
    bool ended = s.requestStatus(34, 0, 0, 1);
    return n == 4096 && ended ? 1 : 0;
}

int CUsbFunctie::SchrijfDataHeader(char* data, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || !s.requestStatus(2, kAnnounce, 0, 2))
        return -100;
    int n = s.bulkWrite(data, 256);
    s.clearHaltOut();
    if (n < 256)
        return -31;
    char reply[kReply];
    if (s.request(48, 0, 0, reply, kLongTimeoutMs) != kReply)
        return -30;
    return byte0(reply) == 1 ? 0 : -100;
}

int CUsbFunctie::SchrijfDataHeaderNubo(char* data, int units, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || units <= 0)
        return 0;
    const int bytes = (units & 0xFFFFFF) * 256;
    if (!s.request64(48, 0, 0) || !s.requestStatus(2, kAnnounce, 1, 2))
        return 0;
    // The device acknowledges the header itself (request 5), so the count the
    // bulk transfer reports is not what decides.
    (void)s.bulkWrite(data, bytes);
    s.clearHaltOut();
    if (!s.requestStatus(5, 0, 0, 1))
        return 0;
    return s.request64(49, kAnnounce, 0) ? 1 : 0;
}

int CUsbFunctie::SchrijfFlashUsb(char* data, int kilobytes, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || kilobytes <= 0 || !s.requestStatus(2, kAnnounce, kilobytes, 2))
        return 0;
    int n = s.bulkWrite(data, kilobytes * kChunk);
    // Only a full answer that refuses the image is a failure; older devices
    // send no answer to the end of the transfer.
    char reply[kReply];
    bool refused = s.request(5, 0, 0, reply) == kReply && byte0(reply) != 1;
    s.clearHaltOut();
    return !refused && n > 0 ? n : 0;
}

int CUsbFunctie::SchrijfFlashUsbNubo(char* data, int units, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data || units <= 0 || !s.requestStatus(2, kAnnounce, units, 2))
        return 0;
    int n = s.bulkWrite(data, units * 256);
    char reply[kReply];
    (void)s.request(5, 0, 0, reply);
    s.clearHaltOut();
    return n > 0 ? n : 0;
}

int CUsbFunctie::WriteClock(char* data, int device)
{
    Session s(device, Session::Full);
    if (!s.ready() || !data)
        return 0;
    if (s.rec().kind == kKind99) {
        if (!s.requestStatus(2, kAnnounce, 1, 2))
            return 0;
        s.bulkWrite(data, 256);
        s.clearHaltOut();
        return s.request64(97, 0, 0) ? 1 : 0;
    }
    if (s.rec().kind == kKind100) {
        (void)s.request64(97, 0, 0);
        if (!s.requestStatus(2, kAnnounce, 1, 2))
            return 0;
        s.bulkWrite(data, 256);
        s.clearHaltOut();
        return s.request64(5, 0, 0) ? 1 : 0;
    }
    return 0;
}

int CUsbFunctie::WritePage(char* data, int sheet, int kind, int length, int device)
{
    lastBulkWrite_ = -1;
    Session s(device, Session::Full);
    if (!s.ready())
        return 0;
    char reply[kReply];
    int r;
    if (kind != 2) {
        if (!data || length < 0 || !s.requestStatus(2, kAnnounce, 1, 2))
            return 0;
        lastBulkWrite_ = s.bulkWrite(data, length);
        s.clearHaltOut();
        r = s.request(66, kind, sheet, reply);
    } else {
        r = s.request(66, sheet, 2, reply);
    }
    // A failed page command must not read as an answer (a byte count of 1,
    // '0' or 'z' would).
    return r == kReply ? byte0(reply) : -1;
}

int CUsbFunctie::BulkInSync(int device)
{
    Session s(device, Session::Full);
    if (!s.ready())
        return 0;
    // What an earlier exchange left would pass for status packets.
    if (!s.discardStaleIn())
        return 0;
    const Record& rec = s.rec();
    char status[513];
    std::memset(status, 0xFF, sizeof status);
    pollCounter_ = 0;
    const std::int64_t start = vesk::clock().monotonicMs();
    auto now = [] { return vesk::clock().monotonicMs(); };

    if (rec.kind == kKind99) {
        if (rec.syncValue != 0xFFFFFFFFu) {
            std::uint32_t last = 0xFFFFFFFFu;
            int lastRead = -1;
            for (int polls = 0;; ++polls) {
                char reply[kReply];
                if (s.request(3, 1024, 0, reply) == kReply) {
                    ++pollCounter_;
                    lastRead = s.bulkRead(status, 64, kPollTimeoutMs);
                    if (lastRead != 64) {
                        if (rec.release == 0) {
                            showMessage(vesk::CString::Format("status %d - %s", -20, usb_strerror()));
                            return 0;
                        }
                        s.clearHaltIn();
                        if (s.request(3, 1024, 2, reply) == kReply)
                            lastRead = s.bulkRead(status, 64, kPollTimeoutMs);
                        pollCounter_ = 0;
                        if (lastRead != 64)
                            return 0;
                    }
                    last = le32(status);
                }
                if (now() - start > 4999 || polls >= kSyncMaxPolls) {
                    if (rec.release != 0)
                        showMessage(vesk::CString::Format("status %d %d %s ", 0, lastRead, usb_strerror()));
                    return 0;
                }
                if (last == rec.syncValue)
                    break;
            }
        }
        // Drain what the device still has queued.
        (void)s.bulkReadToEnd(status, 512, kDrainTimeoutMs);
        bool failed = false;
        for (int i = 1; i < pollCounter_; ++i)
            if (s.bulkReadToEnd(status, 64, kPollTimeoutMs) != 64)
                failed = true;
        return failed ? 0 : 1;
    }

    if (rec.kind == kKind100) {
        bool failed = false;
        for (int polls = 0;; ++polls) {
            const std::int64_t pollStart = now();
            char reply[kReply];
            if (s.request(3, 1024, 0, reply) == kReply) {
                ++pollCounter_;
                if (s.bulkRead(status, 256, kPollTimeoutMs) != 256)
                    failed = true;
            }
            // Each poll has its own limit; the whole wait has one too, so a
            // device that never starts cannot keep the caller for ever.
            if (now() - pollStart >= kPollTimeoutMs || now() - start >= kSyncTotalMs || polls >= kSyncMaxPolls)
                return 0;
            auto* u = reinterpret_cast<unsigned char*>(status);
            if (std::memcmp(status + 4, "STAR", 4) == 0 && u[252] == 0x46 && u[253] == 0x02 && u[254] == 0x05 &&
                u[255] == 0x06)
                break;
        }
        return failed ? 0 : 1;
    }
    return 0;
}
