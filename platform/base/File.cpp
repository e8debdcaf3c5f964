/*
 * Wraps one Linux descriptor as a file object whose failures carry a cause and errno. Open turns a
 * stored path into a native one and hands it to OpenPath, which sets fd_; reads, writes and seeks
 * then work at that descriptor's own position. An fd_ of -1 means that nothing is open. Close
 * reports late write errors while Abort drops them, so code that saves data has to end with Close
 * and not leave it to the destructor.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/DiskSync.h"
#include "platform/base/Paths.h"

namespace vesk {

CFile::CFile(const CString& path, unsigned flags)
{
    CFileException e;
    if (!Open(path, flags, &e))
        throw e;
}

// Within a destructor the virtual call runs this class's Abort, even for a derived object.
CFile::~CFile() { Abort(); }

bool CFile::Open(const CString& path, unsigned flags, CFileException* error)
{
    auto native = ResolvePath(path);
    if (!native) {
        // An unmapped drive or an empty path: nothing to open there.
        if (error)
            *error = CFileException(CFileException::badPath, 0, path);
        return false;
    }
    const bool ok = OpenPath(*native, flags, error);
    // OpenPath stored a name derived from the native path; the caller's own spelling replaces it,
    // also after a failure.
    path_ = path;
    if (error && !ok)
        error->m_strFileName = path;
    return ok;
}

bool CFile::OpenPath(const std::filesystem::path& path, unsigned flags, CFileException* error)
{
    Abort();
    int o = O_CLOEXEC;
    // Only the low two bits choose the access: modeCreate | modeWrite is 0x1001, whose low bits
    // give 1, hence O_WRONLY, and the block below adds O_CREAT and O_TRUNC.
    switch (flags & 3) {
    case modeWrite: o |= O_WRONLY; break;
    case modeReadWrite: o |= O_RDWR; break;
    default: o |= O_RDONLY; break;
    }
    if (flags & modeCreate) {
        o |= O_CREAT;
        if (flags & modeCreateNew)
            o |= O_EXCL;
        else if (!(flags & modeNoTruncate))
            o |= O_TRUNC;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), o, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error)
            *error = CFileException::FromErrno(errno, ToStoredPath(path));
        return false;
    }
    struct stat st {};
    // Linux opens a folder for reading without complaint and only a later read would fail, so it
    // is turned away here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, ToStoredPath(path));
        return false;
    }
    fd_ = fd;
    native_ = path;
    path_ = ToStoredPath(path);
    return true;
}

void CFile::throwErrno(int e) const { throw CFileException::FromErrno(e, path_); }

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (fd_ < 0)
        throw CFileException(CFileException::invalidFile, EBADF, path_);
    unsigned done = 0;
    auto* p = static_cast<char*>(buffer);
    // One read may return less than asked, so the loop goes on until count is reached or read
    // gives 0 for the end. An error after some bytes throws, and the number already read is lost.
    while (done < count) {
        const ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

// Returns only once all count bytes are handed to the system; after a throw some of them may
// already be in the file.
void CFile::Write(const void* buffer, unsigned count)
{
    if (fd_ < 0)
        throw CFileException(CFileException::invalidFile, EBADF, path_);
    unsigned done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        // A write that makes no progress is a full medium.
        if (n == 0)
            throwErrno(ENOSPC);
        done += static_cast<unsigned>(n);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from)
{
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0)
        throw CFileException(CFileException::badSeek, errno, path_);
    return static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetPosition() const
{
    // Seeking by 0 from the current place reports the position without moving it.
    const off_t r = ::lseek(fd_, 0, SEEK_CUR);
    if (r < 0)
        throw CFileException(CFileException::badSeek, errno, path_);
    return static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throwErrno(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::SetLength(std::uint64_t length)
{
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        throwErrno(errno);
}

void CFile::Flush()
{
    if (fd_ < 0)
        return;
    if (const int e = SyncDescriptor(fd_))
        throwErrno(e);
}

void CFile::Close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    // Cleared before the close, so that a throw leaves the object closed and the destructor cannot
    // close the same number again, which may belong to another file by then.
    fd_ = -1;
    // Errors of delayed writes (a full network or removable medium) show here.
    if (::close(fd) != 0 && errno != EINTR)
        throwErrno(errno);
}

void CFile::Abort()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void CFile::Remove(const CString& path)
{
    auto p = ResolvePath(path);
    if (!p)
        throw CFileException(CFileException::badPath, 0, path);
    if (::unlink(p->c_str()) != 0)
        throw CFileException::FromErrno(errno, path);
}

void CFile::Rename(const CString& from, const CString& to)
{
    const Status s = RenameFile(from, to, RenameMode::FailIfExists);
    if (!s.ok())
        throw CFileException(s.error().kind == ErrorKind::NotFound ? CFileException::fileNotFound
                                                                   : CFileException::OsErrorToCause(s.error().errnoValue),
                             s.error().errnoValue, from);
}

}  // namespace vesk
