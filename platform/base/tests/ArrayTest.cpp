/*
 * Checks that the array grows on demand, filling gaps with default elements, and throws
 * std::out_of_range for positions it does not hold.
 */
#include "platform/base/Array.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(Array, GrowsInsertsAndChecksEveryIndex)
{
    CStringArray a;
    EXPECT_EQ(a.Add("een"), 0);
    a.SetAtGrow(3, "vier");  // grows with empty strings in between
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_TRUE(a[1].IsEmpty());
    a.InsertAt(1, "twee");
    // Before this the array is een, twee, two empty strings, vier; three go from index 1.
    a.RemoveAt(1, 3);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], "een");
    EXPECT_EQ(a[1], "vier");
    a.InsertAt(4, "zes");  // past the end: appended after defaults
    EXPECT_EQ(a.GetUpperBound(), 4);

    EXPECT_THROW(a.GetAt(5), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    EXPECT_THROW(a.SetAt(9, "x"), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(4, 2), std::out_of_range);
    EXPECT_THROW(a.SetAtGrow(-1, "x"), std::out_of_range);

    CDWordArray d;
    d.SetSize(3);
    d[2] = 0xFFFFFFFF;
    EXPECT_EQ(d.GetAt(2), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetAt(0), 0u);
}
