// Word files: lines, protected names and the backup before a write.

#include <gtest/gtest.h>

#include <vector>

#include "tools/CFileWv.h"
#include "tools/tests/ToolTestUtil.h"

using vesk::CString;

TEST(FileWv, ReadsLinesOfEveryEndAndSkipsEmptyOnes)
{
    ToolTempFolder dir;
    const std::string longLine(250, 'x');
    WriteBytes(dir / "a.txt", "a\r\rb\nc\r\n\n" + longLine + "\r\nlaatste");
    CFileWv f;
    ASSERT_TRUE(f.OpenRead(Stored(dir / "a.txt")));
    std::vector<std::string> lines;
    CString line;
    while (f.ReadLine(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", longLine, "laatste"}));
    EXPECT_FALSE(f.OpenRead(Stored(dir / "weg.txt")));
    EXPECT_FALSE(f.OpenRead(Stored(dir.path())));
}

TEST(FileWv, StandardListsAndBackupsAreNotWritten)
{
    struct Case {
        const char* path;
        int result;
    };
    const Case cases[] = {
        {"/x/Standaardwoorden.TXT", -9},
        {"/x/standaardsynthesizer.txt", -9},
        {"C:\\lijsten\\STANDAARDWOORDEN.txt", -9},
        {"/x/standaardverkort.txt", 0},
        {"/x/lijst.TXTB", -10},
        {"/x/lijst.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileWv::CheckWriteName(c.path), c.result) << c.path;
    EXPECT_EQ(CFileWv::BackupPath("/map.txt/Lijst.TXT"), CString("/map.txt/Lijst.txtb"));
    EXPECT_EQ(CFileWv::BackupPath("/x/zonder"), CString("/x/zonder.txtb"));
}

TEST(FileWv, OldContentMovesToTheBackupAndAFailedBackupWritesNothing)
{
    ToolTempFolder dir;
    const auto target = dir / "Woorden.txt";
    // An empty old file is written over without a backup.
    WriteBytes(target, "");
    ASSERT_EQ(CFileWv::WriteWithBackup(Stored(target), "een\r\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Woorden.txtb"));
    // A full one leaves its content in the backup, replacing an older backup.
    WriteBytes(dir / "Woorden.txtb", "oud\r\n");
    ASSERT_EQ(CFileWv::WriteWithBackup(Stored(target), "twee\r\n"), 0);
    EXPECT_EQ(ReadBytes(target), "twee\r\n");
    EXPECT_EQ(ReadBytes(dir / "Woorden.txtb"), "een\r\n");
    // When the backup cannot be made the file stays as it was.
    std::filesystem::remove(dir / "Woorden.txtb");
    std::filesystem::create_directories(dir / "Woorden.txtb" / "bezet");
    EXPECT_EQ(CFileWv::WriteWithBackup(Stored(target), "drie\r\n"), -1);
    EXPECT_EQ(ReadBytes(target), "twee\r\n");
    EXPECT_EQ(CFileWv::WriteWithBackup(Stored(dir / "standaardwoorden.txt"), "x"), -9);
    EXPECT_FALSE(std::filesystem::exists(dir / "standaardwoorden.txt"));
}
