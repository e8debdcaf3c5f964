#include "CCom.h"

#include "devicelink/LinkorHost.h"
#include "platform/base/Clock.h"
#include "platform/comm/SerialPort.h"
#include "platform/comm/SerialPortList.h"

#include <cstring>
#include <vector>

namespace {

// Read time-outs of the link: a one-byte read waits at most 1100 ms, a read
// of n bytes at most 100 n + 1000 ms, and a gap of 100 ms ends it.
constexpr vesk::SerialReadTimeouts kLinkTimeouts{100, 100, 1000};

// The modem-status wait is a time, not a count of queries, so that it does
// not depend on how fast the machine asks.
constexpr std::int64_t kModemWaitMs = 1000;
constexpr std::int64_t kModemPollMs = 5;

constexpr unsigned kChecksumSleepMs = 1500;
constexpr unsigned kChecksumPxaSleepMs = 500;
constexpr int kHandshakeAttempts = 5;

bool isCode(int r) { return r >= 256 || r < 0; }

}  // namespace

CCom::CCom() : port_(std::make_unique<vesk::SerialPort>()) {}

CCom::~CCom() = default;

bool CCom::SetCom(unsigned port, unsigned long baud)
{
    port_->close();
    auto path = vesk::SerialPortList::pathFor(port);
    if (!path)
        return false;
    if (!port_->open(*path))
        return false;
    if (!port_->configure(baud))
        return false;
    port_->setReadTimeouts(kLinkTimeouts);
    return true;
}

bool CCom::waitForModemLines()
{
    const std::int64_t deadline = vesk::clock().monotonicMs() + kModemWaitMs;
    for (;;) {
        auto lines = port_->modemStatus();
        // A line without modem status (or a failing query) does not hold the
        // write back.
        if (!lines || *lines != 0)
            return true;
        if (vesk::clock().monotonicMs() >= deadline)
            return false;
        vesk::clock().sleepMs(kModemPollMs);
    }
}

int CCom::SerieOut(int byte)
{
    unsigned char b = static_cast<unsigned char>(byte);
    return SerieOut(&b, 1);
}

int CCom::SerieOut(unsigned char* buffer, int count)
{
    if (count < 0 || (count > 0 && !buffer))
        return LINK_NO_DATA;
    if (!port_->isOpen())
        return LINK_NO_DATA;  // nothing can be written
    if (!waitForModemLines())
        return LINK_WRITE;
    auto sent = port_->write({buffer, static_cast<size_t>(count)});
    if (!sent)
        return LINK_NO_DATA;
    return *sent == static_cast<size_t>(count) ? LINK_OK : LINK_NO_DATA;
}

int CCom::SerieIn()
{
    unsigned char b = 0;
    int r = SerieIn(&b, 1);
    return r == LINK_OK ? b : r;
}

int CCom::SerieIn(unsigned char* buffer, int count)
{
    if (count < 0 || (count > 0 && !buffer))
        return LINK_NO_DATA;
    if (!port_->isOpen())
        return LINK_NO_DATA;
    auto got = port_->read({buffer, static_cast<size_t>(count)});
    if (!got)
        return LINK_NO_DATA;
    return *got == static_cast<size_t>(count) ? LINK_OK : LINK_NO_DATA;
}

int CCom::Echo(int byte)
{
    int r = SerieOut(byte);
    if (r != LINK_OK)
        return r;
    return SerieIn();
}

int CCom::BlokOut(unsigned char* data, int count)
{
    if (count < 0 || (count > 0 && !data) || !port_->isOpen()) {
        int r = SerieOut('B');
        if (r != LINK_OK)
            return r;
        return LINK_BLOCK_DATA;
    }
    // 'B' and the data leave in one write: the same bytes in the same order,
    // half the calls for each of the many small blocks of a send.
    if (!waitForModemLines())
        return LINK_WRITE;
    unsigned char small[65];
    std::vector<unsigned char> large;
    unsigned char* frame = small;
    const size_t size = static_cast<size_t>(count) + 1;
    if (size > sizeof small) {
        large.resize(size);
        frame = large.data();
    }
    frame[0] = 'B';
    if (count > 0)
        std::memcpy(frame + 1, data, static_cast<size_t>(count));
    auto sent = port_->write({frame, size});
    if (!sent || *sent == 0)
        return LINK_NO_DATA;  // not even the 'B' went
    if (*sent != size)
        return LINK_BLOCK_DATA;
    return SerieIn() == 'e' ? LINK_OK : LINK_NO_BLOCK_END;
}

int CCom::BlokInDirect(unsigned char* data, int count)
{
    int r = SerieOut('B');
    if (r != LINK_OK)
        return r;
    // A block whose data stopped early is a failure, even when an 'e' follows:
    // the caller's buffer would hold stale bytes.
    if (SerieIn(data, count) != LINK_OK)
        return LINK_NO_DATA;
    return SerieIn() == 'e' ? LINK_OK : LINK_NO_BLOCK_END;
}

int CCom::BlokIn(unsigned char* data, int count)
{
    if (count > 0 && !data)
        return LINK_BLOCK_DATA;
    int r = SerieOut('B');
    if (r != LINK_OK)
        return r;
    for (int i = 0; i < count; ++i) {
        int b = Echo('n');
        if (isCode(b))
            return LINK_BLOCK_DATA;
        data[i] = static_cast<unsigned char>(b);
    }
    return LINK_OK;
}

unsigned CCom::Checksum(int area, unsigned* sum)
{
    if (Echo('c') != 'c' || isCode(Echo(area)))
        return LINK_CHECKSUM_FAILED;
    vesk::clock().sleepMs(kChecksumSleepMs);
    int low = Echo('1');
    if (isCode(low))
        return LINK_CHECKSUM_FAILED;
    int high = Echo('2');
    if (isCode(high))
        return LINK_CHECKSUM_FAILED;
    if (Echo('E') != 'E')
        return LINK_CHECKSUM_FAILED;
    if (sum)
        *sum = static_cast<unsigned>(low) + 256u * static_cast<unsigned>(high);
    return LINK_OK;
}

unsigned CCom::ChecksumPxa(int area, unsigned* sum)
{
    if (sum)
        *sum = 0;
    if (Echo('c') != 'c' || isCode(Echo(area)))
        return LINK_CHECKSUM_FAILED;
    vesk::clock().sleepMs(kChecksumPxaSleepMs);
    // The device answers its sum by position; the fourth request byte is '2'.
    static const char kRequests[4] = {'1', '2', '3', '2'};
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        int b = Echo(kRequests[i]);
        if (isCode(b))
            return LINK_CHECKSUM_FAILED;
        value |= static_cast<unsigned>(b) << (8 * i);
    }
    if (Echo('E') != 'E')
        return LINK_CHECKSUM_FAILED;
    if (sum)
        *sum = value;
    return LINK_OK;
}

int CCom::VerbindingZoeken(char wake)
{
    type = 0;
    versie = 0;
    versie2 = 0;
    // Whatever the port holds now answers nothing of this handshake: a block
    // end that came after its read had given up would shift every answer
    // below by one byte, and every attempt after it.
    if (port_->isOpen())
        port_->discardInput();
    if (wake != 'B') {
        int r = Echo(static_cast<unsigned char>(wake));
        if (isCode(r))
            return r;
        if (r != '2')
            return LINK_RECEIVE;
        r = Echo('3');
        if (isCode(r))
            return r;
        if (r != '4')
            return LINK_RECEIVE;
    }
    int t = Echo('t');
    if (isCode(t))
        return t;
    type = t;
    switch (t) {
    case 'B': {
        int v = Echo('v');
        if (isCode(v))
            return v;
        versie = v;
        break;
    }
    case 'C':
    case 'c': {
        int v = Echo('v');
        if (isCode(v))
            return v;
        versie = v;
        v = Echo('v');
        if (!isCode(v))  // a device without a second version still connects
            versie2 = v;
        break;
    }
    case 'V': {
        // This device gives its second version first; '0' means it has none.
        int v = Echo('v');
        if (isCode(v))
            return v;
        if (v == '0') {
            versie2 = 0;
            break;
        }
        versie2 = v;
        v = Echo('v');
        if (!isCode(v))
            versie = v;
        break;
    }
    default:
        return LINK_RECEIVE;
    }
    return LINK_OK;
}

int CCom::Verbinding(char wake)
{
    linkor::WaitCursor wait;
    int r = LINK_NO_DATA;
    for (int i = 0; i < kHandshakeAttempts && r != LINK_OK; ++i)
        r = VerbindingZoeken(wake);
    return r;
}
