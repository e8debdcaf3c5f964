/*
 * Checks the version and date texts that CFileInfo gives for a file. Version reading is tried on
 * libraries and a program stamped at build time, and on small ELF images that MiniElf builds in
 * memory and TempDir writes to disk. The damaged images are made from a good one by changing one
 * thing at a time, and each must give an empty text. Date reading is tried on a file whose times
 * the test sets itself.
 */
#include "editor/shell/FileInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>

#include "testing/ScopedTempDir.h"

using vesk::CString;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    fs::path file(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // the path is returned. An existing file of that name is overwritten.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }

private:
    vesk::test::ScopedTempDir folder_{"shell-fileinfo"};
};

// Writes the lowest width bytes of v at position at, lowest byte first, and fills with zeros if
// the string is too short. With at equal to the size it appends: the value 64 in 2 bytes becomes
// 0x40 0x00.
void put(std::string& s, std::size_t at, std::uint64_t v, int width)
{
    if (s.size() < at + width)
        s.resize(at + width, '\0');
    for (int i = 0; i < width; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A minimal 64-bit ELF file: header, name table, version section, then the
// section headers (null, names, version).
struct MiniElf {
    std::uint32_t high = 0x0005001E, low = 0x0000000C;
    std::uint16_t sectionCount = 3;
    // Zero in either override means that build() uses the true offset or size.
    std::uint64_t versionOffsetOverride = 0;
    std::uint64_t versionSizeOverride = 0;

    std::string build() const
    {
        // The length is given because the text holds zero bytes, at which a plain conversion would
        // stop. The names start at 1 and 11, the offsets written into the section headers below.
        const std::string names = std::string("\0.shstrtab\0.vesk_version\0", 25);
        std::string f(64, '\0');
        f[0] = 0x7F, f[1] = 'E', f[2] = 'L', f[3] = 'F', f[4] = 2, f[5] = 1, f[6] = 1;
        const std::size_t namesAt = f.size();
        f += names;
        while (f.size() % 4)
            f += '\0';
        // With the 25 bytes of names after the 64-byte header, padding brings this to 92. The
        // version section takes 8 + 13 * 4 = 60 bytes, so the section table starts at 152.
        const std::size_t versionAt = f.size();
        f += "VESKVER1";
        const std::uint32_t fields[13] = {0xFEEF04BD, 0x10000, high, low, high, low, 0x3F, 0, 0x40004, 2, 0, 0, 0};
        for (std::uint32_t v : fields)
            put(f, f.size(), v, 4);
        const std::size_t versionSize = f.size() - versionAt;
        while (f.size() % 8)
            f += '\0';
        const std::size_t table = f.size();
        // Three headers of 64 bytes, all zero at first; the first stays that way as the null
        // section ELF requires. In each header the name offset is at 0, the type at 4, the file
        // offset at 24 and the size at 32.
        f.resize(table + 3 * 64, '\0');
        put(f, table + 64 + 0, 1, 4);  // ".shstrtab"
        put(f, table + 64 + 4, 3, 4);  // string table
        put(f, table + 64 + 24, namesAt, 8);
        put(f, table + 64 + 32, names.size(), 8);
        put(f, table + 128 + 0, 11, 4);  // ".vesk_version"
        put(f, table + 128 + 4, 1, 4);   // program data
        put(f, table + 128 + 24, versionOffsetOverride ? versionOffsetOverride : versionAt, 8);
        put(f, table + 128 + 32, versionSizeOverride ? versionSizeOverride : versionSize, 8);
        // Back in the ELF header: where the section table is, the size of this header and of one
        // section header, the number of sections, and which section holds the names.
        put(f, 40, table, 8);
        put(f, 52, 64, 2);
        put(f, 58, 64, 2);
        put(f, 60, sectionCount, 2);
        put(f, 62, 1, 2);
        return f;
    }
};

}  // namespace

TEST(CFileInfo, FormatVersionJoinsTheFourWords)
{
    struct Case {
        std::uint32_t high, low;
        int kind;
        const char* text;
    } cases[] = {
        {0x00010002, 0x00000000, 1, "1.2.0.0"},
        {0x000A0000, 0x00030064, 1, "10.0.3.100"},
        {0xFFFFFFFF, 0xFFFF0000, 1, "65535.65535.65535.0"},
        {0x00010002, 0x00000000, 2, ""},
        {0x00010002, 0x00000000, 0, ""},
    };
    for (const Case& c : cases) {
        vesk::FixedVersionBlock b;
        b.fields[0] = vesk::FixedVersionBlock::kSignature;
        b.fields[2] = c.high;
        b.fields[3] = c.low;
        EXPECT_EQ(CFileInfo::FormatVersion(b, c.kind), c.text) << c.text;
    }
}

TEST(CFileInfo, ReadsTheVersionStampedAtBuildTime)
{
    CFileInfo info;
    EXPECT_EQ(info.GetVersionText(SHELL_STAMPED_LIBRARY, 1), "10.0.3.100");
    EXPECT_EQ(info.GetVersionText(SHELL_STAMPED_PROGRAM, 1), "1.2.0.0");
    EXPECT_EQ(info.GetVersionText(SHELL_STAMPED_LIBRARY, 2), "");
    EXPECT_EQ(info.GetVersionText(SHELL_PLAIN_LIBRARY, 1), "");
    EXPECT_EQ(info.GetVersionText("/no/such/file.so", 1), "");
}

TEST(CFileInfo, DamagedFilesGiveAnEmptyVersion)
{
    TempDir dir;
    CFileInfo info;
    const std::string good = MiniElf{}.build();
    // The undamaged image must be readable first, or the empty results below would prove nothing.
    EXPECT_EQ(info.GetVersionText(dir.file("good", good).c_str(), 1), "5.30.0.12");

    MiniElf farOffset;
    // This offset is 256 short of 2^64, far outside a file of 344 bytes.
    farOffset.versionOffsetOverride = 0xFFFFFFFFFFFFFF00ull;
    MiniElf hugeSize;
    hugeSize.versionSizeOverride = 1ull << 40;
    // A count of 0 says the real count is in section 0; make that absurd.
    MiniElf extendedCount;
    extendedCount.sectionCount = 0;
    std::string tooManySections = extendedCount.build();
    // The null section's header starts 3 * 64 bytes before the end, and its size field, at 32,
    // holds the real count in this case.
    put(tooManySections, tooManySections.size() - 3 * 64 + 32, 1ull << 40, 8);
    std::string badSignature = good;
    // Flips one bit in the first signature byte, right after the eight-byte marker.
    badSignature[good.find("VESKVER1") + 8] ^= 1;
    std::string badNameOffset = good;
    // The last 64 bytes are the version section's header, which begins with its name offset; the
    // new one points far beyond the name table.
    put(badNameOffset, good.size() - 64, 0x7FFFFFFF, 4);

    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"text", "just some text, not a program"},
        {"truncated header", good.substr(0, 40)},
        {"truncated table", good.substr(0, good.size() - 10)},
        {"far offset", farOffset.build()},
        {"huge size", hugeSize.build()},
        {"too many sections", tooManySections},
        {"bad signature", badSignature},
        {"bad name offset", badNameOffset},
    };
    for (const auto& [name, bytes] : damaged)
        EXPECT_EQ(info.GetVersionText(dir.file("f", bytes).c_str(), 1), "") << name;
}

TEST(CFileInfo, DateTextIsMonthFirstInLocalTime)
{
    std::tm tm{};
    tm.tm_year = 2009 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 3;
    // Lets mktime work out whether summer time applies. Both directions use local time, so the
    // expected text holds in any time zone.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    EXPECT_EQ(CFileInfo::FormatDate(t), "03/05/2009  14:07:03");

    TempDir dir;
    const fs::path f = dir.file("dated", "x");
    // utimensat takes the access time first and the modification time second. The minute between
    // them tells kind 2 (14:06:03) from kind 3 (14:07:03).
    const struct timespec times[2] = {{t - 60, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    CFileInfo info;
    const CString name(f.string());
    EXPECT_EQ(info.GetDateText(name, 3), "03/05/2009  14:07:03");
    EXPECT_EQ(info.GetDateText(name, 2), "03/05/2009  14:06:03");
    // utimensat cannot set this third time, so just the length is checked: 10 for the date, 2
    // spaces and 8 for the time.
    EXPECT_EQ(info.GetDateText(name, 1).GetLength(), 20);
    EXPECT_EQ(info.GetDateText(name, 0), "");
    EXPECT_EQ(info.GetDateText(name, 4), "");
    EXPECT_EQ(info.GetDateText("/no/such/file", 3), "");
}
