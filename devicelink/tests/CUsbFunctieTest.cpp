#include "devicelink/CUsbFunctie.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "UsbFixture.h"

namespace {

using vesk::sim::Bytes;
using vesk::sim::SimUsbBus;
using vesk::sim::SimUsbDevice;

std::vector<int> reqs(std::initializer_list<int> l) { return l; }

class UsbSearchTest : public UsbFixture {};

TEST_F(UsbSearchTest, EmptyBusFindsNothingAndFailsEveryIndex)
{
    EXPECT_EQ(usb.FindUsb(), 0);
    char out[64] = {};
    EXPECT_EQ(usb.VerbindingUsb(out, 0), 0);
    EXPECT_EQ(usb.VerbindingUsb(out, -1), 0);
    EXPECT_EQ(usb.StopUsbLoop(0), -100);
}

TEST_F(UsbSearchTest, EveryDeviceIsOpenedAndClosedOursSetTheDebugLevel)
{
    dev.vendor = 0x1234;
    SimUsbBus::attach(&dev);
    SimUsbBus::noteDebugLevel(-1);
    EXPECT_EQ(usb.FindUsb(), 0);
    EXPECT_EQ(dev.calls, std::vector<std::string>({"open", "close"}));
    EXPECT_EQ(dev.openHandles, 0);
    EXPECT_EQ(SimUsbBus::debugLevel(), -1) << "only a device of ours sets the level";

    dev.vendor = 0x1122;
    dev.calls.clear();
    EXPECT_EQ(usb.FindUsb(), 1);
    EXPECT_EQ(SimUsbBus::debugLevel(), 4);
    EXPECT_EQ(dev.calls.front(), "open");
    EXPECT_EQ(dev.openHandles, 0);
}

TEST_F(UsbSearchTest, IdentifyRecordReachesTheCallerInItsSlots)
{
    dev.idVersion1 = 13;
    dev.idVersion2 = 2;
    dev.idVersion3 = 7;
    const unsigned char chars[8] = {'A', 'B', 'C', 'D', 0x78, 0x56, 0x34, 0x12};
    std::memcpy(dev.chars, chars, 8);
    SimUsbBus::attach(&dev);
    ASSERT_EQ(usb.FindUsb(), 1);
    EXPECT_EQ(dev.requests.at(0).request, 1);
    EXPECT_EQ(dev.openHandles, 0);

    unsigned char out[64];
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(usb.VerbindingUsb(reinterpret_cast<char*>(out), 0), 1);
    EXPECT_EQ(out[4], 99);
    EXPECT_EQ(out[6], 13);
    EXPECT_EQ(out[8], 2);
    EXPECT_EQ(out[10], 7);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(out[12 + 2 * c], chars[c]);
    // The bytes between the slots are left alone.
    for (int i : {0, 5, 7, 9, 11, 13, 27, 28})
        EXPECT_EQ(out[i], 0xAA) << i;
}

TEST_F(UsbSearchTest, EachAlternateSettingIsARecordUpToFour)
{
    dev.altSettings = 2;
    SimUsbBus::attach(&dev);
    ASSERT_EQ(usb.FindUsb(), 2);
    EXPECT_EQ(dev.requestNumbers(), reqs({1, 1}));
    dev.calls.clear();
    EXPECT_EQ(usb.StopUsbLoop(1), 0);
    EXPECT_EQ(usb.InitBulk(1), -20);
    EXPECT_EQ(dev.calls, (std::vector<std::string>{"open", "close", "open", "config 1", "claim 0", "alt 1",
                                                   "halt 02", "release 0", "close"}));

    dev.altSettings = 5;
    SimUsbBus::detach(&dev);
    SimUsbBus::attach(&dev);
    EXPECT_EQ(usb.FindUsb(), 4);
}

TEST_F(UsbSearchTest, FailedIdentifyGivesKindZero)
{
    SimUsbBus::attach(&dev);
    ASSERT_EQ(usb.FindUsb(), 1);
    dev.shortRequests.insert(1);
    ASSERT_EQ(usb.FindUsb(), 1);
    char out[64];
    std::memset(out, 0x55, sizeof out);
    usb.VerbindingUsb(out, 0);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(out[20], 0);
    // A kind-0 device is refused by the block operations.
    std::vector<char> block(0x40000);
    EXPECT_EQ(usb.LeesBlokUsb(1, block.data(), 0), -100);
}

class UsbTest : public UsbFixture {
protected:
    void SetUp() override { plugIn(); }
    // A device block of 0x40000 bytes whose bytes differ from place to place
    // and from one call's pattern to another's.
    static Bytes PatternBlock(size_t step, size_t every)
    {
        Bytes block(0x40000);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(i * step + i / every);
        return block;
    }
};

// Every operation's value when the device cannot be opened, or the index
// names no device of the last search.
TEST_F(UsbTest, OpenFailureValues)
{
    std::vector<char> buf(0x40000);
    char* b = buf.data();
    unsigned sum = 0;
    struct Case {
        const char* name;
        std::function<int(int)> op;
        int expected;
    };
    const Case cases[] = {
        {"InitBulk", [&](int d) { return usb.InitBulk(d); }, -20},
        {"InitDataUsb", [&](int d) { return usb.InitDataUsb(d); }, 0},
        {"StopUsbLoop", [&](int d) { return usb.StopUsbLoop(d); }, -100},
        {"LockFlashNubo", [&](int d) { return usb.LockFlashNubo(d); }, 0},
        {"LeesBladUsb", [&](int d) { return usb.LeesBladUsb(b, 'S', d); }, 0},
        {"ReadClock", [&](int d) { return usb.ReadClock(b, d); }, 0},
        {"Checksum", [&](int d) { return usb.Checksum(1, &sum, d); }, 0},
        {"AccuNubo", [&](int d) { return usb.AccuNubo(nullptr, d); }, 1},
        {"UsbBulkIn", [&](int d) { return usb.UsbBulkIn(b, 64, d); }, 0},
        {"LeesSpraakSegmentenUsb", [&](int d) { return usb.LeesSpraakSegmentenUsb(b, 1, d); }, 0},
        {"LeesBlokUsb", [&](int d) { return usb.LeesBlokUsb(1, b, d); }, -100},
        {"LeesBlokUsb count", [&](int d) { return usb.LeesBlokUsb(1, b, 64, d); }, -100},
        {"SchrijfBlokUsb", [&](int d) { return usb.SchrijfBlokUsb(1, b, d); }, -20},
        {"SchrijfBlokUsb count", [&](int d) { return usb.SchrijfBlokUsb(1, b, 64, d); }, -20},
        {"SchrijfSpraakUsb", [&](int d) { return usb.SchrijfSpraakUsb(b, b, d); }, 0},
        {"SchrijfDataHeader", [&](int d) { return usb.SchrijfDataHeader(b, d); }, -100},
        {"SchrijfDataHeaderNubo", [&](int d) { return usb.SchrijfDataHeaderNubo(b, 1, d); }, 0},
        {"SchrijfFlashUsb", [&](int d) { return usb.SchrijfFlashUsb(b, 1, d); }, 0},
        {"SchrijfFlashUsbNubo", [&](int d) { return usb.SchrijfFlashUsbNubo(b, 1, d); }, 0},
        {"WriteClock", [&](int d) { return usb.WriteClock(b, d); }, 0},
        {"WritePage", [&](int d) { return usb.WritePage(b, 1, 1, 16, d); }, 0},
        {"BulkInSync", [&](int d) { return usb.BulkInSync(d); }, 0},
    };
    dev.openFails = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.op(0), c.expected);  // cannot be opened
        EXPECT_EQ(c.op(1), c.expected);  // not found by the last search
        EXPECT_EQ(c.op(4), c.expected);  // outside the table
    }
    EXPECT_TRUE(dev.requests.empty());
}

TEST_F(UsbTest, UnpluggedDeviceFailsUntilTheNextSearch)
{
    SimUsbBus::detach(&dev);
    EXPECT_EQ(usb.StopUsbLoop(0), -100);
    EXPECT_EQ(usb.FindUsb(), 0);
    char out[64];
    EXPECT_EQ(usb.VerbindingUsb(out, 0), 0);
}

TEST_F(UsbTest, EveryOperationClosesWhatItOpened)
{
    char b[4096] = {};
    EXPECT_EQ(usb.ReadClock(b, 0), 1);
    EXPECT_EQ(dev.calls, (std::vector<std::string>{"open", "config 1", "claim 0", "alt 0", "release 0", "close"}));
    dev.calls.clear();
    EXPECT_EQ(usb.InitDataUsb(0), 1);
    EXPECT_EQ(usb.LockFlashNubo(0), 1);
    EXPECT_EQ(dev.calls, (std::vector<std::string>{"open", "close", "open", "close"}));  // open only
    dev.failRequests.insert(96);
    dev.calls.clear();
    EXPECT_EQ(usb.ReadClock(b, 0), 0);
    EXPECT_EQ(dev.calls.back(), "close");
    EXPECT_EQ(dev.openHandles, 0);
}

TEST_F(UsbTest, SmallRequests)
{
    char reply[64];
    {
        std::lock_guard lock(model.mutex());
        model.clock = {1, 2, 3, 4, 5, 6, 7, 8};
    }
    EXPECT_EQ(usb.ReadClock(reply, 0), 1);
    EXPECT_EQ(reply[7], 8);
    EXPECT_EQ(usb.LeesBladUsb(reply, 'S', 0), 1);
    EXPECT_EQ(dev.requests.back().request, 32);
    EXPECT_EQ(dev.requests.back().index, 'S');

    model.setArea(3, Bytes(10, 0x10));
    unsigned sum = 0;
    EXPECT_EQ(usb.Checksum(3, &sum, 0), 1);
    EXPECT_EQ(sum, 160u);
    dev.statusOverride[64] = 0xFE;
    EXPECT_EQ(usb.Checksum(3, &sum, 0), -2);  // byte 0 as a signed byte
    dev.failRequests.insert(64);
    EXPECT_EQ(usb.Checksum(3, &sum, 0), 0);

    EXPECT_EQ(usb.StopUsbLoop(0), 0);
    dev.shortRequests.insert(4);
    EXPECT_EQ(usb.StopUsbLoop(0), -100);
    EXPECT_EQ(CUsbFunctie::ChecksumBlok(const_cast<char*>("\x01\xFF\x02"), 3), 0x102u);
}

TEST_F(UsbTest, BatteryStatus)
{
    for (int i = 0; i < 27; ++i)
        dev.battery[i] = static_cast<std::uint16_t>(0x100 + i);
    EXPECT_EQ(usb.AccuNubo(nullptr, 0), 1);
    EXPECT_EQ(usb.battery.small[0], 0x01);  // low byte of word 1
    EXPECT_EQ(usb.battery.large[0], 0x1050104u);
    EXPECT_TRUE(usb.battery.flags[1]);
    EXPECT_EQ(usb.battery.words[9], 0x115);
    EXPECT_EQ(usb.battery.large2[1], 0x1190118u);
    EXPECT_EQ(usb.battery.last, 0x1A);

    // No answer: still 1, and the previous values stay.
    dev.batteryHeaderOk = false;
    dev.battery[26] = 0;
    EXPECT_EQ(usb.AccuNubo(nullptr, 0), 1);
    EXPECT_EQ(usb.battery.last, 0x1A);
}

TEST_F(UsbTest, ReadBlockKind99)
{
    Bytes area(0x40000);
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<std::uint8_t>(i * 31);
    model.setArea(16, area);
    std::vector<char> data(0x40000);
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
    EXPECT_EQ(std::memcmp(data.data(), area.data(), area.size()), 0);
    EXPECT_EQ(dev.requests.at(0).value, 256);
    EXPECT_EQ(dev.requests.at(0).index, 16);

    dev.bulkTimeout = true;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -22);
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 100, 0), -100);
    dev.bulkTimeout = false;
    dev.bulkIn.clear();
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -100);
    dev.bulkShortBy = 0;
    dev.bulkIn.clear();
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 100, 0), 0);
    dev.statusOverride[16] = 0;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -100);
}

// A device that answers one read too late: that read fails as a time-out,
// and the next read gets exactly the device's bytes, not the late answer.
TEST_F(UsbTest, LateAnswerFailsOneReadAndTheNextGetsTheDevicesBytes)
{
    // The device's contents change between the reads, so that the late
    // answer cannot pass for the right one.
    auto fill = [&](std::uint8_t generation) {
        Bytes block(0x40000);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(i * 13 + i / 256 + generation);
        model.setArea(16, block);
        Bytes speech(block.begin(), block.begin() + 2048);
        model.setArea(1000, speech);
        return block;
    };
    dev.speechKb = 2;

    struct Case {
        const char* what;
        std::function<int(char*)> read;
        int late;      // result of the read answered late
        int good;      // result of the next one
        size_t bytes;  // what it must bring
    };
    const Case cases[] = {
        {"whole block", [&](char* d) { return usb.LeesBlokUsb(16, d, 0); }, -22, 0, 0x40000},
        {"counted block", [&](char* d) { return usb.LeesBlokUsb(16, d, 0x20000, 0); }, -100, 0, 0x20000},
        {"speech", [&](char* d) { return usb.LeesSpraakSegmentenUsb(d, 2, 0); }, 0, 2048, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dev.bulkIn.clear();
        fill(1);
        dev.lateAnswers = 1;
        std::vector<char> data(0x40000, 0);
        EXPECT_EQ(c.read(data.data()), c.late);
        ASSERT_FALSE(dev.bulkIn.empty()) << "the late answer is still queued";
        const Bytes now = fill(2);
        std::fill(data.begin(), data.end(), 0);
        EXPECT_EQ(c.read(data.data()), c.good);
        EXPECT_EQ(std::memcmp(data.data(), now.data(), c.bytes), 0);
        EXPECT_EQ(dev.openHandles, 0);
    }
}

// The speech header request queues the speech's first 4 KiB.
bool SpeechHeaderQueuesItsFirstBlock(SimUsbDevice& d, int request, int, int index, char* reply)
{
    if (request != 32 || index != 'S')
        return false;
    d.bulkIn.insert(d.bulkIn.end(), 4096, 0x33);
    reply[0] = 1;
    return true;
}

// Ordinary reads, one after the other, make exactly the device protocol's
// requests and bulk reads, and none of them waits for a time-out.
TEST_F(UsbTest, OrdinaryReadsMakeTheProtocolsRequestsAndWaitForNothing)
{
    model.setArea(16, Bytes(0x40000, 0x5A));
    dev.speechKb = 256;
    dev.requestHook = SpeechHeaderQueuesItsFirstBlock;
    std::vector<char> data(0x40000);
    char header[64];
    const std::int64_t start = clock.monotonicMs();

    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0x40000, 0), 0);
    EXPECT_EQ(usb.LeesBladUsb(header, 'S', 0), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(usb.UsbBulkIn(data.data(), 1024, 0), 1024);
    for (int piece = 0; piece < 3; ++piece)
        EXPECT_EQ(usb.LeesSpraakSegmentenUsb(data.data(), 256, 0), 0x40000);
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);

    struct Req {
        int request, value, index;
        bool operator==(const Req&) const = default;
    };
    std::vector<Req> sent;
    for (const auto& r : dev.requests)
        sent.push_back({r.request, r.value, r.index});
    const std::vector<Req> protocol = {
        {16, 256, 16}, {16, 256, 16}, {32, 0, 'S'}, {33, 0, 256}, {33, 0, 256}, {33, 0, 256}, {16, 256, 16},
    };
    EXPECT_TRUE(sent == protocol);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({0x40000, 0x40000, 1024, 1024, 1024, 1024, 0x40000, 0x40000,
                                                 0x40000, 0x40000}));
    EXPECT_EQ(clock.monotonicMs(), start) << "a read waited for a time-out";
    EXPECT_TRUE(dev.bulkIn.empty());
}

// An exchange that may have left bulk IN data makes the next read take it
// off the line first; the read after that is an ordinary one again.
TEST_F(UsbTest, OnlyAnExchangeThatLeftDataMakesTheNextReadClearTheLine)
{
    const Bytes block = PatternBlock(7, 512);
    model.setArea(16, block);
    std::vector<char> data(0x40000);
    struct Case {
        const char* what;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"read timed out", [&] { dev.lateAnswers = 1; (void)usb.LeesBlokUsb(16, data.data(), 0); }},
        {"read came back short", [&] { dev.bulkShortBy = 1000; (void)usb.LeesBlokUsb(16, data.data(), 0); }},
        {"bulk read came back short",
         [&] {
             dev.bulkIn.insert(dev.bulkIn.end(), 100, 0x77);
             (void)usb.UsbBulkIn(data.data(), 1024, 0);
         }},
        {"write failed", [&] { dev.bulkShortBy = 1; (void)usb.SchrijfBlokUsb(20, data.data(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        dev.bulkShortBy = 0;
        dev.requests.clear();
        dev.bulkInSizes.clear();
        std::fill(data.begin(), data.end(), 0);
        EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
        EXPECT_EQ(std::memcmp(data.data(), block.data(), block.size()), 0);
        ASSERT_GE(dev.bulkInSizes.size(), 2u);
        EXPECT_NE(dev.bulkInSizes.front(), 0x40000) << "the line is cleared before the request";
        EXPECT_EQ(dev.requestNumbers(), reqs({16}));

        dev.bulkInSizes.clear();
        const std::int64_t before = clock.monotonicMs();
        EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
        EXPECT_EQ(dev.bulkInSizes, std::vector<int>({0x40000}));
        EXPECT_EQ(clock.monotonicMs(), before);
    }
}

// The search before the next transfer finds the same device again: what a
// late answer left on its line is still taken off before the next read. A
// device plugged in anew starts with an empty line.
TEST_F(UsbTest, ASearchKeepsWhatTheLineMayHoldOfTheDeviceItFindsAgain)
{
    const Bytes block = PatternBlock(5, 1024);
    model.setArea(16, block);
    std::vector<char> data(0x40000);
    dev.lateAnswers = 1;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -22);
    ASSERT_EQ(usb.FindUsb(), 1);
    model.setArea(16, Bytes(block.rbegin(), block.rend()));
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
    EXPECT_TRUE(std::equal(block.rbegin(), block.rend(), reinterpret_cast<std::uint8_t*>(data.data())));

    dev.lateAnswers = 1;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -22);
    SimUsbBus::detach(&dev);
    dev.bulkIn.clear();  // unplugging empties the device's queue
    SimUsbBus::attach(&dev);
    ASSERT_EQ(usb.FindUsb(), 1);
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({0x40000}));
}

// A request that announces bulk IN data may be carried out by the device
// though its reply never reached the host: what it queued is taken off the
// line before the next read, whichever way the reply was lost.
TEST_F(UsbTest, ARequestWhoseReplyWasLostMakesTheNextReadClearTheLine)
{
    dev.speechKb = 2;
    model.setArea(1000, Bytes(2048, 0x21));
    dev.requestHook = SpeechHeaderQueuesItsFirstBlock;
    std::vector<char> data(0x40000);
    char header[64];
    struct Case {
        const char* what;
        int request;
        std::function<int()> op;
        int failed;  // the operation's result with the reply lost
    };
    const Case cases[] = {
        {"block", 16, [&] { return usb.LeesBlokUsb(16, data.data(), 0); }, -100},
        {"counted block", 16, [&] { return usb.LeesBlokUsb(16, data.data(), 0x8000, 0); }, -100},
        {"speech header", 32, [&] { return usb.LeesBladUsb(header, 'S', 0); }, 0},
        {"speech", 33, [&] { return usb.LeesSpraakSegmentenUsb(data.data(), 2, 0); }, 0},
    };
    for (const Case& c : cases) {
        for (int lost : {-ETIMEDOUT, -EIO}) {
            SCOPED_TRACE(std::string(c.what) + (lost == -EIO ? ", failed" : ", timed out"));
            model.setArea(16, PatternBlock(3, 700));
            dev.lostReplies[c.request] = lost;
            EXPECT_EQ(c.op(), c.failed);
            dev.lostReplies.clear();
            ASSERT_FALSE(dev.bulkIn.empty()) << "the device queued its answer";

            const Bytes now = PatternBlock(11, 300);
            model.setArea(16, now);
            dev.requests.clear();
            dev.bulkInSizes.clear();
            EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
            EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<std::uint8_t*>(data.data())));
            ASSERT_EQ(dev.requests.size(), 1u);
            EXPECT_EQ(dev.requests[0].request, 16);
            EXPECT_EQ(dev.requests[0].value, 256);
            EXPECT_EQ(dev.requests[0].index, 16);
            EXPECT_NE(dev.bulkInSizes.front(), 0x40000) << "the line is cleared before the request";
            EXPECT_TRUE(dev.bulkIn.empty());
        }
    }
}

// Taking stale data off the line ends only when a read finds nothing until
// its time-out: a short piece is read on from, a stalled line is freed and
// read on; a device that failed the read keeps its line marked, and the
// exchange does not take the stale data for its answer.
TEST_F(UsbTest, TheLineIsClearedOnlyWhenAReadFindsItEmpty)
{
    std::vector<char> data(0x40000);
    struct Case {
        const char* what;
        int fault;  // the first read-away's result (see readFaults)
        int first;  // the next read's result
        bool haltCleared;
    };
    const Case cases[] = {
        {"a short piece of what is queued", 100, 0, false},
        {"stalled line", -EPIPE, 0, true},
        {"device lost for a moment", -ENODEV, -100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.setArea(16, PatternBlock(5, 900));
        dev.lateAnswers = 1;
        ASSERT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -22);
        ASSERT_EQ(dev.bulkIn.size(), 0x40000u) << "the late block is queued";

        const Bytes now = PatternBlock(9, 100);
        model.setArea(16, now);
        dev.readFaults = {c.fault};
        dev.calls.clear();
        dev.requests.clear();
        EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), c.first);
        EXPECT_EQ(std::find(dev.calls.begin(), dev.calls.end(), "halt 81") != dev.calls.end(), c.haltCleared);
        if (c.first != 0) {
            EXPECT_TRUE(dev.requests.empty()) << "no request while stale data may be on the line";
            EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
        }
        EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<std::uint8_t*>(data.data())));
        EXPECT_TRUE(dev.bulkIn.empty());
        EXPECT_EQ(dev.openHandles, 0);
    }
}

// The records of a device's alternate settings share its bulk IN line: what
// a read through one left is taken off before a read through another.
TEST_F(UsbTest, TheAlternateSettingsOfADeviceShareWhatItsLineHolds)
{
    SimUsbBus::detach(&dev);
    dev.altSettings = 2;
    SimUsbBus::attach(&dev);
    ASSERT_EQ(usb.FindUsb(), 2);
    std::vector<char> data(0x40000);
    model.setArea(16, PatternBlock(7, 1000));
    dev.lateAnswers = 1;
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), -22);

    const Bytes now = PatternBlock(13, 200);
    model.setArea(16, now);
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 1), 0);
    EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<std::uint8_t*>(data.data())));
    EXPECT_NE(dev.bulkInSizes.front(), 0x40000) << "the line is cleared before the request";

    // Cleared through one setting, the line is clear for the other.
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({0x40000}));
    EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<std::uint8_t*>(data.data())));
}

// A counted read of half a block, whatever the device sends for it: the
// caller gets its part, the read waits for no long time-out, and nothing the
// device sent reaches the next read unmarked.
TEST_F(UsbTest, ACountedReadTakesWhatTheDeviceSentOffTheLine)
{
    constexpr int kCount = 0x20000;
    std::vector<char> data(0x40000);
    struct Case {
        const char* what;
        size_t sent;       // bytes the device sends for the request
        bool nextClears;   // the next read first takes something off the line
    };
    const Case cases[] = {
        {"only the part asked for", kCount, false},
        {"less than its block", kCount + 1000, false},
        {"its block", 0x40000, false},
        {"more than its block", 0x40000 + 5000, true},
        {"a second block after its block", 0x80000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes sent(c.sent);
        for (size_t i = 0; i < sent.size(); ++i)
            sent[i] = static_cast<std::uint8_t>(i * 7 + i / 1000);
        dev.requestHook = [&sent](SimUsbDevice& d, int request, int, int, char* reply) {
            if (request != 16)
                return false;
            d.bulkIn.insert(d.bulkIn.end(), sent.begin(), sent.end());
            reply[0] = 1;
            return true;
        };
        const std::int64_t start = clock.monotonicMs();
        // Exactly the caller's count: the rest and the bytes asked beyond it
        // must go elsewhere (the sanitizer sees a write past its end).
        std::vector<char> part(kCount);
        EXPECT_EQ(usb.LeesBlokUsb(16, part.data(), kCount, 0), 0);
        EXPECT_LT(clock.monotonicMs() - start, 1000) << "waited for the rest of a block that did not come";
        EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + kCount, reinterpret_cast<std::uint8_t*>(part.data())));
        dev.requestHook = nullptr;

        const Bytes now = PatternBlock(17, 400);
        model.setArea(16, now);
        dev.bulkInSizes.clear();
        EXPECT_EQ(usb.LeesBlokUsb(16, data.data(), 0), 0);
        EXPECT_TRUE(std::equal(now.begin(), now.end(), reinterpret_cast<std::uint8_t*>(data.data())));
        EXPECT_EQ(dev.bulkInSizes.front() != 0x40000, c.nextClears);
        EXPECT_TRUE(dev.bulkIn.empty());
    }
}

TEST_F(UsbTest, WriteBlockKind99ChecksTheSumOnNewerFirmware)
{
    std::vector<char> data(0x40000, 3);
    struct Case {
        int version1;
        std::uint32_t delta;
        int result;
        std::vector<int> requests;
    };
    const Case cases[] = {
        {12, 1, 0, {17, 2, 5}},
        {13, 0, 0, {17, 2, 5, 18}},
        {13, 1, -32, {17, 2, 5, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version1);
        dev.idVersion1 = static_cast<std::uint8_t>(c.version1);
        dev.request18Delta = c.delta;
        ASSERT_EQ(usb.FindUsb(), 1);
        dev.requests.clear();
        EXPECT_EQ(usb.SchrijfBlokUsb(17, data.data(), 0), c.result);
        EXPECT_EQ(dev.requestNumbers(), c.requests);
        EXPECT_EQ(dev.requests.at(1).value, 0x2525);
        EXPECT_EQ(dev.requests.at(1).index, 256);
    }
    EXPECT_EQ(model.area(17).size(), 0x40000u);

    // A refused end of transfer stops before the sum is asked.
    dev.statusOverride[5] = 0;
    dev.requests.clear();
    EXPECT_EQ(usb.SchrijfBlokUsb(17, data.data(), 0), -20);
    EXPECT_EQ(dev.requestNumbers(), reqs({17, 2, 5}));
    dev.statusOverride = {{2, 1}};
    EXPECT_EQ(usb.SchrijfBlokUsb(17, data.data(), 0), -20);
}

TEST_F(UsbTest, WriteBlockWithCount)
{
    std::vector<char> data(100, 9);
    EXPECT_EQ(usb.SchrijfBlokUsb(16, data.data(), 100, 0), 0);
    EXPECT_EQ(dev.requestNumbers(), reqs({17, 2, 5, 18}));
    EXPECT_EQ(dev.bulkOut.back().size(), 100u);
    dev.statusOverride[5] = 0;
    EXPECT_EQ(usb.SchrijfBlokUsb(16, data.data(), 100, 0), 0);  // request 18 confirms
    dev.statusOverride[18] = 0;
    EXPECT_EQ(usb.SchrijfBlokUsb(16, data.data(), 100, 0), -20);
    dev.statusOverride.clear();
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.SchrijfBlokUsb(16, data.data(), 100, 0), -20);
}

TEST_F(UsbTest, WritePageAnswers)
{
    char data[256] = {};
    dev.pageAnswers = {'0', 'z', 1};
    EXPECT_EQ(usb.WritePage(data, 3, 1, 256, 0), '0');
    EXPECT_EQ(dev.requestNumbers(), reqs({2, 66}));
    EXPECT_EQ(dev.requests.at(1).value, 1);
    EXPECT_EQ(dev.requests.at(1).index, 3);
    EXPECT_EQ(dev.bulkOut.back().size(), 256u);

    dev.requests.clear();
    size_t bulks = dev.bulkOut.size();
    EXPECT_EQ(usb.WritePage(nullptr, 3, 2, 0, 0), 'z');
    EXPECT_EQ(dev.requestNumbers(), reqs({66}));
    EXPECT_EQ(dev.requests.at(0).value, 3);
    EXPECT_EQ(dev.requests.at(0).index, 2);
    EXPECT_EQ(dev.bulkOut.size(), bulks);  // no bulk data

    EXPECT_EQ(usb.WritePage(data, 2, 3, 48, 0), 1);
    // A failed page command is negative, never the byte count.
    dev.failRequests.insert(66);
    EXPECT_LT(usb.WritePage(data, 2, 3, 48, 0), 0);
    EXPECT_LT(usb.WritePage(data, 2, 2, 0, 0), 0);
    dev.failRequests.clear();
    dev.statusOverride[2] = 1;
    EXPECT_EQ(usb.WritePage(data, 2, 3, 48, 0), 0);
}

TEST_F(UsbTest, DataHeaderAndSpeechAndFlash)
{
    std::vector<char> b(8192, 1);
    EXPECT_EQ(usb.SchrijfDataHeader(b.data(), 0), 0);
    EXPECT_EQ(dev.requests.back().request, 48);
    EXPECT_EQ(dev.requests.back().timeout, 100000);
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.SchrijfDataHeader(b.data(), 0), -31);
    dev.bulkShortBy = 0;
    dev.failRequests.insert(48);
    EXPECT_EQ(usb.SchrijfDataHeader(b.data(), 0), -30);
    dev.failRequests.clear();
    dev.statusOverride[48] = 0;
    EXPECT_EQ(usb.SchrijfDataHeader(b.data(), 0), -100);
    dev.statusOverride.clear();

    EXPECT_EQ(usb.SchrijfSpraakUsb(b.data(), b.data(), 0), 1);
    dev.statusOverride[34] = 0;
    EXPECT_EQ(usb.SchrijfSpraakUsb(b.data(), b.data(), 0), 0);
    dev.statusOverride.clear();

    EXPECT_EQ(usb.LeesSpraakSegmentenUsb(b.data(), 2, 0), 0);  // nothing to read
    dev.speechKb = 2;
    EXPECT_EQ(usb.LeesSpraakSegmentenUsb(b.data(), 2, 0), 2048);

    EXPECT_EQ(usb.SchrijfFlashUsb(b.data(), 2, 0), 2048);
    dev.statusOverride[5] = 0;
    EXPECT_EQ(usb.SchrijfFlashUsb(b.data(), 2, 0), 0);
    dev.shortRequests.insert(5);
    EXPECT_EQ(usb.SchrijfFlashUsb(b.data(), 2, 0), 2048);  // a short answer refuses nothing
    dev.shortRequests.clear();
    dev.failRequests.insert(5);
    EXPECT_EQ(usb.SchrijfFlashUsb(b.data(), 2, 0), 2048);  // nor does no answer
    dev.failRequests.clear();
    dev.statusOverride.clear();
    EXPECT_EQ(usb.SchrijfFlashUsbNubo(b.data(), 4, 0), 1024);  // does not ask for one
}

TEST_F(UsbTest, UsbBulkInGivesTheLibraryResult)
{
    char b[64];
    dev.bulkIn.assign(10, 7);
    EXPECT_EQ(usb.UsbBulkIn(b, 64, 0), 10);
    dev.bulkTimeout = true;
    EXPECT_LT(usb.UsbBulkIn(b, 64, 0), 0);
}

TEST_F(UsbTest, WriteClockOrderByKind)
{
    char rec[256] = {1, 2, 3};
    EXPECT_EQ(usb.WriteClock(rec, 0), 1);
    EXPECT_EQ(dev.requestNumbers(), reqs({2, 97}));
    EXPECT_EQ(dev.bulkOut.back().size(), 256u);
}

// ---- BulkInSync, kind 99 ----

TEST_F(UsbTest, SyncValueAllOnesOnlyDrains)
{
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_TRUE(dev.requests.empty());
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({512}));
}

class UsbSyncTest : public UsbFixture {
protected:
    void SetUp() override
    {
        const unsigned char c[8] = {'V', 'E', 'S', 'K', 0x44, 0x33, 0x22, 0x11};
        std::memcpy(dev.chars, c, 8);
        plugIn();
    }
    static Bytes packet(std::uint32_t v)
    {
        Bytes p(64, 0);
        for (int i = 0; i < 4; ++i)
            p[static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return p;
    }
};

TEST_F(UsbSyncTest, PollsUntilTheSyncValueThenDrainsOnePacketLessThanPolled)
{
    dev.statusPackets = {packet(1), packet(2), packet(0x11223344)};
    EXPECT_EQ(usb.BulkInSync(0), 0);  // nothing left to drain: short reads
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({64, 64, 64, 512, 64, 64}));

    dev.statusPackets = {packet(0x11223344)};
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({64, 512}));
}

// The device sends its whole block for a counted read of part of it; the
// rest must not pass for status packets in the next synchronisation.
TEST_F(UsbSyncTest, CountedReadLeavesNothingForTheNextExchange)
{
    Bytes block(0x40000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 3 + 7);
    model.setArea(16, block);
    std::vector<char> data(0x20000);
    ASSERT_EQ(usb.LeesBlokUsb(16, data.data(), 0x20000, 0), 0);
    EXPECT_EQ(std::memcmp(data.data(), block.data(), data.size()), 0);
    EXPECT_TRUE(dev.bulkIn.empty());

    dev.statusPackets = {packet(0x11223344)};
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({64, 512}));
    EXPECT_EQ(dev.requestNumbers(), reqs({16, 3}));
}

TEST_F(UsbSyncTest, PollCounterDoesNotWrap)
{
    for (int i = 0; i < 200; ++i)
        dev.statusPackets.push_back(packet(5));
    dev.statusPackets.push_back(packet(0x11223344));
    (void)usb.BulkInSync(0);
    // 201 polls, one 512-byte drain, then 200 more packets.
    EXPECT_EQ(dev.bulkInSizes.size(), 201u + 1u + 200u);
}

TEST_F(UsbSyncTest, ShortReadOnReleaseZeroShowsAMessage)
{
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.BulkInSync(0), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("status -20 - ", 0), 0u);
    EXPECT_TRUE(host.captions[0].empty());
}

TEST_F(UsbSyncTest, ShortReadOnNewerDevicesRetriesOnce)
{
    dev.releaseNumber = 1;
    ASSERT_EQ(usb.FindUsb(), 1);
    dev.requests.clear();
    dev.calls.clear();
    dev.statusPackets = {Bytes(10, 0), packet(0x11223344)};
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_EQ(dev.requestNumbers(), reqs({3, 3}));
    EXPECT_EQ(dev.requests[1].index, 2);
    EXPECT_NE(std::find(dev.calls.begin(), dev.calls.end(), "halt 81"), dev.calls.end());
    EXPECT_TRUE(host.messages.empty());

    dev.statusPackets = {Bytes(10, 0), Bytes(10, 0)};
    dev.bulkIn.clear();
    EXPECT_EQ(usb.BulkInSync(0), 0);  // a second short read fails silently
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(UsbSyncTest, NeverSyncedGivesUpAfterFiveSeconds)
{
    dev.msPerTransfer = 100;
    for (int i = 0; i < 100; ++i)
        dev.statusPackets.push_back(packet(5));
    std::int64_t start = clock.monotonicMs();
    EXPECT_EQ(usb.BulkInSync(0), 0);
    EXPECT_GT(clock.monotonicMs() - start, 4999);
    EXPECT_LT(clock.monotonicMs() - start, 5300);
    EXPECT_TRUE(host.messages.empty());

    dev.releaseNumber = 1;
    ASSERT_EQ(usb.FindUsb(), 1);
    EXPECT_EQ(usb.BulkInSync(0), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("status 0 64 ", 0), 0u);
}

// ---- kind 100 ----

class Usb100Test : public UsbFixture {
protected:
    Usb100Test() : UsbFixture(100) {}
    void SetUp() override { plugIn(); }

    // Block 2 filled with i * step + first at byte i.
    Bytes fillBlock2(int step, int first)
    {
        Bytes area(4096);
        for (size_t i = 0; i < area.size(); ++i)
            area[i] = static_cast<std::uint8_t>(i * step + first);
        model.setArea(2, area);
        return area;
    }
    // After a read that failed: block 2 changed since (to the reverse of
    // area), the next read gets its bytes now, not what the failed one left.
    void expectTheNextReadGetsTheDevicesBytes(const Bytes& area)
    {
        model.setArea(2, Bytes(area.rbegin(), area.rend()));
        std::vector<char> data(0x40000, 0);
        EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), 0);
        EXPECT_TRUE(std::equal(area.rbegin(), area.rend(), reinterpret_cast<std::uint8_t*>(data.data())));
        EXPECT_TRUE(dev.bulkIn.empty());
    }
};

TEST_F(Usb100Test, ReadBlockInChunksWithACappedCount)
{
    const Bytes area = fillBlock2(1, 0);
    std::vector<char> data(0x40000);
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), 0);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({1024, 1024, 1024, 1024}));
    EXPECT_EQ(std::memcmp(data.data(), area.data(), area.size()), 0);

    dev.kind100Chunks = 257;  // more than the block holds
    dev.bulkInSizes.clear();
    dev.bulkIn.clear();
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), -100);
    EXPECT_TRUE(dev.bulkInSizes.empty()) << "no chunk is read";

    dev.kind100Chunks = 2;
    dev.bulkIn.clear();
    dev.shortBulkReads = 1;  // one short chunk among full ones: the block is good
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), 0);
    dev.bulkIn.clear();
    dev.bulkShortBy = 1;  // only short chunks: nothing full came
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), -100);
    dev.bulkTimeout = true;
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), -22);
    // The counted form is for kind 99 only.
    dev.bulkTimeout = false;
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 64, 0), -100);
}

TEST_F(Usb100Test, LateChunksFailOneReadAndTheNextGetsTheDevicesBytes)
{
    const Bytes area = fillBlock2(11, 3);
    std::vector<char> data(0x40000, 0);
    dev.lateAnswers = 1;
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), -22);
    ASSERT_EQ(dev.bulkIn.size(), 4096u) << "the late chunks are still queued";
    expectTheNextReadGetsTheDevicesBytes(area);
}

// A chunk count the block cannot hold is refused, and the chunks the device
// sends for it do not reach the next read.
TEST_F(Usb100Test, ChunksOfARefusedCountDoNotReachTheNextRead)
{
    const Bytes area = fillBlock2(5, 1);
    std::vector<char> data(0x40000, 0);
    dev.kind100Chunks = 257;
    EXPECT_EQ(usb.LeesBlokUsb(2, data.data(), 0), -100);
    dev.kind100Chunks = 4;
    expectTheNextReadGetsTheDevicesBytes(area);
}

TEST_F(Usb100Test, WriteBlockTakesTheDevicesSizeWithinTheBlock)
{
    std::vector<char> data(0x40000, 4);
    dev.kind100WriteKb = 8;
    EXPECT_EQ(usb.SchrijfBlokUsb(5, data.data(), 0), 0);
    EXPECT_EQ(dev.bulkOut.back().size(), 8192u);
    EXPECT_EQ(dev.requests.at(0).value, 0);

    dev.kind100WriteKb = 257;
    dev.bulkOut.clear();
    EXPECT_EQ(usb.SchrijfBlokUsb(5, data.data(), 0), -20);
    EXPECT_TRUE(dev.bulkOut.empty());

    dev.kind100WriteKb = 8;
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.SchrijfBlokUsb(5, data.data(), 0), -22);
    EXPECT_EQ(usb.SchrijfBlokUsb(5, data.data(), 64, 0), -20);  // kind 99 only
}

TEST_F(Usb100Test, NuboOperations)
{
    std::vector<char> b(0x1000, 2);
    EXPECT_EQ(usb.SchrijfDataHeaderNubo(b.data(), 2, 0), 1);
    EXPECT_EQ(dev.requestNumbers(), reqs({48, 2, 5, 49}));
    EXPECT_EQ(dev.bulkOut.back().size(), 512u);
    // The device's acknowledgement decides, not the count the bulk reports.
    dev.bulkShortBy = 1;
    EXPECT_EQ(usb.SchrijfDataHeaderNubo(b.data(), 2, 0), 1);
    dev.bulkShortBy = 0;
    dev.statusOverride[5] = 0;
    EXPECT_EQ(usb.SchrijfDataHeaderNubo(b.data(), 2, 0), 0);
    dev.statusOverride.clear();

    dev.requests.clear();
    EXPECT_EQ(usb.LockFlashNubo(0), 1);
    EXPECT_EQ(dev.requestNumbers(), reqs({50, 4}));
    EXPECT_EQ(dev.requests[0].value, 0x2525);
    EXPECT_EQ(dev.requests[1].value, 0x2525);

    dev.requests.clear();
    char rec[256] = {};
    EXPECT_EQ(usb.WriteClock(rec, 0), 1);
    EXPECT_EQ(dev.requestNumbers(), reqs({97, 2, 5}));
}

TEST_F(Usb100Test, SyncWantsTheStartPattern)
{
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_EQ(dev.bulkInSizes, std::vector<int>({256}));

    Bytes almost(256, 0);
    std::memcpy(almost.data() + 4, "STAR", 4);
    almost[252] = 0x46;
    almost[253] = 0x02;
    almost[254] = 0x05;  // last byte missing
    dev.statusPackets = {almost};
    dev.bulkInSizes.clear();
    EXPECT_EQ(usb.BulkInSync(0), 1);
    EXPECT_EQ(dev.bulkInSizes.size(), 2u);
}

TEST_F(Usb100Test, SyncThatNeverStartsIsBounded)
{
    dev.msPerTransfer = 10;
    for (int i = 0; i < 5000; ++i)
        dev.statusPackets.push_back(Bytes(256, 0));
    std::int64_t start = clock.monotonicMs();
    EXPECT_EQ(usb.BulkInSync(0), 0);
    EXPECT_GE(clock.monotonicMs() - start, 30000);
    EXPECT_LT(clock.monotonicMs() - start, 31000);
}

}  // namespace
