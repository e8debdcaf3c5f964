#include "wordforms/CVvData.h"

#include <gtest/gtest.h>

#include "WordFormFixture.h"

using vesk::CString;

namespace {

CVvData::Forms F(std::initializer_list<const char*> list)
{
    CVvData::Forms f;
    size_t i = 0;
    for (const char* s : list)
        f[i++] = s;
    return f;
}

// The table saves on destruction; each test gets its own folder.
class WordFormTable : public wordform_test::WordFormFolder {};

TEST_F(WordFormTable, LookupsFollowKeyWordTypeAndTableOrder)
{
    CVvData t;
    t.AppendRead(0, "Z!", F({"Loop", "lopen"}));
    t.AppendRead(0, "W!", F({"loop", "loopt", "loopt", "lopen", "liep", "liepen", "gelopen", "Z"}));
    t.AppendRead(0, "Z!", F({"lopen", "lopens"}));
    t.AppendRead(1, "p!", F({"ik", "1"}));
    t.AppendRead(1, "P!", F({"wij", "1"}));
    // A verb is found by its "wij" form; the first entry of a word wins.
    EXPECT_EQ(t.FindWord("lopen"), 1);
    EXPECT_EQ(t.Find('Z', "lopen"), 2);
    EXPECT_EQ(t.Find('W', "loop"), -1);
    // The reader keeps the case, and words compare byte for byte.
    EXPECT_EQ(t.FindWord("loop"), -1);
    EXPECT_EQ(t.FindWord("Loop"), 0);
    EXPECT_EQ(t.FindOther("lopen", 1), 2);
    EXPECT_EQ(t.FindOther("Loop", 0), -1);
    EXPECT_EQ(t.CountWord("lopen"), 2);
    EXPECT_EQ(t.CountOrigin(1), 2);
    CVvData::Forms out;
    EXPECT_TRUE(t.GetEntry("p!", "ik", out));
    EXPECT_EQ(out[1], "1");
    EXPECT_FALSE(t.GetEntry("B!", "ik", out));
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(t.GetRecordString(1), "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%");
    EXPECT_EQ(t.GetRecordString(9), "");
    EXPECT_FALSE(t.IsChanged(0));
    EXPECT_FALSE(t.IsChanged(1));
}

TEST_F(WordFormTable, SetEntryStoresInLowerCaseAndMarksItsOrigin)
{
    CVvData t;
    EXPECT_EQ(t.SetEntry(1, "W!", 0, F({"Ik Loop", "loopt", "loopt", "LOPEN", "liep", "liepen", "gelopen", "h"})), 0);
    EXPECT_EQ(t.FindWord("lopen"), 0);
    EXPECT_EQ(t.FindWord("LOPEN"), -1);
    EXPECT_EQ(t.GetForm(0, 0), "ik loop");
    // The auxiliary stays the record's capital letter.
    EXPECT_EQ(t.GetRecordString(0), "W!%ik loop%loopt%loopt%lopen%liep%liepen%gelopen%H%");
    EXPECT_TRUE(t.IsChanged(1));
    EXPECT_FALSE(t.IsChanged(0));
    // A smaller index replaces, a larger one appends.
    EXPECT_EQ(t.SetEntry(0, "Z!", 5, F({"Hond", "honden"})), 5);
    EXPECT_EQ(t.GetCount(), 6);
    EXPECT_EQ(t.SetEntry(0, "Z!", 0, F({"kat", "katten"})), 0);
    EXPECT_EQ(t.FindWord("lopen"), -1);
    EXPECT_EQ(t.GetOrigin(0), 0);
    EXPECT_TRUE(t.DeleteEntry("Z!", "kat"));
    EXPECT_FALSE(t.DeleteEntry("Z!", "kat"));
    EXPECT_EQ(t.FindWord("hond"), 4);
}

TEST_F(WordFormTable, FormsThatWouldBreakTheFileAreRefused)
{
    CVvData t;
    for (const char* bad : {"50%", "a\rb", "a\nb", "tab\there", "\x1F"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(t.SetEntry(0, "O!", 0, F({bad})), -1);
    }
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_FALSE(t.IsChanged(0));
    // Letters of the code page above 0x7F are fine.
    EXPECT_EQ(t.SetEntry(0, "O!", 0, F({"caf\xE9"})), 0);
}

}  // namespace
