/*
 * Syncs files and folders with fsync, counts the requests, and lets a batch gather the work of a
 * save until Commit. The counters are shared by all threads, while the current batch is kept per
 * thread. Before each item Commit asks SaveFaultBefore; a non-zero answer stands as that item's
 * error and its sync is skipped.
 */
#include "DiskSync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/SaveFaults.h"

namespace vesk {

namespace {

std::atomic<std::uint64_t> g_fileSyncs{0};
std::atomic<std::uint64_t> g_folderSyncs{0};
thread_local FolderSyncBatch* t_batch = nullptr;

void addOnce(std::vector<std::filesystem::path>& list, const std::filesystem::path& p)
{
    if (std::find(list.begin(), list.end(), p) == list.end())
        list.push_back(p);
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    // A bare file name has an empty parent path, which cannot be opened; "." names the current
    // folder instead.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

int SyncDescriptor(int fd)
{
    ++g_fileSyncs;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int SyncFolder(const std::filesystem::path& folder)
{
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return 0;
    ++g_folderSyncs;
    int e = 0;
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        e = errno;
    ::close(dfd);
    return e;
}

int SyncFileAt(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = SyncDescriptor(fd);
    ::close(fd);
    return e;
}

SyncCounts CountedSyncs() { return {g_fileSyncs.load(), g_folderSyncs.load()}; }

// Batches nest: the innermost is current and remembers the one before it. They must therefore end
// in reverse order, on the thread that made them.
FolderSyncBatch::FolderSyncBatch() : previous_(t_batch) { t_batch = this; }

// An error from this Commit is dropped, so a caller that must know the outcome calls Commit itself
// first.
FolderSyncBatch::~FolderSyncBatch()
{
    (void)Commit();
    t_batch = previous_;
}

FolderSyncBatch* FolderSyncBatch::Current() { return t_batch; }

void FolderSyncBatch::DeferFolder(const std::filesystem::path& folder) { addOnce(folders_, folder); }

void FolderSyncBatch::SyncAtEnd(const std::filesystem::path& file)
{
    addOnce(files_, file);
    addOnce(folders_, folderOf(file));
}

int FolderSyncBatch::Commit()
{
    // Taken first: a failed commit is reported once, not again on destruction.
    const std::vector<std::filesystem::path> files = std::move(files_);
    const std::vector<std::filesystem::path> folders = std::move(folders_);
    // Leaves both lists empty whatever the move did to them, ready to collect again.
    files_.clear();
    folders_.clear();
    int first = 0;
    // Every item is tried, also after a failure: the others still need it.
    for (const auto& f : files) {
        int e = SaveFaultBefore(SaveStep::Sync);
        if (e == 0)
            e = SyncFileAt(f);
        // A file removed since (a floppy's partial sheet) needs no sync.
        if (e == ENOENT)
            e = 0;
        // Later errors do not replace the first: results of 0, EIO and ENOSPC return EIO.
        if (first == 0)
            first = e;
    }
    for (const auto& d : folders) {
        int e = SaveFaultBefore(SaveStep::SyncFolder);
        if (e == 0)
            e = SyncFolder(d);
        if (first == 0)
            first = e;
    }
    return first;
}

}  // namespace vesk
