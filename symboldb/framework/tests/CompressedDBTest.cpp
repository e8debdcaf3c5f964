// The record store on container files: create, fill, save, reload and pack in
// both formats, the merge of duplicate items and the synonym operations.

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>

#include "platform/base/MessageBox.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// An owner and its store, as a database object holds them.
struct Store {
    // Must stand before db, which is constructed with a reference to it; the reverse order of
    // destruction also makes the store go before its owner.
    TDwFileIO owner;
    TCompressedDB db{owner};
    explicit Store(const CString& file) { owner.SetFileName(file); }
};

// mt19937 gives the same sequence for the same seed on every platform, so a test can call this
// again with the same arguments to get the bytes it expects instead of keeping them.
std::string randomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

std::string itemOf(TDB& db, int cc, int syn)
{
    auto s = db.GetData(cc, syn);
    return s ? s->ReadRest() : std::string("<none>");
}

class CompressedDBTest : public ::testing::Test {
protected:
    // The same file in two forms: this one is the stored name for the store, containerPath is the
    // file system path for the test's own reads and writes.
    CString container() const { return dir.stored("set.dwd"); }
    std::filesystem::path containerPath() const { return dir / "set.dwd"; }

    // A new container saved once, so that items can be stored.
    std::unique_ptr<Store> createNew()
    {
        auto s = std::make_unique<Store>(container());
        // No item has been added yet, so the owner is marked as modified by hand before the save
        // that writes the empty container.
        s->owner.SetModified(true);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(s->db.Save());
        return s;
    }

    // Writes the bytes to a scratch file and returns its stored name, from which an added item
    // also gets its description. A name may be used again for other bytes: Add takes the content
    // at the call, not at Save.
    CString file(const std::string& name, const std::string& bytes)
    {
        writeFile(dir / name, bytes);
        return dir.stored(name);
    }

    std::unique_ptr<Store> reopen(bool forEdit)
    {
        auto s = std::make_unique<Store>(container());
        // An open that fails does not end the test here; the owner's last message is printed with
        // the failure to show the reason.
        EXPECT_TRUE(s->db.Open(forEdit)) << s->owner.LastMessage();
        return s;
    }

    ScratchFolder dir;
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(CompressedDBTest, NewContainerIsOneBareHeaderInTheFirstFormat)
{
    auto s = createNew();
    const std::string bytes = readFile(containerPath());
    // The header is 66 bytes: the four letters, three 32-bit words and 50 more bytes. With no
    // records the data start (offset 4) and the index start (offset 8) both point just behind it,
    // at 66.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(bytes.substr(0, 4), "DWDB");
    EXPECT_EQ(u32At(bytes, 4), 66u);
    EXPECT_EQ(u32At(bytes, 8), 66u);
    // The lock file lies beside the container while the store that made it is still open for
    // writing.
    EXPECT_TRUE(std::filesystem::exists(dir / "set.dwd.Locked"));
}

TEST_F(CompressedDBTest, ItemsSurviveSaveAndReload)
{
    // A long run of one letter shrinks under deflate and random bytes do not, so the two items
    // take the two ways of storing.
    const std::string text = std::string(3000, 'k') + "einde";
    const std::string noise = randomBytes(2000, 7);
    {
        auto s = createNew();
        int syn = -1;
        // Insert's result tells how the item was stored: 1 or more when deflated, 0 when stored
        // unchanged, -1 when refused. The synonym number comes back in syn.
        EXPECT_GE(s->db.Insert(file("kat.bmp", text), 12, syn), 1);  // deflate makes it smaller
        EXPECT_EQ(syn, 1);
        // The first Insert left 1 in syn, so it is set back to -1 to have this item, too, added
        // behind the existing synonyms.
        syn = -1;
        EXPECT_EQ(s->db.Insert(file("ruis.wav", noise), 12, syn), 0);  // nothing makes noise smaller
        EXPECT_EQ(syn, 2);
        EXPECT_EQ(s->db.Add(file("leeg.txt", ""), -7), 0);
        EXPECT_TRUE(s->db.Save());
    }
    // The block above has closed the writing store, so everything read from here on comes from the
    // file.
    auto s = reopen(false);
    EXPECT_EQ(s->db.Format(), TContainerFormat::First);
    EXPECT_EQ(s->db.GetRecordCount(), 3);
    EXPECT_EQ(itemOf(s->db, 12, 1), text);
    EXPECT_EQ(itemOf(s->db, 12, 2), noise);
    EXPECT_EQ(itemOf(s->db, -7, 1), "");
    // A synonym number out of range gives the first synonym.
    EXPECT_EQ(itemOf(s->db, 12, 0), text);
    EXPECT_EQ(itemOf(s->db, 12, 3), text);
    EXPECT_EQ(itemOf(s->db, 13, 1), "<none>");
    CString d;
    EXPECT_TRUE(s->db.GetDescription(12, 2, d));
    EXPECT_EQ(d, "ruis.wav");
    auto codes = s->db.CreateCCList();
    // Each code is listed once, however many synonyms it has (12 has two), and in signed order, so
    // -7 comes before 12.
    ASSERT_EQ(codes->Count(), 2);
    EXPECT_EQ(codes->Get(0), -7);
    EXPECT_EQ(codes->Get(1), 12);
}

TEST_F(CompressedDBTest, AStoredItemReachesTheFileWholeAtTheNextSave)
{
    // Until Save the file stays exactly as it was, so another reader (or a
    // crash before Save) meets the old container whole; the store itself
    // reads the new item at once.
    auto s = createNew();
    EXPECT_GE(s->db.Add(file("a.bmp", std::string(500, 'a')), 1), 0);
    EXPECT_TRUE(s->db.Save());
    // This snapshot holds only item 1. Comparing whole files also shows a change that leaves the
    // size as it was.
    const std::string saved = readFile(containerPath());
    EXPECT_GE(s->db.Add(file("b.bmp", std::string(700, 'b')), 2), 0);
    EXPECT_EQ(readFile(containerPath()), saved);
    EXPECT_EQ(itemOf(s->db, 2, 1), std::string(700, 'b'));
    EXPECT_EQ(itemOf(s->db, 1, 1), std::string(500, 'a'));
    // The temporary store lives until the end of this statement, and itemOf returns a string of
    // its own, so nothing refers to the store afterwards.
    EXPECT_EQ(itemOf(reopen(false)->db, 2, 1), "<none>");
    EXPECT_TRUE(s->db.Save());
    auto other = reopen(false);
    EXPECT_EQ(itemOf(other->db, 1, 1), std::string(500, 'a'));
    EXPECT_EQ(itemOf(other->db, 2, 1), std::string(700, 'b'));
    // Packing takes the unsaved records along too.
    EXPECT_GE(s->db.Add(file("c.bmp", std::string(300, 'c')), 3), 0);
    // Code 1 loses its only synonym, so its record is no longer referenced. Of the three records
    // the pack keeps b, already in the file, and c, so far only in the store.
    EXPECT_TRUE(s->db.DeleteSyn(1, 1));
    EXPECT_TRUE(s->db.Pack());
    EXPECT_TRUE(s->db.Save());
    auto packed = reopen(false);
    EXPECT_EQ(packed->db.GetRecordCount(), 2);
    EXPECT_EQ(itemOf(packed->db, 3, 1), std::string(300, 'c'));
    EXPECT_EQ(itemOf(packed->db, 2, 1), std::string(700, 'b'));
}

// The first format keeps a code in a signed 16-bit field, -32768 to 32767. Cut to 16 bits, 86400
// would become 20864 and 32768 would become -32768, the codes of other items, so such a code is
// refused with -1.
TEST_F(CompressedDBTest, SixteenBitCodesAreRefusedInTheFirstFormat)
{
    auto s = createNew();
    const auto sizeBefore = std::filesystem::file_size(containerPath());
    int syn = -1;
    EXPECT_EQ(s->db.Insert(file("p.bmp", "privé"), 86400, syn), -1);
    EXPECT_EQ(s->db.Insert(file("p.bmp", "privé"), 32768, syn), -1);
    EXPECT_EQ(s->db.GetRecordCount(), 0);
    EXPECT_EQ(std::filesystem::file_size(containerPath()), sizeBefore);
    // The lowest code that fits, as 32768 above is the first that does not.
    EXPECT_GE(s->db.Add(file("q.bmp", "publiek"), -32768), 0);
    // The new code is checked before the synonym is moved, so a refused change leaves it under its
    // old code.
    EXPECT_EQ(s->db.ChangeCC(-32768, 1, 40000), -1);
    EXPECT_EQ(s->db.GetSynCount(-32768), 1);
}

TEST_F(CompressedDBTest, WritesNeedTheEditLock)
{
    {
        // The block ends the writing store before the others open the container.
        auto s = createNew();
        EXPECT_GE(s->db.Add(file("a.bmp", "aaaa"), 1), 0);
        EXPECT_TRUE(s->db.Save());
    }
    const std::string before = readFile(containerPath());
    // Opened without the edit lock: Insert refuses with -1 and Pack with false, and neither
    // touches the file.
    auto reader = reopen(false);
    int syn = -1;
    EXPECT_EQ(reader->db.Insert(file("b.bmp", "bbbb"), 2, syn), -1);
    EXPECT_FALSE(reader->db.Pack());
    EXPECT_EQ(readFile(containerPath()), before);

    // Someone else's lock blocks the writer who took it over and lost it again.
    auto editor = reopen(true);
    // The lock is replaced after the editor has opened the container, so Insert can only refuse if
    // it looks at the lock file again at the time of writing.
    writeFile(dir / "set.dwd.Locked", "Iemand\r\n");
    EXPECT_EQ(editor->db.Insert(file("b.bmp", "bbbb"), 2, syn), -1);
    EXPECT_EQ(readFile(containerPath()), before);
}

TEST_F(CompressedDBTest, EqualItemsAreStoredOnceAfterReload)
{
    const std::string picture = randomBytes(300, 1);
    {
        auto s = createNew();
        // Three pairs with equal bytes, each pair with another kind of description: two short
        // names, two that differ only in case, and two too long to be joined in full.
        s->db.Add(file("hond.bmp", picture), 1);
        s->db.Add(file("reu.bmp", picture), 2);
        s->db.Add(file("x.bmp", "zelfde"), 3);
        s->db.Add(file("X.BMP", "zelfde"), 4);
        s->db.Add(file("lang-een-heel-lange-naam.bmp", "lang"), 5);
        s->db.Add(file("nog-een-lange-naam.bmp", "lang"), 6);
        // Adding does not look for duplicates; six entries stay six until the container is loaded
        // again.
        EXPECT_EQ(s->db.DataEntryCount(), 6);
        EXPECT_TRUE(s->db.Save());
    }
    auto s = reopen(false);
    EXPECT_EQ(s->db.DataEntryCount(), 3);
    EXPECT_EQ(itemOf(s->db, 1, 1), picture);
    EXPECT_EQ(itemOf(s->db, 2, 1), picture);
    CString d;
    ASSERT_TRUE(s->db.GetDescription(2, 1, d));
    // The merged entry carries both descriptions, joined with a comma, and both codes show it.
    EXPECT_EQ(d, "hond.bmp, reu.bmp");
    ASSERT_TRUE(s->db.GetDescription(4, 1, d));
    EXPECT_EQ(d.Lower(), "x.bmp");  // names that differ only in case are not joined
    ASSERT_TRUE(s->db.GetDescription(6, 1, d));
    // A description holds 30 characters. The first name has 28, so with the comma and the space
    // the field is full and nothing of the second name is left.
    EXPECT_EQ(d, CString("lang-een-heel-lange-naam.bmp, nog-een-lange-naam.bmp").Left(30));
}

TEST_F(CompressedDBTest, EqualChecksumsAloneDoNotMergeDifferentItems)
{
    // Two records whose index claims the same checksum and size but whose bytes differ.
    Bytes data;
    // Each item in the data part is a 32-bit length followed by its bytes. These take 8 bytes
    // each: the first starts at 66, the second at 74, and the index at 66 + 16 = 82.
    data.u32(4).raw("AAAA").u32(4).raw("BBBB");
    std::string index = indexRecord(64, 1, 1, 66, 4, 4, "a", smStored) + indexRecord(64, 2, 2, 74, 4, 4, "b", smStored);
    // The checksum is at byte 56 of a 64-byte index record; the second record's is therefore at 64
    // + 56. With equal checksums and sizes, only a comparison of the bytes can tell the items
    // apart.
    putU32(index, 56, 0x11111111);
    putU32(index, 64 + 56, 0x11111111);
    Bytes header;
    // Letters, data start, index start and record count take 16 bytes; the 50 zeros fill the
    // header up to 66.
    header.raw("DWDB").u32(66).u32(66 + 16).u32(2).zeros(50);
    writeFile(containerPath(), header.b + data.b + index);
    auto s = reopen(false);
    EXPECT_EQ(s->db.DataEntryCount(), 2);
    EXPECT_EQ(itemOf(s->db, 1, 1), "AAAA");
    EXPECT_EQ(itemOf(s->db, 2, 1), "BBBB");
}

TEST_F(CompressedDBTest, EqualItemsAreJoinedWhateverLiesBetweenThem)
{
    // Four records of one checksum and size: "AAAA", "BBBB", a record outside the file, and "AAAA" again.
    Bytes data;
    // The items start at 66, 74 and 82, and the index at 66 + 24 = 90.
    data.u32(4).raw("AAAA").u32(4).raw("BBBB").u32(4).raw("AAAA");
    // The third record points to offset 5000, while the whole file is 90 + 4 * 64 = 346 bytes
    // long. Its bytes cannot be compared, so it must stay an entry of its own and not stop the
    // search for further duplicates.
    const std::string index = indexRecord(64, 1, 1, 66, 4, 4, "a", smStored) + indexRecord(64, 2, 2, 74, 4, 4, "b", smStored) +
                              indexRecord(64, 3, 3, 5000, 4, 4, "weg", smStored) + indexRecord(64, 4, 4, 82, 4, 4, "c", smStored);
    Bytes header;
    header.raw("DWDB").u32(66).u32(66 + 24).u32(4).zeros(50);
    writeFile(containerPath(), header.b + data.b + index);
    auto s = reopen(false);
    // The first and fourth records become one entry; "BBBB" and the unreadable record keep theirs.
    EXPECT_EQ(s->db.DataEntryCount(), 3);
    CString d;
    ASSERT_TRUE(s->db.GetDescription(4, 1, d));
    EXPECT_EQ(d, "a, c");
    EXPECT_EQ(itemOf(s->db, 4, 1), "AAAA");
    EXPECT_EQ(itemOf(s->db, 2, 1), "BBBB");
}

TEST_F(CompressedDBTest, EqualItemsAreJoinedHoweverTheyAreStored)
{
    // One item of 200 bytes stored unchanged, deflated at two levels and deflated again with the same bytes;
    // beside them, under the same checksum and size, another item and a deflated record that does not inflate.
    std::string item;
    // The text is 13 characters long, so the loop stops at 16 * 13 = 208 and the resize cuts it to
    // 200.
    while (item.size() < 200)
        item += "hallo wereld ";
    item.resize(200);
    const std::string fast = Deflate(item, 1);
    const std::string small = Deflate(item, 9);
    const std::string other(200, 'y');
    // As long as the valid deflated item, so neither the size nor the stored size gives the broken
    // record away.
    const std::string broken = std::string(fast.size(), '\x5A');
    struct Record {
        std::string stored;
        const char* description;
        std::uint8_t method;
    };
    // The position in this table, counted from 1, serves as both record id and code. Records 1, 2,
    // 3 and 6 hold the same item, 4 another one, and 5 cannot be inflated.
    const Record records[] = {{item, "r", smStored},     {fast, "d1", smDeflated},      {small, "d9", smDeflated},
                              {other, "y", smStored},    {broken, "kapot", smDeflated}, {fast, "d1b", smDeflated}};
    Bytes data;
    std::string index;
    // Runs along with the data: each record moves it by 4 for the length word plus the stored
    // size. After the loop it is the start of the index and id is the number of records, and the
    // header takes both from there.
    std::uint32_t offset = 66;
    std::uint32_t id = 0;
    for (const Record& r : records) {
        data.u32(static_cast<std::uint32_t>(r.stored.size())).raw(r.stored);
        ++id;
        // The size is 200 for every record, whatever its stored size, because it is the size of
        // the item once inflated.
        index += indexRecord(64, id, static_cast<std::uint16_t>(id), offset, 200,
                             static_cast<std::uint32_t>(r.stored.size()), r.description, r.method);
        offset += 4 + static_cast<std::uint32_t>(r.stored.size());
    }
    Bytes header;
    header.raw("DWDB").u32(66).u32(offset).u32(id).zeros(50);
    writeFile(containerPath(), header.b + data.b + index);

    auto s = reopen(false);
    EXPECT_EQ(s->db.DataEntryCount(), 3);
    CString d;
    ASSERT_TRUE(s->db.GetDescription(6, 1, d));
    // The descriptions are joined in the order of the records, also past the two records in
    // between that do not match.
    EXPECT_EQ(d, "r, d1, d9, d1b");
    for (int cc : {1, 2, 3, 6})
        EXPECT_EQ(itemOf(s->db, cc, 1), item) << cc;
    EXPECT_EQ(itemOf(s->db, 4, 1), other);
    ASSERT_TRUE(s->db.GetDescription(5, 1, d));
    // A record that does not inflate does not fail the load; it keeps its own entry and
    // description.
    EXPECT_EQ(d, "kapot");
}

TEST_F(CompressedDBTest, ManyCopiesAreJoinedWhereverTheyLieInTheFile)
{
    // Copies of a small item one behind the other, a large item's copies between and after them,
    // and a small item of its own in the middle.
    const std::string smallItem = randomBytes(3000, 5);
    const std::string largeItem = randomBytes(300 * 1024, 6);
    // As long as the small item, so a merge that went by size alone would swallow it.
    const std::string single = randomBytes(3000, 7);
    {
        auto s = createNew();
        for (int cc = 1; cc <= 150; ++cc) {
            // The same file is written again for every code; only code 75 gets the other bytes.
            s->db.Add(file("klein.bmp", cc == 75 ? single : smallItem), cc);
            // Puts a large copy after codes 50, 100 and 150, under the codes 1050, 1100 and 1150.
            if (cc % 50 == 0)
                s->db.Add(file("groot.bmp", largeItem), 1000 + cc);
        }
        EXPECT_TRUE(s->db.Save());
    }
    auto s = reopen(false);
    // 153 records become three entries: 149 small copies, three large ones and the single item.
    // Codes 74 and 76, read below, are the neighbours of the single one.
    EXPECT_EQ(s->db.DataEntryCount(), 3);
    for (int cc : {1, 74, 76, 150})
        EXPECT_EQ(itemOf(s->db, cc, 1), smallItem) << cc;
    EXPECT_EQ(itemOf(s->db, 75, 1), single);
    for (int cc : {1050, 1100, 1150})
        EXPECT_EQ(itemOf(s->db, cc, 1), largeItem) << cc;
}

TEST_F(CompressedDBTest, SynonymOperations)
{
    auto s = createNew();
    // Each item's content is its own letter, so the letters read in synonym order spell out that
    // order.
    for (const char* name : {"P", "Q", "R"})
        s->db.Add(file(name, name), 7);
    s->db.Add(file("S", "S"), 8);
    auto order = [&](int cc) {
        std::string out;
        for (int syn = 1; syn <= s->db.GetSynCount(cc); ++syn)
            out += itemOf(s->db, cc, syn);
        return out;
    };
    // Takes P out and puts it back as number 3; Q and R each move up one place.
    EXPECT_TRUE(s->db.MoveSyn(7, 1, 3));
    EXPECT_EQ(order(7), "QRP");
    // Exchanging a synonym with itself, or with a number past the last one, is refused and leaves
    // the order QRP for the next exchange, which swaps Q and P.
    EXPECT_FALSE(s->db.ExchangeSyn(7, 2, 2));
    EXPECT_FALSE(s->db.ExchangeSyn(7, 1, 4));
    EXPECT_TRUE(s->db.ExchangeSyn(7, 1, 3));
    EXPECT_EQ(order(7), "PRQ");
    EXPECT_EQ(s->db.ChangeCC(7, 2, 8), 2);  // appended as the last synonym of the other code
    EXPECT_EQ(order(8), "SR");
    EXPECT_EQ(s->db.ChangeCC(7, 9, 8), -1);  // a synonym that does not exist moves nothing
    EXPECT_EQ(order(7), "PQ");
    // Unlike GetData, which takes 0 for the first synonym, DeleteSyn refuses a number out of
    // range.
    EXPECT_FALSE(s->db.DeleteSyn(7, 0));
    EXPECT_TRUE(s->db.DeleteSyn(7, 1));
    // The same number again: after the first deletion Q has moved up from 2 to 1.
    EXPECT_TRUE(s->db.DeleteSyn(7, 1));
    EXPECT_EQ(s->db.GetSynCount(7), 0);
    auto codes = s->db.CreateCCList();
    // Code 7 has no synonyms left and drops out of the list.
    ASSERT_EQ(codes->Count(), 1);
    EXPECT_EQ(codes->Get(0), 8);
    EXPECT_TRUE(s->db.Save());
    auto again = reopen(false);
    EXPECT_EQ(again->db.GetRecordCount(), 2);
    EXPECT_EQ(itemOf(again->db, 8, 2), "R");
}

TEST_F(CompressedDBTest, PackKeepsOnlyReferencedRecordsAndSaveCutsTheFile)
{
    // Random bytes do not shrink, so the record takes its full 5000 bytes and its presence shows
    // in the file size.
    const std::string big = randomBytes(5000, 3);
    auto s = createNew();
    s->db.Add(file("big", big), 1);
    s->db.Add(file("small", "klein"), 2);
    EXPECT_TRUE(s->db.DeleteSyn(1, 1));
    EXPECT_TRUE(s->db.Save());
    const auto afterDelete = std::filesystem::file_size(containerPath());
    EXPECT_GT(afterDelete, 5000u);  // the record stays until the pack
    EXPECT_TRUE(s->db.Pack());
    // Pack alone is not the end of it: the file's final length is checked after the Save that
    // follows.
    EXPECT_TRUE(s->db.Save());
    const std::string bytes = readFile(containerPath());
    // The header, one length word, the five bytes of "klein" and one index record of 64 bytes: 139
    // in all, with the index at 75.
    EXPECT_EQ(bytes.size(), 66u + 4 + 5 + 64);
    EXPECT_EQ(u32At(bytes, 8), 66u + 4 + 5);
    EXPECT_FALSE(std::filesystem::exists(dir / "set.dwd.tmp"));
    // The store that did the packing must read from the record's new place, without loading the
    // container again.
    EXPECT_EQ(itemOf(s->db, 2, 1), "klein");
    auto again = reopen(false);
    EXPECT_EQ(itemOf(again->db, 2, 1), "klein");
}

TEST_F(CompressedDBTest, PackThatCannotFinishLeavesTheOldFile)
{
    auto s = createNew();
    s->db.Add(file("a", randomBytes(40000, 4)), 1);
    s->db.Add(file("b", randomBytes(40000, 5)), 2);
    // A third item, deleted again, gives the pack something to drop.
    s->db.Add(file("c", "weg"), 3);
    EXPECT_TRUE(s->db.DeleteSyn(3, 1));
    EXPECT_TRUE(s->db.Save());
    const std::string before = readFile(containerPath());

    // A disk that fills up halfway through the new file.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Pack can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The new file reaches 66 + 4 + 40000 = 40070 bytes with the first item, and the second one
    // passes the limit. Only the soft limit is lowered, so the old value can be set again without
    // special rights.
    small.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &small);
    // EXPECT does not leave the test on failure, so the limit and the signal handler are always
    // put back below.
    EXPECT_ANY_THROW(s->db.Pack());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(containerPath()), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "set.dwd.tmp"));
    // The failed pack must not have moved the store's offsets: the item is still read from its
    // place in the old file.
    EXPECT_EQ(itemOf(s->db, 2, 1), randomBytes(40000, 5));
    // The store still knows its old records and packs once there is room.
    EXPECT_TRUE(s->db.Pack());
    EXPECT_TRUE(s->db.Save());
    auto again = reopen(false);
    EXPECT_EQ(again->db.GetRecordCount(), 2);
    EXPECT_EQ(itemOf(again->db, 1, 1), randomBytes(40000, 4));
}

TEST_F(CompressedDBTest, BrokenRecordStopsThePackAndKeepsTheFile)
{
    auto s = createNew();
    s->db.Add(file("a", "aaaa"), 1);
    s->db.Add(file("b", "bbbb"), 2);
    EXPECT_TRUE(s->db.Save());
    std::string bytes = readFile(containerPath());
    // The first record takes 4 + 4 bytes from 66, so the second one's length word is at 74.
    putU32(bytes, 66 + 8, 99);  // the second record's length word no longer matches the index
    writeFile(containerPath(), bytes);
    // A try block and not EXPECT_THROW, since the message must be checked as well.
    try {
        s->db.Pack();
        FAIL() << "no error";
    } catch (const EDwError& e) {
        EXPECT_STREQ(e.what(), msg::kStoredLen);
    }
    EXPECT_EQ(readFile(containerPath()), bytes);
    // The damage stays limited to the second record; the first still reads after the failed pack.
    EXPECT_EQ(itemOf(s->db, 1, 1), "aaaa");
}

TEST_F(CompressedDBTest, SecondFormatFileKeepsItsFormatAndFullCodes)
{
    // A second-format file as another program wrote it.
    Bytes data;
    data.u32(5).raw("eerst");
    const std::uint32_t dataIndexStart = 66 + 9;
    Bytes header;
    // Words of this header used below: checksum at 4, tag at 12, number of data entries at 16,
    // start of the data index at 24 and start of the code table at 32. A checksum of 0 does not
    // stop the load.
    header.raw("DWD2").u32(0).u32(2).u32(0x77).u32(1).u32(66).u32(dataIndexStart).u32(1).u32(dataIndexStart + 64).zeros(30);
    Bytes codes;
    // The second format keeps codes in a table of their own, in records that begin with their
    // length of 16 bytes and end with the id of the data entry. That is why the index record below
    // has 0 for its code.
    codes.u32(16).u32(90000).u32(1).u32(4);
    writeFile(containerPath(), header.b + data.b + indexRecord(64, 4, 0, 66, 5, 5, "eerst.bmp", smStored) + codes.b);
    {
        auto s = reopen(true);
        EXPECT_EQ(s->db.Format(), TContainerFormat::Second);
        EXPECT_EQ(s->db.Tag(), 0x77);
        EXPECT_EQ(itemOf(s->db, 90000, 1), "eerst");
        // This code does not fit in 16 bits; the first format would refuse it.
        EXPECT_GE(s->db.Add(file("priv.bmp", "privé"), 86401), 0);
        EXPECT_TRUE(s->db.Pack());
        EXPECT_TRUE(s->db.Save());
    }
    const std::string bytes = readFile(containerPath());
    EXPECT_EQ(bytes.substr(0, 4), "DWD2");
    // The checksum covers the header behind its own word: 66 - 8 = 58 bytes from offset 8.
    EXPECT_EQ(u32At(bytes, 4), UpdateCRC32(0, bytes.data() + 8, 58));
    EXPECT_EQ(u32At(bytes, 12), 0x77u);
    EXPECT_EQ(u32At(bytes, 16), 2u);
    // Two data entries of 64 bytes now lie between the start of the data index and the code table.
    EXPECT_EQ(u32At(bytes, 32), u32At(bytes, 24) + 128);
    auto s = reopen(false);
    EXPECT_EQ(itemOf(s->db, 86401, 1), "privé");
    EXPECT_EQ(itemOf(s->db, 90000, 1), "eerst");
}

TEST_F(CompressedDBTest, SecondFormatCodeWithoutItsDataGetsNoOtherItemBySaving)
{
    // Code 90001 names data id 2, which the file does not hold; saving renumbers the data entries 4 and 9 to 1 and 2.
    Bytes data;
    // 4 + 5 bytes and 4 + 6 bytes, 19 together; the second item starts at 66 + 9 = 75.
    data.u32(5).raw("eerst").u32(6).raw("tweede");
    const std::uint32_t dataIndexStart = 66 + 19;
    Bytes header;
    header.raw("DWD2").u32(0).u32(2).u32(0).u32(2).u32(66).u32(dataIndexStart).u32(2).u32(dataIndexStart + 128).zeros(30);
    Bytes codes;
    codes.u32(16).u32(90000).u32(1).u32(4).u32(16).u32(90001).u32(1).u32(2).u32(16).u32(90002).u32(1).u32(9);
    writeFile(containerPath(), header.b + data.b + indexRecord(64, 4, 0, 66, 5, 5, "eerst", smStored) +
                                   indexRecord(64, 9, 0, 75, 6, 6, "tweede", smStored) + codes.b);
    {
        auto s = reopen(true);
        EXPECT_EQ(itemOf(s->db, 90001, 1), "<none>");
        // Nothing was edited; the mark forces the save that renumbers the entries.
        s->owner.SetModified(true);
        EXPECT_TRUE(s->db.Save());
    }
    auto s = reopen(false);
    EXPECT_EQ(itemOf(s->db, 90000, 1), "eerst");
    // If the dangling id 2 were written out as it was, it would now match the renumbered entry of
    // "tweede".
    EXPECT_EQ(itemOf(s->db, 90001, 1), "<none>");
    EXPECT_EQ(itemOf(s->db, 90002, 1), "tweede");
}

TEST_F(CompressedDBTest, OfTwoDataEntriesWithOneIdOnlyTheFirstIsKept)
{
    // Two data entries of id 4 for the same bytes; code 90000 reads the first, described "eerst".
    Bytes data;
    data.u32(5).raw("eerst");
    const std::uint32_t dataIndexStart = 66 + 9;
    Bytes header;
    // Two data entries of 64 bytes come before the single code, so the code table starts 128 bytes
    // behind the data index.
    header.raw("DWD2").u32(0).u32(2).u32(0).u32(2).u32(66).u32(dataIndexStart).u32(1).u32(dataIndexStart + 128).zeros(30);
    Bytes codes;
    codes.u32(16).u32(90000).u32(1).u32(4);
    writeFile(containerPath(), header.b + data.b + indexRecord(64, 4, 0, 66, 5, 5, "eerst", smStored) +
                                   indexRecord(64, 4, 0, 66, 5, 5, "tweede", smStored) + codes.b);
    {
        auto s = reopen(true);
        EXPECT_EQ(s->db.DataEntryCount(), 1);
        s->owner.SetModified(true);
        EXPECT_TRUE(s->db.Save());
    }
    // Saving and loading again leaves the description as it was.
    auto s = reopen(false);
    CString description;
    EXPECT_TRUE(s->db.GetDescription(90000, 1, description));
    EXPECT_EQ(description, "eerst");
    EXPECT_EQ(itemOf(s->db, 90000, 1), "eerst");
}

TEST_F(CompressedDBTest, BrokenContainerFailsTheLoadAndKeepsTheStoreEmpty)
{
    // Three kinds of damage: the right letters but only 4 bytes, the right length with wrong
    // letters, and a full header whose offsets and count are all 0xFFFFFFFF.
    for (const std::string& broken : {std::string("DWDB"), std::string(66, 'x'), std::string("DWDB") + std::string(62, '\xFF')}) {
        writeFile(containerPath(), broken);
        // Made directly and not with reopen, which expects the open to succeed. Open must report
        // the damage with false and not with an exception.
        Store s(container());
        EXPECT_FALSE(s.db.Open(false));
        EXPECT_EQ(s.db.GetRecordCount(), 0);
    }
}
