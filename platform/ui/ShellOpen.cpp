/*
 * Hands a file's path from a newly started program to one already running, over a Unix socket in a
 * folder private to the user. ShellOpenChannel works out the socket's path, which both sides must
 * compute alike. The running side calls Listen, which holds a lock file beside the socket and
 * serves senders from the Qt event loop; the starting side calls HandOverToChannel, which blocks
 * up to a deadline. Three steps make a hand-over: the message, kTaken back, then kGo. The
 * listener's handler runs after kGo, so a sender that gave up earlier does not get its file opened
 * there too.
 */
#include "platform/ui/ShellOpen.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/settings/SettingsPaths.h"

namespace fs = std::filesystem;

namespace vesk {

namespace {

constexpr char kMagic[4] = {'V', 'S', 'K', 'O'};
constexpr char kTaken = 'K';
constexpr char kGo = 'G';
// Magic, one byte of kind and four of path length: 4 + 1 + 4 = 9 bytes before the path.
constexpr std::size_t kHeader = sizeof kMagic + 1 + 4;
// The 2 is the length field of the startup id, which follows the path.
constexpr std::size_t kMaxMessage = kHeader + kShellOpenMaxPath + 2 + kShellOpenMaxStartupId;
// A sender that connects and never finishes its message, or never confirms, is dropped.
constexpr int kSenderPatienceMs = 10000;

using HandOverClock = std::chrono::steady_clock;

// 64-bit FNV-1a. Two processes must get the same value for the same folder, which std::hash does
// not promise. The unsigned char keeps bytes above 0x7F from being sign-extended.
std::uint64_t Fnv1a(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

QString SocketName(const std::string& channel) { return QFile::decodeName(QByteArray::fromStdString(channel)); }

// A file apart from the socket, because Listen removes and remakes the socket while it holds the
// lock.
std::string ChannelLockPath(const std::string& channel) { return channel + ".lock"; }

// A folder only this user reaches: a real folder (no link), this user's, and
// nobody else may enter it. Made when `make` and missing.
bool PrivateChannelFolder(const std::string& dir, bool make)
{
    // An existing folder is no failure yet; the checks below decide whether it will do.
    if (make && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder fails S_ISDIR.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Tests the group's and others' bits: 0700 passes, while 0750 leaves 050 and does not.
    if ((st.st_mode & 077) == 0)
        return true;
    // Our own folder made with a wider mode: narrowed, then looked at again.
    if (!make || ::chmod(dir.c_str(), 0700) != 0)
        return false;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string ChannelDirWithoutSlash(std::string dir)
{
    // Stops at one character, so the root stays "/"; "/run/user/1000/" loses its last slash.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// The uid at the other end of a connected local socket.
bool PeerIsThisUser(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    // The kernel supplies these credentials, not the peer. A failed query counts as another user.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Whether some program holds the channel's lock (looked at, not taken).
bool SomeoneHoldsChannel(const std::string& channel)
{
    const int fd = ::open(ChannelLockPath(channel).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // The query asks whether a write lock could be placed, and l_type comes back as F_UNLCK if so.
    // As nothing is locked, looking cannot make a starting listener fail. A missing lock file,
    // above, means nobody holds it.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

int MsLeftUntil(HandOverClock::time_point deadline)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HandOverClock::now()).count();
    // A passed deadline gives 0; a negative value would make poll wait for ever. The upper bound
    // keeps long waits within an int.
    return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

bool PollFor(int fd, short events, HandOverClock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // The time left is taken anew each round, so signals that interrupt poll do not lengthen
        // the wait. A hang-up or socket error also returns true, and the caller's send or recv
        // then meets it.
        const int r = ::poll(&p, 1, MsLeftUntil(deadline));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

enum class ChannelConnect { Connected, Refused, Busy };

ChannelConnect ConnectToChannel(int fd, const std::string& channel)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for a closing zero, which the zeroed address supplies.
    if (channel.size() >= sizeof addr.sun_path)
        return ChannelConnect::Refused;
    channel.copy(addr.sun_path, channel.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return ChannelConnect::Connected;
    // A full queue of the listener: it lives but has not taken the others yet.
    return errno == EAGAIN || errno == EINPROGRESS || errno == EINTR ? ChannelConnect::Busy : ChannelConnect::Refused;
}

// One try on a connected socket: the message out, the answer in, the confirmation out.
HandOver ExchangeRequest(int fd, const std::string& message, HandOverClock::time_point deadline)
{
    // Checked before sending, so that the path does not reach another user's program.
    if (!PeerIsThisUser(fd))
        return HandOver::NoAnswer;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // May send a part only, hence the loop. MSG_NOSIGNAL turns a closed peer into an error
        // instead of a SIGPIPE that would end the program.
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && PollFor(fd, POLLOUT, deadline))
            continue;
        return HandOver::NoAnswer;
    }
    char answer = 0;
    for (;;) {
        if (!PollFor(fd, POLLIN, deadline))
            return HandOver::NoAnswer;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        // Zero means the listener closed without an answer, as it does for a broken message; it
        // falls through to NoAnswer.
        if (n == 1)
            break;
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        return HandOver::NoAnswer;
    }
    // Returning here sends no kGo, so the listener drops the request.
    if (answer != kTaken)
        return HandOver::NoAnswer;
    // Past this byte the running program acts on the file: nothing may fail after it.
    return ::send(fd, &kGo, 1, MSG_NOSIGNAL) == 1 ? HandOver::Taken : HandOver::NoAnswer;
}

}  // namespace

// Tries XDG_RUNTIME_DIR, then the temporary folder, then the user's cache folder, and takes the
// first that is short enough and private. Empty when none is; HandOverToChannel then reports
// NobodyRuns and Listen fails. Both programs need the same environment and settings folder to
// meet.
std::string ShellOpenChannel(std::string_view program)
{
    std::error_code ec;
    fs::path folder = SettingsFolder();
    // Resolves links and relative parts, so that two spellings of one settings folder give one
    // hash. On an error the folder is used as it came.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (!ec)
        folder = canonical;
    char name[80];
    // At most 24 + 1 + 16 + 5 = 46 characters, well within the buffer. Different settings folders
    // give different names, so their programs keep apart.
    std::snprintf(name, sizeof name, "%.24s-%016llx.sock", std::string(program).c_str(),
                  static_cast<unsigned long long>(Fnv1a(folder.string())));
    // The 1 is the slash: a folder of 14 characters with a name of 46 needs 61, and that must stay
    // below the limit.
    const auto fits = [&](const std::string& dir) { return dir.size() + 1 + std::string_view(name).size() < kShellOpenMaxSocketPath; };
    const std::string own = "vesk-" + std::to_string(::getuid());
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const std::string dir = ChannelDirWithoutSlash(runtime);
        // The runtime folder is taken as it is: `false` means it is neither made nor narrowed.
        if (fits(dir) && PrivateChannelFolder(dir, false))
            return dir + "/" + name;
    }
    std::string tmp = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && *t == '/')
        tmp = ChannelDirWithoutSlash(t);
    // Another user may have put something at the name in the shared folder
    // first: then the user's own cache folder serves.
    for (std::string base : {tmp, std::string()}) {
        // The empty entry stands for the cache folder, looked up when the temporary folder has not
        // served. Without an absolute XDG_CACHE_HOME or HOME there is no second choice.
        if (base.empty()) {
            if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
                base = ChannelDirWithoutSlash(cache);
            else if (const char* home = std::getenv("HOME"); home && *home == '/')
                base = ChannelDirWithoutSlash(home) + "/.cache";
            else
                continue;
            // The error needs no look: if the base is missing, PrivateChannelFolder fails on it.
            std::error_code made;
            fs::create_directories(base, made);
        }
        const std::string dir = base + "/" + own;
        if (fits(dir) && PrivateChannelFolder(dir, true))
            return dir + "/" + name;
    }
    return {};
}

ShellOpenRequest ShellOpenRequestFor(std::string path, std::string startupId)
{
    ShellOpenRequest r;
    // A path over the limit is cut to fit the message, and the kind tells the receiver that it is
    // not whole.
    if (path.size() > kShellOpenMaxPath) {
        r.kind = ShellOpenRequest::Kind::TooLong;
        path.resize(kShellOpenMaxPath);
    }
    r.path = std::move(path);
    // An id the message cannot carry is left out: the launcher's wait then ends by its own time.
    const bool printable = std::all_of(startupId.begin(), startupId.end(), [](char c) { return c > ' ' && c < 0x7f; });
    // An empty id passes too and simply stays empty.
    if (printable && startupId.size() <= kShellOpenMaxStartupId)
        r.startupId = std::move(startupId);
    return r;
}

// Writes the layout that DecodeShellOpenMessage reads, so the two must change together: magic,
// kind, path length, path, id length, id. Lengths go high byte first: a path of 300 bytes is sent
// as 00 00 01 2C, an id of 36 as 00 24.
std::string EncodeShellOpenMessage(const ShellOpenRequest& request)
{
    std::string out(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(request.kind));
    const auto n = static_cast<std::uint32_t>(request.path.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xFF));
    out.append(request.path);
    const auto m = static_cast<std::uint16_t>(request.startupId.size());
    out.push_back(static_cast<char>(m >> 8));
    out.push_back(static_cast<char>(m & 0xFF));
    out.append(request.startupId);
    return out;
}

std::string EncodeShellOpenMessage(std::string_view path)
{
    ShellOpenRequest r;
    r.path.assign(path);
    return EncodeShellOpenMessage(r);
}

// Made to be called again as bytes arrive. Incomplete means that more may still make it valid,
// Broken that nothing can, and it is reported as early as it shows. The request is written on
// Complete alone.
ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, ShellOpenRequest& request)
{
    // Compares what has come so far: "VS" is a good start, "VX" is broken at once, and no bytes at
    // all are Incomplete.
    const std::size_t have = std::min(bytes.size(), sizeof kMagic);
    if (bytes.substr(0, have) != std::string_view(kMagic, have))
        return ShellOpenMessage::Broken;
    if (bytes.size() <= sizeof kMagic)
        return ShellOpenMessage::Incomplete;
    const char kind = bytes[sizeof kMagic];
    if (kind != static_cast<char>(ShellOpenRequest::Kind::Open) && kind != static_cast<char>(ShellOpenRequest::Kind::TooLong))
        return ShellOpenMessage::Broken;
    if (bytes.size() < kHeader)
        return ShellOpenMessage::Incomplete;
    std::uint32_t n = 0;
    // Without the unsigned char a byte above 0x7F would be sign-extended and spoil the length.
    for (std::size_t i = sizeof kMagic + 1; i < kHeader; ++i)
        n = (n << 8) | static_cast<unsigned char>(bytes[i]);
    // Bounded before it is used, so the offsets computed from n below stay small.
    if (n == 0 || n > kShellOpenMaxPath)
        return ShellOpenMessage::Broken;
    // The path is checked as soon as it is whole, before its tail arrives.
    if (bytes.size() >= kHeader + n) {
        const std::string_view p = bytes.substr(kHeader, n);
        // A relative path would depend on the other program's working folder, and a zero byte
        // would cut the name short in system calls.
        if (p.front() != '/' || p.find('\0') != std::string_view::npos)
            return ShellOpenMessage::Broken;
    }
    if (bytes.size() < kHeader + n + 2)
        return ShellOpenMessage::Incomplete;
    const std::size_t m = (static_cast<std::size_t>(static_cast<unsigned char>(bytes[kHeader + n])) << 8) |
                          static_cast<unsigned char>(bytes[kHeader + n + 1]);
    if (m > kShellOpenMaxStartupId)
        return ShellOpenMessage::Broken;
    // substr gives what is there of the id, so a bad character is caught before the rest arrives.
    // The size check above keeps the start within the bytes.
    const std::string_view id = bytes.substr(kHeader + n + 2, m);
    if (std::any_of(id.begin(), id.end(), [](char c) { return c <= ' ' || c >= 0x7f; }))
        return ShellOpenMessage::Broken;
    if (bytes.size() < kHeader + n + 2 + m)
        return ShellOpenMessage::Incomplete;
    // Nothing may follow the message; a sender has to wait for kTaken before it sends kGo.
    if (bytes.size() > kHeader + n + 2 + m)
        return ShellOpenMessage::Broken;
    request.kind = static_cast<ShellOpenRequest::Kind>(kind);
    request.path.assign(bytes.substr(kHeader, n));
    request.startupId.assign(id);
    return ShellOpenMessage::Complete;
}

ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, std::string& path)
{
    ShellOpenRequest r;
    const ShellOpenMessage state = DecodeShellOpenMessage(bytes, r);
    if (state == ShellOpenMessage::Complete)
        path = r.path;
    return state;
}

HandOver HandOverToChannel(const std::string& channel, const ShellOpenRequest& request, std::chrono::milliseconds wait)
{
    // The same demands on the path as the decoder makes, met here before anything is sent.
    if (channel.empty() || request.path.empty() || request.path.front() != '/' || request.path.size() > kShellOpenMaxPath)
        return HandOver::NobodyRuns;
    const std::string message = EncodeShellOpenMessage(request);
    // One deadline for all tries and the exchange together, not a fresh wait for each.
    const auto deadline = HandOverClock::now() + wait;
    for (;;) {
        struct stat st {};
        // Never a socket someone else made, nor one reached through a link.
        const bool socketThere = ::lstat(channel.c_str(), &st) == 0;
        if (socketThere && (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()))
            return HandOver::NoAnswer;
        if (socketThere) {
            // A new socket for each try. Non-blocking, so that PollFor and the deadline govern the
            // waiting.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0)
                return HandOver::NoAnswer;
            const ChannelConnect c = ConnectToChannel(fd, channel);
            if (c == ChannelConnect::Connected) {
                // Once connected there is no second try: the outcome of this exchange is final.
                const HandOver r = ExchangeRequest(fd, message, deadline);
                ::close(fd);
                return r;
            }
            ::close(fd);
        }
        // Nobody listens: either nobody runs, or the one that holds the
        // channel is still on its way to listening.
        if (!SomeoneHoldsChannel(channel))
            return HandOver::NobodyRuns;
        if (MsLeftUntil(deadline) == 0)
            return HandOver::NoAnswer;
        // Looks again every 20 ms, or sooner when less time is left.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, MsLeftUntil(deadline))));
    }
}

bool HandFileToRunningProgram(const std::string& channel, const std::string& path, std::chrono::milliseconds wait)
{
    return HandOverToChannel(channel, ShellOpenRequestFor(path), wait) == HandOver::Taken;
}

struct ShellOpenListener::Impl {
    std::function<void(const ShellOpenRequest&)> onRequest;
    std::unique_ptr<QLocalServer> server;
    int lockFd = -1;

    ~Impl()
    {
        // The server closes before the lock goes. In the other order a new program could take the
        // channel while this one still held the socket's name.
        if (server)
            server->close();
        server.reset();
        if (lockFd >= 0)
            ::close(lockFd);
    }

    // Serves one connection. Socket, timer and handlers hang together: the timer is the socket's
    // child and the state lives in the readyRead handler, so all go when the socket is deleted.
    void Take(QLocalSocket* socket)
    {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Someone else's connection (the folder is private, but not every one is) is never answered.
        if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        auto* patience = new QTimer(socket);
        patience->setSingleShot(true);
        QObject::connect(patience, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        patience->start(kSenderPatienceMs);
        // `answered` tells the two phases apart: empty while the message is collected, set while
        // kGo is awaited.
        struct State {
            std::string received;
            std::optional<ShellOpenRequest> answered;
        };
        auto state = std::make_shared<State>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, state, patience] {
            // Loops because one signal may stand for several pieces of data.
            while (socket->bytesAvailable() > 0) {
                if (state->answered) {
                    char go = 0;
                    if (socket->read(&go, 1) != 1)
                        return;
                    // Timer, state and connection are settled before the handler is called, so a
                    // handler that takes long or runs an event loop of its own is not disturbed by
                    // this socket. The request is copied since reset destroys it.
                    patience->stop();
                    const ShellOpenRequest request = *state->answered;
                    state->answered.reset();
                    socket->disconnectFromServer();
                    // Any other byte drops the request without a call.
                    if (go == kGo && onRequest)
                        onRequest(request);
                    return;
                }
                // Never more than one whole message and one byte: anything longer is broken.
                const qint64 room = static_cast<qint64>(kMaxMessage + 1 - state->received.size());
                const QByteArray chunk = socket->read(std::max<qint64>(room, 1));
                state->received.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
                ShellOpenRequest request;
                const ShellOpenMessage m = DecodeShellOpenMessage(state->received, request);
                if (m == ShellOpenMessage::Incomplete)
                    continue;
                if (m == ShellOpenMessage::Broken) {
                    socket->abort();
                    socket->deleteLater();
                    return;
                }
                // Taken only once the sender confirms: one that gave up meanwhile has gone.
                state->answered = std::move(request);
                state->received.clear();
                socket->write(&kTaken, 1);
                socket->flush();
                // Starting again gives the confirmation its own full wait.
                patience->start(kSenderPatienceMs);
            }
        });
    }
};

ShellOpenListener::ShellOpenListener(std::function<void(const ShellOpenRequest&)> onRequest) : impl_(std::make_unique<Impl>())
{
    impl_->onRequest = std::move(onRequest);
}

ShellOpenListener::ShellOpenListener(std::function<void(const std::string&)> onFile) : impl_(std::make_unique<Impl>())
{
    // An empty onFile leaves onRequest empty too, which Take tests before calling; wrapping it
    // would hide that.
    if (onFile)
        impl_->onRequest = [onFile = std::move(onFile)](const ShellOpenRequest& r) { onFile(r.path); };
}

// Defined here because the unique_ptr can destroy Impl only where its type is complete.
ShellOpenListener::~ShellOpenListener() = default;

// Takes the lock, then the socket. False when another program holds the channel or the files
// cannot be made; a call while already listening returns true and changes nothing.
bool ShellOpenListener::Listen(const std::string& channel)
{
    if (Listening())
        return true;
    if (channel.empty())
        return false;
    if (impl_->lockFd < 0) {
        // O_NOFOLLOW refuses a link at the lock's name. The file is made on first use and stays
        // afterwards: the lock on it counts, not its existence.
        const int fd = ::open(ChannelLockPath(channel).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        struct stat st {};
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // F_OFD_SETLK fails at once instead of waiting when the lock is taken. The lock belongs to
        // the open file, so it ends when lockFd is closed, also when the program dies.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || ::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            ::close(fd);
            return false;
        }
        impl_->lockFd = fd;
    }
    // Holding the lock, whatever is at the socket's name was left by a program that ended.
    const QString name = SocketName(channel);
    ::unlink(channel.c_str());
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // Not listening, the lock would only make later starts wait for nothing.
        ::close(impl_->lockFd);
        impl_->lockFd = -1;
        return false;
    }
    QLocalServer* s = server.get();
    // Several connections may be waiting behind one signal, so the queue is emptied each time.
    QObject::connect(s, &QLocalServer::newConnection, s, [this, s] {
        while (QLocalSocket* socket = s->nextPendingConnection())
            impl_->Take(socket);
    });
    impl_->server = std::move(server);
    return true;
}

bool ShellOpenListener::Listening() const { return impl_->server && impl_->server->isListening(); }

}  // namespace vesk
