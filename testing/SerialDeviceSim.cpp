#include "SerialDeviceSim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/base/Clock.h"
#include "platform/comm/SerialPort.h"
#include "platform/comm/SerialPortList.h"

namespace vesk::sim {

namespace {

long long realNowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntilNs(long long ns)
{
    using namespace std::chrono;
    std::this_thread::sleep_until(steady_clock::time_point(duration_cast<steady_clock::duration>(nanoseconds(ns))));
}

std::mutex g_liveMutex;
std::set<SerialDeviceSim*> g_live;
std::map<std::string, DeviceModel*> g_models;

// The modem status of a pty cannot be set; a device with the fault "no modem
// lines" answers the query with nothing up instead.
//
// The host asks the modem status right before each write, so the query also
// tells the device that bytes are on their way: until they arrive the device
// does not count as quiet (a loaded machine may hold them in the pty for a
// while, and the test clock must not run out a time-out meanwhile).
std::optional<Result<unsigned>> modemHook(const std::string& path)
{
    std::lock_guard lock(g_liveMutex);
    auto it = g_models.find(path);
    if (it != g_models.end() && it->second->locked()->faults.noModemLines)
        return Result<unsigned>(0u);
    for (SerialDeviceSim* sim : g_live)
        if (sim->path() == path)
            sim->noteWriteAnnounced();
    return std::nullopt;
}

}  // namespace

SerialDeviceSim::SerialDeviceSim(DeviceModel& model) : model_(model), protocol_(model)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("posix_openpt failed");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname failed");
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        throw std::runtime_error("cannot open pty slave");
    termios t{};
    ::tcgetattr(slave_, &t);
    cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    lastActivityNs_ = realNowNs();
    {
        std::lock_guard lock(g_liveMutex);
        g_live.insert(this);
        g_models[path_] = &model_;
    }
    SerialPort::setModemStatusHook(modemHook);
    thread_ = std::thread([this] { run(); });
}

SerialDeviceSim::~SerialDeviceSim()
{
    char c = 0;
    (void)!::write(stopPipe_[1], &c, 1);
    thread_.join();
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(this);
        g_models.erase(path_);
    }
    if (attachedCom_)
        SerialPortList::removeExplicit(attachedCom_);
    hangUp();
    if (slave_ >= 0)
        ::close(slave_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

void SerialDeviceSim::attachAs(unsigned com)
{
    attachedCom_ = com;
    SerialPortList::setExplicit(com, path_);
}

void SerialDeviceSim::hangUp()
{
    // waitQuiet() asks the master side from the test's thread.
    std::lock_guard lock(masterMutex_);
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void SerialDeviceSim::writeAll(const Bytes& out)
{
    size_t off = 0;
    while (off < out.size() && master_ >= 0) {
        ssize_t w = ::write(master_, out.data() + off, out.size() - off);
        if (w > 0)
            off += static_cast<size_t>(w);
        else if (w < 0 && errno != EINTR && errno != EAGAIN)
            break;
    }
}

void SerialDeviceSim::sendLate()
{
    busy_ = true;
    writeAll(protocol_.takeLate());
    lastActivityNs_ = realNowNs();
    lateDueMs_ = -1;
    busy_ = false;
}

void SerialDeviceSim::run()
{
    std::uint8_t buf[4096];
    for (;;) {
        if (lateReleased_.exchange(false))
            sendLate();
        pollfd p[2] = {{stopPipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        int nfds = master_ >= 0 ? 2 : 1;
        // While an answer is held back, the release is looked for often.
        int r = ::poll(p, static_cast<nfds_t>(nfds), lateDueMs_ >= 0 ? 1 : 100);
        if (r < 0)
            continue;
        if (p[0].revents)
            return;
        if (nfds < 2 || !(p[1].revents & POLLIN)) {
            if (nfds == 2 && (p[1].revents & (POLLHUP | POLLERR)))
                ::usleep(1000);  // nobody on the slave side right now
            continue;
        }
        busy_ = true;
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            writeAnnounced_ = false;
        const long limit = model_.locked()->faults.disconnectAfterBytes;
        for (ssize_t i = 0; i < n && master_ >= 0; ++i) {
            if (limit >= 0 && bytesIn_ >= limit) {
                disconnected_ = true;  // before the host can see the hang-up
                hangUp();
                break;
            }
            ++bytesIn_;
            // A paced line: each byte arrives one byte time after the one
            // before it, each answer takes its own bytes' time back.
            const unsigned rate = lineRate_.load();
            const long long byteNs = rate ? 11'000'000'000LL / rate : 0;
            if (byteNs) {
                lineInFreeNs_ = std::max(lineInFreeNs_, realNowNs() - byteNs) + byteNs;
                sleepUntilNs(lineInFreeNs_);
            }
            Bytes out = protocol_.feed(buf[i]);
            if (byteNs && !out.empty()) {
                lineOutFreeNs_ = std::max(lineOutFreeNs_, realNowNs()) + byteNs * static_cast<long long>(out.size());
                sleepUntilNs(lineOutFreeNs_);
            }
            writeAll(out);
        }
        if (const auto& late = protocol_.late(); late && lateDueMs_ < 0)
            lateDueMs_ = late->dueMs;
        lastActivityNs_ = realNowNs();
        busy_ = false;
    }
}

void SerialDeviceSim::waitQuiet() const
{
    const long long start = realNowNs();
    for (;;) {
        bool pending = false;
        {
            std::lock_guard lock(masterMutex_);
            if (master_ < 0)
                return;  // hung up: nothing will come
            // Asked with poll, not FIONREAD: the kernel hands bytes written on
            // the slave side to the master side from a worker thread, and only
            // a poll or read makes it finish that first. On a loaded machine
            // the host's last bytes could otherwise still be on their way.
            pollfd p{master_, POLLIN, 0};
            pending = ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
        }
        if (const long long due = lateDueMs_.load(); due >= 0 && vesk::clock().monotonicMs() >= due) {
            lateReleased_ = true;
            pending = true;
        }
        long long now = realNowNs();
        if (!busy_ && !pending && !writeAnnounced_ && now - lastActivityNs_ > 3'000'000)
            return;
        if (now - start > 2'000'000'000LL)
            return;
        ::usleep(300);
    }
}

void SerialDeviceSim::waitAllQuiet()
{
    std::vector<SerialDeviceSim*> live;
    {
        std::lock_guard lock(g_liveMutex);
        live.assign(g_live.begin(), g_live.end());
    }
    for (auto* s : live)
        s->waitQuiet();
}

}  // namespace vesk::sim
