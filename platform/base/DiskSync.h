#pragma once
// Forcing what was written to the disk. Every save of the suite syncs through
// here, so that what a save costs in waits for the disk can be counted.
//
// A save of many files into one folder (a sheet set) need not sync the folder
// after each rename: a FolderSyncBatch collects the folders and syncs each
// once, before the save reports success. Each file is still synced before it
// is renamed over the old one, so a crash at any point leaves every file old
// or new and whole; only which of the two can depend on the folder sync.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vesk {

// 0, or the errno of the failed fsync. A descriptor that cannot be synced
// (EINVAL: a pipe, a special file) counts as synced.
int SyncDescriptor(int fd);
// Syncs a folder's entries (renames, new and removed names); 0 or errno. A
// folder that cannot be opened for reading, or whose file system refuses to
// sync folders, is left to the system.
int SyncFolder(const std::filesystem::path& folder);
// Syncs a file that was written in place and closed; 0 or errno.
int SyncFileAt(const std::filesystem::path& file);

// How many syncs this process has asked of the system.
struct SyncCounts {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
};
SyncCounts CountedSyncs();

// While one is alive on this thread, the folder syncs of atomic saves (and
// the in-place files given to SyncAtEnd) wait for Commit, each folder and
// file once. Destroyed without Commit (a save that stopped part way), it
// syncs what is pending anyway: the files already renamed stay renamed.
class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

    // The batch of this thread, or null.
    static FolderSyncBatch* Current();

    void DeferFolder(const std::filesystem::path& folder);
    // A file written in place (not through an atomic save) to sync once at
    // the end; its folder is synced too.
    void SyncAtEnd(const std::filesystem::path& file);
    // Syncs what is pending, files before folders; 0 or the first errno. The
    // batch stays installed and can collect again.
    int Commit();

private:
    FolderSyncBatch* previous_;
    std::vector<std::filesystem::path> files_;
    std::vector<std::filesystem::path> folders_;
};

}  // namespace vesk
