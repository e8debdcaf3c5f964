/*
 * Checks a simulated serial device byte by byte. Each test sets up a DeviceModel, hands it to a
 * SerialProtocol, and compares the exact bytes that talk() collects with the expected ones. The
 * two stay linked: settings changed on the model later still steer the answers, and blocks the
 * protocol takes in are read back from the model.
 */
#include "testing/SerialProtocol.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Clock.h"

namespace {

using vesk::sim::BlockMode;
using vesk::sim::DeviceModel;
using vesk::sim::SerialProtocol;

// Feeds a whole string and collects every answer.
std::string talk(SerialProtocol& p, const std::string& in)
{
    std::string out;
    for (char c : in) {
        auto a = p.feed(static_cast<std::uint8_t>(c));
        out.append(a.begin(), a.end());
    }
    return out;
}

TEST(SerialProtocolTest, AnswersByTypeAndPosition)
{
    struct Case {
        char type;
        bool vZero;
        std::string in, out;
    };
    // The same letter can get different answers: for type 'C', "13tvv" gives '2', '4', 'C', then
    // 0x0c for the first 'v' and 0x03 for the second. Type 'V' swaps those two.
    const Case cases[] = {
        {'C', false, "13tvv", "24C\x0c\x03"},
        {'V', false, "13tvv", "24V\x03\x0c"},
        {'V', true, "13tv", "24V0"},
        {'B', false, "tv", "B\x0c"},
        {'C', false, "Q", "Q"},  // anything else is echoed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        DeviceModel m;
        m.serialType = c.type;
        m.vAnswersZero = c.vZero;
        SerialProtocol p(m);
        EXPECT_EQ(talk(p, c.in), c.out);
    }
}

TEST(SerialProtocolTest, ChecksumBytesGoByPosition)
{
    DeviceModel m;
    m.overrideSum(5, 0xA1B2C3D4);
    SerialProtocol p(m);
    // The sum leaves lowest byte first, and the second '2' gets A1 where the first got C3, so
    // position decides, not the letter. "E" is a separate literal because it would otherwise be
    // read as part of the hex escape.
    EXPECT_EQ(talk(p, std::string("c\x05") + "1232E"), std::string("c\x05\xD4\xC3\xB2\xA1" "E"));
    EXPECT_EQ(talk(p, std::string("c\x05") + "12E"), std::string("c\x05\xD4\xC3" "E"));
}

TEST(SerialProtocolTest, LateBlockEndIsHeldBackOnceWithItsTime)
{
    vesk::FakeClock clock;
    vesk::ScopedClock scoped(clock);
    DeviceModel m;
    m.defaultBlockSize = 2;
    m.faults.lateBlockEnd = 2;
    m.faults.lateByMs = 1500;
    SerialProtocol p(m);
    EXPECT_EQ(talk(p, "Bab"), "e");
    clock.advanceMs(100);
    EXPECT_EQ(talk(p, "Bcd"), "");  // the second block's end is held back
    ASSERT_TRUE(p.late());
    // Exact only because the fake clock stands still between the block's last byte and this line.
    EXPECT_EQ(p.late()->dueMs, clock.monotonicMs() + 1500);
    EXPECT_EQ(talk(p, "13"), "24");  // meanwhile the device answers as ever
    EXPECT_EQ(talk(p, "Bef"), "e");  // once
    EXPECT_EQ(p.takeLate(), vesk::sim::Bytes{'e'});
    EXPECT_FALSE(p.late());
    EXPECT_EQ(m.blocksReceived().size(), 3u);
}

TEST(SerialProtocolTest, BlocksAndTheClockAfterLinkMode)
{
    DeviceModel m;
    m.setCodeBlock({1, 2, 3});
    SerialProtocol p(m);
    EXPECT_EQ(talk(p, "KBnnn"), std::string("K\x01\x02\x03"));
    EXPECT_EQ(talk(p, "kBxyz"), "ke");
    EXPECT_EQ(m.codeBlock(), (vesk::sim::Bytes{'x', 'y', 'z'}));

    // After 'x' the letter 't' sets the clock with an 8-byte block.
    EXPECT_EQ(talk(p, "xtB12345678"), "te");
    EXPECT_EQ(m.clock[7], '8');
    EXPECT_EQ(talk(p, "13t"), "24C");  // a new wake makes it the type query again

    m.setNextBlock(BlockMode::Direct, {9, 8}, 2);
    EXPECT_EQ(talk(p, "B"), std::string("\x09\x08" "e"));
    m.defaultBlockSize = 2;
    EXPECT_EQ(talk(p, "Bab"), "e");
    // The code block, the clock block and "ab"; blocks the device sent do not count.
    EXPECT_EQ(m.blocksReceived().size(), 3u);
}

TEST(SerialProtocolTest, AddedCommandsComeFirst)
{
    DeviceModel m;
    m.commands['I'] = [](DeviceModel& model, std::uint8_t c) {
        model.setNextBlockLocked(BlockMode::ByEcho, {7, 7}, 2);
        return vesk::sim::Bytes{c};
    };
    SerialProtocol p(m);
    EXPECT_EQ(talk(p, "IBnn"), std::string("I\x07\x07"));
    // Silences added commands too.
    m.faults.noAnswer = true;
    EXPECT_EQ(talk(p, "I"), "");
}

}  // namespace
