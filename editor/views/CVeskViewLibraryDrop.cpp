// A cell dragged from a library view onto a sheet view: the library view
// keeps the mouse, so it shows this view's marker and hands over the drop.
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CVeskView.h"

using vesk::gfx::Point;

namespace {
CVeskView* g_libraryMarker = nullptr;
}

void CVeskView::ShowLibraryDragMarker(Point point)
{
    if (g_libraryMarker && g_libraryMarker != this)
        g_libraryMarker->HideDragMarker();
    g_libraryMarker = this;
    m_bDragMarker = true;
    if (!IsCaretShown())
        CreateSolidCaret(20, 20);
    SetCaretPos({point.x - 10, point.y - 10});
    ShowCaret();
}

void CVeskView::EndLibraryDrag()
{
    if (!g_libraryMarker)
        return;
    g_libraryMarker->m_bDragMarker = false;
    g_libraryMarker->DestroyCaret();
    g_libraryMarker = nullptr;
}

void CVeskView::DropLibraryCell(Point point)
{
    CVeskDoc* doc = GetDocument();
    const CellPos hit = HitTestCell(point);
    // Off the cells nothing is dropped.
    if (!doc || !hit.IsCell())
        return;
    // A cell open in the drawing window is worked on in place there.
    if (const CVeskDtek* drawing = sheetApp().m_pDrawingDoc;
        drawing && drawing->HasCell() && drawing->GetFirstView() && drawing->Owner() == doc &&
        drawing->m_nCell == hit.Index())
        return;
    // As a click there would: the drawing window stops following this sheet's selection.
    sheetApp().m_bDrawingOpen = false;
    selectCell(hit);
    OnEditPaste();
    Invalidate(FALSE);
}
