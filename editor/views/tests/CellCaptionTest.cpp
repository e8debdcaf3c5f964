/*
 * Runs CellCaption over a table of raw type and value pairs and compares the whole text, for
 * ordinary values, extreme ones and type numbers outside the known range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "editor/document/CellType.h"
#include "editor/views/CellCaption.h"

TEST(CellCaption, LabelsEachKindOfCell)
{
    struct Case {
        std::int32_t type, value;
        const char* caption;
    };
    // Type 10 changes its word at 120: 119 shows as 119 + 1 = 120, but 122 as 122 - 119 = 3. For
    // type 25, 0x4B holds 1 in its top two bits and 11 below them. R counts by twelves from 1, so
    // 11 gives M 0 R 12, and the 12 in 0x8C rolls over to M 1 R 1.
    const Case cases[] = {
        {0, 0x20, ""},
        {4, 7, "Spreek"},
        {21, 0, "Recall"},
        {6, 3, "naar Blad 3"},
        {20, 30, "Geheugen: 30"},
        {7, 38, "Tekst: &&"},
        {7, 65, "Tekst: A"},
        {7, 200, "Tekst: ei"},
        {10, 0, "Omg plaats 1"},
        {10, 119, "Omg plaats 120"},
        {10, 120, "Omg dubbel 1"},
        {10, 122, "Omg dubbel 3"},
        {25, 0x00, "M 0 R 1 puls"},
        {25, 0x4B, "M 0 R 12 wacht"},
        {25, 0x8C, "M 1 R 1 aan/uit"},
        {25, 0xC5, "M 0 R 6"},  // mode 3 has no word
        {29, 0x0303E846, "Zav mod."},
        // Values no dialog writes, as a file may hold them.
        {10, INT_MIN, "Omg plaats -2147483647"},
        {10, INT_MAX, "Omg dubbel 2147483528"},
        {20, -5, "Geheugen: -5"},
        // Unknown types draw nothing.
        {-1, 0, ""},
        {32, 0, ""},
        {INT_MAX, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.value);
        EXPECT_EQ(CellCaption(c.type, c.value).str(), c.caption);
    }
}
