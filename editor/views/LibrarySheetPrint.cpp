/*
 * Prints a library sheet by lending the document a different window extent for the length of the
 * job. Begin saves the screen's extent, the first PrintPage replaces the setup extent by one that
 * suits the page, and End restores the saved one, so the calls must come in that order and in
 * pairs. DrawLibrarySheet does the drawing and depends on the document and the context alone.
 */
#include "editor/views/LibrarySheetPrint.h"

#include <algorithm>

#include "editor/document/CVeskDlib.h"
#include "editor/views/SheetPrint.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"

using vesk::gfx::Rect;

namespace {
// A library sheet has no background of its own: the page stays white.
constexpr std::uint32_t kBackground = 0xFFFFFF;
}  // namespace

void LibrarySheetPrint::Begin()
{
    // A second Begin without an End between would save the setup extent here and lose the
    // screen's.
    saved_ = doc_.m_cellExt;
    doc_.m_cellExt = sheet_print::kPrintSetupExtent;
    pending_ = true;
}

void LibrarySheetPrint::PrintPage(vesk::gfx::DeviceContext& dc, const Rect& drawRect, ISheetView& cells)
{
    if (pending_) {
        const Rect page = drawRect.Normalized();
        // A page 4960 wide and 7016 high gives scales 3 and 5; the smaller wins, so the extent is
        // 640 / 3 by 480 / 3, or 213 by 160.
        doc_.m_cellExt = sheet_print::LibraryWindowExtent(page.right, page.bottom);
        pending_ = false;
    }
    // The context was prepared with the setup extent; the page prints with this one.
    dc.SetWindowExt(doc_.m_cellExt);
    DrawLibrarySheet(dc, doc_, cells);
}

void LibrarySheetPrint::End()
{
    doc_.m_cellExt = saved_;
    pending_ = false;
}

void DrawLibrarySheet(vesk::gfx::DeviceContext& dc, CVeskDlib& doc, ISheetView& cells)
{
    // The clamp also keeps the divisions below from dividing by zero.
    const int columns = std::clamp(doc.m_nColumns, 1, 16);
    const int rows = std::clamp(doc.m_nRows, 1, 16);
    // Whole units only: 6 columns are 106 wide and cover 636, and the last 4 units keep the
    // background.
    const int width = 640 / columns, height = 480 / rows;
    Rect clip;
    dc.GetClipBox(&clip);
    dc.FillSolidRect(clip.Normalized(), kBackground);
    dc.FillSolidRect(Rect{0, 0, columns * width, rows * height}, doc.m_crSheet);
    // Cells go over the fills and the grid goes over the cells; another order would hide one of
    // them.
    doc.Draw(dc, cells);
    vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, doc.m_crGrid));
    // Runs up to and including columns, as n cells need n + 1 lines to close the right edge.
    for (int i = 0; i <= columns; ++i) {
        dc.MoveTo(i * width, 0);
        dc.LineTo(i * width, rows * height);
    }
    for (int j = 0; j <= rows; ++j) {
        dc.MoveTo(0, j * height);
        dc.LineTo(columns * width, j * height);
    }
}
