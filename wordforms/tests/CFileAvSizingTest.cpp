// How the reader sizes the entry list: once per file, from the count, and
// never beyond what the file's bytes can hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WordFormFixture.h"
#include "testing/AllocationProbe.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/VennikFiles.h"

using vesk::CString;
using vesk::sim::AllocationProbe;
using wordform_test::Scramble;

namespace {

// Large enough to be the entry list rather than one field's text.
constexpr size_t kLarge = 4096;

const std::string kTwoRecords = "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\nZ!%hond%honden%hondje%%%%%%\r\n";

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
    };
    const std::string junk(200000, 'x');
    const Case cases[] = {
        {"largest count, two records", std::string("00000002\r\n999999\r\n") + kTwoRecords, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 999999)"},
        {"largest count, scrambled, nothing after it", "00004098\r\n" + Scramble("999999\r\n"), 0,
         "[ReadFileVervoeg] Bestand te kort (0 van 999999)"},
        {"largest count, cut inside the first record", "00004098\r\n" + Scramble("999999\r\nZ!%hond%hon"), 0,
         "[ReadFileVervoeg] Bestand te kort (0 van 999999)"},
        // What follows the end marker is never read, however much it is.
        {"bytes after the end marker", std::string("00000002\r\n999999\r\n") + kTwoRecords + "\xFF" + junk, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 999999)"},
        {"count one above the records", std::string("00000002\r\n000003\r\n") + kTwoRecords, 2,
         "[ReadFileVervoeg] Bestand te kort (2 van 3)"},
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
        EXPECT_LT(largest, 16384u);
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

}  // namespace
