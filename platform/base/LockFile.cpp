/*
 * Creates, replaces, reads and removes lock files so that writers racing for one name cannot mix
 * their contents. New content goes into a uniquely named file in the same folder, which is then
 * linked to the lock's name when an existing lock must win, or renamed over it when it must give
 * way. Failures travel through errno up to the public functions, so it has to be picked up before
 * another system call changes it.
 */
#include "platform/base/LockFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

// A name beside the lock that no other writer uses: this process's id and a
// count, hidden like the editors' own temporary files.
std::filesystem::path lockNameBeside(const std::filesystem::path& lock)
{
    // The count keeps threads of one process apart: process 1234 locking "a.Locked" first uses
    // ".a.Locked.1234.0.tmp", then ".a.Locked.1234.1.tmp".
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + lock.filename().string() + "." + std::to_string(::getpid()) + "." +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    return lock.parent_path() / name;
}

bool lockWriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes the content into a new file; errno tells a failure.
bool lockWriteNew(const std::filesystem::path& path, std::string_view content)
{
    // 0666 less the umask: a lock on a shared folder must be readable (and
    // removable after a crash) by the others who work there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = lockWriteAll(fd, content);
    // The close below may change errno, so the write's error is kept first. A close that fails
    // after a good write is reported as EIO, and either way the partial file is removed.
    const int saved = errno;
    if (::close(fd) != 0 || !ok) {
        if (ok)
            errno = EIO;
        else
            errno = saved;
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool lockLinksUnsupported(int e) { return e == EPERM || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS || e == EXDEV; }

}  // namespace

LockCreateResult CreateLockFile(const std::filesystem::path& lock, std::string_view content)
{
    const std::filesystem::path temp = lockNameBeside(lock);
    if (!lockWriteNew(temp, content))
        return {LockCreate::Failed, errno};
    LockCreateResult result{LockCreate::Created, 0};
    // link refuses a name that is taken, where rename would silently replace it; this decides
    // which of two writers gets the lock.
    if (::link(temp.c_str(), lock.c_str()) != 0) {
        const int e = errno;
        struct stat st {};
        if (e == EEXIST) {
            // Covers any holder, also another thread of this process.
            result = {LockCreate::Exists, e};
        } else if (::stat(temp.c_str(), &st) == 0 && st.st_nlink == 2) {
            // A network file system may report a link it made as failed.
        } else if (lockLinksUnsupported(e)) {
            ::unlink(temp.c_str());
            // Without links the exclusive create decides the race instead, but a reader may then
            // find the lock before its content is complete.
            if (lockWriteNew(lock, content))
                return {LockCreate::Created, 0};
            return {errno == EEXIST ? LockCreate::Exists : LockCreate::Failed, errno};
        } else {
            result = {LockCreate::Failed, e};
        }
    }
    ::unlink(temp.c_str());
    return result;
}

Status ReplaceLockFile(const std::filesystem::path& lock, std::string_view content)
{
    const std::filesystem::path temp = lockNameBeside(lock);
    if (!lockWriteNew(temp, content))
        return Error::os("write " + temp.string());
    // The temporary file lies in the lock's own folder, as rename cannot cross file systems.
    // Readers find either the old content or the new, and whoever held the lock before is not
    // asked.
    if (::rename(temp.c_str(), lock.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return Error::os("rename " + lock.string(), e);
    }
    return {};
}

Result<std::string> ReadLockFile(const std::filesystem::path& lock, std::size_t maxBytes)
{
    // With O_NONBLOCK, opening a pipe that has no writer returns at once instead of hanging, and
    // the type check below can then reject it.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Error::notFound(lock.string()) : Error::os("open " + lock.string());
    struct stat st {};
    // A folder or a pipe at the lock's name is no lock anyone wrote.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error::badFormat(lock.string() + " is no file");
    }
    std::string data(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, data.data() + got, maxBytes - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return Error::os("read " + lock.string(), e);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused zero bytes: a 30-byte lock read with maxBytes 4096 gives a string of 30.
    data.resize(got);
    return data;
}

bool RemoveLockFile(const std::filesystem::path& lock) { return ::unlink(lock.c_str()) == 0; }

CString LoginUserName()
{
    CString name;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        name = pw->pw_name;
    else if (const char* env = std::getenv("USER"); env && *env)
        name = env;
    else if (const char* env2 = std::getenv("LOGNAME"); env2 && *env2)
        name = env2;
    // Only a plain a to z is raised, so "guest" becomes "Guest" while other first characters stay.
    // The name is empty when neither the password entry nor USER nor LOGNAME gives one.
    if (!name.IsEmpty() && name[0] >= 'a' && name[0] <= 'z')
        name.SetAt(0, static_cast<char>(name[0] - 'a' + 'A'));
    return name;
}

}  // namespace vesk
