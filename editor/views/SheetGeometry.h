#pragma once
// Where the cells and the display band of a sheet lie in view units (a
// 640 by 480 area, y downward), which cell a point hits, how the selection
// moves with the arrow keys, and how the sheet scales to its window. Pure
// arithmetic, so that the view and its tests share one answer.

#include <cstdint>

#include "platform/gfx/GdiTypes.h"

struct BladInstellingen;

// The counts of a sheet as the view uses them: a file may hold any value, so
// columns and rows are kept to 1..16 and the display rows to 0..rows - 1.
struct SheetGrid {
    int columns = 8;
    int rows = 8;
    int displayRows = 0;
    bool displayOnTop = false;

    static SheetGrid From(const BladInstellingen& blad);
    int CellRows() const { return rows - displayRows; }
    int CellWidth() const { return 640 / columns; }
    int CellHeight() const { return 480 / rows; }
};

struct SheetLayout {
    int left = 0, right = 0, top = 0, bottom = 0;  // the cell area
    int cellWidth = 0, cellHeight = 0;
    int bandTop = 0, bandBottom = 0;  // empty when the sheet has no display rows
};

SheetLayout CalcSheetLayout(const SheetGrid& grid);

// A cell by column and row (rows counted without the display rows). A point
// that hits no cell has both at -1, so that neither can be mistaken for a cell.
struct CellPos {
    int column = -1;
    int row = -1;
    bool IsCell() const { return column >= 0 && row >= 0; }
    int Index() const { return column + 16 * row; }
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

vesk::gfx::Rect CellRect(const SheetGrid& grid, int column, int row);
// The cell under a point in view units.
CellPos HitTestCell(const SheetGrid& grid, vesk::gfx::Point viewPoint);
// The selection after an arrow key (VK_LEFT .. VK_DOWN), wrapping at the
// edges; any other key leaves it where it is. A position outside the grid
// is brought inside first.
CellPos StepSelection(const SheetGrid& grid, CellPos from, unsigned key);

// The scale step k of a window of cx by cy pixels, and the window extent
// (40k, 30k) that fits the sheet into it.
int ExtentStep(int cx, int cy);
vesk::gfx::Size WindowExtentFor(int cx, int cy);

// The colours of the cell information against a cell's colour (0x00BBGGRR):
// blue, or yellow on a blue cell; red, or cyan on a red cell.
vesk::gfx::COLORREF CaptionTextColour(vesk::gfx::COLORREF cell);
vesk::gfx::COLORREF IndexTextColour(vesk::gfx::COLORREF cell);
