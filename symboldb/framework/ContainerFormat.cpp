/*
 * Translates between the bytes of a container file and the header, index and data entry structs,
 * for both the "DWDB" and the "DWD2" layout. Reading starts with ReadContainerIndex, which has
 * ParseHeader check the region offsets and then walks the index records; the entries it yields
 * tell ReadDataRecord where an item's bytes lie and how to decode them. Writing goes the other way
 * through Deflate, the Encode functions and BuildHeader, which needs the final index offsets and
 * counts. Integers on disk are little-endian, and broken input is mostly answered with an
 * EDwError.
 */
#include "symboldb/framework/ContainerFormat.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwError.h"

namespace vesk::glarvin {

const char* const kStoreMethodNames[3] = {"Stored", "Compressed", "Deflated"};

namespace {

constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Reads little-endian from the highest byte down, so the bytes 78 56 34 12 give 0x12345678.
// Nothing checks the range here: the caller must make sure that four bytes follow at.
std::uint32_t u32At(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::int32_t i32At(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(u32At(b, at)); }

// The result is signed, so a stored 0xFFFF comes back as -1 and 0x9C40 as -25536, not 40000.
std::int16_t i16At(std::string_view b, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

void putU32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putU16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The description field: a length byte and 30 character bytes. A length above 30 is a broken file; it is cut.
CString descriptionAt(std::string_view b, std::size_t at)
{
    const std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(b[at]), kDescriptionMax);
    return CString(b.substr(at + 1, len));
}

// Cuts a longer text to its first 30 bytes, so the field ends at offset 54 of an index record and
// cannot run into the method byte at 55. Bytes behind a shorter text are left as they are, which
// is zero in a freshly made record.
void putDescription(std::string& b, std::size_t at, const CString& d)
{
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(d.GetLength()), kDescriptionMax);
    b[at] = static_cast<char>(len);
    std::memcpy(b.data() + at + 1, d.c_str(), len);
}

// The fields a first-format index record and a data index record share, from offset 12 on.
void readDataFields(std::string_view r, TDataIndexEntry& d)
{
    d.Offset = u32At(r, 12);
    d.ItemSize = u32At(r, 16);
    d.StoredSize = u32At(r, 20);
    d.Description = descriptionAt(r, 24);
    d.Method = static_cast<std::uint8_t>(r[55]);
    d.ItemCrc = u32At(r, 56);
    d.StoredCrc = u32At(r, 60);
}

// Must mirror readDataFields offset for offset. The last field ends at byte 63, so r has to be
// sized to at least 64 bytes beforehand.
void putDataFields(std::string& r, const TDataIndexEntry& d)
{
    putU32(r, 12, d.Offset);
    putU32(r, 16, d.ItemSize);
    putU32(r, 20, d.StoredSize);
    putDescription(r, 24, d.Description);
    r[55] = static_cast<char>(d.Method);
    putU32(r, 56, d.ItemCrc);
    putU32(r, 60, d.StoredCrc);
}

// Walks index records of one fixed length. A record of another length is skipped
// by its length; a length of 0 or less would never move on, so it ends the read.
template <class F>
void walkRecords(std::string_view bytes, std::uint32_t recordSize, F&& onRecord)
{
    std::uint64_t p = 0;
    // Fewer than four bytes left cannot hold a length word and are ignored as a tail.
    while (bytes.size() - p >= 4) {
        const std::int32_t len = i32At(bytes, p);
        if (len <= 0)
            throw EDwError(msg::kCorrupt);
        // A record of the right length that is cut off by the end of the area is not handed on.
        if (static_cast<std::uint32_t>(len) == recordSize && bytes.size() - p >= recordSize)
            onRecord(bytes.substr(p, recordSize));
        p += static_cast<std::uint32_t>(len);
        // Leaving here keeps the unsigned bytes.size() - p from wrapping. In an area of 100 bytes
        // with two lengths of 60, p goes to 60 and then to 120, and the walk ends.
        if (p > bytes.size())
            break;
    }
}

// An empty or reversed range gives an empty string, which the walk treats as an index without
// records. A short read throws, so callers never see a partly filled buffer.
std::string readRange(TStream& stream, std::uint64_t from, std::uint64_t to)
{
    if (to <= from)
        return {};
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    stream.SetPosition(static_cast<std::int64_t>(from));
    if (stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size())) != static_cast<std::int64_t>(bytes.size()))
        throw EDwError(msg::kBadHeader);
    return bytes;
}

}  // namespace

// Xors each byte into the low half and then swaps the halves, which makes the sum depend on byte
// order: 01 02 goes 0x0100, then 0x0201, while 02 01 ends at 0x0102.
std::uint16_t HeaderSum(const unsigned char* bytes, std::size_t count)
{
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum ^= bytes[i];
        sum = static_cast<std::uint16_t>((sum << 8) | (sum >> 8));
    }
    return sum;
}

// The size check comes first because the fixed offsets below are read unchecked. fileSize bounds
// the region offsets, so that later reads of the index allocate no more than the file holds.
TContainerHeader ParseHeader(std::string_view b, std::uint64_t fileSize)
{
    if (b.size() < kHeaderSize)
        throw EDwError(msg::kInvalidSize);
    TContainerHeader h;
    const std::string_view magic = b.substr(0, 4);
    if (magic == "DWD2") {
        h.format = TContainerFormat::Second;
        h.tag = static_cast<std::uint16_t>(u32At(b, 12) & 0xFFFF);
        // Counts are read as signed, so a value of 0x80000000 or more turns negative and is
        // refused below.
        h.dataEntryCount = i32At(b, 16);
        h.dataStart = u32At(b, 20);
        h.indexStart = u32At(b, 24);
        h.recordCount = i32At(b, 28);
        h.codeIndexStart = u32At(b, 32);
        // Every region must lie inside the file and in its order; a code index before
        // the data index would make the two walks overlap.
        if (h.dataStart < kHeaderSize || h.dataStart > h.indexStart || h.dataStart > h.codeIndexStart
            || h.indexStart > fileSize || h.codeIndexStart > fileSize || h.dataEntryCount < 0 || h.recordCount < 0
            || h.codeIndexStart < h.indexStart)
            throw EDwError(msg::kBadHeader);
    } else if (magic == "DWDB") {
        h.format = TContainerFormat::First;
        h.dataStart = u32At(b, 4);
        h.indexStart = u32At(b, 8);
        h.recordCount = i32At(b, 12);
        // The upper half of this word holds the header sum that BuildHeader puts at offset 18; the
        // mask drops it.
        h.tag = static_cast<std::uint16_t>(u32At(b, 16) & 0xFFFF);
        // One record carries both code and data in this format, so both indexes start at the same
        // place.
        h.codeIndexStart = h.indexStart;
        if (h.dataStart < kHeaderSize || h.dataStart > h.indexStart || h.indexStart > fileSize || h.recordCount < 0)
            throw EDwError(msg::kBadHeader);
    } else {
        throw EDwError(msg::kNotDw);
    }
    return h;
}

// Fills header as well as the returned index. Codes keep the order of their records in the file,
// and the syn number stored with each one is not read back, so that order is what carries it.
TLoadedIndex ReadContainerIndex(TStream& stream, TContainerHeader& header)
{
    const std::uint64_t size = static_cast<std::uint64_t>(stream.Size());
    std::string head(kHeaderSize, '\0');
    stream.SetPosition(0);
    const std::int64_t got = stream.Read(head.data(), kHeaderSize);
    // A file shorter than a header leaves a short string here, which ParseHeader refuses.
    head.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    header = ParseHeader(head, size);

    TLoadedIndex index;
    if (header.format == TContainerFormat::First) {
        const std::string bytes = readRange(stream, header.indexStart, size);
        std::int32_t n = 0;
        walkRecords(bytes, kIndexRecordSize, [&](std::string_view r) {
            ++n;
            TDataIndexEntry d;
            // Ids are given by position, counting from 1 and only over records of the right
            // length; the id stored at offset 4 is not used. The code entry gets the same number,
            // so each code starts with a data entry of its own.
            d.Id = n;
            readDataFields(r, d);
            index.codes.push_back({i16At(r, 8), n});
            index.data.push_back(std::move(d));
        });
    } else {
        const std::string dataBytes = readRange(stream, header.indexStart, header.codeIndexStart);
        walkRecords(dataBytes, kIndexRecordSize, [&](std::string_view r) {
            TDataIndexEntry d;
            d.Id = i32At(r, 4);
            readDataFields(r, d);
            index.data.push_back(std::move(d));
        });
        const std::string codeBytes = readRange(stream, header.codeIndexStart, size);
        walkRecords(codeBytes, kCodeRecordSize,
                    [&](std::string_view r) { index.codes.push_back({i32At(r, 4), i32At(r, 12)}); });
    }
    return index;
}

// Whatever dataStart h holds, the record area is written as starting right behind the header. The
// checksum goes in last in both formats, since it covers the fields set before it; a new field
// must be put ahead of it.
std::string BuildHeader(std::string_view oldHeader, const TContainerHeader& h)
{
    const char* magic = h.format == TContainerFormat::First ? "DWDB" : "DWD2";
    std::string b(kHeaderSize, '\0');
    // Fields this writer does not set keep what the file holds, when it holds this format.
    if (oldHeader.size() >= kHeaderSize && oldHeader.substr(0, 4) == magic)
        b.assign(oldHeader.substr(0, kHeaderSize));
    std::memcpy(b.data(), magic, 4);
    if (h.format == TContainerFormat::First) {
        putU32(b, 4, kHeaderSize);
        putU32(b, 8, h.indexStart);
        putU32(b, 12, static_cast<std::uint32_t>(h.recordCount));
        putU16(b, 16, h.tag);
        const std::string_view v(b);
        std::string covered(v.substr(0, 18));
        // Bytes 18 and 19 are left out because they hold the sum itself.
        covered.append(v.substr(20, 45));
        putU16(b, 18, HeaderSum(covered));
    } else {
        putU32(b, 8, 2);
        putU32(b, 12, h.tag);
        putU32(b, 16, static_cast<std::uint32_t>(h.dataEntryCount));
        putU32(b, 20, kHeaderSize);
        putU32(b, 24, h.indexStart);
        putU32(b, 28, static_cast<std::uint32_t>(h.recordCount));
        putU32(b, 32, h.codeIndexStart);
        // Covers everything from offset 8 on, which leaves out the magic and this checksum's own
        // four bytes.
        putU32(b, 4, UpdateCRC32(0, b.data() + 8, kHeaderSize - 8));
    }
    return b;
}

// Code and syn are cut to 16 bits. A code from -32768 to 32767 survives the way back through
// i16At, but 40000 would be read as -25536.
std::string EncodeFirstIndexRecord(std::int32_t cc, std::int32_t syn, std::int32_t dataId, const TDataIndexEntry& d)
{
    std::string r(kIndexRecordSize, '\0');
    putU32(r, 0, kIndexRecordSize);
    putU32(r, 4, static_cast<std::uint32_t>(dataId));
    putU16(r, 8, static_cast<std::uint16_t>(cc & 0xFFFF));
    putU16(r, 10, static_cast<std::uint16_t>(syn & 0xFFFF));
    putDataFields(r, d);
    return r;
}

// The reference count is written at offset 8, but ReadContainerIndex does not take it back.
std::string EncodeDataIndexRecord(const TDataIndexEntry& d)
{
    std::string r(kIndexRecordSize, '\0');
    putU32(r, 0, kIndexRecordSize);
    putU32(r, 4, static_cast<std::uint32_t>(d.Id));
    putU32(r, 8, static_cast<std::uint32_t>(d.RefCount));
    putDataFields(r, d);
    return r;
}

std::string EncodeCodeRecord(std::int32_t cc, std::int32_t syn, std::int32_t dataId)
{
    std::string r(kCodeRecordSize, '\0');
    putU32(r, 0, kCodeRecordSize);
    putU32(r, 4, static_cast<std::uint32_t>(cc));
    putU32(r, 8, static_cast<std::uint32_t>(syn));
    putU32(r, 12, static_cast<std::uint32_t>(dataId));
    return r;
}

// An Offset of 1000 with a StoredSize of 20 takes up bytes 1000 to 1023, so endOfData must be at
// least 1024. The sum is done in 64 bits because two large 32-bit fields could otherwise wrap
// round and pass.
void CheckStoredRange(const TDataIndexEntry& e, std::uint64_t endOfData)
{
    // The record, its length word included, must lie inside the record area.
    if (e.Offset < kHeaderSize || std::uint64_t{e.Offset} + 4 + e.StoredSize > endOfData)
        throw EDwError(msg::kStoredLen);
}

// Takes a whole record, length word first, and demands that its real size, its length word and the
// index entry agree. The result is a view into record, so it lives no longer than those bytes.
std::string_view StoredBytesOf(std::string_view record, const TDataIndexEntry& e)
{
    if (record.size() != std::size_t{e.StoredSize} + 4)
        throw EDwError(msg::kStoredLen);
    const auto* word = reinterpret_cast<const unsigned char*>(record.data());
    // The top byte is widened to unsigned before the shift, as a value of 0x80 or more would reach
    // the sign bit of an int.
    const std::uint32_t len = word[0] | (word[1] << 8) | (word[2] << 16) | (std::uint32_t{word[3]} << 24);
    if (len != e.StoredSize)
        throw EDwError(msg::kStoredLen);
    return record.substr(4);
}

std::string ReadStoredBytes(TStream& stream, const TDataIndexEntry& e, std::uint64_t endOfData)
{
    CheckStoredRange(e, endOfData);
    // Length word and bytes in one read; the word is cut off afterwards.
    std::string bytes(std::size_t{e.StoredSize} + 4, '\0');
    stream.SetPosition(e.Offset);
    const std::int64_t n = stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    // Called for its checks alone. A short read shows up here as a wrong record size and throws.
    StoredBytesOf(bytes, e);
    bytes.erase(0, 4);
    return bytes;
}

// No value means that the entry is known but its item cannot be given out, as for smCompressed; an
// unknown method throws instead.
std::optional<std::string> DecodeStoredBytes(const TDataIndexEntry& e, std::string_view stored)
{
    switch (e.Method) {
    case smStored:
        return std::string(stored);
    case smCompressed:
        return std::nullopt;
    case smDeflated:
        return InflateBounded(stored, e.ItemSize);
    default:
        throw EDwError(msg::kUnknownMethod);
    }
}

// The range and length checks run just for the two methods that have bytes to read. For the others
// DecodeStoredBytes gets an empty view, which it does not look at, and the stream stays untouched.
std::optional<std::string> ReadDataRecord(TStream& stream, const TDataIndexEntry& e, std::uint64_t endOfData)
{
    // A record without data, or of an unknown method, has nothing to read.
    if (e.Method != smStored && e.Method != smDeflated)
        return DecodeStoredBytes(e, {});
    return DecodeStoredBytes(e, ReadStoredBytes(stream, e, endOfData));
}

std::string Deflate(std::string_view item, int level)
{
    // compressBound gives the worst case for this length, so the output fits even when the item
    // does not shrink. compress2 then overwrites size with the length really used.
    uLongf size = compressBound(static_cast<uLong>(item.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(item.data()), static_cast<uLong>(item.size()), level);
    if (rc != Z_OK)
        throw EDwError("deflate failed");
    out.resize(size);
    return out;
}

// Succeeds only if the stream reaches its proper end and yields exactly itemSize bytes. Ten stored
// bytes may claim at most 10320. An item of size 0 still needs a complete zlib stream, as empty
// input never reaches Z_STREAM_END.
std::string InflateBounded(std::string_view stored, std::uint32_t itemSize)
{
    // Deflate packs at most 1032 bytes into one, so a larger size is refused before anything is allocated for it.
    if (itemSize > kMaxItemSize || itemSize > kMaxDeflateRatio * std::uint64_t{stored.size()})
        throw EDwError(msg::kInflateSize);
    // Zeroed fields make zlib use its own allocator, and inflateInit reads them, so they must be
    // set before the call.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EDwError(msg::kInflateSize);
    // One byte more than the item may take, so that output beyond it is seen at once.
    std::string out(std::size_t{itemSize} + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
    z.avail_in = static_cast<uInt>(stored.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t room = out.size() - z.total_out;
        // For an itemSize of 100 the buffer has 101 bytes; filling them all proves the stream too
        // long, and the size check after the loop throws.
        if (room == 0)
            break;
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 32768));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;  // the input ended before the stream did
    }
    const std::uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != itemSize)
        throw EDwError(msg::kInflateSize);
    out.resize(itemSize);
    return out;
}

}  // namespace vesk::glarvin
