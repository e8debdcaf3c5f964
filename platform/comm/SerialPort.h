#pragma once
// A serial port over termios with the behaviour the device link needs:
// exclusive open (a port held by another program reads as busy), raw 8E1 at a
// given baud, reads bounded by an interval and a total time-out, writes bounded
// by a time that grows with their length, and the modem-status lines.
// Every wait takes its deadline from the injectable clock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/base/Result.h"

namespace vesk {

// Time-outs of one read, in milliseconds; 0 means "not used".
struct SerialReadTimeouts {
    std::int64_t intervalMs = 0;        // longest gap between two bytes
    std::int64_t totalMultiplierMs = 0; // per byte asked
    std::int64_t totalConstantMs = 0;   // added once
};

// Input lines of the modem status (the output lines DTR and RTS are left out,
// because they say nothing about the other side).
enum ModemLine : unsigned {
    kModemCts = 0x10,
    kModemDsr = 0x20,
    kModemRing = 0x40,
    kModemCarrier = 0x80,
};

// A line that stands in for every tty of the process (tests and fuzzing talk
// to a scripted device this way, without a terminal and without real waits).
class SerialLine {
public:
    virtual ~SerialLine() = default;
    virtual bool open(const std::string& path) = 0;
    virtual void close() = 0;
    // Reads as a port does: a short count after the time-outs have passed.
    virtual std::size_t read(std::span<std::uint8_t> data, const SerialReadTimeouts& timeouts) = 0;
    virtual std::size_t write(std::span<const std::uint8_t> data) = 0;
    virtual unsigned modemStatus() = 0;
    // Drops what came in and was not read (a line that holds nothing back
    // between reads has nothing to drop).
    virtual void discardInput() {}
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively. A port that another program holds gives an
    // OsFailure with EBUSY. An open port is closed first.
    Status open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0 || line_; }
    const std::string& path() const { return path_; }

    // Raw, 8 data bits, even parity with input checking, 1 stop bit, no flow
    // control, DTR and RTS off.
    Status configure(unsigned long baud);
    void setReadTimeouts(const SerialReadTimeouts& t) { timeouts_ = t; }
    const SerialReadTimeouts& readTimeouts() const { return timeouts_; }

    // Reads up to data.size() bytes within the time-outs; returns how many came.
    // A short count is not an error; a hung-up line ends the read early.
    Result<std::size_t> read(std::span<std::uint8_t> data);
    // Writes all bytes within a time that grows with their length at the
    // configured baud; returns how many bytes went out before an error or the
    // deadline.
    Result<std::size_t> write(std::span<const std::uint8_t> data);
    // Drops every byte that came in and was not read: a late answer of an
    // earlier exchange, which a port keeps through its close and reopen.
    void discardInput();

    // The input lines that are up (ModemLine bits). Fails where the line has no
    // modem status (a pseudo-terminal, for example).
    Result<unsigned> modemStatus() const;

    // Tests stand in for the modem status of a path: the hook returns a value
    // to use, or nothing to ask the line itself.
    using ModemStatusHook = std::function<std::optional<Result<unsigned>>(const std::string& path)>;
    static void setModemStatusHook(ModemStatusHook hook);
    // Ports opened from now on talk to the line instead of a tty; null ends that.
    static void setStandIn(SerialLine* line);

    // True when the device can be opened exclusively right now (it is closed
    // again at once).
    static bool probe(const std::string& path);

private:
    // Waits until fd is ready for events or deadlineMs (injected clock) passes.
    // Returns the poll revents, 0 on time-out.
    Result<short> waitReady(short events, std::int64_t deadlineMs) const;

    int fd_ = -1;
    SerialLine* line_ = nullptr;
    std::string path_;
    unsigned long baud_ = 115200;
    SerialReadTimeouts timeouts_;
    mutable bool noModemControl_ = false;  // the line refused the modem-status query
};

}  // namespace vesk
