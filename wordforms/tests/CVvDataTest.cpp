#include "wordforms/CVvData.h"

#include <gtest/gtest.h>

#include <string>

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

TEST_F(WordFormTable, EntriesThatWouldNotReadBackAreRefused)
{
    CVvData t;
    ASSERT_EQ(t.SetEntry(1, "Z!", 0, F({"kat", "katten"})), 0);
    struct Case {
        const char* name;
        std::string type;
        CVvData::Forms forms;
    };
    const Case cases[] = {
        {"% in a form", "O!", F({"50%"})},
        {"carriage return in a form", "O!", F({"a\rb"})},
        {"line feed in a form", "O!", F({"a\nb"})},
        {"tab in a form", "O!", F({"tab\there"})},
        {"unit separator in a form", "O!", F({"\x1F"})},
        {"% in the type", "O%", F({"ja"})},
        {"line feed in the type", "O\n", F({"ja"})},
        // Scrambled, this one became the end marker and every later record was lost.
        {"byte 6 in the type", "\x06!", F({"ja"})},
        {"zero byte in the type", std::string("O\0", 2), F({"ja"})},
        {"neither type nor form", "", F({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.SetEntry(0, CString(c.type), 1, c.forms), -1);  // appending
        EXPECT_EQ(t.SetEntry(0, CString(c.type), 0, c.forms), -1);  // replacing
    }
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetRecordString(0), "Z!%kat%katten%%%%%%%");
    EXPECT_EQ(t.GetOrigin(0), 1);
    EXPECT_FALSE(t.IsChanged(0));
    // Letters of the code page above 0x7F are fine, in a form and in a type,
    // and so is an entry with only a type or only forms.
    EXPECT_EQ(t.SetEntry(0, "O!", 1, F({"caf\xE9"})), 1);
    EXPECT_EQ(t.SetEntry(0, "\xC9!", 2, F({"\xE9\xE9n"})), 2);
    EXPECT_EQ(t.SetEntry(0, "O!", 3, F({})), 3);
    EXPECT_EQ(t.SetEntry(0, "", 4, F({"los"})), 4);
}

}  // namespace
