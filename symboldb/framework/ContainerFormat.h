#pragma once
// The bytes of the container files "DWDB" (first format) and "DWD2" (second
// format): the 66-byte header, the index records and the data records, with
// every count, offset and length checked against the file before use. The
// record store is the only user; these routines keep no state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

constexpr std::uint32_t kHeaderSize = 66;
constexpr std::uint32_t kIndexRecordSize = 64;
constexpr std::uint32_t kCodeRecordSize = 16;
constexpr int kDescriptionMax = 30;
// No stored item is larger; a bigger size in an index is a broken file, not a reason to allocate.
constexpr std::uint32_t kMaxItemSize = 256u * 1024 * 1024;

enum class TContainerFormat : int { First = 1, Second = 2 };

enum TStoreMethod : std::uint8_t { smStored = 0, smCompressed = 1, smDeflated = 2 };
extern const char* const kStoreMethodNames[3];

// The fixed English texts of the format's failures.
namespace msg {
inline constexpr const char* kInvalidSize = "Invalid database size";
inline constexpr const char* kNotDw = "Not a DW database";
inline constexpr const char* kBadHeader = "Error in database header";
inline constexpr const char* kStoredLen = "Error in database, StoredLen <> IndexLen";
inline constexpr const char* kInflateSize = "Error in database, data did not inflate to original size";
inline constexpr const char* kUnknownMethod = "Error in Index: unknown compression algorithm code";
inline constexpr const char* kCorrupt = "database file is corrupt";
}  // namespace msg

struct TDataIndexEntry {
    std::int32_t Id = -1;
    std::int32_t RefCount = 0;
    std::uint32_t Offset = 0;
    std::uint32_t ItemSize = 0;
    std::uint32_t StoredSize = 0;
    CString Description;  // at most 30 characters
    std::uint8_t Method = smStored;
    std::uint32_t ItemCrc = 0;
    std::uint32_t StoredCrc = 0;
};

struct TContainerHeader {
    TContainerFormat format = TContainerFormat::First;
    std::uint16_t tag = 0;
    std::uint32_t dataStart = kHeaderSize;
    // The first format's IndexStart, the second format's DataIndexStart: the end of the record area.
    std::uint32_t indexStart = kHeaderSize;
    std::uint32_t codeIndexStart = kHeaderSize;
    std::int32_t dataEntryCount = 0;
    std::int32_t recordCount = 0;
};

// One index entry as read: a concept code and the id of its data record.
struct TLoadedCode {
    std::int32_t cc;
    std::int32_t dataId;
};

struct TLoadedIndex {
    std::vector<TLoadedCode> codes;
    std::vector<TDataIndexEntry> data;
};

std::uint16_t HeaderSum(const unsigned char* bytes, std::size_t count);
inline std::uint16_t HeaderSum(std::string_view b)
{
    return HeaderSum(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

// Checks the header against the file size; throws EDwError with the format's text.
TContainerHeader ParseHeader(std::string_view bytes, std::uint64_t fileSize);
// Reads the header and the index of a container stream.
TLoadedIndex ReadContainerIndex(TStream& stream, TContainerHeader& header);

// A header of the given format: the old 66 bytes are kept where the format keeps
// them, or a fresh header when they are not of this format.
std::string BuildHeader(std::string_view oldHeader, const TContainerHeader& h);

std::string EncodeFirstIndexRecord(std::int32_t cc, std::int32_t syn, std::int32_t dataId, const TDataIndexEntry& d);
std::string EncodeDataIndexRecord(const TDataIndexEntry& d);
std::string EncodeCodeRecord(std::int32_t cc, std::int32_t syn, std::int32_t dataId);

// The item of one data record; none for the method "Compressed". endOfData
// bounds the record area. Throws EDwError.
std::optional<std::string> ReadDataRecord(TStream& stream, const TDataIndexEntry& entry, std::uint64_t endOfData);
// The stored bytes of one record, checked against the record area.
std::string ReadStoredBytes(TStream& stream, const TDataIndexEntry& entry, std::uint64_t endOfData);
// Throws unless the record, its length word included, lies inside the record area.
void CheckStoredRange(const TDataIndexEntry& entry, std::uint64_t endOfData);
// The stored bytes of a record read whole, length word first; throws when the word disagrees with the entry.
std::string_view StoredBytesOf(std::string_view record, const TDataIndexEntry& entry);
// What a record's stored bytes hold, as ReadDataRecord gives it. Throws EDwError.
std::optional<std::string> DecodeStoredBytes(const TDataIndexEntry& entry, std::string_view stored);

std::string Deflate(std::string_view item, int level);
// Inflates a zlib stream, refusing any output beyond itemSize.
std::string InflateBounded(std::string_view stored, std::uint32_t itemSize);

}  // namespace vesk::glarvin
