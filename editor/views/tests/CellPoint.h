#pragma once
// Where a test clicks to choose a cell of a sheet view: the cell's middle
// when that is in sight, else the middle of the first run of client points
// that hit it; (-1, -1) when no point of the view hits it.

#include "editor/views/CVeskView.h"
#include "editor/views/SheetGeometry.h"

inline vesk::gfx::Point CellPointOf(const CVeskView& view, int column, int row)
{
    int w = 0, h = 0;
    view.GetClientSize(w, h);
    const vesk::gfx::Rect cell = CellRect(view.Grid(), column, row);
    const vesk::gfx::Point centre =
        view.DocToClient(vesk::gfx::Point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    if (centre.x >= 0 && centre.y >= 0 && centre.x < w && centre.y < h && view.HitTestCell(centre) == CellPos{column, row})
        return centre;
    // Scrolled or squeezed out of its middle: the first line of hits.
    for (int y = 2; y < h; y += 3)
        for (int x = 2; x < w; x += 3) {
            const CellPos hit = view.HitTestCell({x, y});
            if (hit.column == column && hit.row == row) {
                int x2 = x;
                while (x2 + 3 < w && view.HitTestCell({x2 + 3, y}) == hit)
                    x2 += 3;
                return {(x + x2) / 2, y + 6};
            }
        }
    return {-1, -1};
}
