// The sheet report: its head, the line builders, the file it writes, and a
// save that cannot be written.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "editor/views/CRapportBlad.h"
#include "platform/base/MessageBox.h"
#include "testing/ScopedTempDir.h"

using vesk::CString;

namespace {

// Binary mode keeps "\r\n" as it is on disk, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CRapportBlad, HexTextIsEightUpperCaseDigits)
{
    // The rows cover zero, padding on the left, and values with the top bit set, which must not
    // come out as negative numbers.
    const struct {
        std::uint32_t value;
        const char* want;
    } rows[] = {{0, "00000000"}, {255, "000000FF"}, {0xFFFFFFFF, "FFFFFFFF"}, {0x00C0FFEE, "00C0FFEE"}, {0x80000000, "80000000"}};
    for (const auto& r : rows)
        EXPECT_EQ(CRapportBlad::HexText(r.value), r.want) << r.value;
}

TEST(CRapportBlad, BeginNamesTheFileAndWritesTheHeadLineByLine)
{
    CRapportBlad r;
    // The sheet number goes into the file name after a space, while the path line in the head
    // keeps the name as it was passed, without number or extension.
    r.Begin("/home/juf/klas", 3);
    EXPECT_EQ(r.FileName(), "/home/juf/klas 3.txt");
    EXPECT_EQ(r.Text(), "\t\tHollarin B.V. Marsk - Rapport Bladen\r\n"
                        "\r\n"
                        "\r\n"
                        "Path Bestand:  /home/juf/klas\r\n"
                        "\r\n"
                        "\r\n"
                        "BladNummer: \t3\r\n"
                        "\r\n");
}

TEST(CRapportBlad, LineBuildersPlaceTabsAndValuesAsAsked)
{
    // In the yes/no builders the first flag is the answer, in the number builders it chooses
    // hexadecimal. The last flag asks for a tab: the Line variants put it between label and value,
    // the others after the value. A negative number in hexadecimal shows its 32-bit pattern, so -1
    // gives FFFFFFFF.
    const struct {
        void (*build)(CRapportBlad&);
        const char* want;
    } rows[] = {
        {[](CRapportBlad& r) { r.AppendYesNoLine("L", false, true); }, "L\tNee\r\n"},
        {[](CRapportBlad& r) { r.AppendYesNoLine("L", true, false); }, "LJa\r\n"},
        {[](CRapportBlad& r) { r.AppendYesNo("L", true, true); }, "LJa\t"},
        {[](CRapportBlad& r) { r.AppendYesNo("L", false, false); }, "LNee"},
        {[](CRapportBlad& r) { r.AppendNumber("N", -12, false, true); }, "N-12\t"},
        {[](CRapportBlad& r) { r.AppendNumber("N", 255, true, false); }, "N000000FF"},
        {[](CRapportBlad& r) { r.AppendNumberLine("N", 7, false, true); }, "N\t7\r\n"},
        {[](CRapportBlad& r) { r.AppendNumberLine("N", -1, true, false); }, "NFFFFFFFF\r\n"},
        {[](CRapportBlad& r) { r.Append("a"); r.AppendLine("b"); }, "ab\r\n"},
    };
    for (const auto& row : rows) {
        // A new report for each row, since the builders append to the text already there.
        CRapportBlad r;
        row.build(r);
        EXPECT_EQ(r.Text(), row.want);
    }
}

TEST(CRapportBlad, SaveWritesTheWholeTextEachTimeAndAFailureIsShown)
{
    const vesk::test::ScopedTempDir scratch("vesk-rapport");
    const std::filesystem::path& dir = scratch.path();
    CRapportBlad r;
    r.Begin(CString::FromUtf8((dir / "bladen").string()), 2);
    r.AppendLine(CString::FromUtf8("Één"));  // single-byte text, as the sheets keep it
    // Catches the message boxes of both reports below, so a failing save cannot stop the test by
    // waiting for a user.
    vesk::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(r.Save());
    // The second save shows that the file is replaced: appending would make it twice as long as
    // Text().
    ASSERT_TRUE(r.Save());
    const std::string written = ReadBytes(dir / "bladen 2.txt");
    EXPECT_EQ(written, r.Text().str());
    // Two accented letters of one byte each, the n and the line end make 5 bytes; in UTF-8 the
    // same line would take 7.
    EXPECT_EQ(written.substr(written.size() - 5), "\xC9\xE9n\r\n");
    EXPECT_TRUE(boxes.shown().empty());
    // After two saves the folder may hold nothing but "bladen 2.txt".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file left";

    CRapportBlad bad;
    // The folder does not exist, so the file cannot be created. Save must then answer FALSE, show
    // exactly one box with the full file name, and keep the text.
    bad.Begin("/nonexistent-folder/bladen", 1);
    EXPECT_FALSE(bad.Save());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Could not write to /nonexistent-folder/bladen 1.txt");
    EXPECT_FALSE(bad.Text().IsEmpty()) << "the text stays";
}

TEST(CRapportBlad, IsCreatedByItsClassRecord)
{
    // The class is found by its name as a string, so this fails if its record is not registered or
    // the name changes. The caller owns the new object.
    std::unique_ptr<vesk::CObject> made(vesk::CRuntimeClass::CreateObject("CRapportBlad"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CRapportBlad)));
}

}  // namespace
