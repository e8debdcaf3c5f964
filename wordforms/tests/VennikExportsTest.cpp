/*
 * Drives the exported Autovv functions end to end over a real file and checks the record strings,
 * return values and message boxes they give. The fixture writes a scrambled four-record main file
 * into a private folder before each test and closes the table afterwards, because the open table
 * is state that the exported functions share between calls. Tests that need other input overwrite
 * or remove a file before the open call that reads it.
 */
#include "wordforms/Vennik.h"

#include <gtest/gtest.h>

#include "WordFormFixture.h"
#include "platform/base/MessageBox.h"
#include "wordforms/VennikFiles.h"

using vesk::CString;
using wordform_test::Scramble;

namespace {

class VennikExports : public wordform_test::WordFormFolder {
protected:
    void SetUp() override
    {
        WordFormFolder::SetUp();
        // The first line stays plain, while the count and the records go through one Scramble call
        // because the key runs on from the count into the records. The count, 000004, must match
        // the number of records below it.
        WriteFile(kMainFileName, "00004098\r\n" + Scramble("000004\r\n"
                                                           "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n"
                                                           "Z!%lopen%lopens%%%%%%%\r\n"
                                                           "P!%jullie%2%%%%%%%\r\n"
                                                           "p!%jullie%2%%%%%%%\r\n"));
    }
    void TearDown() override
    {
        // An open table would otherwise carry over into the next test, and one test relies on
        // starting with none.
        AutovvCloseDatabase();
        WordFormFolder::TearDown();
    }
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(VennikExports, LookupsGiveRecordStringsAndSpecialResults)
{
    ASSERT_TRUE(AutovvOpenDatabase(1));  // no user file: the main file alone
    EXPECT_EQ(boxes_.count(), 0u);
    EXPECT_EQ(std::string(AutovvGet("#a").get()), "C!%a%%%%%%%%");
    EXPECT_EQ(std::string(AutovvGet("fiets").get()), "O!%fiets%%%%%%%%");
    // Two records hold "lopen"; the verb comes first in the file, so it wins over the noun.
    EXPECT_EQ(std::string(AutovvGet("lopen").get()), "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%");

    CString word = "jullie (pvnw E)";
    // The letter picks the p! record even though P! with the same word stands earlier in the file.
    EXPECT_EQ(AutovvGetString('p', &word), "p!%jullie%2%%%%%%%");
    EXPECT_EQ(word, "jullie");  // cut in place
    word = "jullie";
    // Letter 0 accepts any type, so file order decides and P! is found.
    EXPECT_EQ(AutovvGetString(0, &word), "P!%jullie%2%%%%%%%");
    word = "jullie";
    // A miss here gives type X!, where AutovvGet gives O!.
    EXPECT_EQ(AutovvGetString('B', &word), "X!%jullie%%%%%%%%");

    CString type, text;
    EXPECT_TRUE(AutovvGetType("lopen", &type, &text));
    EXPECT_EQ(type, "W!");
    EXPECT_EQ(text, " (Ww)");
    // A missing word also returns true; only the emptied strings, which still held the "lopen"
    // results, tell it apart.
    EXPECT_TRUE(AutovvGetType("fiets", &type, &text));
    EXPECT_EQ(type, "");
    EXPECT_EQ(text, "");

    // The filled start value shows that words are appended in file order, not written over the
    // list.
    std::vector<CString> words = {"blijft"};
    EXPECT_TRUE(AutovvVulStringArray(&words));
    EXPECT_EQ(words, (std::vector<CString>{"blijft", "lopen (Ww)", "lopen (Znw)", "jullie (Pvnw M)", "jullie (pvnw E)"}));
}

TEST_F(VennikExports, WithoutAnOpenTableLookupsAnswerNotFound)
{
    EXPECT_FALSE(AutovvCloseDatabase());
    EXPECT_EQ(std::string(AutovvGet("lopen").get()), "O!%lopen%%%%%%%%");
    CString word = "lopen";
    EXPECT_EQ(AutovvGetString(0, &word), "X!%lopen%%%%%%%%");
    std::vector<CString> words;
    EXPECT_TRUE(AutovvVulStringArray(&words));
    EXPECT_TRUE(words.empty());
}

TEST_F(VennikExports, ReadErrorsAreShownWithTheFileTheyBelongTo)
{
    WriteFile(kUserFileName, "00000003\r\n");
    // A bad user file fails the whole open, even though the main file is good.
    EXPECT_FALSE(AutovvOpenDatabase(1));
    EXPECT_EQ(boxes_.lastText(), "[ReadFileVervoeg] Bestand header fout (!00x)[user]");
    EXPECT_TRUE(AutovvOpenDatabase(0));  // without the user file
    std::filesystem::remove(folder_ / kMainFileName);
    // No close comes before this call, so it also shows that a repeated open reads the file again.
    EXPECT_FALSE(AutovvOpenDatabase(0));
    EXPECT_EQ(boxes_.lastText(), "[ReadFileVervoeg] Kan bestand niet openen[main]");
}

// A main file cut after its second record: the table opens with the two
// words it holds, and the user is told once, not at every later open.
TEST_F(VennikExports, AMainFileCutShortOpensAndSaysSoOnce)
{
    // The count still says 4, but the third record breaks off halfway and is not counted, hence "2
    // van 4".
    WriteFile(kMainFileName, "00004098\r\n" + Scramble("000004\r\n"
                                                       "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n"
                                                       "Z!%lopen%lopens%%%%%%%\r\n"
                                                       "P!%jull"));
    ASSERT_TRUE(AutovvOpenDatabase(1));
    ASSERT_EQ(boxes_.count(), 1u);
    EXPECT_EQ(boxes_.lastText(), "[ReadFileVervoeg] Bestand te kort (2 van 4)[main]");
    std::vector<CString> words;
    AutovvVulStringArray(&words);
    EXPECT_EQ(words.size(), 2u);
    AutovvCloseDatabase();
    // The notice stays given across a close, and also when opening again without one.
    ASSERT_TRUE(AutovvOpenDatabase(1));
    ASSERT_TRUE(AutovvOpenDatabase(0));
    EXPECT_EQ(boxes_.count(), 1u);

    // The same cut in the file of another folder is told too.
    AutovvCloseDatabase();
    const vesk::test::ScopedTempDir other("vennik");
    std::filesystem::copy_file(folder_ / kMainFileName, other / kMainFileName);
    (void)vesk::Profile("vennik").WriteProfileString("file", "path", vesk::CString(other.path().string()));
    // The bytes are identical, so only the changed folder can bring the second box.
    ASSERT_TRUE(AutovvOpenDatabase(0));
    ASSERT_EQ(boxes_.count(), 2u);
    EXPECT_EQ(boxes_.lastText(), "[ReadFileVervoeg] Bestand te kort (2 van 4)[main]");
}

TEST(VennikTypeSuffix, EveryLetterHasItsText)
{
    // The leading space belongs to the text, since it is joined straight onto the word, as in
    // "lopen (Ww)". Case matters: P and p differ.
    const std::pair<char, const char*> cases[] = {{'W', " (Ww)"},      {'Z', " (Znw)"},     {'B', " (Bvnw)"}, {'P', " (Pvnw M)"},
                                                  {'p', " (pvnw E)"}, {'O', " (Onb)"},     {'X', " (]"}};
    for (const auto& [letter, text] : cases)
        EXPECT_EQ(TypeSuffix(letter), text) << letter;
}

}  // namespace
