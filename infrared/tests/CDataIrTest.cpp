/*
 * Checks the catalogue against a small library of text files on disk: names to ids and back,
 * record numbers with their data files, and the behaviour on missing or damaged files. The tests
 * change the files first and then create a CDataIr, because it keeps the levels it has loaded.
 * Message boxes are captured in boxes_, which lets a test tell a quiet failure from a reported
 * one.
 */
#include "infrared/CDataIr.h"

#include <gtest/gtest.h>

#include "IrLibraryFixture.h"
#include "platform/base/MessageBox.h"

using vesk::CString;

namespace {

class IrCatalogue : public ir_test::IrLibrary {
protected:
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(IrCatalogue, NamesAndIdsGoBothWays)
{
    CDataIr c;
    EXPECT_EQ(c.LibraryFolder(), CString(folder_.string()));  // the setting, used as it is
    ASSERT_TRUE(c.ReadFileMain());
    EXPECT_EQ(c.MainCount(), 4);
    CString m, g, s;
    // Brand 2, group 0, function 5: 2 * 65536 + 5 = 131077, the id expected below.
    ASSERT_TRUE(c.GetName(0x020005, &m, &g, &s));
    EXPECT_EQ(m, "Lamp");
    EXPECT_EQ(g, "Licht");
    EXPECT_EQ(s, "Blauw");  // the last line of its file, without a line end
    int id = 99;
    EXPECT_TRUE(c.GetId(&id, &m, &g, &s));
    EXPECT_EQ(id, 131077);
    ASSERT_TRUE(c.GetName(0x000101, &m, &g, &s));  // a second group of a file
    EXPECT_EQ(g, "Video");
    EXPECT_EQ(s, "Stop");
    EXPECT_FALSE(c.GetName(0x000102, &m, &g, &s));  // no third function in "Video"
    const CString empty;
    // The two failures differ: an empty name leaves the id as it was, while a name that is not in
    // the lists sets it to -1.
    id = 99;
    EXPECT_FALSE(c.GetId(&id, &m, &g, &empty));
    EXPECT_EQ(id, 99);
    const CString unknown = "Radio";
    EXPECT_FALSE(c.GetId(&id, &m, &unknown, &s));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(c.GetName(0x040000, &m, &g, &s));  // no fifth brand
    EXPECT_FALSE(c.GetName(-1, &m, &g, &s));
    EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(IrCatalogue, CodesComeFromTheirOwnGroupAndBrand)
{
    CDataIr c;
    c.ReadFileMain();
    // The record number is not the position: function 1 of group 1 has record 5. One catalogue
    // serves the cases in this order, going from Philips to Sony and back, so a level left over
    // from the previous case would give a wrong code or file.
    const struct {
        int id;
        int code;
        const char* file;
    } cases[] = {
        {0x000000, 0, "philips_tv.dat"},
        {0x000101, 5, "philips_vid.dat"},  // the "Video" group's own data file
        {0x010000, 3, "sony.dat"},          // "Televisie" again, but Sony's
        {0x000001, 1, "philips_tv.dat"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        int code = -1;
        CString path;
        ASSERT_TRUE(c.GetCode(k.id, &code, &path));
        EXPECT_EQ(code, k.code);
        EXPECT_EQ(path, c.LibraryFolder() + "/" + k.file);
    }
}

TEST_F(IrCatalogue, BrokenFilesGiveTheirMessageAndLeaveTheLevelEmpty)
{
    const CString philips = Path("philips.txt");
    // Each case breaks one file in one way and expects the message for that level. "3" as the
    // group count with a single header, for instance, must end in the header message and not in a
    // list of one group.
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        int id;
        CString message;
    } cases[] = {
        {"index line without ':'", "main.zavlibinfo", "2\r\n%0~Philips:philips.txt\r\n%1~Sony\r\n", 0, "Error (Main.zavlibinfo): %%name:filename"},
        {"index count above its lines", "main.zavlibinfo", "3\r\n%0~Philips:philips.txt\r\n", 0, "Error (Main.zavlibinfo): %%name:filename"},
        {"index count above 255", "main.zavlibinfo", "256\r\n%0~Philips:philips.txt\r\n", 0, "Error (Main.zavlibinfo): %%name:filename"},
        {"header without '~'", "philips.txt", "1\r\n>Televisie:tv.dat\r\n%0~Aan:0\r\n", 0,
         "Header syntax >nr~name: filename, Error in file: " + philips},
        {"group count above its headers", "philips.txt", "3\r\n>0~Televisie:tv.dat\r\n%0~Aan:0\r\n", 0,
         "Header syntax >nr~name: filename, Error in file: " + philips},
        {"code line without code", "philips.txt", "1\r\n>0~Televisie:tv.dat\r\n%0~Aan:\r\n", 0,
         " Group syntax %%name:code, Error in file: " + philips},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Restores the library, as the damage of the previous case would otherwise hide this one:
        // a broken index stops the reading before any group file is reached.
        SetUp();
        Write(k.file, k.bytes);
        CDataIr c;
        c.ReadFileMain();
        CString m, g, s;
        EXPECT_FALSE(c.GetName(k.id, &m, &g, &s));
        EXPECT_EQ(boxes_.lastText(), k.message);
        // The other files stay usable.
        if (std::string(k.file) != "main.zavlibinfo") {
            // Brand 1 has its own group file, which these cases leave alone. With a broken index
            // no brand can be looked up, hence the condition.
            EXPECT_TRUE(c.GetName(0x010000, &m, &g, &s));
        }
    }
}

TEST_F(IrCatalogue, MissingFilesAndNamesFailQuietly)
{
    CDataIr c;
    c.ReadFileMain();
    // This brand is in the index and the next one is not; both fail without a message and leave no
    // groups.
    EXPECT_FALSE(c.ReadFileGroupHeader("Kapot"));  // its group file is missing
    EXPECT_FALSE(c.ReadFileGroupHeader("Onbekend"));
    EXPECT_EQ(c.GroupCount(), 0);
    EXPECT_EQ(boxes_.count(), 0u);
    ASSERT_TRUE(c.ReadFileGroupHeader("Philips"));
    // Philips has groups 0 and 1, so 2 is the first position past the end.
    const std::uint8_t beyond = 2;
    const CString philips = "Philips";
    CString g;
    EXPECT_FALSE(c.GetNameGroup(&beyond, &philips, &g));
    // A group that is not in the file ends at the file's end.
    EXPECT_FALSE(c.ReadFileGroup("Radio"));
    // Unlike a missing file, a group name that its file does not contain is reported.
    EXPECT_EQ(boxes_.lastText(), "Header syntax >name: filename, Error in file: " + Path("philips.txt"));
    std::filesystem::remove_all(folder_);
    CDataIr gone;
    EXPECT_FALSE(gone.ReadFileMain());
    EXPECT_EQ(gone.MainCount(), 0);
}

TEST_F(IrCatalogue, ANumberOf255StaysInsideTheLists)
{
    // The count of 1 ends the reading after the first line, so the entry for position 0 is not
    // taken. The entry numbered 255 has a slot, but it lies above the count and cannot be looked
    // up.
    Write("main.zavlibinfo", "1\r\n%255~Ver:philips.txt\r\n%0~Philips:philips.txt\r\n");
    CDataIr c;
    ASSERT_TRUE(c.ReadFileMain());
    CString m, g, s;
    // Position 0 was never filled: its name is empty, and no file is named "".
    EXPECT_FALSE(c.GetName(0x000000, &m, &g, &s));
    EXPECT_FALSE(c.GetName(0xFF0000, &m, &g, &s));
    EXPECT_FALSE(c.GetName(0x0000FF, &m, &g, &s));
}

}  // namespace

namespace {

// Damaged copies of the library's text files give a name, a failure or a
// message, never a crash or a hang.
TEST_F(IrCatalogue, DamagedFilesAreReadOrRefusedSafely)
{
    const std::string index = "4\r\n%0~Philips:philips.txt\r\n%1~Sony:sony.txt\r\n%2~Lamp:lamp.txt\r\n%3~Kapot:kapot.txt\r\n";
    const std::string groups = "2\r\n>0~Televisie:philips_tv.dat\r\n%0~Aan:0\r\n%1~Uit:1\r\n%\r\n>1~Video:philips_vid.dat\r\n%0~Play:0\r\n%1~Stop:5\r\n";
    // A fixed seed gives the same 200 rounds on every run, so a failure can be repeated.
    std::uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto damage = [&](std::string bytes) {
        // One to three changes; the loop stops once the text is cut down to nothing, since the
        // modulo below needs a size above 0.
        for (int c = 0, n = 1 + static_cast<int>(next() % 3); c < n && !bytes.empty(); ++c) {
            const size_t at = next() % bytes.size();
            // Either a byte is replaced by one of 12 that mean something to the reader
            // (separators, line ends, digits, the 0xFF end mark) or the text is cut off there.
            if (next() % 2)
                bytes[at] = "%>~:;\r\n0925\xFF"[next() % 12];
            else
                bytes.resize(at);
        }
        return bytes;
    };
    for (int round = 0; round < 200; ++round) {
        Write("main.zavlibinfo", damage(index));
        Write("philips.txt", damage(groups));
        CDataIr c;
        c.ReadFileMain();
        CString m, g, s;
        int code = 0;
        // Existing positions, a function past the end and an id with 255 in every position. The
        // results are ignored, because damage may or may not leave an entry readable.
        for (int id : {0x000000, 0x000001, 0x000100, 0x000101, 0x0000FF, 0xFFFFFF}) {
            c.GetName(id, &m, &g, &s);
            c.GetCode(id, &code, &m);
        }
        EXPECT_LE(c.MainCount(), 255);
        EXPECT_LE(c.GroupCount(), 255);
        EXPECT_LE(c.SubCount(), 255);
    }
}

}  // namespace
