/*
 * Pins down the text CLogFile writes and where it puts it: kind 3 goes to "ZavInfo.log", the other
 * kinds tried here to "Zav.log". The fixture aims VESK_HOME at a scratch folder, holds the clock
 * at a chosen moment and catches message boxes, so whole files can be compared byte for byte and
 * warnings counted. Tests send entries through WriteEntry, read the file back and then look at
 * GetText, the buffer that keeps what has not reached the disk.
 */
#include "editor/shell/LogFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"
#include "testing/ScopedEnv.h"

using vesk::CString;
namespace fs = std::filesystem;

namespace {

// Builds the moment from local parts, as the log shows local time: 2026 becomes 126 and December
// 11 in std::tm. With tm_isdst at -1, mktime works out itself whether summer time applies.
std::time_t LocalTime(int year, int month, int day, int hour, int min, int sec)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

using vesk::test::ScopedEnv;

// Members depend on the order of declaration: the folder comes before the variables that name it,
// and the clock before the scope that refers to it. They are undone in reverse, so the environment
// is put back while the folder still exists.
class CLogFileTest : public ::testing::Test {
protected:
    // Binary mode keeps each "\r\n" as written. A file that cannot be opened gives an empty
    // string, not a failure.
    std::string Read(const char* name) const
    {
        std::ifstream in(logDir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Hands the path back so that a member initializer can make the folder; one that already
    // exists is no error.
    static fs::path MadeFolder(const fs::path& p)
    {
        fs::create_directories(p);
        return p;
    }

    const vesk::test::ScopedTempDir scratch{"shell-log"};
    const fs::path dir = scratch.path();
    vesk::ScriptedMessageBoxes boxes;
    // Day 8 and month 12 differ, so swapping them would show, and the single digits of 07:05:09
    // show the padding with zeros.
    vesk::FakeClock clock{LocalTime(2026, 12, 8, 7, 5, 9)};
    vesk::ScopedClock scope{clock};
    ScopedEnv tmpdir{"TMPDIR", dir.string()};
    ScopedEnv tmp{"TMP", std::nullopt};
    // The log is the user's: it lives in the user's folder.
    ScopedEnv home{"VESK_HOME", dir.string()};
    fs::path logDir = MadeFolder(dir / "log");
};

}  // namespace

TEST_F(CLogFileTest, EntryLayoutByKind)
{
    // The header that kinds 0, 1, 2 and 9 share; kind 3 writes its information bare, without it.
    const char* head =
        "Log made:\t08-12-26  07:05:09\r\n"
        "Filename:\tSheet.cpp\r\n"
        "Function:\t\tSave\r\n"
        "Line:\t\t42\r\n";
    struct Case {
        int kind;
        std::uint32_t code;
        const char* info;
        std::string expected;  // after the date line
    } cases[] = {
        {1, ENOENT, "sheet 3", std::string(head) + "Errormessage:\tNo such file or directory\r\n"
                                                   "Information:\tsheet 3\r\n\r\n"},
        {1, 99999, "", std::string(head) + "Errormessage:\tUnknown Error\r\n"},
        {1, 0x80000000u, "", std::string(head) + "Errormessage:\tUnknown Error\r\n"},
        {2, 7, "", std::string(head) + "Eventmessage:\tUnknown Event\r\n"},
        {0, 5, "x", std::string(head) + "Information:\tx\r\n\r\n"},
        {9, 5, "", head},  // unknown kinds behave as kind 0
        {1, 0, "nothing", ""},
        {3, 0, "42 bytes", "42 bytes\r\n"},
    };
    // Both files go before each case, so each one starts a new file and its date line can be
    // expected in front.
    for (const Case& c : cases) {
        fs::remove(logDir / "Zav.log");
        fs::remove(logDir / "ZavInfo.log");
        CLogFile log;
        log.WriteEntry(c.kind, c.code, c.info, "Sheet.cpp", "Save", 42);
        const char* file = c.kind == 3 ? "ZavInfo.log" : "Zav.log";
        if (c.expected.empty())
            EXPECT_FALSE(fs::exists(logDir / "Zav.log")) << "code 0 writes nothing, not even a header";
        else
            EXPECT_EQ(Read(file), "08-12-26\r\n" + c.expected) << c.kind << " " << c.code;
        // Nothing stays in the buffer after a successful write, nor after the entry with code 0
        // that is dropped.
        EXPECT_TRUE(log.GetText().IsEmpty());
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CLogFileTest, NewDayStartsTheFileAfresh)
{
    CLogFile log;
    log.WriteEntry(2, 1, "", "a.cpp", "F", 1);
    log.WriteEntry(2, 1, "", "a.cpp", "F", 2);
    const std::string twoEntries = Read("Zav.log");
    EXPECT_EQ(twoEntries.find("08-12-26\r\n"), 0u);
    EXPECT_NE(twoEntries.find("Line:\t\t2\r\n"), std::string::npos);
    EXPECT_NE(twoEntries.find("Line:\t\t1\r\n"), std::string::npos);

    // One day on, the date line at the top of the file no longer matches the clock.
    clock.advanceMs(24LL * 3600 * 1000);
    log.WriteEntry(2, 1, "", "a.cpp", "F", 3);
    // Comparing the whole file proves that both entries of the day before are gone, not just that
    // the new one was added.
    EXPECT_EQ(Read("Zav.log"), "09-12-26\r\n"
                               "Log made:\t09-12-26  07:05:09\r\n"
                               "Filename:\ta.cpp\r\nFunction:\t\tF\r\nLine:\t\t3\r\n"
                               "Eventmessage:\tUnknown Event\r\n");

    // A file too short to hold a date counts as another day.
    { std::ofstream(logDir / "ZavInfo.log", std::ios::binary) << "09-1"; }
    log.WriteEntry(3, 2, "short", "", "", 0);
    EXPECT_EQ(Read("ZavInfo.log"), "09-12-26\r\nshort\r\n");
}

TEST_F(CLogFileTest, InformationCodeOneRestartsTheFile)
{
    CLogFile log;
    log.WriteEntry(3, 1, "first", "", "", 0);
    log.WriteEntry(3, 2, "second", "", "", 0);
    EXPECT_EQ(Read("ZavInfo.log"), "08-12-26\r\nfirst\r\nsecond\r\n");
    // Code 1 discards what the file held even on the same day, while code 2 above added to it.
    log.WriteEntry(3, 1, "again", "", "", 0);
    EXPECT_EQ(Read("ZavInfo.log"), "08-12-26\r\nagain\r\n");
    EXPECT_FALSE(fs::exists(logDir / "Zav.log"));
}

TEST_F(CLogFileTest, LogLivesInTheUsersFolderWithFallbacksToTmpdirTmpSystemCurrent)
{
    const std::string missing = (dir / "missing").string();
    const std::string current = fs::current_path().string();
    // Candidates are tried in order and the first existing folder wins; empty and missing ones are
    // passed over. When none will do, as in the last call, the answer is the current folder.
    EXPECT_EQ(CLogFile::ChooseFolder({dir.string(), "/tmp"}), dir.string());
    EXPECT_EQ(CLogFile::ChooseFolder({"", dir.string(), "/tmp"}), dir.string());
    EXPECT_EQ(CLogFile::ChooseFolder({missing, "", "/tmp"}), "/tmp");
    EXPECT_EQ(CLogFile::ChooseFolder({"", (dir / "Zav.log").string() + "/x", missing}), current);

    // Not the shared temporary folder, where another user's file could stand in the way.
    CLogFile log;
    EXPECT_EQ(log.GetLogPath(1), CString((logDir / "Zav.log").string()));
    EXPECT_EQ(log.GetLogPath(3), CString((logDir / "ZavInfo.log").string()));
    {
        // TMPDIR plays no part while VESK_HOME gives a usable folder: without it the path is the
        // same.
        ScopedEnv unset("TMPDIR", std::nullopt);
        EXPECT_EQ(log.GetLogPath(2), CString((logDir / "Zav.log").string()));
    }
}

TEST_F(CLogFileTest, FailedWriteIsReportedOnceAndWrittenWithTheNextEntry)
{
    // A folder in the way of the file makes both open and create fail, even as root.
    fs::create_directory(logDir / "Zav.log");
    CLogFile log;
    // Both writes fail, but only the first shows a box; the text of both entries stays in the
    // buffer.
    log.WriteEntry(1, ENOENT, "first", "a.cpp", "F", 1);
    log.WriteEntry(1, ENOENT, "second", "a.cpp", "F", 2);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), CString("Could not write to " + (logDir / "Zav.log").string()));
    EXPECT_EQ(boxes.shown()[0].type & vesk::MB_TYPEMASK, vesk::MB_OK);
    EXPECT_NE(log.GetText().Find("first"), -1);

    // With the obstacle gone, the third entry takes the two kept ones along, oldest first, below a
    // single date line.
    fs::remove(logDir / "Zav.log");
    log.WriteEntry(1, ENOENT, "third", "a.cpp", "F", 3);
    const std::string text = Read("Zav.log");
    EXPECT_EQ(text.find("08-12-26\r\n"), 0u);
    const auto first = text.find("first"), second = text.find("second"), third = text.find("third");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // npos is the largest value of its type, so the comparison above would also pass if "third"
    // were missing.
    EXPECT_NE(third, std::string::npos);
    EXPECT_TRUE(log.GetText().IsEmpty());
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(CLogFileTest, WhatIsKeptAfterFailuresIsBounded)
{
    fs::create_directory(logDir / "Zav.log");
    CLogFile log;
    const CString big('x', 1000);
    // The loop counter serves as the line number, so 199 marks the newest entry in the check
    // below.
    for (int i = 0; i < 200; ++i)
        log.WriteEntry(1, ENOENT, big, "a.cpp", "F", i);
    EXPECT_LE(log.GetText().GetLength(), CLogFile::kMaxKeptBytes);
    // The newest entry survives, and what is kept starts at a line.
    EXPECT_NE(log.GetText().Find("Line:\t\t199\r\n"), -1);
    EXPECT_EQ(log.GetText().Left(9), "Log made:");
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(CLogFileTest, BuildingHelpersAppendToTheBuffer)
{
    CLogFile log;
    log.AppendText("a");
    log.AppendChar('b');
    log.AppendTabs(2);
    // A negative count adds no tabs: the expected text has just the two from the call before.
    log.AppendTabs(-1);
    log.AppendNumber(-7);
    log.AppendNewLine();
    log.AppendNumberLine(12);
    log.AppendLine("end");
    EXPECT_EQ(log.GetText(), "ab\t\t-7\r\n12\r\nend\r\n");
    log.ClearText();
    EXPECT_TRUE(log.GetText().IsEmpty());
    EXPECT_EQ(CLogFile::GetDateTimeText(false), "08-12-26");
    EXPECT_EQ(CLogFile::GetDateTimeText(true), "08-12-26  07:05:09");
}
