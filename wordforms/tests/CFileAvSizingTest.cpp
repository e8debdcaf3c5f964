// How the reader sizes the entry list: once per file, from the count, and
// never beyond what the file's bytes can hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WordFormFixture.h"
#include "testing/AllocationProbe.h"
#include "wordforms/CFileAv.h"
#include "platform/base/MessageBox.h"
#include "wordforms/CVvData.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikFiles.h"

using vesk::CString;
using vesk::sim::AllocationProbe;
using wordform_test::Scramble;

namespace {

// Large enough to be the entry list rather than one field's text.
constexpr size_t kLarge = 4096;

const std::string kTwoSizedRecords = "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\nZ!%hond%honden%hondje%%%%%%\r\n";

// A count that the bytes cannot back opens with the whole records, says the
// file is short, and never sizes the list by the count: a million entries
// would be some hundreds of megabytes.
TEST(WordFormFileSizing, ACountTheFileCannotHoldReservesOnlyWhatTheBytesCanHold)
{
    struct Case {
        const char* name;
        std::string bytes;
        int kept;
        const char* cut;
        size_t largestAllowed = 16384;
    };
    const std::string junk(200000, 'x');
    // Two records of long forms with megabytes of blank lines between them:
    // the bytes alone would make room for a million entries.
    std::string longForms;
    for (int j = 0; j < CVvData::kForms; ++j)
        longForms += std::string(100000, static_cast<char>('a' + j)) + "%";
    std::string blankLines;
    for (int i = 0; i < 3800000; ++i)
        blankLines += "\r\n";
    const Case cases[] = {
        {"largest count, two records", std::string("00000002\r\n999999\r\n") + kTwoSizedRecords, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 999999)"},
        {"largest count, scrambled, nothing after it", "00004098\r\n" + Scramble("999999\r\n"), 0,
         "[ReadFileVervoeg] Bestand te kort (0 van 999999)"},
        {"largest count, cut inside the first record", "00004098\r\n" + Scramble("999999\r\nZ!%hond%hon"), 0,
         "[ReadFileVervoeg] Bestand te kort (0 van 999999)"},
        // What follows the end marker is never read, however much it is.
        {"bytes after the end marker", std::string("00000002\r\n999999\r\n") + kTwoSizedRecords + "\xFF" + junk, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 999999)"},
        {"count one above the records", std::string("00000002\r\n000003\r\n") + kTwoSizedRecords, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 3)"},
        // Nothing larger than one form's text.
        {"largest count, two records in 9 MB of blank lines and long forms",
         "00000002\r\n999999\r\nW!%" + longForms + "\r\n" + blankLines + "Z!%" + longForms + "\r\n", 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 999999)", 1u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVvData table;
        CFileAv reader(&table);
        reader.SetInput(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        CString error;
        bool ok = false;
        size_t largest = 0;
        {
            AllocationProbe probe;
            ok = reader.ParseInto(0, &error);
            largest = probe.largest();
        }
        ASSERT_TRUE(ok) << error.str();
        EXPECT_EQ(reader.CutShort(), CString(c.cut));
        EXPECT_EQ(table.GetCount(), c.kept);
        EXPECT_LT(largest, c.largestAllowed);
    }
}

class WordFormSizing : public wordform_test::WordFormFolder {};

// A whole file reads the same as ever, with its entry list allocated once; a
// user file behind it grows the list once more.
TEST_F(WordFormSizing, AWholeFileReadsIdenticallyWithOneAllocationOfTheList)
{
    auto records = [](const char* stem, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            const std::string w = stem + std::to_string(i);
            out.push_back(i % 2 ? "Z!%" + w + "%" + w + "en%" + w + "je%%%%%%"
                                : "W!%ik " + w + "%" + w + "t%" + w + "t%" + w + "%" + w + "de%" + w + "den%ge" + w + "d%H%");
        }
        return out;
    };
    const std::vector<std::string> main = records("woord", 1000);
    const std::vector<std::string> user = records("eigen", 300);
    auto file = [](const std::vector<std::string>& lines) {
        std::string body = CString::Format("%06d\r\n", static_cast<int>(lines.size())).str();
        for (const std::string& l : lines)
            body += l + "\r\n";
        return "00004098\r\n" + Scramble(body);
    };
    WriteFile(kMainFileName, file(main));
    WriteFile(kUserFileName, file(user));

    CVvData table;
    CFileAv reader(&table);
    const struct {
        const char* name;
        int origin;
    } files[] = {{kMainFileName, 0}, {kUserFileName, 1}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string bytes = ReadFile(f.name);
        reader.SetInput(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        CString error;
        AllocationProbe probe(kLarge);
        ASSERT_TRUE(reader.ParseInto(f.origin, &error));
        EXPECT_EQ(probe.large(), 1);
    }
    EXPECT_EQ(reader.CutShort(), CString());
    ASSERT_EQ(table.GetCount(), 1300);
    for (int i = 0; i < 1300; ++i) {
        const bool isUser = i >= 1000;
        EXPECT_EQ(table.GetRecordString(i).str(), isUser ? user[static_cast<size_t>(i - 1000)] : main[static_cast<size_t>(i)]);
        EXPECT_EQ(table.GetOrigin(i), isUser ? 1 : 0);
    }
    EXPECT_EQ(table.FindWord("woord3"), 3);     // a verb by its "wij" form
    EXPECT_EQ(table.FindWord("eigen1"), 1001);  // a noun by its singular
    EXPECT_EQ(table.CountOrigin(1), 300);
}

// A file with more words than there is room for cannot be read: the read
// error, as for a file that cannot be opened, instead of the program ending,
// and nothing of that file stays in the table, so that no save writes back a
// part of it. The main words read before it stay.
TEST_F(WordFormSizing, AnAllocationThatFailsGivesTheReadErrorAndKeepsNothingOfTheFile)
{
    WriteFile(kMainFileName, "00004098\r\n" + Scramble("000002\r\n" + kTwoSizedRecords));
    std::string perLine, oneLine;
    for (int i = 0; i < 1000; ++i) {
        const std::string record = "Z!%eigen" + std::to_string(i) + "%eigens%%%%%%%";
        perLine += record + "\r\n";
        oneLine += record;
    }
    const struct {
        const char* what;
        std::string userFile;
        size_t failFrom;
    } cases[] = {
        // About 30 kB of file; room for 1000 entries is some 300 kB.
        {"the list made room for at once", "00000002\r\n001000\r\n" + perLine, 100000},
        // Room for one record line: the list grows as records are read, until it cannot.
        {"the list growing past its room", "00000002\r\n001000\r\n" + oneLine + "\r\n", 100000},
        {"the file's bytes", "00000002\r\n001000\r\n" + perLine, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kUserFileName, c.userFile);
        CVvData table;
        CFileAv reader(&table);
        CString error;
        ASSERT_TRUE(reader.ReadFileVervoeg(kMainFileName, 0, &error)) << error.str();
        bool ok = true;
        {
            AllocationProbe probe;
            probe.failFrom(c.failFrom);
            ok = reader.ReadFileVervoeg(kUserFileName, 1, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, CString("[ReadFileVervoeg] Kan bestand niet openen"));
        EXPECT_EQ(reader.CutShort(), CString());
        EXPECT_EQ(table.GetCount(), 2);
        EXPECT_EQ(table.CountOrigin(1), 0);
        EXPECT_EQ(table.FindWord("lopen"), 0);
        EXPECT_EQ(table.FindWord("eigen0"), -1);
        // Without the shortage the same file reads whole.
        ASSERT_TRUE(reader.ReadFileVervoeg(kUserFileName, 1, &error)) << error.str();
        EXPECT_EQ(table.CountOrigin(1), 1000);
        EXPECT_EQ(table.FindWord("eigen999"), 1001);
    }

    // Through the library's open: the error is shown with its file, and the open fails.
    vesk::ScriptedMessageBoxes boxes;
    WriteFile(kUserFileName, "00000002\r\n001000\r\n" + perLine);
    {
        AllocationProbe probe;
        probe.failFrom(100000);
        EXPECT_FALSE(AutovvOpenDatabase(1));
    }
    EXPECT_EQ(boxes.lastText(), CString("[ReadFileVervoeg] Kan bestand niet openen[user]"));
    AutovvCloseDatabase();
}

}  // namespace
