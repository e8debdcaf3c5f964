/*
 * Moves bytes between callers and either a string in memory or a POSIX file descriptor. The base
 * class builds its all-or-throw transfers, copying and read-to-end on the virtual Read, Write,
 * Seek and Size, so both kinds share that logic. Calls on one stream share a single position, kept
 * in pos_ for memory and by the kernel for files. A file stream resolves its path, opens it in the
 * constructor and holds the descriptor until destruction.
 */
#include "platform/components/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/DiskSync.h"
#include "platform/base/Paths.h"

namespace vesk {

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    // A negative count is refused before any byte moves. After a short read, the bytes that did
    // arrive are in the buffer and the position has moved past them.
    if (count < 0 || Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    if (count < 0 || Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The buffer is never larger than the copy, so 100 bytes use a 100-byte chunk and 150000 bytes
    // go as 65536, 65536 and 18928.
    std::string chunk(std::min<std::int64_t>(count, 65536), '\0');
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

std::string TStream::ReadRest()
{
    const std::int64_t left = Size() - Position();
    // A position at or past the end gives an empty string, not an error.
    if (left <= 0)
        return {};
    std::string bytes(static_cast<size_t>(left), '\0');
    ReadBuffer(bytes.data(), left);
    return bytes;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    const std::int64_t left = Size() - pos_;
    // The inner max turns a position past the end into zero bytes left. With 6 bytes, position 4
    // and count 4, n is 2; at position 8 it is 0 and the position stays.
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(left, 0));
    if (n > 0)
        std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    const auto end = static_cast<size_t>(pos_ + count);
    // Growing first also fills any gap with zero bytes: 2 bytes written at position 8 of a 6-byte
    // stream make the size 10, with bytes 6 and 7 zero.
    if (end > data_.size())
        data_.resize(end, '\0');
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = pos_;
    else if (origin == TSeekOrigin::soEnd)
        base = Size();
    // A memory stream may sit past its end (a write fills the gap), never before its start.
    pos_ = std::max<std::int64_t>(0, base + offset);
    return pos_;
}

void TMemoryStream::SetSize(std::int64_t size)
{
    data_.resize(static_cast<size_t>(std::max<std::int64_t>(size, 0)), '\0');
    pos_ = std::min(pos_, Size());
}

std::string TMemoryStream::TakeData()
{
    std::string out = std::move(data_);
    // A moved-from string has unspecified contents, so Clear makes the stream definitely empty and
    // rewinds it for reuse.
    Clear();
    return out;
}

void TMemoryStream::LoadFromFile(const CString& storedPath)
{
    TFileStream f(storedPath, fmOpenRead | fmShareDenyWrite);
    // The old contents are replaced only once the whole file has been read; if opening or reading
    // throws, data_ and pos_ stay as they were.
    data_ = f.ReadRest();
    pos_ = 0;
}

namespace {

std::filesystem::path resolveOrThrow(const CString& stored)
{
    auto p = ResolvePath(stored);
    // Whatever the reason for the failure, callers see ENOENT in osError(), just as for a missing
    // file.
    if (!p)
        throw EFOpenError("Cannot open file \"" + stored.ToUtf8() + "\". " + p.error().describe(), ENOENT);
    return *p;
}

}  // namespace

TFileStream::TFileStream(const CString& storedPath, unsigned mode) : path_(resolveOrThrow(storedPath)) { open(mode); }

TFileStream::TFileStream(const std::filesystem::path& path, unsigned mode) : path_(path) { open(mode); }

void TFileStream::open(unsigned mode)
{
    int flags = O_CLOEXEC;
    // Tested first, because the low bits of fmCreate are zero and would otherwise pass for
    // fmOpenRead. The share flags lie outside both masks and so have no effect.
    if ((mode & 0xFF00) == fmCreate) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else if ((mode & 3) == fmOpenWrite) {
        flags |= O_WRONLY;
    } else if ((mode & 3) == fmOpenReadWrite) {
        flags |= O_RDWR;
    } else {
        flags |= O_RDONLY;
    }
    do {
        fd_ = ::open(path_.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        // Saved before the message is built, since string allocation may change errno.
        const int e = errno;
        throw EFOpenError("Cannot open file \"" + path_.string() + "\". " + std::strerror(e), e);
    }
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < count) {
        // One call asks for at most 1 GiB; the loop carries on until count is reached or the file
        // ends, so a short result means end of file.
        const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError(std::string("read: ") + std::strerror(errno));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so it is reported as a full disk instead of
        // looping forever.
        if (n <= 0)
            throw EWriteError(std::string("write: ") + std::strerror(n < 0 ? errno : ENOSPC));
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    // A target before the start makes lseek fail and so throws here, where the memory stream stops
    // at 0.
    const off_t r = ::lseek(fd_, offset, whence);
    if (r < 0)
        throw EStreamError(std::string("seek: ") + std::strerror(errno));
    return r;
}

std::int64_t TFileStream::Size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw EStreamError(std::string("fstat: ") + std::strerror(errno));
    return st.st_size;
}

void TFileStream::SetSize(std::int64_t size)
{
    if (::ftruncate(fd_, size) != 0)
        throw EWriteError(std::string("ftruncate: ") + std::strerror(errno));
}

void TFileStream::Flush()
{
    // SyncDescriptor hands back the error number, 0 for success. The destructor only closes, so
    // call this first when the bytes must be on disk.
    if (const int e = SyncDescriptor(fd_))
        throw EWriteError(std::string("fsync: ") + std::strerror(e));
}

}  // namespace vesk
