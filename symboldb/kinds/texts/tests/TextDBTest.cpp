// The text vocabulary: its file, word counts, editing, merging names into it,
// and a database made by class name, edited, saved and reopened.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/texts/TextDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Lists the items in stored order, so a comparison checks the sorting as well. The closing bar
// keeps an empty text visible, as in "10=|".
std::string dump(const TTextDB& db)
{
    std::string s;
    for (const TTextItem& i : db.Items())
        s += std::to_string(i.CC) + "=" + i.Text.str() + "|";
    return s;
}

void readText(TTextDB& db, const std::string& text)
{
    TTextFile f(text);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(db.ReadTexts(f));
}

std::string writeText(TTextDB& db)
{
    TTextFile f;
    // ASSERT macros need a function returning void, so this one uses EXPECT.
    EXPECT_TRUE(db.WriteTexts(f));
    return f.Content();
}

}  // namespace

TEST(TextDBTest, ReadsLinesAndWritesThemBack)
{
    TTextDB db;
    // The remark and the x line have no number in front and are dropped, as is the blank line. The
    // line "10" has no tab and becomes a code with an empty text.
    readText(db, "; commentaar\r\n20\tb\tmet\ttabs\r\n\r\n10\r\nx\ty\r\n-4\tnegatief\r\n0\tnul\r\n86401\teigen\r\n");
    EXPECT_EQ(dump(db), "-4=negatief|0=nul|10=|20=b\tmet\ttabs|86401=eigen|");
    // 86401 is a private code and is left out by default. Code 10 gains the tab that the input
    // lacked.
    EXPECT_EQ(writeText(db), "-4\tnegatief\r\n0\tnul\r\n10\t\r\n20\tb\tmet\ttabs\r\n");
    db.KeepPrivateCodes = true;
    const std::string all = writeText(db);
    TTextDB again;
    readText(again, all);
    EXPECT_EQ(dump(again), dump(db));
    // Codes of 0 and below are stored but never listed.
    TIntegerList codes;
    db.GetCCList(codes);
    // The three are 10, 20 and 86401: the setting for private codes affects writing, not listing.
    ASSERT_EQ(codes.Count(), 3);
    EXPECT_EQ(codes.Get(0), 10);
}

TEST(TextDBTest, WordsCountAsSynonyms)
{
    struct Case {
        const char* text;
        int words;
    };
    // An empty text is stored but has no words. A trailing comma adds none, whereas an empty place
    // between two commas counts as one.
    const Case cases[] = {{"", 0}, {"hond", 1}, {"hond, reu", 2}, {",, komma", 2}, {"a,b,", 2}, {"a,,b", 3}};
    for (const auto& c : cases) {
        TTextDB db;
        db.SetText(1, c.text);
        EXPECT_EQ(db.HasCC(1), c.words) << c.text;
    }
    TTextDB db;
    // An unknown code gives 0 as well, the same as an empty text.
    EXPECT_EQ(db.HasCC(5), 0);
}

TEST(TextDBTest, Editing)
{
    TTextDB db;
    EXPECT_TRUE(db.Add(5, "vijf"));
    EXPECT_FALSE(db.Add(5, "anders"));
    CString s;
    EXPECT_TRUE(db.GetText(5, s));
    EXPECT_EQ(s, "vijf");
    EXPECT_TRUE(db.SetText(5, "V"));
    EXPECT_TRUE(db.GetDescription(5, 1, s));
    EXPECT_EQ(s, "V");
    EXPECT_FALSE(db.GetDescription(5, 2, s));
    EXPECT_TRUE(db.SetText(3, "drie\r\nregels"));
    // The carriage return and the line feed each become a space, hence two spaces. Code 3 was
    // added after 5 but stands before it.
    EXPECT_EQ(dump(db), "3=drie  regels|5=V|");
    EXPECT_EQ(db.ChangeCC(3, 1, 5), -1);  // target taken
    // Code 7 is free here; it is the index 2 that is refused.
    EXPECT_EQ(db.ChangeCC(3, 2, 7), -1);
    EXPECT_EQ(db.ChangeCC(3, 1, 7), 1);
    // The renumbered item has moved behind 5.
    EXPECT_EQ(dump(db), "5=V|7=drie  regels|");
    EXPECT_TRUE(db.Delete(5));
    EXPECT_FALSE(db.Delete(5));
    std::u16string w;
    // The characters take one, two and three bytes in UTF-8, so three of the encoding lengths are
    // used in both directions.
    ASSERT_TRUE(db.SetTextWide(8, u"\u00e9\u00e9n \u20ac"));
    EXPECT_TRUE(db.GetText(8, s));
    EXPECT_EQ(s, CString::FromUtf8("\xc3\xa9\xc3\xa9n \xe2\x82\xac"));
    EXPECT_TRUE(db.GetTextWide(8, w));
    EXPECT_EQ(w, u"\u00e9\u00e9n \u20ac");
    EXPECT_TRUE(db.Modified());
}

TEST(TextDBTest, MergeAndImportOfNamesKeepExistingTexts)
{
    ScratchFolder dir;
    writeFile(dir / "namen.txt", "10\thond, reu\r\n20\tkat\r\n");
    TTextDB db;
    db.SetText(20, "poes");
    // Merging is off until it is switched on, so the import is refused although the file exists.
    EXPECT_FALSE(db.ImportFile(dir.stored("namen.txt")));
    db.MergeAllowed = true;
    ASSERT_TRUE(db.ImportFile(dir.stored("namen.txt")));
    // Code 10 arrives with both names as one text, and code 20 keeps the text it had.
    EXPECT_EQ(dump(db), "10=hond, reu|20=poes|");

    TTextDB other;
    other.SetText(30, "boom");
    // The source is a text vocabulary this time, so Merge reads it through GetText instead of
    // GetName.
    ASSERT_TRUE(db.Merge(other));
    EXPECT_EQ(dump(db), "10=hond, reu|20=poes|30=boom|");
    // And the other way round: texts into names.
    TNamesDB names;
    names.MergeAllowed = true;
    ASSERT_TRUE(names.Merge(db));
    CString s;
    EXPECT_TRUE(names.GetName(30, 1, s));
    EXPECT_EQ(s, "boom");
}

TEST(TextDBTest, MadeByClassNameEditedSavedAndReopened)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    // The class name must be registered before a database can be made from the ini section that
    // names it.
    RegisterTextDB();
    writeFile(dir / "Teksten.txt", "1\teen\r\n");
    writeFile(dir / "Glarvin.ini",
              "[Teksten]\r\nClass=TTextDB\r\nID=4\r\nDBFileName=" + dir.stored("Teksten.txt").str() + "\r\n");
    TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
    {
        // The inner block destroys the database before the file is read back below.
        std::unique_ptr<TDatabase> db;
        ASSERT_TRUE(CreateDatabaseFromIni(ini, "Teksten", db, omReadForEdit));
        auto* texts = dynamic_cast<TTextDB*>(db.get());
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(FamilyOf(texts), vfText);
        ASSERT_TRUE(texts->SetText(2, "twee"));
        ASSERT_TRUE(texts->Save());
        texts->Unlock();
    }
    // The line that was there is kept and the new one follows in code order.
    EXPECT_EQ(readFile(dir / "Teksten.txt"), "1\teen\r\n2\ttwee\r\n");
}
