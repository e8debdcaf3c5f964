/*
 * Finds the version record inside a 64-bit ELF program without running it. ReadVersionStamp goes
 * from the file header to the section table, from there to the section name table, then to the
 * section named kSectionName, and scans that for a marked record. FileBytes checks each range
 * against the file size and Cursor decodes the bytes, so offsets and sizes taken from the file are
 * tested before use. A file that is not of this form or has no such section gives notFound; a
 * damaged structure gives badFormat.
 */
#include "editor/shell/VersionStamp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk {

namespace {

constexpr std::string_view kSectionName = ".vesk_version";
constexpr std::string_view kMarker = "VESKVER1";
// 60 bytes: the 8-byte marker and thirteen 32-bit fields.
constexpr std::size_t kRecordSize = 8 + 13 * 4;

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kSectionNoBits = 8;  // occupies no bytes in the file
constexpr std::uint16_t kExtendedIndex = 0xFFFF;
// Bounds well above any real program, so that a damaged header cannot make us
// read or allocate gigabytes.
constexpr std::uint64_t kMaxSections = 1u << 20;
constexpr std::uint64_t kMaxNameTable = 16u << 20;
constexpr std::uint64_t kMaxStampSection = 64u << 10;

// Little-endian fields from a span with a sticky failure: the first read past
// the end marks the cursor bad and every later read gives 0.
class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    void seek(std::size_t pos)
    {
        // A position equal to the size is allowed; only a read from there fails. A refused seek
        // leaves pos_ alone, so pos_ never exceeds the size.
        if (pos > bytes_.size())
            ok_ = false;
        else
            pos_ = pos;
    }
    std::uint64_t read(std::size_t width)
    {
        // The subtraction cannot wrap, because pos_ stays within the span.
        if (!ok_ || width > bytes_.size() - pos_) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        // The lowest byte comes first: 34 12 in the file gives 0x1234, whatever the byte order of
        // the machine.
        for (std::size_t i = 0; i < width; ++i)
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += width;
        return v;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(read(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(read(4)); }
    std::uint64_t u64() { return read(8); }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

struct SectionHeader {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t link = 0;
};

// Owns the descriptor for its lifetime. Copying is deleted because two owners would close the same
// descriptor.
class FileBytes {
public:
    explicit FileBytes(const std::filesystem::path& path) : path_(path)
    {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // Anything but a regular file keeps size 0, so open() may answer true while every read of
        // one byte or more fails the range check.
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileBytes()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool open() const { return fd_ >= 0; }

    // Reads exactly [offset, offset + count) or fails; the range is checked
    // against the file's size before anything is allocated.
    Result<std::vector<unsigned char>> read(std::uint64_t offset, std::uint64_t count)
    {
        // Compared by subtraction because offset + count could wrap. With 100 bytes, offset 90 and
        // count 20, 20 exceeds the 10 that are left and the read is refused.
        if (offset > size_ || count > size_ - offset)
            return Error::badFormat(path_.string() + ": range outside the file");
        std::vector<unsigned char> out(static_cast<std::size_t>(count));
        std::size_t done = 0;
        while (done < out.size()) {
            // pread may deliver fewer bytes than asked, so the loop continues at `done` until the
            // buffer is full.
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Error::os("pread " + path_.string());
            // The range was inside the file when it was opened, so an early end means that the
            // file has since become shorter.
            if (n == 0)
                return Error::endOfData(path_.string());
            done += static_cast<std::size_t>(n);
        }
        return out;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

Result<SectionHeader> ReadSectionHeader(FileBytes& file, std::uint64_t tableOffset, std::uint64_t entrySize,
                                        std::uint64_t index)
{
    // Entries lie entrySize apart but only the first 64 bytes of each are decoded, so larger
    // entries work too. The caller must rule out overflow of this sum.
    auto bytes = file.read(tableOffset + index * entrySize, kSectionHeaderSize);
    if (!bytes)
        return std::move(bytes).takeError();
    Cursor c(*bytes);
    SectionHeader h;
    h.name = c.u32();
    h.type = c.u32();
    // Skips the 8-byte flags and 8-byte address that follow name and type. The last field read
    // ends at byte 44 of 64, so the cursor cannot fail here.
    c.seek(24);
    h.offset = c.u64();
    h.size = c.u64();
    h.link = c.u32();
    return h;
}

}  // namespace

Result<FixedVersionBlock> ReadVersionStamp(const std::filesystem::path& path)
{
    FileBytes file(path);
    if (!file.open())
        return Error::os("open " + path.string());

    // A file too short for the header counts as having no stamp, not as a damaged one.
    auto headerBytes = file.read(0, kElfHeaderSize);
    if (!headerBytes)
        return Error::notFound(path.string() + ": not an ELF file");
    const auto& h = *headerBytes;
    // Only the 64-bit little-endian form that this suite builds is read.
    if (h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F' || h[4] != 2 || h[5] != 1)
        return Error::notFound(path.string() + ": not a 64-bit little-endian ELF file");

    Cursor c(h);
    // In the ELF64 header the section table's offset is at byte 40; entry size, entry count and
    // name table index follow each other from byte 58 to the end at 64.
    c.seek(40);
    const std::uint64_t tableOffset = c.u64();
    c.seek(58);
    const std::uint64_t entrySize = c.u16();
    std::uint64_t count = c.u16();
    std::uint64_t namesIndex = c.u16();
    if (tableOffset == 0)
        return Error::notFound(path.string() + ": no section headers");
    if (entrySize < kSectionHeaderSize)
        return Error::badFormat(path.string() + ": section header entries too small");
    // Beyond 0xFF00 sections the real count and the name table's index live in
    // section 0.
    if (count == 0 || namesIndex == kExtendedIndex) {
        // Index 0 adds nothing to tableOffset, so this read needs no overflow check first.
        auto first = ReadSectionHeader(file, tableOffset, entrySize, 0);
        if (!first)
            return std::move(first).takeError();
        if (count == 0)
            count = first->size;
        if (namesIndex == kExtendedIndex)
            namesIndex = first->link;
    }
    // Also refuses a count that is still 0, since no index is below it. The cap keeps count *
    // entrySize under 2^36 (at most 2^20 times 65535), so the product in the next check cannot
    // overflow.
    if (count > kMaxSections || namesIndex >= count)
        return Error::badFormat(path.string() + ": implausible section counts");
    // The table's end must not wrap; the file size check in each read does the rest.
    if (tableOffset > UINT64_MAX - count * entrySize)
        return Error::badFormat(path.string() + ": section table outside the file");

    auto names = ReadSectionHeader(file, tableOffset, entrySize, namesIndex);
    if (!names)
        return std::move(names).takeError();
    // A section without bytes in the file has no names to read, and the size limit holds before
    // the buffer is allocated.
    if (names->type == kSectionNoBits || names->size > kMaxNameTable)
        return Error::badFormat(path.string() + ": bad section name table");
    auto nameBytes = file.read(names->offset, names->size);
    if (!nameBytes)
        return std::move(nameBytes).takeError();
    const std::string_view nameTable(reinterpret_cast<const char*>(nameBytes->data()), nameBytes->size());

    // Starts at 1 because ELF reserves entry 0, which names no real section.
    for (std::uint64_t i = 1; i < count; ++i) {
        auto s = ReadSectionHeader(file, tableOffset, entrySize, i);
        if (!s)
            return std::move(s).takeError();
        // The name must end inside the table, terminator included.
        if (s->name >= nameTable.size())
            continue;
        const std::string_view rest = nameTable.substr(s->name);
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos || rest.substr(0, end) != kSectionName)
            continue;
        // From here the name has matched, so a problem is an error and the search does not go on
        // to other sections.
        if (s->type == kSectionNoBits || s->size < kRecordSize || s->size > kMaxStampSection)
            return Error::badFormat(path.string() + ": bad version section");
        auto body = file.read(s->offset, s->size);
        if (!body)
            return std::move(body).takeError();
        // Records are 4-byte aligned; the first one with marker and signature wins.
        for (std::size_t at = 0; at + kRecordSize <= body->size(); at += 4) {
            // A section of 64 bytes is tried at 0 and at 4. A marker whose fields lack the
            // signature does not end the scan.
            if (std::memcmp(body->data() + at, kMarker.data(), kMarker.size()) != 0)
                continue;
            // The span covers exactly the 13 fields, so r.ok() would turn false if the block ever
            // asked for more.
            Cursor r(std::span<const unsigned char>(body->data() + at + kMarker.size(), 13 * 4));
            FixedVersionBlock block;
            for (auto& f : block.fields)
                f = r.u32();
            if (r.ok() && block.signature() == FixedVersionBlock::kSignature)
                return block;
        }
        return Error::badFormat(path.string() + ": version section without a record");
    }
    return Error::notFound(path.string() + ": no version record");
}

}  // namespace vesk
