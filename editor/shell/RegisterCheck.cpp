#include "editor/shell/RegisterCheck.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/settings/RegBranchFile.h"
#include "platform/settings/RegKey.h"

using vesk::CString;
using vesk::RegRoot;

namespace {

struct BranchInfo {
    RegRoot root;
    const char* subKey;
    const char* fileName;
};

constexpr BranchInfo kBranches[] = {
    {RegRoot::CurrentUser, "Software\\Hollarin", "Vesk.reg"},
    {RegRoot::LocalMachine, "SOFTWARE\\Tolvanic", "Tolvanic.reg"},
};

bool CanRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Moves `from` to `to` only when `to` does not exist yet, in one step, so that
// a backup made meanwhile by someone else is not replaced either.
bool MoveIfAbsent(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without that rename: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

int SaveBranch(const BranchInfo& b, const std::string& folder, const std::string& path)
{
    if (::access(path.c_str(), F_OK) == 0 || errno != ENOENT)
        return -1;
    // Written beside the backup first, so a failed export leaves no file behind.
    const std::string work = folder + "/." + b.fileName + "." + std::to_string(::getpid()) + ".tmp";
    if (!vesk::ExportBranch(b.root, b.subKey, work).ok()) {
        ::unlink(work.c_str());
        return -1;
    }
    const bool moved = MoveIfAbsent(work, path);
    ::unlink(work.c_str());
    if (!moved)
        return -1;
    // The move lives in the folder: synced, the backup is there after a power cut too.
    const int dir = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

}  // namespace

int CRegisterCheck::Run(int branch, int operation)
{
    if (branch < kEditorBranch || branch > kSymbolLibraryBranch)
        return -1;
    const BranchInfo& b = kBranches[branch];

    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return -1;
    std::string folder = cwd;
    const std::string path = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + b.fileName;
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();

    switch (operation) {
    case kTest:
        // Looks without changing anything; the answer is -1 whatever it finds.
        if (CanRead(path))
            (void)vesk::RegKey::Exists(b.root, b.subKey);
        return -1;
    case kSave:
        return SaveBranch(b, folder, path);
    case kRestore:
        if (!CanRead(path))
            return -1;
        // The import checks the file and leaves the branch as it was on any error.
        return vesk::ImportBranch(b.root, b.subKey, path).ok() ? 0 : -1;
    default:
        return -1;
    }
}
