#pragma once
// TStream and its two kinds, as the component library had them: a memory
// stream and a file stream. Read answers what it could read; ReadBuffer and
// WriteBuffer throw EReadError / EWriteError when the whole count did not move,
// and a file that cannot be opened throws EFOpenError. Share modes are accepted
// and ignored: Linux has no mandatory sharing.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

namespace vesk {

class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    EFOpenError(const std::string& message, int osError) : EStreamError(message), osError_(osError) {}
    int osError() const { return osError_; }

private:
    int osError_;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int64_t Size() const = 0;
    // Cuts or extends the stream; the position stays unless it lay beyond the end.
    virtual void SetSize(std::int64_t size) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t p) { Seek(p, TSeekOrigin::soBeginning); }
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    void WriteBuffer(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    // Copies count bytes from source's position (all of source from 0 when count is 0).
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
    // The bytes from the position to the end.
    std::string ReadRest();
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
    void SetSize(std::int64_t size) override;

    const std::string& Data() const { return data_; }
    std::string TakeData();
    void Clear() { data_.clear(); pos_ = 0; }
    void LoadFromFile(const CString& storedPath);

private:
    std::string data_;
    std::int64_t pos_ = 0;
};

// Open modes; the share flags are kept for callers and mean nothing here.
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,  // create, or truncate an existing file
};

class TFileStream : public TStream {
public:
    // A stored (Windows or Linux) path; throws EFOpenError.
    TFileStream(const CString& storedPath, unsigned mode);
    TFileStream(const std::filesystem::path& path, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;
    // Pushes written bytes to the disk; throws EWriteError.
    void Flush();

    const std::filesystem::path& FileName() const { return path_; }

private:
    void open(unsigned mode);

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace vesk
