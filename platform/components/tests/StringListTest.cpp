// String lists: insertion order, sorted without regard to case, duplicates and owned objects.

#include <gtest/gtest.h>

#include "platform/components/StringList.h"

using namespace vesk;

namespace {
// Counts live instances through a reference to the test's own variable, so a leaked object leaves
// the count too high and a double delete would lower it too far.
struct Counted : TStringObject {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
};
}  // namespace

TEST(StringList, SortedWithoutRegardToCase)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"peer", "Appel", "banaan", "appel"})
        list.Add(s);
    ASSERT_EQ(list.Count(), 3);  // "appel" is "Appel" again and is ignored
    EXPECT_EQ(list.Strings(0), "Appel");
    EXPECT_EQ(list.IndexOf("BANAAN"), 1);
    // Starts at -1 to show that Find sets the index even when the string is absent.
    int at = -1;
    EXPECT_FALSE(list.Find("citroen", at));
    EXPECT_EQ(at, 2);
    list.Duplicates = TDuplicates::dupError;
    EXPECT_THROW(list.Add("PEER"), std::invalid_argument);
    list.Duplicates = TDuplicates::dupAccept;
    list.Add("PEER");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
}

TEST(StringList, UnsortedKeepsOrderAndOwnedObjectsAreFreed)
{
    int alive = 0;
    {
        TStringList list(true);
        list.AddObject("b", new Counted(alive));
        list.AddObject("a", new Counted(alive));
        list.Insert(0, "c", new Counted(alive));
        EXPECT_EQ(list.Strings(0), "c");
        // The order is now c, b, a, and the search ignores case.
        EXPECT_EQ(list.IndexOf("A"), 2);
        list.Delete(0);
        // An index out of range is ignored, so only the object of "c" has been freed and two
        // remain.
        list.Delete(9);
        EXPECT_EQ(alive, 2);
        list.SetSorted(true);
        EXPECT_EQ(list.Strings(0), "a");
        EXPECT_EQ(list.AddObject("A", new Counted(alive)), -1);  // ignored, and its object freed
        EXPECT_EQ(alive, 2);
    }
    // The list's destructor has freed the last two.
    EXPECT_EQ(alive, 0);
}
