// The named-files store: its tab-separated list, the names it records and the files it opens.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/NamedFilesDB2.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Three folders give three kinds of names: pics is the store's picture folder, lijst holds the
// list itself, and elders lies outside both. Each picture contains its own path, so a test can see
// from the content which file was opened.
class NamedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "pics/sub");
        std::filesystem::create_directories(dir / "lijst");
        std::filesystem::create_directories(dir / "elders");
        for (const char* name : {"pics/a.bmp", "pics/b.bmp", "pics/sub/x.bmp", "lijst/naast.bmp", "elders/ver.bmp"})
            writeFile(dir / name, std::string("inhoud van ") + name);
    }

    // db is built on owner and declared after it, so it is destroyed first, while the owner is
    // still there for a last save.
    struct Store {
        TDwFileIO owner;
        std::unique_ptr<TNamedFilesDB2> db;
    };

    // Writes the list anew before opening; reopen instead uses the list as an earlier store left
    // it on disk.
    std::unique_ptr<Store> open(const std::string& list, bool forEdit = false)
    {
        writeFile(dir / "lijst/namen.txt", list);
        return reopen(forEdit);
    }

    std::unique_ptr<Store> reopen(bool forEdit = false)
    {
        auto s = std::make_unique<Store>();
        s->owner.SetFileName(dir.stored("lijst/namen.txt"));
        s->db = std::make_unique<TNamedFilesDB2>(s->owner, pics());
        EXPECT_TRUE(s->db->Open(forEdit));
        return s;
    }

    // Ends in a slash, so that a file name can be put straight behind it.
    CString pics() const { return dir.stored("pics") + "/"; }

    std::string itemOf(TDB& db, int cc, int syn)
    {
        auto s = db.GetData(cc, syn);
        // A missing picture gives no stream, and the placeholder keeps that apart from an empty
        // one.
        return s ? s->ReadRest() : std::string("<none>");
    }

    ScratchFolder dir;
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(NamedFilesTest, ListLinesAreCheckedAndOrderedBySynonym)
{
    auto s = open(";commentaar\r\n"
                  "7\t2\tb.bmp\tde b\t\r\n"
                  "7\t1\ta.bmp\tde a\t\r\n"
                  "8\t1\tsub\\x.bmp\tx\r\n"        // no closing tab: the rest is the description
                  "9\t1\tnaast.bmp\tnaast\t\r\n"   // found beside the list
                  "10\t1\tweg.bmp\tweg\t\r\n"      // the picture has gone
                  "11\t1\ta.bmp\t\t\r\n"           // no description
                  "x\t1\ta.bmp\tgeen code\t\r\n"
                  "12\ty\ta.bmp\tgeen synoniem\t\r\n"
                  "-1\t1\ta.bmp\tnegatief\t\r\n"
                  "\r\n"
                  "z\r\n");
    // Only the two lines of code 7 and those of codes 8 and 9 count. The comment, the missing
    // picture, the empty description, and the codes and synonym that are no valid number are all
    // passed over.
    EXPECT_EQ(s->db->GetRecordCount(), 4);
    EXPECT_EQ(itemOf(*s->db, 7, 1), "inhoud van pics/a.bmp");
    EXPECT_EQ(itemOf(*s->db, 7, 2), "inhoud van pics/b.bmp");
    // The list has a backslash in this name, which must still lead to the file in the subfolder.
    EXPECT_EQ(itemOf(*s->db, 8, 1), "inhoud van pics/sub/x.bmp");
    EXPECT_EQ(itemOf(*s->db, 9, 1), "inhoud van lijst/naast.bmp");
    EXPECT_EQ(itemOf(*s->db, 10, 1), "<none>");
    CString d;
    EXPECT_TRUE(s->db->GetDescription(8, 1, d));
    EXPECT_EQ(d, "x");
    EXPECT_FALSE(s->db->GetDescription(10, 1, d));
}

TEST_F(NamedFilesTest, InsertShortensNamesBelowTheFolders)
{
    // Opened for editing with an empty list, so the synonym numbers below come from the inserts
    // alone.
    auto s = open("", true);
    int syn = -1;
    // A wanted position of -1 puts the picture at the end; the result is the synonym number it
    // received.
    EXPECT_EQ(s->db->Insert(pics() + "sub/x.bmp", 3, syn), 1);
    EXPECT_EQ(syn, -1);  // the wanted position is only read
    EXPECT_EQ(s->db->Add(dir.stored("lijst/naast.bmp"), 3), 2);
    EXPECT_EQ(s->db->Add(dir.stored("elders/ver.bmp"), 4), 1);
    syn = 1;
    // Position 1 is taken, so the two pictures already under code 3 move up to 2 and 3, as the
    // saved list shows.
    EXPECT_EQ(s->db->Insert(pics() + "a.bmp", 3, syn), 1);  // before the first
    EXPECT_EQ(s->db->Add(dir.stored("elders/niet-er.bmp"), 5), -1);
    writeFile(dir / "elders/tab\there.bmp", "x");
    // The file exists but is refused, since a tab in its name would split the field in the
    // tab-separated list.
    EXPECT_EQ(s->db->Add(dir.stored("elders/tab\there.bmp"), 5), -1);
    EXPECT_TRUE(s->db->Save());

    const std::string list = readFile(dir / "lijst/namen.txt");
    // Below pics a name is stored relative to that folder and beside the list as the bare name;
    // only the picture in elders keeps its full name. The description starts out as the file name
    // without its folder.
    EXPECT_EQ(list, ";Cc <tab> SynNr <tab> file name <tab> picture description\r\n"
                    "3\t1\ta.bmp\ta.bmp\t\r\n"
                    "3\t2\tsub/x.bmp\tx.bmp\t\r\n"
                    "3\t3\tnaast.bmp\tnaast.bmp\t\r\n"
                    "4\t1\t" + dir.stored("elders/ver.bmp").str() + "\tver.bmp\t\r\n");
    // A full name outside both folders is still found after a reload.
    s.reset();
    auto again = reopen();
    EXPECT_EQ(again->db->GetRecordCount(), 4);
    EXPECT_EQ(itemOf(*again->db, 4, 1), "inhoud van elders/ver.bmp");
}

TEST_F(NamedFilesTest, DroppedLinesAndDeletedCodesLeaveTheListOnSave)
{
    auto s = open("5\t1\ta.bmp\ta\t\r\n6\t1\tweg.bmp\tweg\t\r\n7\t1\tb.bmp\tb\t\r\n", true);
    EXPECT_TRUE(s->db->DeleteSyn(7, 1));
    auto codes = s->db->CreateCCList();
    // Code 6 was dropped on loading because its picture is gone, and code 7 was deleted just
    // above, so only 5 is left.
    ASSERT_EQ(codes->Count(), 1);
    EXPECT_EQ(codes->Get(0), 5);
    EXPECT_TRUE(s->db->Pack());
    s.reset();  // a modified store saves on the way out
    EXPECT_EQ(readFile(dir / "lijst/namen.txt"),
              ";Cc <tab> SynNr <tab> file name <tab> picture description\r\n5\t1\ta.bmp\ta\t\r\n");
}

TEST_F(NamedFilesTest, SynonymOperationsMarkTheListChanged)
{
    auto s = open("1\t1\ta.bmp\tP\t\r\n1\t2\tb.bmp\tQ\t\r\n1\t3\tsub\\x.bmp\tR\t\r\n", true);
    // Opening for editing is no change in itself; the modified mark has to come from MoveSyn.
    EXPECT_FALSE(s->owner.Modified());
    // Moving the first to the third place turns P, Q, R into Q, R, P.
    EXPECT_TRUE(s->db->MoveSyn(1, 1, 3));
    EXPECT_TRUE(s->owner.Modified());
    // Exchanging a synonym with itself is refused.
    EXPECT_FALSE(s->db->ExchangeSyn(1, 2, 2));
    // Takes Q, now the first of code 1, to code 2, where it becomes synonym 1. Code 1 keeps R and
    // P, so P is found at 2 below.
    EXPECT_EQ(s->db->ChangeCC(1, 1, 2), 1);
    CString d;
    EXPECT_TRUE(s->db->GetDescription(2, 1, d));
    EXPECT_EQ(d, "Q");
    EXPECT_TRUE(s->db->GetDescription(1, 2, d));
    EXPECT_EQ(d, "P");
    EXPECT_EQ(s->db->Reserved(1, 2, 3), -1);
}
