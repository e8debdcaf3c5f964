/*
 * Works out cell positions, hit tests, arrow-key steps, window scale and text colours for a sheet,
 * without touching a window or a document's state. SheetGrid::From brings the stored counts into
 * range once, and the other grid functions divide by and subtract those counts without checking
 * again, so a grid should come from there. Cell rows are numbered without the display rows:
 * CellRect adds them when the display is on top and HitTestCell takes them off again.
 */
#include "editor/views/SheetGeometry.h"

#include <algorithm>

#include "editor/document/BladInstellingen.h"
#include "platform/ui/UiTypes.h"

using vesk::gfx::COLORREF;
using vesk::gfx::Point;
using vesk::gfx::Rect;
using vesk::gfx::Size;

SheetGrid SheetGrid::From(const BladInstellingen& blad)
{
    SheetGrid g;
    g.columns = std::clamp<int>(blad.columns, 1, 16);
    g.rows = std::clamp<int>(blad.rows, 1, 16);
    // Just the low byte counts, so 0x0102 reads as 2. Rows must be clamped first, since the upper
    // limit here leaves at least one row for cells.
    g.displayRows = std::clamp<int>(blad.displayRows & 0xFF, 0, g.rows - 1);
    g.displayOnTop = blad.displayOnTop != 0;
    return g;
}

// With 8 rows of 60 units and 2 display rows, a display on top gives a band of 0 to 120 and cells
// from 120 to 480; below, the cells take 0 to 360 and the band 360 to 480.
SheetLayout CalcSheetLayout(const SheetGrid& grid)
{
    SheetLayout l;
    l.cellWidth = grid.CellWidth();
    l.cellHeight = grid.CellHeight();
    l.left = 0;
    l.right = grid.columns * l.cellWidth;
    if (grid.displayOnTop) {
        l.top = l.cellHeight * grid.displayRows;
        l.bottom = l.cellHeight * grid.rows;
        l.bandTop = 0;
        l.bandBottom = l.top;
    } else {
        l.top = 0;
        l.bottom = l.cellHeight * grid.CellRows();
        l.bandTop = l.bottom;
        l.bandBottom = l.cellHeight * grid.rows;
    }
    return l;
}

Rect CellRect(const SheetGrid& grid, int column, int row)
{
    const int w = grid.CellWidth();
    const int h = grid.CellHeight();
    if (grid.displayOnTop)
        row += grid.displayRows;
    // The right and bottom edges equal the next cell's left and top, so neighbours share a line.
    return Rect{column * w, row * h, (column + 1) * w, (row + 1) * h};
}

CellPos HitTestCell(const SheetGrid& grid, Point p)
{
    // Integer division rounds towards zero: a point just left of or above the
    // sheet must not land in column or row 0.
    if (p.x < 0 || p.y < 0)
        return {};
    const int column = p.x / grid.CellWidth();
    int row = p.y / grid.CellHeight();
    // Needed because of the rounding in the cell size: 7 columns are 91 wide, so x = 638 gives
    // column 7, which does not exist.
    if (column >= grid.columns || row >= grid.rows)
        return {};
    if (grid.displayOnTop) {
        if (row < grid.displayRows)
            return {};
        row -= grid.displayRows;
    } else if (row >= grid.CellRows()) {
        return {};
    }
    return {column, row};
}

CellPos StepSelection(const SheetGrid& grid, CellPos from, unsigned key)
{
    const int lastColumn = grid.columns - 1;
    const int lastRow = grid.CellRows() - 1;
    // A position of -1, -1 becomes 0, 0 and the key is then applied to that, so right leads to
    // column 1.
    CellPos to{std::clamp(from.column, 0, lastColumn), std::clamp(from.row, 0, lastRow)};
    switch (key) {
    case vesk::VK_LEFT:
        to.column = to.column == 0 ? lastColumn : to.column - 1;
        break;
    case vesk::VK_RIGHT:
        to.column = to.column >= lastColumn ? 0 : to.column + 1;
        break;
    case vesk::VK_UP:
        to.row = to.row == 0 ? lastRow : to.row - 1;
        break;
    case vesk::VK_DOWN:
        to.row = to.row >= lastRow ? 0 : to.row + 1;
        break;
    default:
        break;
    }
    return to;
}

int ExtentStep(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return 0;
    // Adding 1 makes k larger than 10240 / cx, so 10240 / k stays below cx, and likewise for the
    // height. A window of 1024 by 768 gives 11 for both, hence an extent of 440 by 330. The larger
    // step is taken so that the tighter side fits.
    return std::max(10240 / cx + 1, 7680 / cy + 1);
}

Size WindowExtentFor(int cx, int cy)
{
    // A window without area gives step 0 and so an extent of 0 by 0.
    const int k = ExtentStep(cx, cy);
    return Size{40 * k, 30 * k};
}

namespace {
// In a COLORREF red is the lowest byte, the reverse of the 0x00RRGGBB pixels of a raster surface.
int Red(COLORREF c) { return static_cast<int>(c & 0xFF); }
int Green(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
}  // namespace

COLORREF CaptionTextColour(COLORREF c)
{
    // The limit 0x80 itself passes both tests, so mid grey 0x808080 counts as a blue cell here and
    // as a red one in IndexTextColour.
    const bool blueCell = Blue(c) >= 0x80 && Green(c) <= 0x80 && Red(c) <= 0x80;
    return blueCell ? 0x00FFFF : 0xFF0000;
}

COLORREF IndexTextColour(COLORREF c)
{
    const bool redCell = Red(c) >= 0x80 && Blue(c) <= 0x80 && Green(c) <= 0x80;
    return redCell ? 0xFFFF00 : 0x0000FF;
}
