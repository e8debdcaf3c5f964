#pragma once
// CFile: a binary file by descriptor with the framework's open modes. Open
// reports failure through its return value; Read, Write, Seek and the rest
// throw CFileException, whose cause keeps "disk full" apart from other errors.
// Share flags are accepted and ignored: Linux has no mandatory sharing.
// Paths given as CString are stored paths and go through ResolvePath.

#include <cstdint>
#include <filesystem>

#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"

namespace vesk {

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,     // create, truncating an existing file unless modeNoTruncate
        modeNoTruncate = 0x2000,
        typeText = 0x4000,       // no line-end translation on Linux; accepted for callers
        typeBinary = 0x8000,
        modeCreateNew = 0x10000, // with modeCreate: fail when the file exists
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const CString& path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual bool Open(const CString& path, unsigned flags, CFileException* error = nullptr);
    // A Linux path, used as it is.
    bool OpenPath(const std::filesystem::path& path, unsigned flags, CFileException* error = nullptr);

    // Reads up to count bytes; fewer only at the end of the file.
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual std::uint64_t Seek(std::int64_t offset, unsigned from);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing, for clean-up after an error.
    virtual void Abort();

    bool IsOpen() const { return fd_ >= 0; }
    CString GetFilePath() const { return path_; }
    const std::filesystem::path& GetNativePath() const { return native_; }

    // Framework-style helpers that throw CFileException.
    static void Remove(const CString& path);
    static void Rename(const CString& from, const CString& to);

protected:
    [[noreturn]] void throwErrno(int e) const;

    int fd_ = -1;
    CString path_;
    std::filesystem::path native_;
};

}  // namespace vesk
