// The names vocabulary: its file in both layouts, name editing, merging and
// importing, and a database made by class name, edited, saved and reopened.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/names/NamesDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

std::string dump(const TNamesDB& db)
{
    std::string s;
    for (const TNameItem& i : db.Items())
        s += std::to_string(i.CC) + "/" + std::to_string(i.Syn) + "/" + i.Name.str() + "/" + i.Extra.str() + "/" +
             i.Rest.str() + "|";
    return s;
}

template <class DB>
void readText(DB& db, const std::string& text)
{
    TTextFile f(text);
    ASSERT_TRUE(db.ReadNames(f));
}

template <class DB>
std::string writeText(DB& db)
{
    TTextFile f;
    EXPECT_TRUE(db.WriteNames(f));
    return f.Content();
}

}  // namespace

TEST(NamesDBTest, ReadsBothLayoutsAndTheirEdgeCases)
{
    struct Case {
        const char* name;
        const char* text;
        bool numbered;
        const char* items;
        const char* header;
    };
    const Case cases[] = {
        {"numbered by first data line", "10\t2\thond\r\n", true, "10/2/hond//|", ""},
        {"plain list of two", "10\thond, reu\r\n", false, "10/1/hond//|10/2/reu//|", ""},
        {"a lone comma among names", "10\ta,,,b\r\n", false, "10/1/a//|10/2/,//|10/3/b//|", ""},
        {"names spread over lines", "10\thond\r\n5\tkat\r\n10\treu\r\n", false, "5/1/kat//|10/1/hond//|10/2/reu//|", ""},
        {"first comment is the header", "; kop\r\n; tweede\r\n\r\n  10\thond  \r\n", false, "10/1/hond//|", "; kop"},
        {"lines without a code skipped", "x\thond\r\n10\tkat\r\nabc\r\n", false, "10/1/kat//|", ""},
        {"numbered keeps the rest verbatim", "7\t1\tboom\tgroot\thout\r\n", true, "7/1/boom//groot\thout|", ""},
        {"a digit without a name is plain", "7\t3\r\n", false, "7/1/3//|", ""},
    };
    for (const auto& c : cases) {
        TNamesDB db;
        readText(db, c.text);
        EXPECT_EQ(db.Numbered, c.numbered) << c.name;
        EXPECT_EQ(dump(db), c.items) << c.name;
        EXPECT_EQ(db.Header, c.header) << c.name;
    }
}

TEST(NamesDBTest, WritesWhatReadsBackTheSame)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain: one name per line", "; kop\r\n; weg\r\n10\thond, reu\r\n10\t,,\r\n", "; kop\r\n10\thond\r\n10\treu\r\n10\t,\r\n"},
        {"numbered with a rest", "7\t1\tboom\tgroot\r\n7\t2\tstruik\r\n", "7\t1\tboom\tgroot\r\n7\t2\tstruik\r\n"},
    };
    for (const auto& c : cases) {
        TNamesDB db;
        readText(db, c.in);
        const std::string written = writeText(db);
        EXPECT_EQ(written, c.out) << c.name;
        TNamesDB again;
        readText(again, written);
        EXPECT_EQ(dump(again), dump(db)) << c.name;
    }
}

TEST(NamesDBTest, PlainFileKeepsDescriptionsAndCommasBySwitchingToNumbered)
{
    TNamesDB db;
    readText(db, "10\thond\r\n");
    ASSERT_TRUE(db.SetName(10, 2, "Brood; om te eten"));
    ASSERT_TRUE(db.SetName(11, 1, "ja, nee"));  // one name with a comma in it
    const std::string written = writeText(db);
    TNamesDB again;
    readText(again, written);
    EXPECT_EQ(dump(again), dump(db));
    CString d;
    EXPECT_TRUE(again.GetDescription(10, 2, d));
    EXPECT_EQ(d, "om te eten");
    EXPECT_EQ(again.HasCC(11), 1);
}

TEST(NamesDBTest, NameEditing)
{
    TNamesDB db;
    readText(db, "10\ta, b\r\n20\tc\r\n");
    CString s;
    EXPECT_TRUE(db.GetName(10, 0, s));
    EXPECT_EQ(s, "a, b");
    EXPECT_TRUE(db.GetName(10, 2, s));
    EXPECT_EQ(s, "b");
    EXPECT_FALSE(db.GetName(10, 3, s));
    EXPECT_EQ(s, "");

    // A word and "; " and a second text: the second text is the description.
    ASSERT_TRUE(db.SetName(20, 1, "kat; een huisdier"));
    EXPECT_TRUE(db.GetDescription(20, 1, s));
    EXPECT_EQ(s, "een huisdier");
    EXPECT_TRUE(db.GetName(20, 1, s));
    EXPECT_EQ(s, "kat");

    // Inserting at a taken number moves the later names up instead of doubling the number.
    ASSERT_TRUE(db.Insert(10, 1, "nul"));
    EXPECT_EQ(dump(db), "10/1/nul//|10/2/a//|10/3/b//|20/1/kat//een huisdier|");
    EXPECT_FALSE(db.Insert(10, 5, "te ver"));
    EXPECT_TRUE(db.Insert(10, 4, "d"));
    EXPECT_EQ(db.HasCC(10), 4);

    ASSERT_TRUE(db.DeleteName(10, 2));
    EXPECT_EQ(dump(db), "10/1/nul//|10/2/b//|10/3/d//|20/1/kat//een huisdier|");
    EXPECT_FALSE(db.DeleteName(10, 9));

    // Syn 0 replaces the list.
    ASSERT_TRUE(db.SetName(10, 0, "x, y"));
    EXPECT_EQ(db.HasCC(10), 2);

    // One name moves to the end of another code; all names move behind the target's own.
    EXPECT_EQ(db.ChangeCC(10, 1, 20), 2);
    EXPECT_EQ(dump(db), "10/1/y//|20/1/kat//een huisdier|20/2/x//|");
    EXPECT_EQ(db.ChangeCC(20, 0, 30), 2);
    EXPECT_EQ(db.ChangeCC(99, 0, 30), -1);
    EXPECT_EQ(db.ChangeCC(30, 1, 30), -1);
    EXPECT_EQ(dump(db), "10/1/y//|30/1/kat//een huisdier|30/2/x//|");

    // Line breaks in a name would split its line on save.
    ASSERT_TRUE(db.SetName(40, 1, "twee\r\nregels"));
    EXPECT_TRUE(db.GetName(40, 1, s));
    EXPECT_EQ(s, "twee  regels");

    TIntegerList codes;
    db.GetCCList(codes);
    ASSERT_EQ(codes.Count(), 3);
    EXPECT_EQ(codes.Get(0), 10);
    EXPECT_EQ(codes.Get(2), 40);
    EXPECT_TRUE(db.DeleteName(30, -1));
    EXPECT_EQ(db.HasCC(30), 0);
}

TEST(NamesDBTest, PrivateCodesAreWrittenOnlyWhenKept)
{
    TNamesDB db;
    readText(db, "10\ta\r\n86400\teigen\r\n");
    EXPECT_EQ(writeText(db), "10\ta\r\n");
    db.KeepPrivateCodes = true;
    EXPECT_EQ(writeText(db), "10\ta\r\n86400\teigen\r\n");
}

TEST(NamesDBTest, ExtendedNamesCarryAnExtraColumn)
{
    TNamesDBEx db;
    readText(db, "5\t1\tfiets\tfiets\\plaatjes\\fiets.bmp\tvervoer\r\n5\t3\tkar\t\r\n");
    EXPECT_EQ(dump(db), "5/1/fiets/fiets\\plaatjes\\fiets.bmp/vervoer|5/3/kar//|");
    // Ex locates by number: position 2 holds synonym 3.
    CString s;
    EXPECT_FALSE(db.GetName(5, 2, s));
    EXPECT_TRUE(db.GetName(5, 3, s));
    EXPECT_TRUE(db.GetExtra(5, 1, false, s));
    EXPECT_EQ(s, "fiets\\plaatjes\\fiets.bmp");
    // The writer leaves out the name that heads the extra; expanding puts it back.
    EXPECT_EQ(writeText(db), "5\t1\tfiets\t\\plaatjes\\fiets.bmp\tvervoer\r\n5\t3\tkar\t\r\n");
    TNamesDBEx again;
    readText(again, writeText(db));
    EXPECT_TRUE(again.GetExtra(5, 1, true, s));
    EXPECT_EQ(s, "fiets\\plaatjes\\fiets.bmp");
    EXPECT_TRUE(again.SetExtra(5, 3, "wagen"));
    EXPECT_FALSE(again.SetExtra(6, 1, "x"));
    ASSERT_TRUE(again.SetName(6, 1, "boot; water; zee"));
    EXPECT_EQ(dump(again), "5/1/fiets/\\plaatjes\\fiets.bmp/vervoer|5/3/kar/wagen/|6/1/boot/water/zee|");
}

TEST(NamesDBTest, MergeAndImportAddBehindTheOwnNames)
{
    ScratchFolder dir;
    writeFile(dir / "import.txt", "10\t1\tb\tbeschrijving\r\n20\t1\tc\r\n");
    TNamesDB db;
    readText(db, "10\ta\r\n");
    EXPECT_FALSE(db.ImportFile(dir.stored("import.txt")));  // merging is not allowed
    db.MergeAllowed = true;
    EXPECT_FALSE(db.ImportFile(dir.stored("weg.txt")));
    ASSERT_TRUE(db.ImportFile(dir.stored("import.txt")));
    EXPECT_EQ(dump(db), "10/1/a//|10/2/b//beschrijving|20/1/c//|");
    EXPECT_TRUE(db.Modified());
}

TEST(NamesDBTest, MadeByClassNameEditedSavedAndReopened)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    RegisterNamesDB();
    writeFile(dir / "Namen.txt", "; namen\r\n10\thond\r\n");
    writeFile(dir / "Glarvin.ini", "[Namen]\r\nClass=TConceptDB\r\nID=3\r\nDBFileName=" + dir.stored("Namen.txt").str() +
                                       "\r\n");
    TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
    {
        std::unique_ptr<TDatabase> db;
        ASSERT_TRUE(CreateDatabaseFromIni(ini, "Namen", db, omReadForEdit));
        auto* names = dynamic_cast<TNamesDB*>(db.get());
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(FamilyOf(names), vfNames);
        EXPECT_EQ(names->ID, 3);
        ASSERT_TRUE(names->SetName(10, 2, "reu"));
        ASSERT_TRUE(names->Save());
        names->Unlock();
    }
    EXPECT_EQ(readFile(dir / "Namen.txt"), "; namen\r\n10\thond\r\n10\treu\r\n");
    std::unique_ptr<TDatabase> db;
    ASSERT_TRUE(CreateDatabaseFromIni(ini, "Namen", db, omRead));
    CString s;
    EXPECT_TRUE(static_cast<TNamesDB&>(*db).GetName(10, 0, s));
    EXPECT_EQ(s, "hond, reu");
}
