#include "platform/ui/ShellOpen.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/settings/SettingsPaths.h"

namespace fs = std::filesystem;

namespace vesk {

namespace {

constexpr char kMagic[4] = {'V', 'S', 'K', 'O'};
constexpr char kTaken = 'K';
constexpr std::size_t kHeader = sizeof kMagic + 4;
// A sender that connects and never finishes its message is dropped.
constexpr int kSenderPatienceMs = 10000;

std::uint64_t Fnv1a(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool ValidUtf8(std::string_view s)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size()))));
    return !decoder.hasError();
}

QString SocketName(const std::string& channel) { return QFile::decodeName(QByteArray::fromStdString(channel)); }

// Never hand a path to a socket someone else made: in /tmp another user
// could have put one under our name.
bool OwnSocket(const std::string& channel)
{
    struct stat st {};
    return ::lstat(channel.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// Closed without an answer: its sender starts by itself.
void Drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

}  // namespace

std::string ShellOpenChannel(std::string_view program)
{
    std::error_code ec;
    fs::path folder = SettingsFolder();
    const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (!ec)
        folder = canonical;
    char name[80];
    std::snprintf(name, sizeof name, "%.24s-%u-%016llx.sock", std::string(program).c_str(), static_cast<unsigned>(::getuid()),
                  static_cast<unsigned long long>(Fnv1a(folder.string())));
    std::string dir = "/tmp";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && std::string_view(runtime).size() + 1 + std::string_view(name).size() < kShellOpenMaxSocketPath)
        dir = runtime;
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir + "/" + name;
}

std::string EncodeShellOpenMessage(std::string_view utf8Path)
{
    std::string out(kMagic, sizeof kMagic);
    const auto n = static_cast<std::uint32_t>(utf8Path.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xFF));
    out.append(utf8Path);
    return out;
}

ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, std::string& path)
{
    const std::size_t have = std::min(bytes.size(), sizeof kMagic);
    if (bytes.substr(0, have) != std::string_view(kMagic, have))
        return ShellOpenMessage::Broken;
    if (bytes.size() < kHeader)
        return ShellOpenMessage::Incomplete;
    std::uint32_t n = 0;
    for (std::size_t i = sizeof kMagic; i < kHeader; ++i)
        n = (n << 8) | static_cast<unsigned char>(bytes[i]);
    if (n == 0 || n > kShellOpenMaxPath)
        return ShellOpenMessage::Broken;
    if (bytes.size() < kHeader + n)
        return ShellOpenMessage::Incomplete;
    if (bytes.size() > kHeader + n)
        return ShellOpenMessage::Broken;
    const std::string_view p = bytes.substr(kHeader);
    if (p.front() != '/' || p.find('\0') != std::string_view::npos || !ValidUtf8(p))
        return ShellOpenMessage::Broken;
    path.assign(p);
    return ShellOpenMessage::Complete;
}

bool HandFileToRunningProgram(const std::string& channel, const std::string& utf8Path, std::chrono::milliseconds wait)
{
    if (utf8Path.empty() || utf8Path.size() > kShellOpenMaxPath || !OwnSocket(channel))
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketName(channel));
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        return static_cast<int>(std::max<long long>(ms, 0));
    };
    if (!socket.waitForConnected(left()))
        return false;
    const std::string message = EncodeShellOpenMessage(utf8Path);
    if (socket.write(message.data(), static_cast<qint64>(message.size())) != static_cast<qint64>(message.size()))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(left()))
            return false;
    while (socket.bytesAvailable() < 1)
        if (left() == 0 || !socket.waitForReadyRead(left()))
            return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kTaken;
}

struct ShellOpenListener::Impl {
    std::function<void(const std::string&)> onFile;
    std::function<bool()> accept;
    std::unique_ptr<QLocalServer> server;

    void Take(QLocalSocket* socket)
    {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* patience = new QTimer(socket);
        patience->setSingleShot(true);
        QObject::connect(patience, &QTimer::timeout, socket, [socket] { Drop(socket); });
        patience->start(kSenderPatienceMs);
        auto received = std::make_shared<std::string>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
            while (socket->bytesAvailable() > 0) {
                // Never more than one whole message and one byte: anything longer is broken.
                const qint64 room = static_cast<qint64>(kHeader + kShellOpenMaxPath + 1 - received->size());
                const QByteArray chunk = socket->read(std::max<qint64>(room, 1));
                received->append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
                std::string path;
                const ShellOpenMessage state = DecodeShellOpenMessage(*received, path);
                if (state == ShellOpenMessage::Incomplete)
                    continue;
                if (state == ShellOpenMessage::Broken || (accept && !accept())) {
                    Drop(socket);
                    return;
                }
                socket->write(&kTaken, 1);
                socket->flush();
                socket->disconnectFromServer();
                if (onFile)
                    onFile(path);
                return;
            }
        });
    }
};

ShellOpenListener::ShellOpenListener(std::function<void(const std::string&)> onFile, std::function<bool()> accept)
    : impl_(std::make_unique<Impl>())
{
    impl_->onFile = std::move(onFile);
    impl_->accept = std::move(accept);
}

ShellOpenListener::~ShellOpenListener()
{
    if (impl_->server)
        impl_->server->close();
}

bool ShellOpenListener::Listen(const std::string& channel)
{
    if (Listening())
        return true;
    const QString name = SocketName(channel);
    {
        // A live listener answers; a socket whose program ended refuses.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(2000)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return false;
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [this, s] {
        while (QLocalSocket* socket = s->nextPendingConnection())
            impl_->Take(socket);
    });
    impl_->server = std::move(server);
    return true;
}

bool ShellOpenListener::Listening() const { return impl_->server && impl_->server->isListening(); }

}  // namespace vesk
