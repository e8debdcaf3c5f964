#include "AtomicSaveFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/DiskSync.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFaults.h"

namespace vesk {

CAtomicSaveFile::~CAtomicSaveFile() { Abort(); }

bool CAtomicSaveFile::Open(const CString& path, unsigned flags, CFileException* error)
{
    Abort();
    auto target = ResolvePath(path);
    if (!target) {
        if (error)
            *error = CFileException(CFileException::badPath, 0, path);
        return false;
    }
    return openTarget(*target, path, flags, error);
}

bool CAtomicSaveFile::OpenNative(const std::filesystem::path& target, unsigned flags, CFileException* error)
{
    Abort();
    return openTarget(target, CString::FromUtf8(target.string()), flags, error);
}

bool CAtomicSaveFile::openTarget(const std::filesystem::path& target, const CString& path, unsigned flags,
                                 CFileException* error)
{
    struct stat st {};
    if ((flags & modeCreateNew) && ::lstat(target.c_str(), &st) == 0) {
        if (error)
            *error = CFileException(CFileException::accessDenied, EEXIST, path);
        return false;
    }
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Appended piecewise: g++ 12 misreports the one-expression form (-Wrestrict).
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (dir / name).string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = CFileException::FromErrno(errno, path);
        return false;
    }
    fd_ = fd;
    temp_ = tmpl;
    target_ = target;
    native_ = target;
    path_ = path;
    return true;
}

void CAtomicSaveFile::Write(const void* buffer, unsigned count)
{
    if (const int e = SaveFaultBefore(SaveStep::Write); e != 0 && fd_ >= 0) {
        // A failing medium usually takes part of the bytes first.
        CFile::Write(buffer, count / 2);
        throwErrno(e);
    }
    CFile::Write(buffer, count);
}

void CAtomicSaveFile::Flush()
{
    if (const int e = SaveFaultBefore(SaveStep::Flush); e != 0 && fd_ >= 0)
        throwErrno(e);
    CFile::Flush();
}

void CAtomicSaveFile::Close()
{
    if (fd_ < 0)
        return;
    auto failWith = [&](int e) {
        Abort();
        throw CFileException::FromErrno(e, path_);
    };
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0)
        ::fchmod(fd_, st.st_mode & 07777);
    else
        ::fchmod(fd_, 0644);
    if (const int e = SaveFaultBefore(SaveStep::Sync))
        failWith(e);
    if (const int e = SyncDescriptor(fd_))
        failWith(e);
    const int fd = fd_;
    fd_ = -1;
    const int closeFault = SaveFaultBefore(SaveStep::Close);
    if ((::close(fd) != 0 && errno != EINTR) || closeFault != 0) {
        const int e = closeFault != 0 ? closeFault : errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        throw CFileException::FromErrno(e, path_);
    }
    const int renameFault = SaveFaultBefore(SaveStep::Rename);
    if (renameFault != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int e = renameFault != 0 ? renameFault : errno;
        ::unlink(temp_.c_str());
        temp_.clear();
        throw CFileException::FromErrno(e, path_);
    }
    temp_.clear();
    // The rename lives in the folder: until the folder is on the disk, a power
    // cut can bring the old file back after the user was told it was saved.
    // A save of many files leaves that to its batch, which syncs the folder
    // once before the save reports success.
    const std::filesystem::path dir = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    if (FolderSyncBatch* batch = FolderSyncBatch::Current()) {
        batch->DeferFolder(dir);
        return;
    }
    int e = SaveFaultBefore(SaveStep::SyncFolder);
    if (e == 0)
        e = SyncFolder(dir);
    if (e != 0)
        throw CFileException::FromErrno(e, path_);
}

void CAtomicSaveFile::Abort()
{
    CFile::Abort();
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace vesk
