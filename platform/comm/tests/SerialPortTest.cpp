#include "platform/comm/SerialPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/Clock.h"

namespace {

using vesk::SerialPort;

// A pseudo-terminal whose master side the test writes to by hand; the clock
// is frozen, so every wait is measured exactly.
class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(::grantpt(master), 0);
        EXPECT_EQ(::unlockpt(master), 0);
        char name[128];
        EXPECT_EQ(::ptsname_r(master, name, sizeof name), 0);
        path = name;
    }
    ~SerialPortTest() override { ::close(master); }

    void deviceSends(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    std::int64_t elapsed() { return clock.monotonicMs() - start; }

    int master = -1;
    std::string path;
    vesk::FakeClock clock;
    vesk::ScopedClock scoped{clock};
    std::int64_t start = clock.monotonicMs();
};

TEST_F(SerialPortTest, ReadTimeOuts)
{
    SerialPort port;
    ASSERT_TRUE(port.open(path).ok());
    ASSERT_TRUE(port.configure(115200).ok());
    port.setReadTimeouts({100, 100, 1000});
    std::vector<std::uint8_t> buf(10);

    // Nothing comes: the total time-out, 100 per byte asked plus 1000.
    auto r = port.read(buf);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 0u);
    EXPECT_EQ(elapsed(), 2000);

    // Three bytes, then silence: the gap after the last byte ends the read.
    deviceSends("abc");
    start = clock.monotonicMs();
    r = port.read(buf);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 3u);
    EXPECT_EQ(elapsed(), 100);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + 3), "abc");

    // All bytes there: no wait at all.
    deviceSends("0123456789");
    start = clock.monotonicMs();
    r = port.read(buf);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 10u);
    EXPECT_EQ(elapsed(), 0);
}

// What came in before and was never read (a late answer) is gone after a
// discard; what comes after it is read as ever.
TEST_F(SerialPortTest, DiscardDropsWhatCameInUnread)
{
    SerialPort port;
    ASSERT_TRUE(port.open(path).ok());
    ASSERT_TRUE(port.configure(115200).ok());
    port.setReadTimeouts({100, 100, 1000});
    deviceSends("e2");
    port.discardInput();
    deviceSends("4");
    std::vector<std::uint8_t> buf(3);
    auto r = port.read(buf);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(*r, 1u);
    EXPECT_EQ(buf[0], '4');

    // Closed, it does nothing.
    port.close();
    port.discardInput();
}

TEST_F(SerialPortTest, HungUpLineEndsAReadAtOnce)
{
    SerialPort port;
    ASSERT_TRUE(port.open(path).ok());
    port.setReadTimeouts({100, 100, 1000});
    ::close(master);
    master = ::open("/dev/null", O_RDONLY);
    std::uint8_t b[4];
    auto r = port.read(b);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 0u);
    EXPECT_LT(elapsed(), 1400);
}

TEST_F(SerialPortTest, ExclusiveOpen)
{
    SerialPort first;
    ASSERT_TRUE(first.open(path).ok());
    SerialPort second;
    auto s = second.open(path);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().errnoValue, EBUSY);
    EXPECT_FALSE(SerialPort::probe(path));
    first.close();
    EXPECT_TRUE(SerialPort::probe(path));
    EXPECT_TRUE(second.open(path).ok());
    EXPECT_FALSE(SerialPort().open("/dev/vesk-no-such-port").ok());
}

TEST_F(SerialPortTest, LineSettingsAndModemStatus)
{
    SerialPort port;
    ASSERT_TRUE(port.open(path).ok());
    ASSERT_TRUE(port.configure(115200).ok());
    termios t{};
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B115200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_FALSE(port.configure(12345).ok());
    // A pseudo-terminal has no modem lines: the query fails.
    EXPECT_FALSE(port.modemStatus().ok());

    SerialPort::setModemStatusHook([&](const std::string& p) -> std::optional<vesk::Result<unsigned>> {
        if (p == path)
            return vesk::Result<unsigned>(unsigned{vesk::kModemDsr});
        return std::nullopt;
    });
    auto lines = port.modemStatus();
    SerialPort::setModemStatusHook(nullptr);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, unsigned{vesk::kModemDsr});
}

TEST_F(SerialPortTest, WriteMovesEverything)
{
    SerialPort port;
    ASSERT_TRUE(port.open(path).ok());
    ASSERT_TRUE(port.configure(115200).ok());
    std::vector<std::uint8_t> data(1000, 'w');
    auto r = port.write(data);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, 1000u);
    SerialPort closed;
    EXPECT_FALSE(closed.write(data).ok());
}

}  // namespace
