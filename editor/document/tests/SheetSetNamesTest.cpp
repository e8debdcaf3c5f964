// The name helpers of a sheet set, as tables.
#include <gtest/gtest.h>

#include "editor/document/SheetSetNames.h"

using vesk::CString;

// The index counts from 0 and the number text from 1: index 8 gives '9' and reads back as "9",
// index 9 gives 'A' and reads back as "10". 'Z' lies 25 letters past 'A', hence 10 + 25 = 35.
TEST(SheetSetNamesTest, OldNameCharacterAndNumberRoundTrip)
{
    const char* numbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                             "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"};
    const char chars[] = "123456789ABCDEFGHIJKL";
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SheetSetNames::GetBladNrChar(i), chars[i]);
        EXPECT_EQ(SheetSetNames::BladCharToNr(chars[i]), numbers[i]);
    }
    // Beyond 'T' the numbering goes on instead of giving nonsense.
    EXPECT_EQ(SheetSetNames::BladCharToNr('Z'), "35");
}

TEST(SheetSetNamesTest, SheetFileNames)
{
    // Numbers below 10 are padded to two digits, and a third digit simply widens the extension, as
    // with 120. OldSheetFile below counts from 0 instead, so its index 10 is the eleventh sheet,
    // with character 'B'.
    const struct {
        int n;
        const char* want;
    } cases[] = {{1, "/b/set.K01"}, {9, "/b/set.K09"}, {10, "/b/set.K10"}, {99, "/b/set.K99"}, {120, "/b/set.K120"}};
    for (const auto& c : cases)
        EXPECT_EQ(SheetSetNames::SheetFile("/b/set", c.n), c.want);
    EXPECT_EQ(SheetSetNames::OldSheetFile("/b/set", 0), "/b/set.ZV1");
    EXPECT_EQ(SheetSetNames::OldSheetFile("/b/set", 10), "/b/set.ZVB");
    EXPECT_EQ(SheetSetNames::IdFile("a:\\set"), "a:\\set.IDVESK");
    EXPECT_EQ(SheetSetNames::SwapFile("/b/set"), "/b/set.K&&");
}

TEST(SheetSetNamesTest, StripExtensionGetExtensionStripFolder)
{
    // The extension starts at the first dot of the file name, so "set.K01.bak" splits into "set"
    // and "K01.bak". A dot in first place starts no extension, and a name without one gives three
    // spaces, not an empty text. A backslash in first place stays with StripFolder.
    const struct {
        const char* name;
        const char* stripped;
        const char* extension;
        const char* file;
    } cases[] = {
        {"/home/set.K01", "/home/set", "K01", "set.K01"},
        {"C:\\Bladen\\set.K01", "C:\\Bladen\\set", "K01", "set.K01"},
        {"set.K01.bak", "set", "K01.bak", "set.K01.bak"},
        {"set", "set", "   ", "set"},
        {".K01", ".K01", "   ", ".K01"},
        // A dot in a folder name belongs to the folder.
        {"/home/j.doe/set.K01", "/home/j.doe/set", "K01", "set.K01"},
        {"/home/j.doe/set", "/home/j.doe/set", "   ", "set"},
        {"C:\\v.1\\set", "C:\\v.1\\set", "   ", "set"},
        {"\\set.K01", "\\set", "K01", "\\set.K01"},
        {"", "", "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetSetNames::StripExtension(c.name), c.stripped);
        EXPECT_EQ(SheetSetNames::GetExtension(c.name), c.extension);
        EXPECT_EQ(SheetSetNames::StripFolder(c.name), c.file);
    }
}
