#pragma once
// Internal: a settings file that several processes read and change. Readers
// notice a new version by its identity and time stamp; writers hold an
// exclusive lock on a companion lock file while they re-read, change and
// replace the file, so that no process's change is lost.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/Result.h"

namespace vesk {

// What identifies one version of a file; a replace by rename always gives a new inode.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // status change: a rename sets it too

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileSnapshot {
    FileStamp stamp;
    std::string bytes;  // empty when the file does not exist
};

// Reads the file and the stamp of exactly what was read.
Result<FileSnapshot> ReadSnapshot(const std::filesystem::path& path);
FileStamp StampOf(const std::filesystem::path& path);

// An exclusive flock on "<file>.lock", held for the object's lifetime.
class FileLock {
public:
    // Creates the folder when it is missing, since a write follows.
    static Result<FileLock> Acquire(const std::filesystem::path& file);
    FileLock(FileLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vesk
