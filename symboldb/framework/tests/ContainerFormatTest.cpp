// The container bytes: headers, index walks and data records, from fixtures
// built here byte by byte, broken ones included.

#include <gtest/gtest.h>

#include <zlib.h>

#include "platform/components/Streams.h"
#include "symboldb/framework/ContainerFormat.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwError.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// The fields add up to exactly 66 bytes: magic at 0, data start at 4, index start at 8, record
// count at 12, tag at 16, checksum at 18, then 46 zeros. The smallest file that reads is
// firstHeader(66, 66, 0), where data and index both begin right where the header ends.
std::string firstHeader(std::uint32_t dataStart, std::uint32_t indexStart, std::int32_t count, std::uint16_t tag = 0)
{
    Bytes h;
    // 0xBEEF sits in the checksum slot without being computed, so a reader that began to verify
    // the sum would refuse these fixtures.
    h.raw("DWDB").u32(dataStart).u32(indexStart).u32(static_cast<std::uint32_t>(count)).u16(tag).u16(0xBEEF).zeros(46);
    return h.b;
}

// Here 36 bytes of fields and 30 zeros give the same 66 bytes. The checksum slot comes first, at
// offset 4, and holds 0xDEADBEEF uncomputed; version is at 8, the tag at 12 as 32 bits, and the
// code index start at 32.
std::string secondHeader(std::int32_t dataEntries, std::uint32_t dataStart, std::uint32_t dataIndexStart,
                         std::int32_t count, std::uint32_t codeIndexStart, std::uint32_t version = 2)
{
    Bytes h;
    h.raw("DWD2").u32(0xDEADBEEF).u32(version).u32(0x1234).u32(static_cast<std::uint32_t>(dataEntries));
    h.u32(dataStart).u32(dataIndexStart).u32(static_cast<std::uint32_t>(count)).u32(codeIndexStart).zeros(30);
    return h.b;
}

// The length word counts the stored bytes without itself, so record("een") takes 7 bytes in the
// file and the next record starts 7 further on.
std::string record(std::string_view stored)
{
    Bytes r;
    r.u32(static_cast<std::uint32_t>(stored.size())).raw(stored);
    return r.b;
}

// Errors from the reader pass through to the caller, and headerOut is then left as it was, since
// the copy is made after a successful read.
TLoadedIndex readIndex(const std::string& file, TContainerHeader* headerOut = nullptr)
{
    TMemoryStream s(file);
    TContainerHeader h;
    auto index = ReadContainerIndex(s, h);
    if (headerOut)
        *headerOut = h;
    return index;
}

// An empty result means the file was read without an EDwError. An exception of another type is not
// caught and fails the calling test.
std::string errorOf(const std::string& file)
{
    try {
        readIndex(file);
    } catch (const EDwError& e) {
        return e.what();
    }
    return "";
}

std::string zlibOf(std::string_view s)
{
    // compressBound gives the worst-case size; compress2 then overwrites n with the real one, and
    // the resize below cuts the unused tail that would otherwise count as stored bytes.
    uLongf n = compressBound(static_cast<uLong>(s.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()),
              static_cast<uLong>(s.size()), 6);
    out.resize(n);
    return out;
}

}  // namespace

TEST(ContainerChecksums, KnownVectors)
{
    EXPECT_EQ(HeaderSum("abc"), 0x0262);
    // This is not what zlib's crc32 gives for "abc" (0x352441C2), so the two functions cannot be
    // swapped for each other.
    EXPECT_EQ(UpdateCRC32(0, "abc"), 0xCA6598D0u);
    // With length 0 the running value comes back unchanged, so an empty piece in a chain of
    // updates has no effect.
    EXPECT_EQ(UpdateCRC32(0x1234, "abc", 0), 0x1234u);
    TMemoryStream empty;
    EXPECT_EQ(StreamCRC32(empty), 0u);
    // From the stream's position on, in pieces, the same as over the buffer.
    std::string big(100000, 'x');
    // One different byte far into the buffer makes the result depend on where the pieces fall,
    // which a run of equal bytes would show less well.
    big[77777] = 'y';
    TMemoryStream s("ab" + big);
    s.SetPosition(2);
    EXPECT_EQ(StreamCRC32(s), UpdateCRC32(0, big));
}

TEST(ContainerHeader, BrokenHeadersAreRefusedWithTheirText)
{
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    // Padding that makes the file long enough for its offsets, so that a case fails on their order
    // and not because they point past the end.
    const std::string tail(64, '\0');
    // Most cases break one rule and keep the rest valid. For example, firstHeader(66, 67, 0) is a
    // 66-byte file whose index starts one byte past its end. In the case with the code index
    // before the data index, the file has 66 + 128 = 194 bytes and the one 64-byte data entry at
    // 130 ends exactly there, which leaves the order as the fault.
    const Case cases[] = {
        {"empty", "", msg::kInvalidSize},
        {"65 bytes", firstHeader(66, 66, 0).substr(0, 65), msg::kInvalidSize},
        {"other magic", "DWDX" + std::string(62, '\0'), msg::kNotDw},
        {"data start inside header", firstHeader(60, 66, 0), msg::kBadHeader},
        {"index before data", firstHeader(100, 80, 0) + tail, msg::kBadHeader},
        {"index past the end", firstHeader(66, 67, 0), msg::kBadHeader},
        {"negative count", firstHeader(66, 66, -1), msg::kBadHeader},
        {"2: code index past the end", secondHeader(0, 66, 66, 0, 67), msg::kBadHeader},
        {"2: data index past the end", secondHeader(0, 66, 70, 0, 66), msg::kBadHeader},
        {"2: code index before data index", secondHeader(1, 66, 130, 0, 66) + tail + tail, msg::kBadHeader},
        {"2: negative data entries", secondHeader(-1, 66, 66, 0, 66), msg::kBadHeader},
        {"2: negative count", secondHeader(0, 66, 66, -5, 66), msg::kBadHeader},
        {"2: data start inside header", secondHeader(0, 65, 66, 0, 66), msg::kBadHeader},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.file), c.message) << c.what;
}

TEST(ContainerHeader, ChecksumsAndVersionAreNotTested)
{
    TContainerHeader h;
    auto first = readIndex(firstHeader(66, 66, 0, 0xABCD), &h);
    EXPECT_EQ(h.format, TContainerFormat::First);
    EXPECT_EQ(h.tag, 0xABCD);
    EXPECT_TRUE(first.codes.empty());

    // Version 7 replaces the usual 2 and the header still reads; the format is told from the magic
    // alone.
    readIndex(secondHeader(0, 66, 66, 0, 66, 7), &h);
    EXPECT_EQ(h.format, TContainerFormat::Second);
    EXPECT_EQ(h.tag, 0x1234);
}

TEST(ContainerIndex, FirstFormatWalkSkipsOddRecordsAndSignExtendsCodes)
{
    const std::string data = record("een") + record("twee");
    // "een" takes 7 bytes and "twee" 8, so the records lie at 66 and 73 and the index starts at 66
    // + 15 = 81. The offsets written into the index records below must follow if these texts
    // change.
    const std::uint32_t indexStart = 66 + static_cast<std::uint32_t>(data.size());
    std::string index = indexRecord(64, 9, 5, 66, 3, 3, "een.bmp", smStored);
    index += Bytes().u32(24).zeros(20).b;  // a record of another length, skipped by its length
    // The first format keeps the code in 16 bits and the reader takes it as signed: 40000 becomes
    // 40000 - 65536 = -25536.
    index += indexRecord(64, 9, static_cast<std::uint16_t>(40000), 73, 4, 4, "twee.bmp", smStored);
    index += std::string(40, '\x01');  // too short for a record: the walk ends
    auto loaded = readIndex(firstHeader(66, indexStart, 2) + data + index);
    ASSERT_EQ(loaded.codes.size(), 2u);
    EXPECT_EQ(loaded.codes[0].cc, 5);
    EXPECT_EQ(loaded.codes[1].cc, -25536);
    // Data ids count the accepted records, whatever the file's id field says.
    EXPECT_EQ(loaded.codes[1].dataId, 2);
    ASSERT_EQ(loaded.data.size(), 2u);
    EXPECT_EQ(loaded.data[1].Id, 2);
    EXPECT_EQ(loaded.data[1].Offset, 73u);
    EXPECT_EQ(loaded.data[1].Description, "twee.bmp");
}

// The header announces one record, yet the refused cases must fail on the second, so the walk goes
// on by record lengths and does not stop at the announced count.
TEST(ContainerIndex, MalformedLengthsEndTheWalk)
{
    struct Case {
        const char* what;
        std::uint32_t length;
        bool refused;  // a length that never moves on is the container's error
        size_t entries;
    };
    // The bad length stands at 70 + 64 = 134. A length of 3 leads to 137, where the last byte of
    // that length word and three zeros read as length 0, and that is refused. A length of 63 leads
    // to 197, where 11 bytes are left, too few for a record, so the walk ends quietly.
    const Case cases[] = {
        {"zero", 0, true, 1},
        {"points back", 0xFFFFFFF0u, true, 1},
        {"three, landing on zeros", 3, true, 1},
        {"past the end", 0x7FFFFFF0u, false, 1},
        {"just short of a record", 63, false, 1},
    };
    for (const auto& c : cases) {
        std::string index = indexRecord(64, 1, 1, 66, 0, 0, "", smStored);
        index += Bytes().u32(c.length).zeros(60).b;
        index += indexRecord(64, 1, 2, 66, 0, 0, "", smStored).substr(0, 10);
        // record("") is a bare 4-byte length word, which puts the index at 66 + 4 = 70.
        const std::string file = firstHeader(66, 70, 1) + record("") + index;
        if (c.refused) {
            EXPECT_EQ(errorOf(file), msg::kCorrupt) << c.what;
        } else {
            EXPECT_GE(readIndex(file).codes.size(), c.entries) << c.what;
        }
    }
}

TEST(ContainerIndex, SecondFormatReadsBothIndexesAndSkipsBadCodeRecords)
{
    const std::string data = record("abc");
    const std::uint32_t dataIndexStart = 66 + static_cast<std::uint32_t>(data.size());
    std::string dataIndex = indexRecord(64, 7, 0, 66, 3, 3, "abc", smStored);
    Bytes codes;
    // A code record is 16 bytes: its length, the code, a word these tests do not check, and the
    // data id. Codes have 32 bits here, so 100000 fits, which the first format could not hold.
    codes.u32(16).u32(100000).u32(1).u32(7);
    codes.u32(20).zeros(16);  // skipped by its length
    codes.u32(16).u32(static_cast<std::uint32_t>(-3)).u32(1).u32(7);
    codes.u32(16).zeros(4);  // cut short: ignored
    // The data index holds one 64-byte entry, so the code index starts 64 bytes after it, at 73 +
    // 64 = 137.
    const std::string file = secondHeader(1, 66, dataIndexStart, 2, dataIndexStart + 64) + data + dataIndex + codes.b;
    auto loaded = readIndex(file);
    ASSERT_EQ(loaded.data.size(), 1u);
    // In this format the id comes from the file, unlike the first format, where ids are counted.
    // Code records refer to it, so it has to be kept as 7.
    EXPECT_EQ(loaded.data[0].Id, 7);
    ASSERT_EQ(loaded.codes.size(), 2u);
    EXPECT_EQ(loaded.codes[0].cc, 100000);
    EXPECT_EQ(loaded.codes[1].cc, -3);
    EXPECT_EQ(loaded.codes[1].dataId, 7);
}

TEST(ContainerRecord, ReadingChecksEveryLengthAndSize)
{
    const std::string item = std::string(5000, 'a') + "einde";
    const std::string packed = zlibOf(item);
    // The index start of 0 would not get past ReadContainerIndex, but these calls bypass the
    // header: ReadDataRecord is given an entry and the end of the record area directly.
    const std::string file = firstHeader(66, 0, 0) + record("plain") + record(packed);
    // Skips the header, then the length word and five bytes of "plain": the packed record starts
    // at 75.
    const std::uint32_t second = 66 + 4 + 5;
    const std::uint64_t end = file.size();
    auto entry = [](std::uint32_t offset, std::uint32_t itemSize, std::uint32_t storedSize, std::uint8_t method) {
        TDataIndexEntry e;
        e.Offset = offset;
        e.ItemSize = itemSize;
        e.StoredSize = storedSize;
        e.Method = method;
        return e;
    };
    const auto packedSize = static_cast<std::uint32_t>(packed.size());
    const auto itemSize = static_cast<std::uint32_t>(item.size());
    struct Case {
        const char* what;
        TDataIndexEntry e;
        const char* message;  // nullptr: reads
    };
    // The entry's stored size has to equal the length word in the file before the method matters.
    // The last case has the right length, 5, and so gets as far as the unknown method. Deflate
    // cannot expand beyond about 1032 to 1, so an item size of 1033 times the stored size is
    // impossible.
    const Case cases[] = {
        {"stored", entry(66, 5, 5, smStored), nullptr},
        {"deflated", entry(second, itemSize, packedSize, smDeflated), nullptr},
        {"length word differs", entry(66, 5, 4, smStored), msg::kStoredLen},
        {"offset inside the header", entry(10, 5, 5, smStored), msg::kStoredLen},
        {"offset past the record area", entry(second + 4, 5, 5, smStored), msg::kStoredLen},
        {"huge stored size", entry(66, 5, 0xFFFFFFF0u, smStored), msg::kStoredLen},
        {"inflates to more than said", entry(second, itemSize - 1, packedSize, smDeflated), msg::kInflateSize},
        {"inflates to less than said", entry(second, itemSize + 1, packedSize, smDeflated), msg::kInflateSize},
        {"item size beyond any item", entry(second, 0xFFFFFFFFu, packedSize, smDeflated), msg::kInflateSize},
        {"item size beyond what deflate can pack in the stored bytes", entry(second, packedSize * 1033, packedSize, smDeflated),
         msg::kInflateSize},
        {"not a zlib stream", entry(66, 5, 5, smDeflated), msg::kInflateSize},
        {"unknown method", entry(66, 5, 5, 7), msg::kUnknownMethod},
    };
    for (const auto& c : cases) {
        TMemoryStream s(file);
        try {
            auto got = ReadDataRecord(s, c.e, end);
            EXPECT_EQ(c.message, nullptr) << c.what;
            ASSERT_TRUE(got.has_value()) << c.what;
            EXPECT_EQ(*got, c.e.Method == smStored ? std::string("plain") : item) << c.what;
        } catch (const EDwError& e) {
            // A null message means the case should have read, so an error here ends the test and
            // prints its text; EXPECT_STREQ after it needs a real string.
            ASSERT_NE(c.message, nullptr) << c.what << ": " << e.what();
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
    TMemoryStream s(file);
    // smCompressed is a known method without a reader result: it gives an empty optional instead
    // of an error, and callers must test for that.
    EXPECT_FALSE(ReadDataRecord(s, entry(66, 5, 5, smCompressed), end).has_value());
}

TEST(ContainerRecord, InflateStopsAtTheStatedSize)
{
    // A small stream that would inflate to 8 MiB is cut off right after the stated size.
    const std::string bomb = zlibOf(std::string(8u << 20, '\0'));
    try {
        InflateBounded(bomb, 1000);
        // FAIL returns from the test and throws nothing, so the handler below cannot take it for
        // the expected error.
        FAIL() << "no error";
    } catch (const EDwError& e) {
        EXPECT_STREQ(e.what(), msg::kInflateSize);
    }
    // Deflate's densest packing still reads: the bound on the stated size is not tighter than deflate itself.
    EXPECT_EQ(InflateBounded(bomb, 8u << 20).size(), 8u << 20);
}

TEST(ContainerHeader, BuiltHeadersCarryTheirChecksums)
{
    TContainerHeader h;
    h.format = TContainerFormat::First;
    h.tag = 0x0102;
    h.indexStart = 1000;
    h.recordCount = 3;
    const std::string first = BuildHeader({}, h);
    ASSERT_EQ(first.size(), 66u);
    // The sum covers bytes 0 to 17 and 20 to 64. It leaves out its own two bytes at 18 and also
    // the last byte of the header, 65.
    std::string covered = first.substr(0, 18) + first.substr(20, 45);
    EXPECT_EQ(static_cast<unsigned>(static_cast<unsigned char>(first[18]) | (static_cast<unsigned char>(first[19]) << 8)),
              HeaderSum(covered));

    h.format = TContainerFormat::Second;
    h.dataEntryCount = 2;
    // Two data entries of 64 bytes after the index start: 1000 + 128 = 1128.
    h.codeIndexStart = 1128;
    const std::string second = BuildHeader(first, h);  // the other format's header is not carried over
    EXPECT_EQ(second.substr(0, 4), "DWD2");
    // The CRC covers everything after itself, bytes 8 to 65, which is 58 bytes. Magic and CRC are
    // outside it.
    EXPECT_EQ(u32At(second, 4), UpdateCRC32(0, second.data() + 8, 58));
    EXPECT_EQ(u32At(second, 8), 2u);
    EXPECT_EQ(u32At(second, 12), 0x0102u);
    EXPECT_EQ(u32At(second, 32), 1128u);
}
