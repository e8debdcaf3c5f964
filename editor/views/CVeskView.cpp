/*
 * Shows one sheet in a window and turns mouse, keys and menu commands into changes of its
 * document. The selected cell and its state live in the document: 0 is nothing selected, 1 a
 * selected cell, 2 a cell whose drawing is open; the view keeps the cell's objects in selection_.
 * Moves go through selectCell and then afterMove, which may follow a link to another sheet. Which
 * sheets are shown is held in the four shared fields, whose first entry is the current sheet. Work
 * outside the view runs through optional hooks, which are skipped when not set.
 */
#include "editor/views/CVeskView.h"

#include <algorithm>

#include "editor/document/CDrawObj.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/views/CellCaption.h"
#include "editor/views/MappingDC.h"
#include "editor/views/SheetViewState.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FrameWnd.h"

using vesk::CString;
using vesk::UINT;
using vesk::gfx::COLORREF;
using vesk::gfx::DeviceContext;
using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

// Neither pointer owns its view; OnDestroy and the destructor clear both, so they do not outlive
// it.
CVeskView* g_activeView = nullptr;
// Kept while another kind of window is in front (a library sheet, say).
CVeskView* g_lastActiveView = nullptr;

// A context of the view's window with the view's mapping, for conversions.
bool IsLinkType(std::int32_t type)
{
    return type == ToRaw(CellType::SheetReference) || type == ToRaw(CellType::GoBack);
}

void WriteProfile(const char* section, const char* entry, const char* value)
{
    // Without a hook the setting still changes for this run but is not stored.
    if (sheetApp().m_writeProfile)
        sheetApp().m_writeProfile(section, entry, value);
}

void Call(const std::function<void()>& fn)
{
    if (fn)
        fn();
}

}  // namespace

CVeskView::CVeskView()
{
    RegisterViewStrings();
    mapCommands();
    mapEditCommands();
}

CVeskView::~CVeskView()
{
    // OnDestroy does the same clean-up. Doing it here too covers a view that is deleted without
    // having been destroyed as a window, so unregisterView has to stand a second call.
    unregisterView();
    if (g_activeView == this)
        g_activeView = nullptr;
    if (g_lastActiveView == this)
        g_lastActiveView = nullptr;
}

// Gives null without a document or with one of another class, which is why the callers test the
// result.
CVeskDoc* CVeskView::GetDocument() const { return dynamic_cast<CVeskDoc*>(m_pDocument); }

CVeskView* CVeskView::GetActiveSheetView() { return g_activeView; }

CVeskView* CVeskView::GetLastActiveSheetView() { return g_lastActiveView; }

vesk::BOOL CVeskView::CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc)
{
    const vesk::BOOL made = vesk::CView::CreateView(frame, doc);
    // GetDocument reads m_pDocument, so the view registers itself after the base class has had the
    // document.
    if (CVeskDoc* sheet = GetDocument())
        sheet->AddSheetView(this);
    return made;
}

void CVeskView::OnDestroy()
{
    unregisterView();
    if (g_activeView == this)
        g_activeView = nullptr;
    if (g_lastActiveView == this)
        g_lastActiveView = nullptr;
    // Undoes the AddSheetView of CreateView, while the document can still be reached through the
    // view.
    if (CVeskDoc* doc = GetDocument())
        doc->RemoveSheetView(this);
    vesk::CView::OnDestroy();
}

void CVeskView::OnInitialUpdate()
{
    // The viewport extent is set once, here. OnSize fits the sheet to the window by changing the
    // window extent alone.
    if (CVeskDoc* doc = GetDocument())
        doc->m_viewportExt = {640, 480};
}

void CVeskView::OnUpdate(vesk::CView*, vesk::LPARAM, vesk::CObject*) { Invalidate(FALSE); }

void CVeskView::OnActivateView(vesk::BOOL activate, vesk::CView* activated, vesk::CView* deactivated)
{
    vesk::CView::OnActivateView(activate, activated, deactivated);
    // The held objects are dropped on activation and deactivation alike; LoadSelectedCell fills
    // the list again.
    selection_.clear();
    const bool now = activate != FALSE;
    if (now)
        g_activeView = g_lastActiveView = this;
    else if (g_activeView == this)
        g_activeView = nullptr;
    // A repeated message with the same state ends here, so it does not move the selection back to
    // the first cell.
    if (m_bActive == now)
        return;
    m_bActive = now;
    SheetViewState& state = sheetViewState();
    // ApplyFields switches this flag off while it brings up sheets, so activations caused by the
    // fields do not rewrite those same fields.
    if (state.m_bSelectionFollowsActivation && !state.m_bDirect)
        SyncSelectionFields();
    if (!now)
        return;
    // Back from the drawing window of one of its cells, the sheet keeps that
    // cell selected, so that the next command acts on the cell just drawn.
    CVeskDoc* doc = GetDocument();
    const SheetApp& app = sheetApp();
    if (doc && app.m_bDrawingOpen && app.m_pDrawingOwner == doc && doc->m_nSelectionState != 0 && doc->m_nCurCol >= 0 &&
        doc->m_nCurRow >= 0 && CVeskDoc::IsCell(doc->CurrentCell())) {
        // Goes from 2, drawing open, back to 1. Without this branch SetActive below would jump to
        // the cell at column 0, row 0.
        doc->m_nSelectionState = 1;
        LoadSelectedCell();
        invalidateSelected();
        return;
    }
    SetActive(true);
}

void CVeskView::OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo*)
{
    CVeskDoc* doc = GetDocument();
    if (!dc || !doc)
        return;
    // Runs for each prepared context, so the title is set only when it differs. Printing leaves it
    // alone.
    if (!dc->IsPrinting() && GetParentFrame()) {
        const CString title = vesk::FormatString(vesk::LoadString(IDS_BLAD_TITEL),
                                                 CString::Format("%d", doc->m_blad.sheetNumber + 1));
        if (GetParentFrame()->GetWindowText() != title)
            GetParentFrame()->SetWindowText(title);
    }
    // The mode comes first, because extents are ignored in the fixed mapping modes. A logical
    // length then becomes length * viewport / window: with a window extent of 1280 and a viewport
    // of 640, 100 units take 50 pixels.
    dc->SetMapMode(vesk::gfx::MM_ANISOTROPIC);
    dc->SetViewportExt(doc->m_viewportExt);
    dc->SetWindowExt(doc->m_windowExt);
}

void CVeskView::OnDraw(vesk::CDC* dc)
{
    if (!dc || !GetDocument())
        return;
    DrawSheet(*dc);
}

void CVeskView::InvalidateCell(vesk::CView*, int hint, int column, int row)
{
    // Hint 0 redraws the whole view, 2 and 3 redraw one cell, and other hints do nothing.
    if (hint == 0) {
        Invalidate(FALSE);
    } else if (hint == 2 || hint == 3) {
        const Rect r = CellDeviceRect(column, row);
        InvalidateRect(&r, FALSE);
    }
}

void CVeskView::InvalObj(const CDrawObj* obj)
{
    if (!obj)
        return;
    // The object's rectangle is in sheet units. One pixel is added on each side after the
    // conversion, to cover edges lost in rounding.
    Rect r = DocToClient(obj->m_position);
    r.left -= 1;
    r.top -= 1;
    r.right += 1;
    r.bottom += 1;
    InvalidateRect(&r, FALSE);
}

void CVeskView::OnSize(UINT, int cx, int cy)
{
    CVeskDoc* doc = GetDocument();
    // A minimised window reports size 0; the last good extent is kept then.
    if (cx == 0 || cy == 0 || !doc)
        return;
    doc->m_windowExt = WindowExtentFor(cx, cy);
    Invalidate(FALSE);
}

// --- geometry ---------------------------------------------------------------

SheetGrid CVeskView::Grid() const
{
    const CVeskDoc* doc = GetDocument();
    return doc ? SheetGrid::From(doc->m_blad) : SheetGrid{};
}

Point CVeskView::ClientToDoc(Point p) const
{
    MappingDC m(*this);
    m.dc.DPtoLP(&p);
    return p;
}

Rect CVeskView::ClientToDoc(const Rect& r) const
{
    MappingDC m(*this);
    Rect out = r;
    m.dc.DPtoLP(&out);
    // The mapping may swap the sides of a rectangle, so they are put in order before anyone tests
    // or fills it.
    return out.Normalized();
}

Point CVeskView::DocToClient(Point p) const
{
    MappingDC m(*this);
    m.dc.LPtoDP(&p);
    return p;
}

Rect CVeskView::DocToClient(const Rect& r) const
{
    MappingDC m(*this);
    Rect out = r;
    m.dc.LPtoDP(&out);
    return out.Normalized();
}

// The leading :: calls the free function; without it the name would find this class's own methods.
CellPos CVeskView::HitTestCell(Point client) const { return ::HitTestCell(Grid(), ClientToDoc(client)); }

Rect CVeskView::CellDeviceRect(int column, int row) const
{
    Rect r = CellRect(Grid(), column, row);
    // The margin makes room for the selection frame, whose line lies half outside the cell. The
    // widest pen is 8, so it reaches at most 4 units out, and 5 covers that. Left and top stop at
    // the sheet's edge.
    r.left = std::max(0, r.left - 5);
    r.top = std::max(0, r.top - 5);
    r.right += 5;
    r.bottom += 5;
    return DocToClient(r);
}

// --- drawing ----------------------------------------------------------------

void CVeskView::DrawSheet(vesk::CDC& dc)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    // Later steps paint over earlier ones: background, cell and band areas, objects, grid lines,
    // and the selection frame on top.
    dc.FillSolidRect(dc.GetPaintBox().Normalized(), doc->m_crBackground);
    DrawSheetAreas(dc, true, true);
    doc->Draw(dc, *this);
    DrawGrid(dc);
    DrawSelectionFrame(dc);
}

void CVeskView::DrawSheetAreas(vesk::CDC& dc, bool fillCells, bool fillBand)
{
    const CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    const SheetGrid grid = Grid();
    // The layout is worked out afresh on each call, so changed settings show at the next paint;
    // m_layout keeps the latest result.
    m_layout = CalcSheetLayout(grid);
    const SheetLayout& l = m_layout;
    if (fillCells)
        dc.FillSolidRect(Rect{l.left, l.top, l.right, l.bottom}, doc->m_blad.sheetColour);
    // The band is the strip of the display rows, so a sheet without them has none.
    if (!fillBand || grid.displayRows == 0)
        return;
    Rect band{l.left, l.bandTop, l.right, l.bandBottom};
    if (sheetApp().m_nTransferState == 3) {
        // The device's display spans the whole width and stops short of the cells.
        band.right = 640;
        // The band gives up one unit on the side that faces the cells: its bottom when it is on
        // top, its top when it is below.
        if (grid.displayOnTop)
            band.bottom -= 1;
        else
            band.top += 1;
    }
    dc.FillSolidRect(band, doc->m_blad.displayColour);
}

void CVeskView::DrawGrid(vesk::CDC& dc)
{
    const CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    const int width = doc->m_blad.gridWidth;
    // Width 0 means a sheet without grid lines, not a thinnest line.
    if (width == 0)
        return;
    const SheetGrid grid = Grid();
    m_layout = CalcSheetLayout(grid);
    const SheetLayout& l = m_layout;
    const bool image = sheetApp().m_nTransferState == 3;
    // These tell whether the first or last horizontal line borders the display band. In the device
    // image such a line lies between two areas and is still drawn.
    const bool bandAbove = grid.displayRows > 0 && grid.displayOnTop;
    const bool bandBelow = grid.displayRows > 0 && !grid.displayOnTop;
    vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, width, doc->m_blad.gridColour));
    for (int i = 0; i <= grid.columns; ++i) {
        // The device image has only the lines between cells.
        if (image && (i == 0 || i == grid.columns))
            continue;
        const int x = l.left + i * l.cellWidth;
        dc.MoveTo(x, l.top);
        dc.LineTo(x, l.bottom);
    }
    const int cellRows = grid.CellRows();
    for (int j = 0; j <= cellRows; ++j) {
        if (image && ((j == 0 && !bandAbove) || (j == cellRows && !bandBelow)))
            continue;
        const int y = l.top + j * l.cellHeight;
        dc.MoveTo(l.left, y);
        dc.LineTo(l.right, y);
    }
}

void CVeskView::DrawSelectionFrame(vesk::CDC& dc)
{
    const CVeskDoc* doc = GetDocument();
    // Just the active view draws the frame, so with several sheets on screen one cell is marked.
    if (!doc || !m_bActive || doc->m_nSelectionState == 0 || !CVeskDoc::IsCell(doc->CurrentCell()))
        return;
    const int gridWidth = doc->m_blad.gridWidth;
    // The frame is kept heavier than the grid: no grid gives 4, grid width 3 gives 8, other widths
    // give 6.
    const int width = gridWidth == 0 ? 4 : gridWidth == 3 ? 8 : 6;
    Rect r = CellRect(Grid(), doc->m_nCurCol, doc->m_nCurRow);
    if (gridWidth == 3) {
        r.left += 1;
        r.top += 1;
        r.right -= 1;
        r.bottom -= 1;
    }
    vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, width, doc->m_blad.gridColour));
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc.Polyline(corners, 5);
}

void CVeskView::FillCellBackground(DeviceContext& dc, int, std::uint32_t colour)
{
    if (!GetDocument())
        return;
    vesk::gfx::ScopedBkColor bk(dc, GetDocument()->m_crBackground);
    // The cell's frame has y upward: its top edge is 240.
    dc.FillSolidRect(Rect{-320, 240, 320, -240}, colour);
}

// Marks cells that lead to another sheet; other cells get no corner.
void CVeskView::DrawCellCornerMarks(DeviceContext& dc, int cell)
{
    const CVeskDoc* doc = GetDocument();
    if (!doc || !CVeskDoc::IsCell(cell) || !IsLinkType(doc->m_vak[cell].m_nType))
        return;
    vesk::gfx::ScopedBkColor bk(dc, doc->m_crBackground);
    auto triangle = [&dc](Point a, Point b, Point c, COLORREF fill) {
        vesk::gfx::ScopedSelect brush(dc, vesk::gfx::CreateSolidBrush(fill));
        dc.BeginPath();
        dc.MoveTo(a);
        dc.LineTo(b);
        dc.LineTo(c);
        dc.CloseFigure();
        dc.EndPath();
        dc.StrokeAndFillPath();
    };
    // The two triangles fill the square from 192 to 320 across and 112 to 240 up, split along its
    // diagonal. The lower left half takes the cell's colour and the upper right half the sheet's,
    // so the corner looks cut off.
    triangle({192, 112}, {320, 112}, {192, 240}, doc->ShownColour(cell));
    triangle({320, 240}, {192, 240}, {320, 112}, doc->m_blad.sheetColour);
}

void CVeskView::DrawCellContent(DeviceContext& dc, int cell)
{
    const CVeskDoc* doc = GetDocument();
    if (!doc || !CVeskDoc::IsCell(cell))
        return;
    vesk::gfx::ScopedBkColor bk(dc, doc->m_crBackground);
    vesk::gfx::LOGFONT lf;
    // A negative height asks for the height of the characters themselves, here 75 logical units.
    lf.lfHeight = -75;
    lf.lfWeight = vesk::gfx::FW_BOLD;
    lf.lfPitchAndFamily = vesk::gfx::VARIABLE_PITCH | vesk::gfx::FF_SWISS;
    vesk::gfx::ScopedSelect font(dc, vesk::gfx::CreateFontIndirect(lf));
    const int oldMode = dc.SetBkMode(vesk::gfx::TRANSPARENT);
    const COLORREF cellColour = doc->ShownColour(cell);
    const CVakSpecial& vak = doc->m_vak[cell];

    Rect rect{-300, 230, 300, 130};
    const COLORREF oldText = dc.SetTextColor(CaptionTextColour(cellColour));
    dc.DrawText(CellCaption(vak.m_nType, vak.m_nValue), &rect, vesk::gfx::DT_LEFT | vesk::gfx::DT_TOP);
    // The caption's box moved down by 370, from -140 to -240, which puts the cell number against
    // the bottom edge of the cell's frame.
    Rect indexRect{-300, 230 - 370, 300, 130 - 370};
    dc.SetTextColor(IndexTextColour(cellColour));
    dc.DrawText(CString::Format("%d", cell), &indexRect, vesk::gfx::DT_RIGHT | vesk::gfx::DT_TOP);

    // Text colour and background mode are put back by hand, since the same context goes on to draw
    // other things.
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}

void CVeskView::RemoveFromSelection(const vesk::CObject* obj)
{
    // Compares addresses and removes the pointer from the list; the object itself is not deleted
    // here.
    std::erase_if(selection_, [obj](const CDrawObj* o) { return o == obj; });
}

// --- selection --------------------------------------------------------------

void CVeskView::SetActive(bool active)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    // Clearing sets the position to -1 as well as the state to 0, so invalidateSelected finds
    // nothing to redraw afterwards.
    if (!active) {
        doc->m_nCurCol = -1;
        doc->m_nCurRow = -1;
        doc->m_nSelectionState = 0;
        selection_.clear();
        return;
    }
    doc->m_nCurCol = 0;
    doc->m_nCurRow = 0;
    doc->m_nSelectionState = 1;
    LoadSelectedCell();
    invalidateSelected();
}

void CVeskView::LoadSelectedCell()
{
    CVeskDoc* doc = GetDocument();
    const int cell = doc ? doc->CurrentCell() : -1;
    // With no valid cell the method leaves the earlier objects and held values in place, so a
    // caller that wants an empty selection must clear it itself.
    if (!doc || !CVeskDoc::IsCell(cell) || doc->m_nCurCol < 0 || doc->m_nCurRow < 0)
        return;
    // The list borrows the document's object pointers in their drawing order, while m_heldVak and
    // m_heldKleur are copies of the cell's settings.
    selection_.clear();
    for (CDrawObj* obj : doc->m_objects[cell])
        selection_.push_back(obj);
    m_heldVak = doc->m_vak[cell];
    m_heldKleur = doc->m_kleur[cell];
}

// Works from selection_, so the cell has to be loaded first, as OnLButtonDblClk does through
// selectCell.
int CVeskView::UpdateContentFlag()
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return 0;
    doc->m_bContent = 0;
    const int cell = doc->CurrentCell();
    if (doc->m_nSelectionState == 1 && CVeskDoc::IsCell(cell)) {
        // An object always counts as content. A colour or a function of the cell counts only while
        // the all-data option is on.
        if (!selection_.empty())
            doc->m_bContent = 1;
        else if (sheetViewState().m_bAllData && (doc->m_kleur[cell].HasOwnColour() || doc->m_vak[cell].m_nType != 0))
            doc->m_bContent = 1;
    }
    return doc->m_bContent;
}

void CVeskView::invalidateSelected()
{
    const CVeskDoc* doc = GetDocument();
    if (doc && doc->m_nCurCol >= 0 && doc->m_nCurRow >= 0)
        InvalidateCell(nullptr, 2, doc->m_nCurCol, doc->m_nCurRow);
}

// Needs a document and redraws nothing. The callers invalidate the old cell before this overwrites
// its position, and afterMove invalidates the new one.
void CVeskView::selectCell(CellPos pos)
{
    CVeskDoc* doc = GetDocument();
    doc->m_nCurCol = pos.column;
    doc->m_nCurRow = pos.row;
    doc->m_nSelectionState = 1;
    LoadSelectedCell();
}

// After the selection moved to pos: redraw it, stop an open drawing window
// from reloading its cell from here, and follow a sheet link in direct mode.
// Returns whether another sheet is shown now.
bool CVeskView::afterMove(CellPos pos)
{
    CVeskDoc* doc = GetDocument();
    invalidateSelected();
    sheetApp().m_bDrawingOpen = false;
    // Outside direct mode a link cell is selected like any other, so that it can be edited.
    if (!sheetViewState().m_bDirect || !pos.IsCell())
        return false;
    const std::int32_t type = doc->m_vak[pos.Index()].m_nType;
    if (type == ToRaw(CellType::SheetReference))
        return GoToSheet(true);
    if (type == ToRaw(CellType::GoBack))
        return GoToSheet(false);
    return false;
}

void CVeskView::OnLButtonDown(UINT, Point point)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    Call(sheetViewState().m_clearDragInfo);
    const CellPos hit = HitTestCell(point);
    if (!hit.IsCell())
        return;
    m_bDragMarker = true;
    // Saved before selectCell overwrites it, since the old cell must lose its frame on screen.
    const CellPos old{doc->m_nCurCol, doc->m_nCurRow};
    switch (doc->m_nSelectionState) {
    case 1:
        if (old == hit) {
            // A click on the selected cell lets it go. The position stays, so afterMove can still
            // redraw the cell and, in direct mode, follow its link.
            doc->m_nSelectionState = 0;
            break;
        }
        if (old.IsCell())
            InvalidateCell(nullptr, 2, old.column, old.row);
        selectCell(hit);
        break;
    case 2:
        doc->m_nSelectionState = 0;
        selectCell(hit);
        break;
    default:
        selectCell(hit);
        break;
    }
    // Without a sheet move this sheet is where a drag starts.
    if (!afterMove(hit)) {
        sheetApp().m_pDragSource = doc;
        startDrag(hit);
    }
}

void CVeskView::openDrawing()
{
    CVeskDoc* doc = GetDocument();
    doc->OpenTekening();
    // State 2 keeps OnLButtonDblClk from opening a second drawing, and makes Enter do nothing
    // until OnSetFocus or a new selection brings the state back to 1.
    doc->m_nSelectionState = 2;
    Invalidate(FALSE);
}

void CVeskView::OnLButtonDblClk(UINT, Point point)
{
    CVeskDoc* doc = GetDocument();
    m_bDragMarker = false;
    const CellPos hit = HitTestCell(point);
    if (!doc || !hit.IsCell() || doc->m_nSelectionState == 2)
        return;
    // A double click arrives after an ordinary press, and that press deselects a cell that was
    // already selected. Selecting it again makes the outcome the same in both cases.
    selectCell(hit);
    UpdateContentFlag();
    openDrawing();
}

void CVeskView::OnKeyDown(UINT key, UINT, UINT)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    // With nothing selected the first key just selects the first cell; its own meaning is not
    // carried out.
    if (doc->m_nSelectionState == 0) {
        SetActive(true);
        return;
    }
    switch (key) {
    case vesk::VK_LEFT:
    case vesk::VK_RIGHT:
    case vesk::VK_UP:
    case vesk::VK_DOWN: {
        const CellPos from{doc->m_nCurCol, doc->m_nCurRow};
        // The grid is passed along because the step depends on the sheet's size; the old cell is
        // redrawn after it, before the position changes.
        const CellPos to = StepSelection(Grid(), from, key);
        if (from.IsCell())
            InvalidateCell(nullptr, 2, from.column, from.row);
        selectCell(to);
        afterMove(to);
        break;
    }
    case vesk::VK_RETURN:
        // Enter repeats the last cell command on the selected cell, but not while its drawing is
        // open.
        if (doc->m_nSelectionState == 1)
            doc->DoVakCommand(sheetApp().m_nLastCellCommand);
        break;
    case vesk::VK_TAB: {
        SheetViewState& state = sheetViewState();
        // The flag is up only while ShowNextSheet runs, so code called from there can tell a Tab
        // jump from other sheet changes.
        state.m_bSheetJump = true;
        ShowNextSheet();
        state.m_bSheetJump = false;
        break;
    }
    default:
        break;
    }
}

void CVeskView::OnSetFocus()
{
    CVeskDoc* doc = GetDocument();
    if (doc && (doc->m_nSelectionState == 1 || doc->m_nSelectionState == 2)) {
        // Getting the focus back ends the drawing state; the cell stays selected.
        doc->m_nSelectionState = 1;
        invalidateSelected();
    }
    Invalidate(FALSE);
}

void CVeskView::OnKillFocus() { m_bDragMarker = false; }

// --- moving between sheets -------------------------------------------------

namespace {
// Shows the sheets of the fields without this activation moving the fields again.
void ApplyFields()
{
    SheetViewState& state = sheetViewState();
    // The earlier value is kept and put back, rather than simply set to true, so a caller that had
    // switched it off finds it off.
    const bool follows = state.m_bSelectionFollowsActivation;
    state.m_bSelectionFollowsActivation = false;
    Call(state.m_applyViewMode);
    state.m_bSelectionFollowsActivation = follows;
}
}  // namespace

void CVeskView::ShowNextSheet()
{
    SheetViewState& state = sheetViewState();
    std::array<int, 4>& f = state.m_fields;
    const int count = sheetApp().m_nAantalBladen;
    if (sheetApp().m_bShowAll) {
        // With all sheets shown, Tab counts through the whole set and wraps: in a set of 5, sheet
        // 5 is followed by 1.
        f[0] = f[0] + 1 > count ? 1 : f[0] + 1;
    } else {
        int taken = -1;  // the field whose number is taken
        // Looks for the lowest number above the current one among the other three fields. With
        // fields 2, 5, 3, 0 it finds 3 in the third, and the swap gives 3, 5, 2, 0.
        for (int n = f[0] + 1; n <= count && taken < 0; ++n)
            for (int i = 1; i < 4; ++i)
                if (f[i] == n) {
                    taken = i;
                    break;
                }
        // Nothing higher is shown, so the search wraps to the lowest number in use; 0 marks an
        // empty field. Fields 5, 3, 2, 0 become 2, 3, 5, 0.
        if (taken < 0 && f[1] != 0) {
            taken = 1;
            for (int i = 2; i < 4; ++i)
                if (f[i] != 0 && f[i] < f[taken])
                    taken = i;
        }
        if (taken > 0)
            std::swap(f[0], f[taken]);
    }
    ApplyFields();
    Call(state.m_updateAllDocuments);
}

void CVeskView::SyncSelectionFields()
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    std::array<int, 4>& f = sheetViewState().m_fields;
    const int number = doc->m_blad.sheetNumber + 1;
    // A field that already held this sheet gets the sheet that was current, so a number does not
    // appear twice. With fields 1, 3, 0, 0 and sheet 3 activated, the result is 3, 1, 0, 0.
    for (int i = 1; i < 4; ++i)
        if (f[i] == number)
            f[i] = f[0];
    f[0] = number;
    doc->UpdateAllViews(nullptr);
}

bool CVeskView::GoToSheet(bool forward)
{
    CVeskDoc* doc = GetDocument();
    SheetViewState& state = sheetViewState();
    std::array<int, 4>& f = state.m_fields;
    // Read before the next line replaces the previous sheet. Going back from 4 to 2 therefore
    // stores 4, and going back again returns to 4. The forward case needs a valid current cell.
    const int target = forward ? doc->m_vak[doc->CurrentCell()].m_nValue : state.m_nPreviousSheet;
    state.m_nPreviousSheet = f[0];
    // A number outside the set shows nothing new.
    if (target < 1 || target > sheetApp().m_nAantalBladen || target == f[0] || target == f[1])
        return false;
    // The first field changes alone, then ApplyFields shows it; the true result keeps
    // OnLButtonDown from starting a drag on the sheet that was left.
    f[0] = target;
    ApplyFields();
    return true;
}

// --- commands ----------------------------------------------------------------

void CVeskView::toggleProfile(bool& flag, const char* section, const char* entry, const char* on, const char* off)
{
    // The flag is flipped through the reference first, so the profile gets the new value and the
    // callers can read it right after.
    flag = !flag;
    WriteProfile(section, entry, flag ? on : off);
}

void CVeskView::mapCommands()
{
    MapCommand(kCmdAllData, [this] {
        toggleProfile(sheetViewState().m_bAllData, "flags", "allegegevens", "Y", "N");
        OnAllDataChanged();
    });
    MapUpdate(kCmdAllData, [](vesk::CCmdUI* ui) { ui->SetCheck(sheetViewState().m_bAllData ? 1 : 0); });

    MapCommand(kCmdEditDrawing, [this] {
        m_bDragMarker = false;
        Invalidate(FALSE);
        if (CVeskDoc* doc = GetDocument(); doc && doc->IsCellSelected())
            openDrawing();
    });
    MapUpdate(kCmdEditDrawing, [this](vesk::CCmdUI* ui) {
        const CVeskDoc* doc = GetDocument();
        ui->Enable(doc && doc->m_nSelectionState == 1);
    });

    MapCommand(kCmdCellInfo, [this] {
        Invalidate(FALSE);
        toggleProfile(sheetApp().m_bCellInfo, "flags", "info", "Y", "N");
        Call(sheetViewState().m_updateAllDocuments);
    });
    MapUpdate(kCmdCellInfo, [](vesk::CCmdUI* ui) { ui->SetCheck(sheetApp().m_bCellInfo ? 1 : 0); });

    MapCommand(kCmdTextWithSymbol, [this] {
        SheetViewState& state = sheetViewState();
        toggleProfile(state.m_bTextWithSymbol, "tekst", "active", "YES", "NO");
        // The drawing objects read this setting from their host, not from the view state, so both
        // must be changed together.
        GetDrawObjHost().SetCaptionsActive(state.m_bTextWithSymbol);
        if (state.m_bTextWithSymbol) {
            // Texts need a place before they can show. With none chosen yet they go to the top,
            // and that choice is stored as well.
            if (sheetApp().m_nTextPlace == 0) {
                sheetApp().m_nTextPlace = 0x80;
                WriteProfile("tekst", "plaatsen", "TOP");
            }
            Call(state.m_textSettings);
        }
        Invalidate(FALSE);
    });
    MapUpdate(kCmdTextWithSymbol, [](vesk::CCmdUI* ui) { ui->SetCheck(sheetViewState().m_bTextWithSymbol ? 1 : 0); });

    MapCommand(kCmdTextSettings, [] { Call(sheetViewState().m_textSettings); });
    MapUpdate(kCmdTextSettings, [](vesk::CCmdUI*) {});

    MapCommand(kCmdSymbolColour, [this] {
        toggleProfile(sheetViewState().m_bSymbolColour, "glarvin", "kleurCW", "YES", "NO");
        // The symbol objects keep their own copy of the option, which must follow before the
        // repaint.
        symbolObjectState().glarvinColour = sheetViewState().m_bSymbolColour;
        Invalidate(FALSE);
    });
    MapUpdate(kCmdSymbolColour, [](vesk::CCmdUI* ui) {
        ui->Enable(sheetApp().m_bGlarvinInUse);
        ui->SetCheck(sheetViewState().m_bSymbolColour ? 1 : 0);
    });

    // Print: the application prints from this view's sheet on.
    MapCommand(kCmdPrint, [this] {
        if (auto& print = sheetViewState().m_printSheets)
            print(*this);
    });
    MapCommand(kCmdLibraryFolder, [this] { onLibraryFolder(); });
    MapCommand(kCmdDefaultFont, [this] { onDefaultFont(); });
    MapCommand(kCmdSheetProperties, [this] { onSheetProperties(); });

    MapUpdate(kCmdSymbolInfo, [](vesk::CCmdUI* ui) { ui->Enable(sheetApp().m_bGlarvinInUse); });
    MapUpdate(kCmdBlissInfo, [](vesk::CCmdUI* ui) { ui->Enable(sheetApp().m_bBlissInUse); });
}

void CVeskView::onLibraryFolder()
{
    vesk::CFileDialog dlg(TRUE, nullptr, nullptr, vesk::OFN_HIDEREADONLY | vesk::OFN_FILEMUSTEXIST,
                          vesk::LoadString(IDS_FILTER_BIBLIOTHEEK).c_str(), this);
    dlg.m_ofn.lpstrTitle = vesk::LoadString(IDS_MAP_BIBLIOTHEEK);
    dlg.m_ofn.lpstrInitialDir = sheetApp().m_strLibraryFolder;
    if (dlg.DoModal() != vesk::IDOK)
        return;
    // The folder is what matters; sets made on Windows may name it with backslashes.
    const CString path = dlg.GetPathName();
    // Ends at the last separator of either kind, or at -1 when the path has none, in which case
    // the folder stays as it was.
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    if (cut < 0)
        return;
    // The separator is kept: "lib/a" has its cut at 3 and gives "lib/".
    const CString folder = path.Left(cut + 1);
    sheetApp().m_strLibraryFolder = folder;
    WriteProfile("Default", "libpathCW", folder.c_str());
    if (sheetApp().m_libraryListChanged)
        sheetApp().m_libraryListChanged(folder);
}

void CVeskView::onDefaultFont()
{
    SheetApp& app = sheetApp();
    vesk::gfx::LOGFONT start = app.m_lfFont;
    // Height 0 means that no default font was chosen, so the dialog starts from the system font.
    // It works on a copy, and cancelling changes nothing.
    if (start.lfHeight == 0)
        start = DeviceContext::GetStockFont(vesk::gfx::SYSTEM_FONT)->logFont();
    vesk::CFontDialog dlg(&start, vesk::CF_EFFECTS | vesk::CF_SCREENFONTS | vesk::CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dlg.m_cf.rgbColors = app.m_crFontColour;
    if (dlg.DoModal() != vesk::IDOK)
        return;
    app.m_crFontColour = dlg.GetColor();
    dlg.GetCurrentFont(&app.m_lfFont);
    if (CVeskDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr);
    // Comes after the font and colour are in the application state, since the hook gets no
    // arguments to read them from.
    Call(sheetViewState().m_writeFontProfile);
}

// Copies the sheet's settings into page data, so edits in the pages do not touch the sheet before
// ApplySheetPages runs.
SheetPages CVeskView::FillSheetPages() const
{
    SheetPages p;
    const CVeskDoc* doc = GetDocument();
    if (!doc)
        return p;
    const BladInstellingen& b = doc->m_blad;
    p.layout.columns = b.columns;
    p.layout.rows = b.rows;
    p.layout.displayRows = b.displayRows;
    p.layout.displayType = b.displayType;
    p.layout.displayFontSize = b.displayFontSize;
    p.layout.displayOnTop = b.displayOnTop;
    p.layout.symbolsAlongFrame = b.symbolsAlongFrame;
    p.colour.sheetColour = b.sheetColour;
    p.colour.gridColour = b.gridColour;
    p.colour.gridWidth = b.gridWidth;
    p.colour.displayColour = b.displayColour;
    p.colour.textColour = b.textColour;
    p.colour.customColours = b.customColours;
    p.selection.thickness = b.selectionThickness;
    p.selection.kind = b.selectionKind;
    for (int i = 0; i < 4; ++i)
        p.selection.places[static_cast<std::size_t>(i)] = b.selectionPlace[static_cast<std::size_t>(i)];
    p.selection.colour = b.selectionColour;
    // Both the colour page and the selection page start from the sheet's one set of custom
    // colours.
    p.selection.customColours = b.customColours;
    return p;
}

void CVeskView::onSheetProperties()
{
    CVeskDoc* doc = GetDocument();
    SheetViewState& state = sheetViewState();
    if (!doc || !state.m_runSheetProperties)
        return;
    SheetPages pages = FillSheetPages();
    // The selection is dropped before the pages open, so no selection frame is drawn while they
    // are up.
    doc->m_nSelectionState = 0;
    state.m_runSheetProperties(*this, CString::Format("Blad %d", doc->m_blad.sheetNumber + 1), pages);
}

void CVeskView::ApplySheetPages(SheetPages& pages)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    SheetViewState& state = sheetViewState();
    BladInstellingen& b = doc->m_blad;
    BladInstellingen& shared = state.m_sharedBlad;
    // The page number tells the hook which group of shared settings to hand out: 0 layout, 1
    // colours, 2 selection. The callers fill shared first.
    auto toAll = [&state, &shared](int page, bool reset) {
        if (state.m_applyToAllSheets)
            state.m_applyToAllSheets(page, shared, reset);
    };

    // A page that was not opened is skipped, so its values do not overwrite the sheet's.
    if (LayoutPageData& l = pages.layout; l.opened) {
        auto copy = [&l](BladInstellingen& to) {
            to.columns = l.columns;
            to.rows = l.rows;
            to.displayRows = l.displayRows;
            to.displayType = l.displayType;
            to.displayFontSize = l.displayFontSize;
            to.displayOnTop = l.displayOnTop;
            to.symbolsAlongFrame = l.symbolsAlongFrame;
        };
        copy(b);
        if (l.applyToAll) {
            copy(shared);
            toAll(0, false);
            // Clearing comes after the new layout has been handed out, because the layout decides
            // which cells are out of sight.
            if (l.clearInvisibleCells) {
                Call(state.m_clearUnusedAllSheets);
                l.clearInvisibleCells = false;
            }
            // The pages are passed by reference and may be applied again, so a one-time request is
            // switched off once it has been carried out.
            l.applyToAll = false;
        } else if (l.clearInvisibleCells) {
            doc->ClearUnusedVakken();
            l.clearInvisibleCells = false;
        }
    }

    if (ColourPageData& c = pages.colour; c.opened) {
        // Radio button 0 means no grid and 2 means width 3; any other value gives width 1.
        const int gridWidth = c.gridRadio == 0 ? 0 : c.gridRadio == 2 ? 3 : 1;
        auto copy = [&c, gridWidth](BladInstellingen& to) {
            to.sheetColour = c.sheetColour;
            to.gridColour = c.gridColour;
            to.displayColour = c.displayColour;
            to.textColour = c.textColour;
            to.gridWidth = gridWidth;
        };
        copy(b);
        // Cells of this sheet lose their own colour here; for the other sheets the same request
        // goes along with toAll.
        if (c.resetCellColours)
            for (CVakInstellingen& k : doc->m_kleur)
                k.m_crColour = CVakInstellingen::NoOwnColour;
        if (c.applyToAll) {
            copy(shared);
            toAll(1, c.resetCellColours);
            c.applyToAll = false;
        }
    }

    if (SelectionPageData& s = pages.selection; s.opened) {
        std::array<std::int32_t, 4> places{};
        if (s.kind == 1) {
            // A point selection sits on one side: the corner index names it.
            static constexpr int kPlaceOfCorner[4] = {2, 3, 1, 0};
            // Corner 0 sets place 2, corner 1 place 3, corner 2 place 1 and corner 3 place 0. A
            // corner outside that range sets none, and the next test fills in.
            if (s.corner >= 0 && s.corner < 4)
                places[static_cast<std::size_t>(kPlaceOfCorner[s.corner])] = 1;
        } else {
            for (std::size_t i = 0; i < 4; ++i)
                places[i] = s.places[i];
        }
        // A selection without a place could not be shown, so the first place is taken when none is
        // set.
        if (places == std::array<std::int32_t, 4>{})
            places[0] = 1;
        static constexpr int kThickness[5] = {2, 4, 8, 16, 32};
        // Index 3 gives 16; an index outside the table gives 4.
        const int thickness = s.thicknessIndex >= 0 && s.thicknessIndex < 5 ? kThickness[s.thicknessIndex] : 4;
        auto copy = [&s, &places, thickness](BladInstellingen& to) {
            to.selectionKind = s.kind;
            to.selectionPlace = places;
            to.selectionColour = s.colour;
            to.selectionThickness = thickness;
        };
        copy(b);
        if (s.applyToAll) {
            copy(shared);
            toAll(2, false);
            s.applyToAll = false;
        }
    }

    // Runs on each call, also when no page was opened, so the sheet then counts as changed too.
    ++b.changeCounter;
    doc->SetModifiedFlag();
    Invalidate(FALSE);
}
