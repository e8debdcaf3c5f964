/*
 * Checks the serial link class CCom from the device's side. In the first group a simulated device
 * answers, and the tests compare return codes, the bytes the device heard and the clock time
 * spent. Records and faults in the model outlast a call, so cases that follow one another clear
 * them first. The second group swaps the port for a line that records each write, to see how a
 * block is cut into writes and what a write that stops short returns.
 */
#include "devicelink/CCom.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SerialFixture.h"
#include "UsbFixture.h"  // RecordingHost
#include "platform/comm/SerialPort.h"
#include "platform/comm/SerialPortList.h"

namespace {

using Bytes = std::vector<unsigned char>;

class CComTest : public SerialFixture {
protected:
    // A fatal failure here keeps the test body from running. Opening sends no bytes, which the
    // tests that compare wire() without clearing it first rely on.
    void SetUp() override { ASSERT_TRUE(com.SetCom(kPort, 115200)); }
    CCom com;
};

// One connection: how the device is set up, the wake character, and what CCom must hold
// afterwards. The wire field is the exact sequence the device hears, so an extra attempt or query
// fails the case.
struct HandshakeCase {
    const char* name;
    char type;
    bool vZero;
    bool failSecond;
    char wake;
    int result;
    int versie;
    int versie2;
    const char* wire;
};

TEST_F(CComTest, HandshakeVariants)
{
    // In "13tvv" the '1' wakes, '3' is the second echo, 't' asks the type and each 'v' a version.
    // Waking with 'B' starts at 't'. Type B is asked for one version, and a V that answers '0'
    // gets no second 'v', which leaves both versions 0. A second version that fails still gives
    // LINK_OK, with 0 in its place.
    const HandshakeCase cases[] = {
        {"B", 'B', false, false, '1', LINK_OK, 12, 0, "13tv"},
        {"B woken with B", 'B', false, false, 'B', LINK_OK, 12, 0, "tv"},
        {"C", 'C', false, false, '1', LINK_OK, 12, 3, "13tvv"},
        {"c", 'c', false, false, '1', LINK_OK, 12, 3, "13tvv"},
        {"C without second version", 'C', false, true, '1', LINK_OK, 12, 0, "13tvv"},
        {"V gives its second version first", 'V', false, false, '1', LINK_OK, 12, 3, "13tvv"},
        {"V answering '0'", 'V', true, false, '1', LINK_OK, 0, 0, "13tv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.locked()->serialType = c.type;
        model.locked()->vAnswersZero = c.vZero;
        model.locked()->faults.failSecondVersion = c.failSecond;
        model.clearRecords();
        EXPECT_EQ(com.Verbinding(c.wake), c.result);
        EXPECT_EQ(com.type, c.type);
        EXPECT_EQ(com.GetVersie(), c.versie);
        EXPECT_EQ(com.GetVersie2(), c.versie2);
        EXPECT_EQ(wire(), c.wire);
    }
}

// Each attempt starts again from the wake character, so the wire shows how far it got: "13t" five
// times for an unknown type, but '1' alone when the wake echo is wrong. A wrong answer gives
// LINK_RECEIVE, silence LINK_NO_DATA.
TEST_F(CComTest, VerbindingGivesUpAfterFiveAttemptsWithTheLastCode)
{
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer; one with a capture would not compile here.
        void (*setup)(vesk::sim::DeviceModel&);
        int result;
        const char* wire;
    };
    const Case cases[] = {
        {"unknown type", [](auto& m) { m.serialType = 'X'; }, LINK_RECEIVE, "13t13t13t13t13t"},
        {"wrong wake echo", [](auto& m) { m.faults.echo['1'] = '9'; }, LINK_RECEIVE, "11111"},
        {"wrong second echo", [](auto& m) { m.faults.echo['3'] = '5'; }, LINK_RECEIVE, "1313131313"},
        {"no answer", [](auto& m) { m.faults.noAnswer = true; }, LINK_NO_DATA, "11111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the wrong echo of '1' would still be set in the next case, which
        // would then stop at "11111" and never reach its '3'.
        model.locked()->faults = {};
        model.locked()->serialType = 'C';
        c.setup(*model.locked());
        model.clearRecords();
        EXPECT_EQ(com.Verbinding('1'), c.result);
        EXPECT_EQ(wire(), c.wire);
    }
    // The unknown letter stays stored for the caller to see.
    model.locked()->faults = {};
    model.locked()->serialType = 'X';
    EXPECT_EQ(com.Verbinding('1'), LINK_RECEIVE);
    EXPECT_EQ(com.type, 'X');
}

TEST_F(CComTest, VerbindingShowsTheWaitCursorMeanwhile)
{
    RecordingHost host;
    linkor::LinkorHost* previous = linkor::setHost(&host);
    model.locked()->faults.noAnswer = true;
    EXPECT_EQ(com.Verbinding('1'), LINK_NO_DATA);
    // The host is a local object, so the previous one goes back before it is destroyed. A fatal
    // assertion above this line would skip that.
    linkor::setHost(previous);
    // One pair for the whole call, though it makes five attempts: the cursor does not flicker
    // between them.
    EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
}

TEST_F(CComTest, SilentDeviceCostsFiveOneByteTimeOuts)
{
    model.locked()->faults.noAnswer = true;
    EXPECT_EQ(com.Verbinding('1'), LINK_NO_DATA);
    // Each attempt waits the full one-byte read time: 100 ms + 1000 ms.
    EXPECT_EQ(elapsedMs(), 5 * 1100);
}

// An echoed byte lies between 0 and 255, so failures start at 256 and cannot be taken for an
// answer.
TEST_F(CComTest, EchoOnAClosedOrFailedPortIsACode)
{
    CCom never;
    EXPECT_GE(never.Echo('1'), 256);
    CCom failed;
    EXPECT_FALSE(failed.SetCom(99, 115200));
    EXPECT_GE(failed.Echo('1'), 256);
    EXPECT_GE(failed.BlokOut(nullptr, 0), 256);
}

TEST_F(CComTest, PortIsExclusiveAndReopeningClosesTheFirst)
{
    CCom other;
    EXPECT_FALSE(other.SetCom(kPort, 115200));  // busy
    EXPECT_TRUE(com.SetCom(kPort, 115200));     // closes its own first
    // The echo shows that the reopened port really works, beyond SetCom returning true.
    EXPECT_EQ(com.Echo('3'), '4');
}

TEST_F(CComTest, BlokOutSendsFramedDataAndWantsE)
{
    Bytes data(16);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(com.BlokOut(data.data(), 16), LINK_OK);
    ASSERT_EQ(model.blocksReceived().size(), 1u);
    EXPECT_EQ(model.blocksReceived()[0], data);
    // The string is built from iterators because data[0] is 0; built from a plain char pointer it
    // would end there.
    EXPECT_EQ(wire(), "B" + std::string(data.begin(), data.end()));

    model.locked()->faults.brokenBlockEnd = true;
    EXPECT_EQ(com.BlokOut(data.data(), 16), LINK_NO_BLOCK_END);
}

// A block end that comes after its read gave up stays in the port, also
// through a close and reopen; the next connection over the same object must
// not take it for an answer.
TEST_F(CComTest, LateBlockEndDoesNotShiftTheNextConnection)
{
    const struct Case {
        const char* name;
        bool reopen;
    } cases[] = {{"port reopened", true}, {"port kept open", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.locked()->faults = {};
        ASSERT_EQ(com.Verbinding('1'), LINK_OK);
        // Three different fillings, so that the last check tells which block the device received.
        Bytes first(16, 0x11), second(16, 0x22), third(16);
        for (size_t i = 0; i < third.size(); ++i)
            third[i] = static_cast<unsigned char>(0xA0 + i);
        // The 2 selects the second block: the first one still ends in time, and the second gives
        // up waiting for its 'e'.
        model.locked()->faults.lateBlockEnd = 2;
        model.clearRecords();
        EXPECT_EQ(com.BlokOut(first.data(), 16), LINK_OK);
        EXPECT_EQ(com.BlokOut(second.data(), 16), LINK_NO_BLOCK_END);
        // The 'e' comes in while the user reads the message.
        clock.sleepMs(2000);

        if (c.reopen) {
            ASSERT_TRUE(com.SetCom(kPort, 115200));
        }
        model.clearRecords();
        // A leftover 'e' would be read as the echo of '1', and the wire would then show more than
        // one dialogue.
        EXPECT_EQ(com.Verbinding('1'), LINK_OK);
        EXPECT_EQ(com.type, 'C');
        EXPECT_EQ(com.GetVersie(), 12);
        EXPECT_EQ(com.GetVersie2(), 3);
        EXPECT_EQ(wire(), "13tvv");  // the first attempt connects
        EXPECT_EQ(com.BlokOut(third.data(), 16), LINK_OK);
        EXPECT_EQ(model.blocksReceived(), std::vector<Bytes>{third});
    }
}

TEST_F(CComTest, LargeFrameIsNotCutByTheShortWriteWait)
{
    model.locked()->defaultBlockSize = 8192;
    Bytes data(8192, 0x5A);
    // With ten bits to a byte, the 8193 bytes of this frame need about 0.7 s at 115200 baud, far
    // longer than a single character.
    EXPECT_EQ(com.BlokOut(data.data(), 8192), LINK_OK);
    EXPECT_EQ(model.blocksReceived().at(0).size(), 8192u);
}

TEST_F(CComTest, BlokInDirect)
{
    Bytes block = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes got(8, 0xEE);

    model.setNextBlock(vesk::sim::BlockMode::Direct, block, 8);
    EXPECT_EQ(com.BlokInDirect(got.data(), 8), LINK_OK);
    EXPECT_EQ(got, block);

    // Data that stops early is a failure, not stale bytes with an 'e'.
    model.locked()->faults.shortDirectBlock = 3;
    model.setNextBlock(vesk::sim::BlockMode::Direct, block, 8);
    EXPECT_EQ(com.BlokInDirect(got.data(), 8), LINK_NO_DATA);

    // With the short block still set, the read would end in LINK_NO_DATA before it came to the
    // block end.
    model.locked()->faults = {};
    model.locked()->faults.brokenBlockEnd = true;
    model.setNextBlock(vesk::sim::BlockMode::Direct, block, 8);
    EXPECT_EQ(com.BlokInDirect(got.data(), 8), LINK_NO_BLOCK_END);
}

TEST_F(CComTest, BlokInAsksEachByteWithN)
{
    // The values 0, 0xFF and 'n' are there to show that data passes unchanged and is not mistaken
    // for an end, a failure or a request.
    Bytes block = {'a', 0, 0xFF, 'n'};
    Bytes got(4);
    model.setNextBlock(vesk::sim::BlockMode::ByEcho, block, 4);
    EXPECT_EQ(com.BlokIn(got.data(), 4), LINK_OK);
    EXPECT_EQ(got, block);
    EXPECT_EQ(wire(), "Bnnnn");

    model.locked()->faults.noAnswer = true;
    model.setNextBlock(vesk::sim::BlockMode::ByEcho, block, 4);
    // Silence during the data gives LINK_BLOCK_DATA here, where BlokInDirect returns LINK_NO_DATA.
    EXPECT_EQ(com.BlokIn(got.data(), 4), LINK_BLOCK_DATA);
}

// Both dialogues send 'c', the area number, their queries and 'E'. Checksum sends '1' and '2' and
// returns the low 16 bits, 0x5678 of 0x12345678; ChecksumPxa sends '1', '2', '3', '2' and returns
// all 32.
TEST_F(CComTest, ChecksumDialogues)
{
    model.overrideSum(3, 0x12345678);
    unsigned sum = 0;
    EXPECT_EQ(com.Checksum(3, &sum), LINK_OK);
    EXPECT_EQ(sum, 0x5678u);
    // The literal is split because a hex escape takes in every hex digit after it, and "12E" would
    // become part of it.
    EXPECT_EQ(wire(), std::string("c\x03" "12E"));
    EXPECT_GE(elapsedMs(), 1500);

    model.clearRecords();
    std::int64_t before = clock.monotonicMs();
    EXPECT_EQ(com.ChecksumPxa(251, &sum), LINK_OK);
    EXPECT_EQ(sum, 0u + model.areaSum(251));
    EXPECT_EQ(wire(), std::string("c\xFB" "1232E"));
    EXPECT_GE(clock.monotonicMs() - before, 500);

    model.clearRecords();
    EXPECT_EQ(com.ChecksumPxa(3, &sum), LINK_OK);
    EXPECT_EQ(sum, 0x12345678u);

    // A device that reports a wrong sum completes the dialogue; the caller
    // sees the wrong sum.
    model.locked()->faults.checksumDelta = 1;
    EXPECT_EQ(com.ChecksumPxa(3, &sum), LINK_OK);
    EXPECT_EQ(sum, 0x12345679u);
}

TEST_F(CComTest, FailedChecksumDialogue)
{
    unsigned sum = 77;
    // The failure comes at the last character, after the queries for the sum, so Checksum must not
    // store its result before 'E' is confirmed.
    model.locked()->faults.echo['E'] = 'F';
    EXPECT_EQ(com.Checksum(3, &sum), LINK_CHECKSUM_FAILED);
    EXPECT_EQ(sum, 77u);  // left alone
    EXPECT_EQ(com.ChecksumPxa(3, &sum), LINK_CHECKSUM_FAILED);
    EXPECT_EQ(sum, 0u);   // cleared first

    model.locked()->faults = {};
    model.locked()->faults.echo['c'] = 'x';
    EXPECT_EQ(com.Checksum(3, &sum), LINK_CHECKSUM_FAILED);
}

TEST_F(CComTest, NoModemLinesMakesWritesFail)
{
    model.locked()->faults.noModemLines = true;
    EXPECT_EQ(com.SerieOut('1'), LINK_WRITE);
    EXPECT_GE(elapsedMs(), 1000);
    // The write gives up before anything is sent, so the device hears no part of it.
    EXPECT_EQ(wire(), "");
}

TEST_F(CComTest, DisconnectAfterBytes)
{
    model.locked()->faults.disconnectAfterBytes = 3;  // hears "13t", then hangs up
    EXPECT_EQ(com.Verbinding('1'), LINK_NO_DATA);
    // The 't' was heard but not answered, so no type is stored, unlike an unknown letter, which is
    // kept.
    EXPECT_EQ(com.type, 0);
    EXPECT_TRUE(sim.disconnected());
    EXPECT_EQ(wire(), "13t");
    unsigned char b = 0;
    EXPECT_EQ(com.BlokOut(&b, 1), LINK_NO_DATA);
}

}  // namespace

namespace {

// A line that counts the port's writes and answers every read with 'e'.
class CountingLine : public vesk::SerialLine {
public:
    bool open(const std::string&) override { return true; }
    void close() override {}
    // Every read is filled completely, so a block end is always found. The line never runs dry,
    // and code that reads until nothing comes would not stop on it.
    std::size_t read(std::span<std::uint8_t> data, const vesk::SerialReadTimeouts&) override
    {
        std::fill(data.begin(), data.end(), std::uint8_t{'e'});
        return data.size();
    }
    // Records all the bytes offered, even when it reports fewer as moved, so writes shows what
    // CCom tried to send.
    std::size_t write(std::span<const std::uint8_t> data) override
    {
        writes.emplace_back(data.begin(), data.end());
        return std::min(data.size(), moves);
    }
    // Clear to send is always reported; without modem lines the writes would fail before they
    // reached this line.
    unsigned modemStatus() override { return vesk::kModemCts; }

    std::vector<Bytes> writes;
    std::size_t moves = SIZE_MAX;  // bytes a write moves at most
};

class CComCountedTest : public ::testing::Test {
protected:
    static constexpr unsigned kPort = 9;
    CComCountedTest()
    {
        vesk::SerialPortList::setScanMachine(false);
        vesk::SerialPortList::setExplicit(kPort, "/dev/geteld");
        vesk::SerialPort::setStandIn(&line);
    }
    ~CComCountedTest() override
    {
        vesk::SerialPort::setStandIn(nullptr);
        vesk::SerialPortList::removeExplicit(kPort);
    }
    CountingLine line;
};

TEST_F(CComCountedTest, BlokOutWritesTheWholeFrameAtOnce)
{
    CCom com;
    ASSERT_TRUE(com.SetCom(kPort, 115200));
    Bytes data(16);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(0xF0 + i);
    EXPECT_EQ(com.BlokOut(data.data(), 16), LINK_OK);
    // The frame: 'B', then the block.
    Bytes frame(1 + data.size());
    frame[0] = 'B';
    std::copy(data.begin(), data.end(), frame.begin() + 1);
    ASSERT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(line.writes[0], frame);

    // Also a block larger than the frame kept on the stack.
    Bytes big(300, 0x33);
    EXPECT_EQ(com.BlokOut(big.data(), 300), LINK_OK);
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[1].size(), 301u);
    EXPECT_EQ(line.writes[1][0], 'B');
}

TEST_F(CComCountedTest, BlokOutThatStopsShortSaysWhere)
{
    CCom com;
    ASSERT_TRUE(com.SetCom(kPort, 115200));
    Bytes data(16, 0x42);
    // The frame is 17 bytes. With 9 moved, the 'B' and 8 of the 16 data bytes went out, which
    // gives the same code as when only the 'B' did.
    struct Case {
        std::size_t moves;
        int result;
    } cases[] = {
        {0, LINK_NO_DATA},     // not even the 'B': the 'B' write's own failure
        {1, LINK_BLOCK_DATA},  // 'B' went, the data did not
        {9, LINK_BLOCK_DATA},
    };
    for (const Case& c : cases) {
        line.moves = c.moves;
        EXPECT_EQ(com.BlokOut(data.data(), 16), c.result) << c.moves;
    }
}

}  // namespace
