#include "SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "platform/base/Clock.h"

namespace vesk {

namespace {

// The first real wait of one poll. Short, so that a test clock that does not
// move by itself is noticed quickly; once the clock has kept pace with the
// machine's, the wait runs to the deadline in one poll (a program that only
// waits for the device does not wake for nothing).
constexpr int kRealSliceMs = 2;
// How far a test clock is moved when it did not move during a real wait.
constexpr std::int64_t kTestClockStepMs = 50;
// A write of one short frame must finish within this time; longer writes get
// the time their bytes need on the line, twice over.
constexpr std::int64_t kWriteBaseMs = 50;
constexpr std::int64_t kBitsPerByte = 11;  // start, 8 data, parity, stop

std::mutex g_hookMutex;
SerialPort::ModemStatusHook g_modemHook;
SerialLine* g_standIn = nullptr;

SerialLine* standIn()
{
    std::lock_guard lock(g_hookMutex);
    return g_standIn;
}

speed_t speedFor(unsigned long baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

// Opens and locks a device the way a port is opened for use: not as the
// controlling terminal, not blocking, and with an exclusive lock so that a
// second program (also one running as root, which TIOCEXCL does not stop)
// sees it as busy.
Result<int> openExclusive(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Error::os("open " + path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Error::os("flock " + path, e);
    }
    // Not every device is a terminal line; the lock above is what counts.
    (void)::ioctl(fd, TIOCEXCL);
    return fd;
}

}  // namespace

SerialPort::~SerialPort() { close(); }

Status SerialPort::open(const std::string& path)
{
    close();
    if (SerialLine* line = standIn()) {
        if (!line->open(path))
            return Error::os("open " + path, ENOENT);
        line_ = line;
        path_ = path;
        return {};
    }
    auto fd = openExclusive(path);
    if (!fd)
        return std::move(fd).takeError();
    fd_ = *fd;
    path_ = path;
    return {};
}

void SerialPort::close()
{
    if (line_)
        line_->close();
    line_ = nullptr;
    if (fd_ >= 0) {
        (void)::ioctl(fd_, TIOCNXCL);
        ::close(fd_);  // also drops the flock
    }
    fd_ = -1;
    noModemControl_ = false;
    path_.clear();
}

Status SerialPort::configure(unsigned long baud)
{
    if (!isOpen())
        return Error::badArgument("port not open");
    speed_t speed = speedFor(baud);
    if (speed == B0)
        return Error::unsupported("baud rate " + std::to_string(baud));
    if (line_) {
        baud_ = baud;
        return {};
    }
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return Error::os("tcgetattr");
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | CSTOPB | PARODD | CRTSCTS);
    t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | PARMRK);
    t.c_iflag |= INPCK;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        // A pseudo-terminal has no parity and drops PARENB, which the C
        // library reports as EINVAL; everything else must have taken.
        termios now{};
        if (errno != EINVAL || ::tcgetattr(fd_, &now) != 0 || cfgetospeed(&now) != speed ||
            (now.c_cflag & CSIZE) != CS8 || (now.c_lflag & (ICANON | ECHO)) != 0)
            return Error::os("tcsetattr");
    }
    // DTR and RTS stay off; a line without modem control (a pty) refuses this.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    baud_ = baud;
    return {};
}

Result<short> SerialPort::waitReady(short events, std::int64_t deadlineMs) const
{
    // The machine's own clock needs no finding out: one poll to the deadline.
    bool realClock = isSystemClock();
    for (;;) {
        std::int64_t now = clock().monotonicMs();
        if (now >= deadlineMs)
            return short{0};
        std::int64_t remaining = deadlineMs - now;
        pollfd p{fd_, events, 0};
        const auto realStart = std::chrono::steady_clock::now();
        int r = ::poll(&p, 1, static_cast<int>(realClock ? remaining : std::min<std::int64_t>(remaining, kRealSliceMs)));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Error::os("poll");
        }
        if (r > 0)
            return p.revents;
        // A clock that stood still during a real wait is a test clock: move
        // it, so that deadlines pass without waiting real seconds.
        const std::int64_t moved = clock().monotonicMs() - now;
        if (moved == 0) {
            clock().sleepMs(std::min(remaining, kTestClockStepMs));
            continue;
        }
        // One that moved as far as the machine's (within a millisecond) is
        // taken as the machine's own.
        const auto real =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart).count();
        realClock = moved >= real - 1 && moved <= real + 1;
    }
}

Result<std::size_t> SerialPort::read(std::span<std::uint8_t> data)
{
    if (line_)
        return line_->read(data, timeouts_);
    if (fd_ < 0)
        return Error::badArgument("port not open");
    const std::int64_t start = clock().monotonicMs();
    const bool hasTotal = timeouts_.totalMultiplierMs > 0 || timeouts_.totalConstantMs > 0;
    const std::int64_t totalDeadline =
        hasTotal ? start + timeouts_.totalMultiplierMs * static_cast<std::int64_t>(data.size()) +
                       timeouts_.totalConstantMs
                 : INT64_MAX;
    std::size_t got = 0;
    while (got < data.size()) {
        std::int64_t deadline = totalDeadline;
        if (got > 0 && timeouts_.intervalMs > 0)
            deadline = std::min(deadline, clock().monotonicMs() + timeouts_.intervalMs);
        auto ready = waitReady(POLLIN, deadline);
        if (!ready)
            return std::move(ready).takeError();
        if (*ready == 0)
            break;  // time-out
        ssize_t n = ::read(fd_, data.data() + got, data.size() - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file or EIO: the other side hung up.
        break;
    }
    return got;
}

Result<std::size_t> SerialPort::write(std::span<const std::uint8_t> data)
{
    if (line_)
        return line_->write(data);
    if (fd_ < 0)
        return Error::badArgument("port not open");
    const std::int64_t lineMs =
        static_cast<std::int64_t>(data.size()) * kBitsPerByte * 1000 / static_cast<std::int64_t>(baud_ ? baud_ : 1);
    const std::int64_t deadline = clock().monotonicMs() + kWriteBaseMs + 2 * lineMs;
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::write(fd_, data.data() + sent, data.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;  // the line is gone
        auto ready = waitReady(POLLOUT, deadline);
        if (!ready)
            return std::move(ready).takeError();
        if (*ready == 0 || (*ready & (POLLERR | POLLHUP | POLLNVAL)))
            break;
    }
    return sent;
}

void SerialPort::discardInput()
{
    if (line_) {
        line_->discardInput();
        return;
    }
    if (fd_ < 0)
        return;
    if (::tcflush(fd_, TCIFLUSH) == 0)
        return;
    // No terminal line: read away what is there (the fd does not block), at
    // most a bounded amount, in case the device keeps sending.
    std::uint8_t buf[256];
    for (std::size_t dropped = 0; dropped < 64 * sizeof buf;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0)
            dropped += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
}

Result<unsigned> SerialPort::modemStatus() const
{
    {
        std::lock_guard lock(g_hookMutex);
        if (g_modemHook) {
            if (auto v = g_modemHook(path_))
                return *v;
        }
    }
    if (line_)
        return line_->modemStatus();
    if (fd_ < 0)
        return Error::badArgument("port not open");
    // A line without modem control (a pseudo-terminal) will not get it later:
    // it is asked once, not before every write.
    if (noModemControl_)
        return Error::os("ioctl TIOCMGET", ENOTTY);
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
        const int e = errno;
        if (e == ENOTTY || e == EINVAL)
            noModemControl_ = true;
        return Error::os("ioctl TIOCMGET", e);
    }
    unsigned lines = 0;
    if (bits & TIOCM_CTS) lines |= kModemCts;
    if (bits & TIOCM_DSR) lines |= kModemDsr;
    if (bits & TIOCM_RNG) lines |= kModemRing;
    if (bits & TIOCM_CAR) lines |= kModemCarrier;
    return lines;
}

void SerialPort::setModemStatusHook(ModemStatusHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_modemHook = std::move(hook);
}

void SerialPort::setStandIn(SerialLine* line)
{
    std::lock_guard lock(g_hookMutex);
    g_standIn = line;
}

bool SerialPort::probe(const std::string& path)
{
    if (SerialLine* line = standIn()) {
        const bool opened = line->open(path);
        if (opened)
            line->close();
        return opened;
    }
    auto fd = openExclusive(path);
    if (!fd)
        return false;
    ::close(*fd);
    return true;
}

}  // namespace vesk
