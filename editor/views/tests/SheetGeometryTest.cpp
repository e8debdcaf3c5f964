// Where a sheet's cells and band lie, which cell a point hits, how arrows
// move the selection, and how the sheet scales to its window.
#include <gtest/gtest.h>

#include "editor/document/BladInstellingen.h"
#include "editor/views/SheetGeometry.h"
#include "platform/ui/UiTypes.h"

using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

SheetGrid Grid(int columns, int rows, int display = 0, bool onTop = false)
{
    BladInstellingen b;
    b.columns = columns;
    b.rows = rows;
    b.displayRows = display;
    b.displayOnTop = onTop ? 1 : 0;
    return SheetGrid::From(b);
}

TEST(SheetGeometry, CountsFromAFileAreKeptInsideTheGrid)
{
    const struct {
        int columns, rows, display;
        SheetGrid want;
    } cases[] = {
        {8, 8, 0, {8, 8, 0, false}},
        {0, 0, 0, {1, 1, 0, false}},     // no division by zero
        {-5, 40, 3, {1, 16, 3, false}},
        {4, 4, 4, {4, 4, 3, false}},     // at least one row of cells
        {4, 4, 0x105, {4, 4, 3, false}},  // only the low byte counts
        {4, 4, -1, {4, 4, 3, false}},
    };
    for (const auto& c : cases) {
        const SheetGrid g = Grid(c.columns, c.rows, c.display);
        EXPECT_EQ(g.columns, c.want.columns) << c.columns;
        EXPECT_EQ(g.rows, c.want.rows) << c.rows;
        EXPECT_EQ(g.displayRows, c.want.displayRows) << c.display;
    }
}

TEST(SheetGeometry, Layout)
{
    const struct {
        SheetGrid grid;
        SheetLayout want;
    } cases[] = {
        // left, right, top, bottom, w, h, band top, band bottom
        {Grid(8, 8), {0, 640, 0, 480, 80, 60, 480, 480}},
        {Grid(3, 7), {0, 639, 0, 476, 213, 68, 476, 476}},  // 1 unit stays uncovered on the right
        {Grid(4, 6, 2), {0, 640, 0, 320, 160, 80, 320, 480}},
        {Grid(4, 6, 2, true), {0, 640, 160, 480, 160, 80, 0, 160}},
    };
    for (const auto& c : cases) {
        const SheetLayout l = CalcSheetLayout(c.grid);
        const int got[] = {l.left, l.right, l.top, l.bottom, l.cellWidth, l.cellHeight, l.bandTop, l.bandBottom};
        const SheetLayout& w = c.want;
        const int want[] = {w.left, w.right, w.top, w.bottom, w.cellWidth, w.cellHeight, w.bandTop, w.bandBottom};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(got[i], want[i]) << "field " << i << " of " << c.grid.columns << "x" << c.grid.rows;
    }
}

TEST(SheetGeometry, CellRects)
{
    EXPECT_EQ(CellRect(Grid(8, 8), 0, 0), (Rect{0, 0, 80, 60}));
    EXPECT_EQ(CellRect(Grid(8, 8), 7, 7), (Rect{560, 420, 640, 480}));
    EXPECT_EQ(CellRect(Grid(3, 4), 2, 1), (Rect{426, 120, 639, 240}));
    // Display rows on top push the cells down.
    EXPECT_EQ(CellRect(Grid(4, 6, 2, true), 1, 0), (Rect{160, 160, 320, 240}));
}

TEST(SheetGeometry, HitTests)
{
    const CellPos none{-1, -1};
    const struct {
        SheetGrid grid;
        Point p;
        CellPos want;
    } cases[] = {
        {Grid(8, 8), {0, 0}, {0, 0}},
        {Grid(8, 8), {79, 59}, {0, 0}},
        {Grid(8, 8), {80, 60}, {1, 1}},
        {Grid(8, 8), {639, 479}, {7, 7}},
        {Grid(8, 8), {640, 10}, none},
        {Grid(8, 8), {10, 480}, none},
        {Grid(8, 8), {-1, 10}, none},   // left of the sheet is not column 0
        {Grid(8, 8), {10, -30}, none},  // nor above it row 0
        {Grid(3, 3), {639, 10}, none},  // the uncovered unit on the right
        // Display on top with 2 rows: the first two rows hit nothing, the third is row 0.
        {Grid(4, 6, 2, true), {10, 10}, none},
        {Grid(4, 6, 2, true), {10, 159}, none},
        {Grid(4, 6, 2, true), {10, 160}, {0, 0}},
        {Grid(4, 6, 2, true), {170, 479}, {1, 3}},
        // Display below: its rows hit nothing.
        {Grid(4, 6, 2), {10, 319}, {0, 3}},
        {Grid(4, 6, 2), {10, 320}, none},
    };
    for (const auto& c : cases) {
        const CellPos got = HitTestCell(c.grid, c.p);
        EXPECT_EQ(got, c.want) << c.p.x << "," << c.p.y << " gave " << got.column << "," << got.row;
        EXPECT_EQ(got.IsCell(), got.column >= 0) << "column and row agree";
    }
}

TEST(SheetGeometry, ArrowsWrapAroundTheCellRows)
{
    const SheetGrid g = Grid(5, 8, 1);
    const struct {
        CellPos from;
        unsigned key;
        CellPos want;
    } cases[] = {
        {{0, 0}, vesk::VK_UP, {0, 6}},  // 8 rows, 1 display row: row 6 is the last
        {{0, 6}, vesk::VK_DOWN, {0, 0}},
        {{0, 3}, vesk::VK_LEFT, {4, 3}},
        {{4, 3}, vesk::VK_RIGHT, {0, 3}},
        {{2, 2}, vesk::VK_DOWN, {2, 3}},
        {{2, 2}, vesk::VK_RETURN, {2, 2}},
        {{9, 15}, vesk::VK_LEFT, {3, 6}},  // a selection beyond a shrunken grid comes back inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepSelection(g, c.from, c.key), c.want) << c.from.column << "," << c.from.row << " key " << c.key;
}

TEST(SheetGeometry, ScaleToWindow)
{
    const struct {
        int cx, cy, k;
    } cases[] = {
        {640, 480, 17},
        {320, 480, 33},
        {10240, 7680, 2},
        {1, 1, 10241},
        {0, 480, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtentStep(c.cx, c.cy), c.k) << c.cx << "x" << c.cy;
    EXPECT_EQ(WindowExtentFor(640, 480), (vesk::gfx::Size{680, 510}));
}

TEST(SheetGeometry, CaptionColoursStandOutFromTheCell)
{
    const struct {
        vesk::gfx::COLORREF cell, caption, index;
    } cases[] = {
        {0xFFFFFF, 0xFF0000, 0x0000FF},
        {0x800000, 0x00FFFF, 0x0000FF},  // dark blue: yellow caption
        {0x0000FF, 0xFF0000, 0xFFFF00},  // red: cyan index
        {0x808080, 0x00FFFF, 0xFFFF00},  // 0x80 counts both ways: mid grey is blue and red
        {0x808180, 0xFF0000, 0x0000FF},  // green above 0x80 is no blue cell
        {0x000080, 0xFF0000, 0xFFFF00},
        {0x000000, 0xFF0000, 0x0000FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaptionTextColour(c.cell), c.caption) << std::hex << c.cell;
        EXPECT_EQ(IndexTextColour(c.cell), c.index) << std::hex << c.cell;
    }
}

}  // namespace
