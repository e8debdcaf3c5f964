/*
 * Checks reading and writing of ini files on real files in the fixture's folder. Tests put raw
 * text in place with Write, act through IniFile, and compare either the answers or the exact bytes
 * that Read returns. An IniFile is built from a path alone, and separate objects on one path, also
 * in separate processes, must see each other's changes. The long text below feeds both the listing
 * test and the editing test, so a change to it must be carried into the expected values of both.
 */
#include "platform/settings/IniFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/settings/SettingsPaths.h"
#include "platform/settings/tests/SettingsHome.h"

namespace vesk {
namespace {

using IniFileTest = testing::SettingsHome;

// DB1 stands before DB0 to tell file order from sorted order. The text also repeats a key (db0)
// and a section ([databases]) in another case, and holds lines that are no entries: one without an
// equals sign, one without a name, one commented out.
const char* const kGlarvinIni =
    "; gemaakt door de installatie\r\n"
    "[Databases]\r\n"
    "Count=2\r\n"
    "DB1=Vijfhoek(WMF)\r\n"
    "DB0=Vijfhoek\r\n"
    "db0=dubbel\r\n"
    "\r\n"
    "[Vijfhoek]\r\n"
    "  Path = \"c:\\glarvin\\vijf\" \r\n"
    "Name=\r\n"
    "zonder gelijkteken\r\n"
    " = zonder naam\r\n"
    ";Class=uitgezet\r\n"
    "[databases]\r\n"
    "Extra=1\r\n";

TEST_F(IniFileTest, AMissingFileReadsAsEmpty)
{
    const IniFile ini(dir() / "geen.ini");
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_TRUE(ini.ReadSection("bliss").empty());
    EXPECT_EQ(ini.ReadString("bliss", "blisspath", "standaard"), "standaard");
    EXPECT_EQ(ini.ReadInt("bliss", "n", 5), 5);
    EXPECT_FALSE(ini.SectionExists("bliss"));
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(ini.path()));
}

TEST_F(IniFileTest, ListsInFileOrderWithoutRegardToCase)
{
    Write(dir() / "Glarvin.ini", kGlarvinIni);
    const IniFile ini(dir() / "Glarvin.ini");
    EXPECT_EQ(ini.ReadSections(), (std::vector<CString>{"Databases", "Vijfhoek"}));
    // A repeated key or section counts once; the first one holds.
    EXPECT_EQ(ini.ReadSection("DATABASES"), (std::vector<CString>{"Count", "DB1", "DB0"}));
    // The lines without an equals sign, without a name and behind a semicolon are skipped, which
    // leaves two keys.
    EXPECT_EQ(ini.ReadSection("vijfhoek"), (std::vector<CString>{"Path", "Name"}));
    EXPECT_EQ(ini.ReadString("databases", "db0"), "Vijfhoek");
    EXPECT_EQ(ini.ReadInt("Databases", "COUNT", 0), 2);
    // Extra stands under the second [databases] heading, which is ignored, so the default comes
    // back.
    EXPECT_EQ(ini.ReadString("Databases", "Extra", "geen"), "geen");
    // Blanks around the value and the enclosing quotes are taken off.
    EXPECT_EQ(ini.ReadString("Vijfhoek", "path"), "c:\\glarvin\\vijf");
    // A key that is present with nothing after the equals sign gives an empty string; the default
    // is for a missing key.
    EXPECT_EQ(ini.ReadString("Vijfhoek", "Name", "standaard"), "");
    EXPECT_EQ(ini.ReadString("Vijfhoek", "Class", "geen"), "geen");
    EXPECT_TRUE(ini.ValueExists("VIJFHOEK", "NAME"));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLines)
{
    Write(dir() / "Glarvin.ini", kGlarvinIni);
    IniFile ini(dir() / "Glarvin.ini");
    // The new line keeps the file's spelling of the key, Path, but loses the indent, the blanks
    // and the quotes of the old one.
    ASSERT_TRUE(ini.WriteString("VIJFHOEK", "PATH", "d:\\vijf").ok());
    ASSERT_TRUE(ini.WriteInt("databases", "Count", 3).ok());
    // A new key goes after the last entry of the first matching section, before the blank line
    // that closes it.
    ASSERT_TRUE(ini.WriteString("Databases", "DB2", "Nieuw").ok());
    // A new section is added at the end of the file, after a blank line.
    ASSERT_TRUE(ini.WriteString("Nieuw", "Path", "e:\\").ok());
    ASSERT_TRUE(ini.DeleteKey("Vijfhoek", "name").ok());
    // Deleting a key that is not there counts as success and changes nothing.
    ASSERT_TRUE(ini.DeleteKey("Vijfhoek", "ontbreekt").ok());
    EXPECT_EQ(Read(ini.path()),
              "; gemaakt door de installatie\r\n"
              "[Databases]\r\n"
              "Count=3\r\n"
              "DB1=Vijfhoek(WMF)\r\n"
              "DB0=Vijfhoek\r\n"
              "db0=dubbel\r\n"
              "DB2=Nieuw\r\n"
              "\r\n"
              "[Vijfhoek]\r\n"
              "Path=d:\\vijf\r\n"
              "zonder gelijkteken\r\n"
    " = zonder naam\r\n"
              ";Class=uitgezet\r\n"
              "[databases]\r\n"
              "Extra=1\r\n"
              "\r\n"
              "[Nieuw]\r\n"
              "Path=e:\\\r\n");

    ASSERT_TRUE(ini.EraseSection("vijfhoek").ok());
    EXPECT_EQ(ini.ReadSections(), (std::vector<CString>{"Databases", "Nieuw"}));
    EXPECT_EQ(IniFile(ini.path()).ReadString("Databases", "DB2"), "Nieuw");

    // Each row breaks one rule. If written, such text would read back as something else: a key
    // "k=x" with value "v" would become key "k" with value "x=v".
    const CString bad[][3] = {{"a]b", "k", "v"}, {"s", "k=x", "v"}, {"s", "", "v"}, {"s", ";k", "v"},
                              {"s", "k", "een\ntwee"}, {"s\n", "k", "v"}};
    const std::string before = Read(ini.path());
    for (const auto& b : bad)
        EXPECT_EQ(ini.WriteString(b[0], b[1], b[2]).error().kind, ErrorKind::BadArgument) << b[1].str();
    EXPECT_EQ(Read(ini.path()), before);
}

TEST_F(IniFileTest, WinIniIsSharedInTheSettingsFolder)
{
    EXPECT_EQ(WinIni(), dir() / "win.ini");
    IniFile editor(WinIni());
    ASSERT_TRUE(editor.WriteString("bliss", "blisspath", CString::FromUtf8("/data/blissé")).ok());
    // The Bliss library asks in capitals.
    EXPECT_EQ(IniFile(WinIni()).ReadString("BLISS", "BLISSPATH").ToUtf8(), "/data/blissé");
    // The text goes in as UTF-8, yet the file holds é as the single byte E9. A new file gets plain
    // \n line ends, while the \r\n file above kept its own.
    EXPECT_EQ(Read(WinIni()), "[bliss]\nblisspath=/data/bliss\xE9\n");
    // A change made by another program is seen at once.
    Write(WinIni(), "[BLISS]\nBLISSPATH=/elders\n");
    // The same editor object wrote the old value, so it may not answer from what it remembers.
    EXPECT_EQ(editor.ReadString("bliss", "blisspath"), "/elders");
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 100;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child leaves through _exit, so it never runs on into the rest of the test or the
        // exit handlers inherited from the parent.
        if (children[c] == 0) {
            IniFile ini(WinIni());
            int failures = 0;
            // Both children write to the sections s0, s1 and s2, but the key carries the child's
            // number, so the 200 entries are distinct and a lost one shows up below as -1.
            for (int i = 0; i < kWrites; ++i)
                failures += ini.WriteInt(CString::Format("s%d", i % 3), CString::Format("k%d-%d", c, i), i).ok() ? 0 : 1;
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Both children must have ended before the file is judged.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile ini(WinIni());
    EXPECT_EQ(ini.ReadSections().size(), 3u);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(ini.ReadInt(CString::Format("S%d", i % 3), CString::Format("K%d-%d", c, i), -1), i);
}

}  // namespace
}  // namespace vesk
