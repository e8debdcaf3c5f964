/*
 * Checks the cutting of one entry line by StripString and the reading of numbers and tokens by
 * CFileIr. The reader tests write exact bytes to a file, so they can check what is consumed, what
 * ends a number and what the end of the file gives.
 */
#include "infrared/CFileIr.h"

#include <gtest/gtest.h>

#include "IrLibraryFixture.h"
#include "infrared/CDataIr.h"

using vesk::CString;

namespace {

TEST(IrStripString, CutsNumberNameAndValueWithoutTrimming)
{
    // The first ':' divides name from value, so "b:c" stays whole. Numbers are cut to eight bits:
    // 300 - 256 = 44, and -1 becomes 255. A line that fails can still deliver the parts found
    // before the fault, as "3~a:" does.
    const struct {
        const char* line;
        bool ok;
        int number;
        const char* name;
        const char* value;
    } cases[] = {
        {"3~Tv:tv.txt", true, 3, "Tv", "tv.txt"},
        {"12~a:b:c", true, 12, "a", "b:c"},
        {"3 ~ a : b", true, 3, " a ", " b"},
        {"300~a:b", true, 44, "a", "b"},
        {"-1~a:b", true, 255, "a", "b"},
        {"99999999999999~a:b", true, 255, "a", "b"},
        {"~a:b", false, 0, "", ""},
        {"3a:b", false, 0, "", ""},
        {"3~:b", false, 3, "", ""},
        {"3~a:", false, 3, "a", ""},
        {"", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A preset that no case expects shows that the number is written on failure too.
        std::uint8_t number = 77;
        CString name, value;
        EXPECT_EQ(CDataIr::StripString(c.line, &number, &name, &value), c.ok);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }
}

class IrReader : public ir_test::IrLibrary {};

TEST_F(IrReader, NumbersSkipCommentsAndTokensTakeTheRestOfTheLine)
{
    // The 99 lies inside a comment and must not be taken as the number. The 'x' that ends 42 is
    // consumed, so the token search starts at the '%'.
    Write("a.txt", " ;comment, 99\r\n\r\n\t,42x%3~Tv:tv.txt\r\n%last~line:no end");
    CFileIr f;
    ASSERT_TRUE(f.Open(Path("a.txt")));
    int value = -5;
    EXPECT_EQ(f.ReadNumber(&value, true), 'x');
    EXPECT_EQ(value, 42);
    CString text;
    int which = 0;
    EXPECT_EQ(f.ReadToken(&text, '%', 0, &which), '\r');
    EXPECT_EQ(which, 1);
    EXPECT_EQ(text, "3~Tv:tv.txt");
    // The LF left behind is passed over by the next token.
    EXPECT_EQ(f.ReadToken(&text, '%', '>', &which), -1);
    EXPECT_EQ(text, "last~line:no end");
    EXPECT_EQ(f.ReadToken(&text, '%', 0, &which), -1);
    EXPECT_EQ(text, "");
    f.Close();

    // A number counts only when another character follows it: "5," gives 5, but "7" gives 0, and
    // so does "12" before 0xFF, which reads as the end.
    const struct {
        const char* bytes;
        int result;
        int value;
    } numbers[] = {{"7", -1, 0}, {"", -1, 0}, {"; only a comment", -1, 0}, {"abc", 0, 0}, {"12\xFF", -1, 0}, {"5,", ',', 5}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.bytes);
        Write("n.txt", n.bytes);
        CFileIr g;
        ASSERT_TRUE(g.Open(Path("n.txt")));
        int v = -5;
        EXPECT_EQ(g.ReadNumber(&v, true), n.result);
        EXPECT_EQ(v, n.value);
    }
}

TEST_F(IrReader, LongFilesAreReadAcrossBlocks)
{
    std::string body = "300\r\n";
    // Lines of 12 to 16 bytes do not fit evenly into blocks of 100, so entries are split across
    // refills.
    for (int i = 0; i < 300; ++i)
        body += "%" + std::to_string(i) + "~naam" + std::to_string(i) + ":x\r\n";
    Write("long.txt", body);
    CFileIr f;
    ASSERT_TRUE(f.Open(Path("long.txt")));
    int count = 0;
    f.ReadNumber(&count, true);
    EXPECT_EQ(count, 300);
    CString text;
    for (int i = 0; i < 300; ++i) {
        f.ReadToken(&text, '%', 0, nullptr);
        ASSERT_EQ(text, CString::Format("%d~naam%d:x", i, i));
    }
}

}  // namespace
