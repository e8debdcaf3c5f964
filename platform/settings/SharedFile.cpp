/*
 * Reads a whole file together with a stamp of its state, and locks a file against other processes
 * that use the same lock. A stamp joins the file's identity, size and times, so comparing two of
 * them shows a replaced or changed file without reading it.
 */
#include "SharedFile.h"

#include "platform/base/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

FileStamp StampFromStat(const struct stat& st)
{
    FileStamp s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return s;
}

}  // namespace

FileStamp StampOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return StampFromStat(st);
}

Result<FileSnapshot> ReadSnapshot(const std::filesystem::path& path)
{
    FileSnapshot snap;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is no error; it gives the default snapshot.
        if (errno == ENOENT)
            return snap;
        return Error::os("open " + path.string());
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so stamp and bytes belong to the same file even if
    // another is renamed over it meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The error is built before close, which may change errno.
        Error e = Error::os("fstat " + path.string());
        ::close(fd);
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error::badFormat(path.string() + " is not a regular file");
    }
    snap.stamp = StampFromStat(st);
    Result<std::string> bytes = ReadToEnd(fd, path);
    ::close(fd);
    if (!bytes)
        return std::move(bytes).takeError();
    snap.bytes = std::move(bytes).value();
    return snap;
}

Result<FileLock> FileLock::Acquire(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            return Error::os("create_directories " + file.parent_path().string(), ec.value());
    }
    // The lock sits on a file of its own, so it still holds when the real file is replaced. The
    // lock file is left in place after use.
    const std::filesystem::path lockPath = file.string() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error::os("open " + lockPath.string());
    // Waits until the lock is free; a signal only interrupts the wait, so it is taken up again.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        Error e = Error::os("flock " + lockPath.string());
        ::close(fd);
        return e;
    }
    return FileLock(fd);
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace vesk
