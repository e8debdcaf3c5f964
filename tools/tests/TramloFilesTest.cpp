// Tramlo's device files and the search for update files.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/settings/Profile.h"
#include "tools/CUpdateSearch.h"
#include "tools/CZavFile.h"
#include "tools/tests/ToolTestUtil.h"

using vesk::CString;

namespace {

// Both magic bytes and the size field are free parameters, and `kib` is independent of
// `dataBytes`, so a header can claim more than the file holds.
std::string Headed(unsigned char b0, unsigned char b1, unsigned char content, char kind, unsigned kib, size_t dataBytes)
{
    std::string s = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(content), kind, 0x12, 0x34, 0x67,
                     static_cast<char>(0x89), static_cast<char>(kib & 0xFF), static_cast<char>(kib >> 8)};
    s += std::string(dataBytes, 'D');
    return s;
}

}  // namespace

// A wrong first magic byte is tolerated when the second is right. The size is checked in 256-byte
// units: 1848 bytes fill 8 units counted up, which matches 2 KiB, while 2048 bytes cannot satisfy
// a header that says 4 KiB.
TEST(TramloFiles, HeadedFilesAreCheckedAndShortOnesRefused)
{
    ToolTempFolder dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"an update image", Headed(0x98, 0x76, 0, 'C', 2, 2048), true},
        {"first magic byte wrong, second right", Headed(0x11, 0x76, 0, 'C', 2, 2048), true},
        {"both magic bytes wrong", Headed(0x11, 0x22, 0, 'C', 2, 2048), false},
        {"unknown content", Headed(0x98, 0x76, 3, 'V', 2, 2048), false},
        {"wrong fixed bytes", Headed(0x98, 0x76, 0, 'C', 2, 2048).replace(5, 1, "\x35"), false},
        {"last 256-byte unit partial", Headed(0x98, 0x76, 1, 'V', 2, 2048 - 200), true},
        {"shorter than the header says", Headed(0x98, 0x76, 0, 'C', 4, 2048), false},
        {"no header", std::string("\x98\x76", 2), false},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / "f.zavdsk", c.bytes);
        CZavFile f;
        EXPECT_EQ(f.OpenHeadedFile(Stored(dir / "f.zavdsk")), c.valid) << c.what;
    }
    CZavFile f;
    WriteBytes(dir / "u.zavdsk", Headed(0x98, 0x76, 0, 'V', 3, 3072));
    ASSERT_TRUE(f.OpenHeadedFile(Stored(dir / "u.zavdsk")));
    EXPECT_TRUE(f.m_bUpdate);
    EXPECT_EQ(f.m_cKind, 'V');
    EXPECT_EQ(f.m_nUnits, 12u);
    // Frames carry a length byte on the serial link and 0 after the end.
    std::vector<std::uint8_t> frame;
    // The 3 KiB are 12 units, so this loop reads exactly to the end. Each call replaces the frame
    // instead of adding to it, which is why 257 bytes remain: the length byte and one unit.
    for (int i = 0; i < 12; ++i)
        f.ReadSectionBytes(256, frame, true);
    EXPECT_EQ(frame.size(), 257u);
    // The length byte holds the count less one, since 256 does not fit in a byte.
    EXPECT_EQ(frame[0], 255);
    EXPECT_EQ(frame[256], 'D');
    // The thirteenth reading lies past the end and still gives a full unit, now of zeros and
    // without a length byte.
    f.ReadSectionBytes(256, frame, false);
    EXPECT_EQ(frame, std::vector<std::uint8_t>(256, 0));
}

// The header takes 20 bytes, so the data begins at 20. Its size field says 3 KiB, but 4 KiB more
// come before that part: 7 KiB in all, or 28 units.
TEST(TramloFiles, SpeechFilesOfTheColourDeviceCarryTheDevicesHeader)
{
    ToolTempFolder dir;
    const std::uint8_t head[12] = {0, 0, 0, 0x80, 1, 0, 2, 0, 3, 0, 0, 0};
    auto h = SpeechFileHeader('c', head, 3);
    std::string bytes(h.begin(), h.end());
    bytes += std::string((4 + 3) * 1024, 's');
    WriteBytes(dir / "s.zavsp", bytes);
    CZavFile f;
    ASSERT_TRUE(f.OpenHeadedFile(Stored(dir / "s.zavsp")));
    EXPECT_FALSE(f.m_bUpdate);
    EXPECT_EQ(f.m_nSpeechKib, 3u);
    EXPECT_EQ(f.m_nDataPos, 20u);
    EXPECT_EQ(f.m_nUnits, 28u);
    EXPECT_EQ(std::vector<std::uint8_t>(f.m_speechHeader, f.m_speechHeader + 8), std::vector<std::uint8_t>(head, head + 8));
    // One KiB missing: refused.
    WriteBytes(dir / "s.zavsp", bytes.substr(0, bytes.size() - 1024));
    EXPECT_FALSE(f.OpenHeadedFile(Stored(dir / "s.zavsp")));
}

// The caller names the device, and the marker at the start of the file has to carry the same
// letter. The same file is therefore accepted for 'c' and refused for 'd'; a file that does not
// exist is refused as well.
TEST(TramloFiles, FirmwareFilesNeedTheMarkerOfTheDevice)
{
    ToolTempFolder dir;
    WriteBytes(dir / "fw.binzav", std::string(":)->ceH|") + std::string(3000, 'f'));
    CZavFile f;
    EXPECT_TRUE(f.OpenFirmwareFile(Stored(dir / "fw.binzav"), 'c'));
    EXPECT_EQ(f.m_nUnits, 12u);  // 3008 bytes: 3 KiB counted up, times 4
    EXPECT_EQ(f.m_cKind, 'c');
    EXPECT_FALSE(f.OpenFirmwareFile(Stored(dir / "fw.binzav"), 'd'));
    EXPECT_FALSE(f.OpenFirmwareFile(Stored(dir / "weg.binzav"), 'c'));
}

// Each part of the version counts for two digits: 01-02-03 becomes 1 * 10000 + 2 * 100 + 3 =
// 10203. Kind and version are judged separately, so a name with a known beginning but the wrong
// extension keeps its kind and gets version -1. Capitals make no difference.
TEST(TramloFiles, UpdateNamesGiveKindAndVersion)
{
    struct Case {
        const char* name;
        char kind;
        long version;
    };
    const Case cases[] = {
        {"pardonl-01-02-03.zavdsk", 'C', 10203},
        {"PardoNL-01-02.ZAVDSK", 'C', 102},
        {"svporttest-01-12.zavdsk", 'V', 112},
        {"qckgb_312.binzav", 'c', 312},
        {"nubo2d-_105.binzav", 'd', 105},
        {"pardofr-01-02.zavdsk", 'C', -1},
        {"pardonl-01-02.txt", 'C', -1},
        {"qckgb_312.zavdsk", 'c', -1},
        {"readme.txt", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CUpdateSearch::KindOfName(c.name), c.kind) << c.name;
        // Names without a kind are not asked for a version.
        if (c.kind) {
            EXPECT_EQ(CUpdateSearch::VersionOfName(c.name, c.kind), c.version) << c.name;
        }
    }
    EXPECT_EQ(CUpdateSearch::VersionText(1, 5), CString("1.05"));
    EXPECT_EQ(CUpdateSearch::VersionText(2, 51), CString("2.51"));
}

// The files hold a single byte, so the choice rests on names and folders alone. Version 1.80 is
// found on the CD and in the download folder, and the CD's copy must stay.
TEST(TramloFiles, TheSearchTakesTheHighestVersionAndTheEarlierFolderOnATie)
{
    ToolTempFolder dir;
    const auto cd = dir / "cd", down = dir / "download", stored = dir / "profiel";
    std::filesystem::create_directories(cd / "Tramlo" / "update" / "quenbycolor");
    std::filesystem::create_directories(down);
    std::filesystem::create_directories(stored);
    WriteBytes(cd / "Tramlo" / "update" / "quenbycolor" / "pardonl-01-80.zavdsk", "x");
    WriteBytes(down / "pardogb-01-80.zavdsk", "x");   // the same version: the CD stays
    WriteBytes(down / "pardonl-01-75.zavdsk", "x");
    WriteBytes(stored / "qckgb_312.binzav", "x");
    WriteBytes(down / "qckgb_311.binzav", "x");
    // A higher number than 312, but with the wrong extension, so it must not win.
    WriteBytes(stored / "qcknl_400.txt", "x");
    (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileString("Computer", "UpdatePathQCK", Stored(stored));
    CUpdateSearch s;
    // The three folder functions are replaced so that the search stays within the test's folder;
    // the empty optional stands for having no temporary folder.
    s.m_cdRoot = [&] { return std::optional<std::filesystem::path>(cd); };
    s.m_downloadFolder = [&] { return std::optional<std::filesystem::path>(down); };
    s.m_tempFolder = [] { return std::optional<std::filesystem::path>(); };
    s.FindAllUpdateFiles();
    EXPECT_EQ(s.m_newest['C'].version, 180);
    EXPECT_EQ(s.m_newest['C'].path, Stored(cd / "Tramlo" / "update" / "quenbycolor" / "pardonl-01-80.zavdsk"));
    EXPECT_EQ(s.m_newest['c'].path, Stored(stored / "qckgb_312.binzav"));
    EXPECT_EQ(s.m_newest['c'].version, 312);
    // A kind without any file keeps an empty path.
    EXPECT_TRUE(s.m_newest['V'].path.IsEmpty());
}

// The fixed seed gives the same 300 files on every run, each 0 to 39 bytes long.
TEST(TramloFiles, BrokenFilesAreRefusedWithoutReadingBeyondThem)
{
    ToolTempFolder dir;
    std::mt19937 rng(7);
    int valid = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes(rng() % 40, '\0');
        for (auto& c : bytes)
            c = static_cast<char>(rng());
        // Purely random bytes would hardly ever pass the header check, so every third file gets a
        // proper beginning if it has room for the ten bytes written here.
        if (round % 3 == 0 && bytes.size() >= 10) {
            const char head[8] = {static_cast<char>(0x98), 0x76, static_cast<char>(rng() % 3), "CVcd"[rng() % 4], 0x12, 0x34, 0x67,
                                  static_cast<char>(0x89)};
            std::copy(head, head + 8, bytes.begin());
            bytes[8] = bytes[9] = 0;  // a size that fits
        }
        WriteBytes(dir / "r.zavsp", bytes);
        CZavFile f;
        if (f.OpenHeadedFile(Stored(dir / "r.zavsp"))) {
            ++valid;
            // Only what the file holds counts, up to its last partial unit.
            EXPECT_LE(f.m_nUnits * 256, bytes.size() - f.m_nDataPos + 255);
        }
        (void)f.OpenFirmwareFile(Stored(dir / "r.zavsp"), 'c');
    }
    // Makes sure that some files were accepted, as the bound above is checked only for those.
    EXPECT_GT(valid, 0);
}
