/*
 * Builds word lists from small database files and compares the entries and types with the records
 * written. WriteMain scrambles the records into the main file in the fixture's folder,
 * CWoordVvLijst reads them, and each test then expects AutovvCloseDatabase to return false,
 * because the list must leave the library closed.
 */
#include "editor/adapters/CWoordVvLijst.h"

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "wordforms/Vennik.h"
#include "wordforms/tests/WordFormFixture.h"

using vesk::CString;
using wordform_test::Scramble;

namespace {

class WordFormList : public wordform_test::WordFormFolder {
protected:
    // The first line stays plain, while the count, padded to six digits (3 gives 000003), is
    // scrambled together with the records.
    void WriteMain(const std::string& records, int count)
    {
        WriteFile("vvMain.vennikinfo", "00004098\r\n" + Scramble(std::string(CString::Format("%06d\r\n", count).str()) + records));
    }
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(WordFormList, TheListIsSortedByByteValueAndTheLibraryIsClosedAfter)
{
    WriteFile("vvUser.vennikinfo", "00004098\r\n" + Scramble("000001\r\nO!%Zebra%%%%%%%%\r\n"));
    WriteMain("Z!%lopen%lopens%%%%%%%\r\nW!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\nZ!%appel%appels%%%%%%%\r\n", 3);
    CWoordVvLijst list;
    EXPECT_TRUE(list.CheckBestanden());
    EXPECT_TRUE(list.UserFound());
    ASSERT_TRUE(list.VulLijst(true));
    // Capital Z (0x5A) comes before a (0x61), and the two records for lopen are told apart by
    // their suffixes, W before Z.
    EXPECT_EQ(list.Entries(), (std::vector<CString>{"Zebra", "appel", "lopen (Ww)", "lopen (Znw)"}));
    EXPECT_FALSE(AutovvCloseDatabase());  // already closed
    list.VulTypen(true);
    EXPECT_EQ(list.Typen().size(), 4u);
    EXPECT_EQ(list.Typen()[2], "W!");  // from the entry's own text
    list.LeegLijst();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_TRUE(list.VulLijst(false));
    EXPECT_EQ(list.Entries().size(), 3u);
}

TEST_F(WordFormList, AnEmptyOrMissingDatabaseGivesNoList)
{
    CWoordVvLijst list;
    EXPECT_FALSE(list.CheckBestanden());
    WriteMain("", 0);
    EXPECT_TRUE(list.CheckBestanden());
    EXPECT_FALSE(list.VulLijst(true));
    EXPECT_FALSE(AutovvCloseDatabase());
    EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(WordFormList, TypesComeFromTheTextOrTheLibrary)
{
    WriteMain("Z!%kat%katten%%%%%%%\r\n", 1);
    CWoordVvLijst list;
    CString type, suffix = "ongemoeid";
    // The cut-off "(W" is enough to give the verb type, and the suffix keeps its old value.
    list.GetType(1, "lopen (W", &type, &suffix, true);
    EXPECT_EQ(type, "W!");
    EXPECT_EQ(suffix, "ongemoeid");
    list.GetType(1, "kat", &type, &suffix, true);
    EXPECT_EQ(type, "Z!");
    EXPECT_EQ(suffix, " (Znw)");
    EXPECT_FALSE(AutovvCloseDatabase());
    std::filesystem::remove(folder_ / "vvMain.vennikinfo");
    list.GetType(1, "kat", &type, &suffix, true);
    EXPECT_EQ(type, "");
    EXPECT_EQ(boxes_.count(), 1u);  // the library's own read error
}

}  // namespace
