#pragma once
// The serial front end of the simulated device: a thread on the master side of
// a pseudo-terminal runs the device's dialogue; the host opens the slave side
// like any serial port (attach it as a COM number to reach it through the port
// list).

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "testing/DeviceModel.h"
#include "testing/SerialProtocol.h"

namespace vesk::sim {

class SerialDeviceSim {
public:
    explicit SerialDeviceSim(DeviceModel& model);
    ~SerialDeviceSim();
    SerialDeviceSim(const SerialDeviceSim&) = delete;
    SerialDeviceSim& operator=(const SerialDeviceSim&) = delete;

    // The slave side's path, to be opened by the host.
    const std::string& path() const { return path_; }
    // Enters the path in the machine's serial-port list as COM n.
    void attachAs(unsigned com);

    // Waits (in real time, bounded) until the device has handled every byte it
    // was sent and has been quiet for a moment. An answer the device holds
    // back (fault "late block end") goes out here once the injected clock has
    // reached its time: the clock belongs to the host's side.
    void waitQuiet() const;
    // The same for every simulated serial device alive.
    static void waitAllQuiet();

    // The host is about to write (it asked the modem status first).
    void noteWriteAnnounced() { writeAnnounced_ = true; }

    // True once the device hung up (fault "disconnect after N bytes").
    bool disconnected() const { return disconnected_.load(); }

    // Paces the line as a real one at this many baud, 8E1 (11 bits a byte):
    // the device takes the host's bytes and its answers reach the host no
    // faster. 0, the default: as fast as the pseudo-terminal moves them.
    void setLineRate(unsigned baud) { lineRate_ = baud; }

private:
    void run();
    void hangUp();
    void sendLate();
    // What the device answers, onto the line while there is one.
    void writeAll(const Bytes& out);

    DeviceModel& model_;
    SerialProtocol protocol_;
    mutable std::mutex masterMutex_;  // closing the master side, and asking it from the test
    int master_ = -1;
    int slave_ = -1;  // kept open so that the line stays up between host opens
    int stopPipe_[2] = {-1, -1};
    std::string path_;
    unsigned attachedCom_ = 0;
    long bytesIn_ = 0;
    std::atomic<bool> disconnected_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> writeAnnounced_{false};
    std::atomic<long long> lastActivityNs_{0};
    std::atomic<unsigned> lineRate_{0};
    std::atomic<long long> lateDueMs_{-1};          // a held answer's time, -1 without one
    mutable std::atomic<bool> lateReleased_{false};  // its time has come: the device sends it
    long long lineInFreeNs_ = 0;   // the device's thread only
    long long lineOutFreeNs_ = 0;
    std::thread thread_;
};

}  // namespace vesk::sim
