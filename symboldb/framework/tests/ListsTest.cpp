// The library's integer lists, the concept-to-symbol map, picture detection and dotted byte lists.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/CCtoSymId.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/HelperFactory.h"
#include "symboldb/framework/IntObjList.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/NumList.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Counts its living instances in an integer of the test, which must therefore outlive every
// instance. The tests read from it whether a list freed what it owned.
struct Counted : TListObject {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
};

}  // namespace

TEST(IntegerLists, IntegerListGrowsByTheSharedRule)
{
    TIntegerList list;
    std::vector<int> capacities{list.Capacity()};
    for (int i = 0; i < 95; ++i) {
        list.Add(i);
        if (list.Capacity() != capacities.back())
            capacities.push_back(list.Capacity());
    }
    // Growth goes by 4 up to 12 and by 16 up to 76, and then by 19, a quarter of 76, to 95. The 95
    // values added fill that last capacity exactly.
    EXPECT_EQ(capacities, (std::vector<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(list.Get(94), 94);
    EXPECT_EQ(list.Get(95), 0);  // past the end reads nothing
    EXPECT_TRUE(list.Contains(50));
    list.Clear();
    // Clear gives the storage back as well and does not merely set the count to zero.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(IntegerLists, NumListIsSortedWithoutDuplicates)
{
    TNumList list;
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int. It
    // must sort before 3, so the comparison has to be signed and must not overflow.
    for (int v : {5, 3, 5, 9, -2147483647 - 1})
        list.Add(v);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(0), -2147483647 - 1);
    EXPECT_EQ(list.Get(1), 3);
    EXPECT_EQ(list.IndexOf(4), -1);
    int at = -1;
    EXPECT_FALSE(list.Find(4, at));
    // When a value is absent, Find still answers where it belongs: in the lowest int, 3, 5, 9 the
    // value 4 would go to index 2, before the 5.
    EXPECT_EQ(at, 2);
    list.Delete(7);  // out of range: ignored
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);

    TIntegerList raw;
    for (int v : {4, 1, 4})
        raw.Add(v);
    TNumList fromRaw;
    // Assigning from an unsorted list sorts and drops duplicates on the way: 4, 1, 4 becomes 1, 4.
    fromRaw.Assign(raw);
    EXPECT_EQ(fromRaw.Count(), 2);
    TIntegerList back;
    back.Assign(fromRaw);
    EXPECT_EQ(back.Get(0), 1);
    EXPECT_EQ(back.Get(1), 4);
}

// AddMany must leave the same values and the same capacity as repeated Add. The cases cover an
// empty batch, duplicates of stored values and within the batch, and a growth step of 3.
TEST(IntegerLists, NumListTakesManyAtOnceAsOneByOne)
{
    const struct {
        std::vector<std::int32_t> before, added;
        int step;
    } cases[] = {
        {{}, {}, 0},
        {{7}, {7, 7}, 0},
        {{5, 1}, {9, -3, 5, 2, 9, 100, 0}, 0},
        {{}, std::vector<std::int32_t>(70, 3), 0},
        {{2}, {80, 1, 60, 40, 20, 10}, 3},
    };
    for (const auto& c : cases) {
        TNumList oneByOne(2, c.step, -1), atOnce(2, c.step, -1);
        for (std::int32_t v : c.before) {
            oneByOne.Add(v);
            atOnce.Add(v);
        }
        for (std::int32_t v : c.added)
            oneByOne.Add(v);
        atOnce.AddMany(c.added);
        ASSERT_EQ(atOnce.Count(), oneByOne.Count());
        // Capacity has to agree too, so AddMany may not simply reserve room for the size of the
        // batch: seventy times 3 adds just one value.
        EXPECT_EQ(atOnce.Capacity(), oneByOne.Capacity());
        for (int i = 0; i <= oneByOne.Count(); ++i)  // one past the end reads the fill value
            EXPECT_EQ(atOnce.Get(i), oneByOne.Get(i)) << i;
    }
}

TEST(IntegerLists, IntObjListKeepsOneSlotFreeAndTheFirstObject)
{
    int alive = 0;
    {
        // With capacity 2 the first object fits, but the second would use the last free slot, so
        // the list grows before storing it.
        TIntObjList list(2, 0, 0, TIntObjList::Owns::Yes);
        auto* first = new Counted(alive);
        EXPECT_TRUE(list.Add(7, first));
        EXPECT_EQ(list.Capacity(), 2);
        auto* second = new Counted(alive);
        EXPECT_TRUE(list.Add(3, second));
        EXPECT_GT(list.Capacity(), 2);  // grew before the second insert
        auto* duplicate = new Counted(alive);
        EXPECT_FALSE(list.Add(7, duplicate));  // not stored: still ours
        EXPECT_EQ(list.GetObject(7), first);
        // A refused object stays with the caller. Without this delete one instance would remain
        // and the count at the end would be 1.
        delete duplicate;
        EXPECT_EQ(list.KeyAt(0), 3);
        EXPECT_EQ(list.IndexOf(8), -1);

        // A copy shares the objects but never owns them, so they are freed once.
        TIntObjList copy(0, 0, 0, TIntObjList::Owns::Yes);
        copy.Assign(list);
        EXPECT_FALSE(copy.OwnsObjects());
        EXPECT_EQ(copy.GetObject(3), second);
    }
    EXPECT_EQ(alive, 0);
}

TEST(IntegerLists, ConceptToSymbolMapReadsAndWritesItsFile)
{
    ScratchFolder dir;
    // The text is awkward on purpose: "abc" reads as code 0, the empty line as the pair 0 and 0,
    // and the last line counts although it has no line end. That gives five pairs.
    writeFile(dir / "map.txt", "12\t20034\r\nabc\t5\r\n\r\n12\t99\r\n-4\t7");
    auto map = TCCtoSymId::CreateFromFile(dir.stored("map.txt"));
    ASSERT_TRUE(map->Open());
    ASSERT_EQ(map->Count(), 5);
    std::int32_t sym = 0;
    EXPECT_TRUE(map->GetSymId(12, sym));
    EXPECT_EQ(sym, 20034);  // the earliest pair wins
    EXPECT_TRUE(map->GetSymId(0, sym));
    // Code 0 occurs twice, from "abc" and from the empty line; the earlier one gives 5.
    EXPECT_EQ(sym, 5);
    EXPECT_EQ(map->HasCC(-4), 1);
    EXPECT_EQ(map->HasCC(13), 0);
    auto codes = map->CreateCCList();
    ASSERT_EQ(codes->Count(), 5);
    EXPECT_EQ(codes->Get(4), -4);  // file order, not sorted

    ScriptedMessageBoxes boxes;
    // Giving the map's file another name marks it as modified, so destroying the map writes all
    // pairs to the copy, in file order and with the unreadable parts turned into zeros.
    map->FileIO().SetFileName(dir.stored("kopie.txt"));
    map.reset();  // saved on the way out
    EXPECT_EQ(readFile(dir / "kopie.txt"), "12\t20034\r\n0\t5\r\n0\t0\r\n12\t99\r\n-4\t7\r\n");
}

TEST(GraphicDetection, FirstBytesChooseThePictureKind)
{
    // Four bytes and 36 zeros put the " EMF" mark at offset 40.
    auto emf = std::string("\x01\x00\x00\x00", 4) + std::string(36, '\0') + " EMF" + std::string(20, '\0');
    // Rows that need their zero bytes pass a length, since a string built from a bare literal ends
    // at its first zero.
    const struct {
        std::string bytes;
        TGraphicKind kind;
    } cases[] = {
        {"BM\x36\x00", TGraphicKind::Bitmap},
        {"\xD7\xCD\xC6\x9A\x00\x00", TGraphicKind::Metafile},
        {emf, TGraphicKind::Metafile},
        {std::string("\x01\x00\x00\x00", 4) + std::string(26, '\0'), TGraphicKind::None},  // too short for " EMF"
        {"\xFF\xD8\xFF\xDB", TGraphicKind::Jpeg},
        {"GIF89a..", TGraphicKind::Gif},
        {"GIF88a..", TGraphicKind::None},
        {"\x89PNG\r\n", TGraphicKind::None},
        {std::string("\x01\x00\x09\x00", 4), TGraphicKind::None},
        {"", TGraphicKind::None},
    };
    for (const auto& c : cases) {
        // Two bytes go in front so that detection has to start at the stream's current position
        // and return there; reading from the beginning would see "xx" in every case.
        TMemoryStream s("xx" + c.bytes);
        s.SetPosition(2);
        EXPECT_EQ(DetectGraphicKind(s), c.kind) << c.bytes;
        EXPECT_EQ(s.Position(), 2);
    }
}

TEST(ByteLists, DottedNumbersBecomeBytes)
{
    // Parts that are not a number or do not fit in a byte are skipped without ending the list: 300
    // and x drop out, leaving 65, 66 and 67.
    EXPECT_EQ(ParseByteList("65.66.300.x.67", 10), "ABC");
    // A dollar sign marks a hexadecimal number, so $41 is 65 or "A"; -1 and the empty part are
    // skipped.
    EXPECT_EQ(ParseByteList("$41.-1..66", 10), "AB");
    EXPECT_EQ(ParseByteList("", 10), "");
    // The second argument limits the result: of twelve numbers the first ten are kept.
    EXPECT_EQ(ParseByteList("1.2.3.4.5.6.7.8.9.10.11.12", 10).size(), 10u);
}
