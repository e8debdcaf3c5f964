/*
 * Shows one cell of a sheet at a large scale and lets the drawing tools work on it. OnPrepareDC
 * puts the origin in the middle of the page with y running up, and has the document load the
 * sheet's current cell while the window follows it. When another cell's object list appears,
 * followCell drops the selection and the unfinished tool work that belonged to the old one. Mouse
 * messages go through toTools to the current tool, and OnUpdate turns hints into invalidated
 * areas. OnDraw paints the cell and, while no button is held, tells the sheet's views to follow.
 */
#include "editor/views/CVeskVtek.h"

#include <algorithm>

#include "editor/document/CDrawObj.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CellCaption.h"
#include "editor/views/DrawTool.h"
#include "editor/views/MappingDC.h"
#include "platform/base/Helpers.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RecordingBackend.h"

using vesk::CString;
using vesk::UINT;
using vesk::gfx::COLORREF;
using vesk::gfx::DeviceContext;
using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

// A context with the view's mapping, for conversions.
int red(COLORREF c) { return static_cast<int>(c & 0xFF); }
// Red is the lowest byte, green the second and blue the third, so 0xFF0000 is pure blue.
int green(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace

// The label is blue, or yellow on a bluish cell.
COLORREF DrawingLabelColour(COLORREF cell)
{
    // A cell of 0x800000 gets a yellow label. A white one fails on green and red and gets a blue
    // label.
    return blue(cell) >= 0x80 && green(cell) <= 0x80 && red(cell) <= 0x80 ? 0x00FFFF : 0xFF0000;
}

// The caption is red, or cyan on a reddish cell.
COLORREF DrawingCaptionColour(COLORREF cell)
{
    // The same test with red as the leading part: on 0x0000FF the caption is cyan, on white it is
    // red. A middle grey of 0x808080 passes both tests, so it gets a yellow label and a cyan
    // caption.
    return red(cell) >= 0x80 && blue(cell) <= 0x80 && green(cell) <= 0x80 ? 0xFFFF00 : 0x0000FF;
}

// The scale of the drawing follows the window: the largest n that shows all.
vesk::gfx::Size DrawingExtentFor(int cx, int cy)
{
    // A larger n spreads more units over the same viewport and so shrinks the picture; the tighter
    // side decides. A client of 1024 by 500 gives 11 and 16, so n is 16 and the extent 640 by 480.
    // Neither size may be zero.
    const int n = std::max(10240 / cx + 1, 7680 / cy + 1);
    return {n * 40, n * 30};
}

CVeskVtek::CVeskVtek()
{
    mapCommands();
    mapEditCommands();
}

CVeskVtek::~CVeskVtek()
{
    // OnDestroy may have taken this view off the document's list already, so the removal can come
    // twice for one view.
    if (CVeskDtek* doc = GetDocument())
        doc->RemoveSheetView(this);
}

CVeskDtek* CVeskVtek::GetDocument() const { return dynamic_cast<CVeskDtek*>(m_pDocument); }

vesk::BOOL CVeskVtek::CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc)
{
    const vesk::BOOL made = vesk::CView::CreateView(frame, doc);
    // GetDocument reads m_pDocument, so the view is put on the document's list only after the base
    // class has had the document.
    if (CVeskDtek* drawing = GetDocument())
        drawing->AddSheetView(this);
    return made;
}

void CVeskVtek::OnDestroy()
{
    // A polygon being drawn stays in the cell as it is.
    CancelDrawTools();
    if (CVeskDtek* doc = GetDocument())
        doc->RemoveSheetView(this);
    m_selection.clear();
    vesk::CView::OnDestroy();
}

void CVeskVtek::OnInitialUpdate() { UpdateScrollSizes(); }

void CVeskVtek::UpdateScrollSizes()
{
    const CVeskDtek* doc = GetDocument();
    // The extents are divisors below and may still be zero before the first OnSize.
    if (!doc || doc->m_cellExt.cx == 0 || doc->m_cellExt.cy == 0)
        return;
    const vesk::gfx::Size page = doc->GetPageSize();
    // Turns the page from logical units into pixels. A page 640 wide, with a viewport of 640 and
    // an extent of 440, gives a scroll width of 931.
    SetScrollSizes(vesk::gfx::MM_TEXT, {vesk::MulDiv(page.cx, m_windowExt.cx, doc->m_cellExt.cx),
                                        vesk::MulDiv(page.cy, m_windowExt.cy, doc->m_cellExt.cy)});
}

void CVeskVtek::SetPageSize(vesk::gfx::Size)
{
    // The document keeps its new page before it tells its views.
    CVeskDtek* doc = GetDocument();
    if (!doc || doc->m_cellExt.cx == 0 || doc->m_cellExt.cy == 0)
        return;
    UpdateScrollSizes();
    doc->NotifyViews(0);
}

void CVeskVtek::OnSize(UINT type, int cx, int cy)
{
    CVeskDtek* doc = GetDocument();
    if (cx <= 0 || cy <= 0 || !doc)
        return;
    // The extent is kept in the document, and UpdateScrollSizes reads it there, so it has to be
    // set first.
    doc->m_cellExt = DrawingExtentFor(cx, cy);
    UpdateScrollSizes();
    vesk::CScrollView::OnSize(type, cx, cy);
    Invalidate(FALSE);
}

void CVeskVtek::OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo* info)
{
    CVeskDtek* doc = GetDocument();
    if (!dc || !doc)
        return;
    // The scroll position moves the picture.
    vesk::CScrollView::OnPrepareDC(dc, info);
    dc->SetMapMode(vesk::gfx::MM_ANISOTROPIC);
    dc->SetViewportExt(m_windowExt);
    // The negative height makes y run up, as in the cell's drawing.
    dc->SetWindowExt(doc->m_cellExt.cx, -doc->m_cellExt.cy);
    const vesk::gfx::Size page = doc->GetPageSize();
    // Gives the page's top left corner its logical place. On a page of 640 by 480 that is (-320,
    // 240), which leaves (0, 0) in the middle.
    dc->SetWindowOrg(-page.cx / 2, page.cy / 2);
    // While the window follows the sheet, preparing a context also fetches the current cell. That
    // can change the object list, so followCell has to come after it.
    if (sheetApp().m_bDrawingOpen)
        doc->LoadVakGegevens();
    followCell();
}

void CVeskVtek::followCell()
{
    const CVeskDtek* doc = GetDocument();
    // The address of the list stands for the cell being shown. It is only compared, never read
    // through.
    const void* list = doc ? doc->List() : nullptr;
    if (list == shownList_)
        return;
    shownList_ = list;
    // The selected pointers belong to the old cell's list and must not be used on the new one.
    m_selection.clear();
    CancelDrawTools();
    hasBand_ = false;
}

vesk::BOOL CVeskVtek::OnCmdMsg(UINT id, int code, vesk::CCmdUI* ui)
{
    // Commands and their enabled state depend on the selection, so a change of cell is noticed
    // before they are handled.
    followCell();
    return vesk::CView::OnCmdMsg(id, code, ui);
}

// --- coordinates ----------------------------------------------------------------

Point CVeskVtek::ClientToDoc(Point p) const
{
    MappingDC m(*this);
    m.dc.DPtoLP(&p);
    return p;
}

Rect CVeskVtek::ClientToDocRect(Rect r) const
{
    MappingDC m(*this);
    m.dc.DPtoLP(&r);
    // Not normalized: since y runs up in the drawing, the top of a client rectangle comes out as
    // the larger number.
    return r;
}

Point CVeskVtek::DocToClientPoint(Point p) const
{
    MappingDC m(*this);
    m.dc.LPtoDP(&p);
    return p;
}

Rect CVeskVtek::DocToClientRect(const Rect& r) const
{
    MappingDC m(*this);
    Rect out = r;
    m.dc.LPtoDP(&out);
    // The reversal of y swaps top and bottom, and InvalRect needs them in order to widen the
    // rectangle outwards.
    return out.Normalized();
}

void CVeskVtek::DocToClient(Point& point) const { point = DocToClientPoint(point); }

void CVeskVtek::ClientToDoc(Rect& rect) const { rect = ClientToDocRect(rect); }

// --- selection ------------------------------------------------------------------

void CVeskVtek::Select(CDrawObj* obj, bool add)
{
    DeactivateOleItems();
    if (!add) {
        // InvalRect gives selected objects a wider margin, so the areas must be invalidated while
        // the objects are still in the list. With a null obj and add off, clearing is all that
        // happens.
        invalidateSelection();
        m_selection.clear();
    }
    if (obj && !IsSelected(obj)) {
        // Added first, so that the area invalidated next has the margin of a selected object.
        m_selection.push_back(obj);
        InvalObj(obj);
    }
}

void CVeskVtek::SelectWithinRect(Rect client, bool add)
{
    if (!add)
        Select(nullptr);
    CVeskDtek* doc = GetDocument();
    if (!doc || !doc->List())
        return;
    const Rect r = ClientToDocRect(client);
    for (CDrawObj* obj : *doc->List())
        if (obj->Intersects(r))
            Select(obj, true);
}

void CVeskVtek::Deselect(CDrawObj* obj)
{
    auto it = std::find(m_selection.begin(), m_selection.end(), obj);
    if (it == m_selection.end())
        return;
    // Before the erase, while the object still counts as selected and gets the wide margin.
    InvalObj(obj);
    m_selection.erase(it);
}

void CVeskVtek::RemoveFromSelection(const vesk::CObject* obj)
{
    std::erase_if(m_selection, [obj](const CDrawObj* o) { return o == obj; });
    // The polygon tool can hold the object too, so it has to let go of it along with the
    // selection.
    polyTool().Forget(obj);
}

bool CVeskVtek::IsSelected(const vesk::CObject* obj) const
{
    return std::find(m_selection.begin(), m_selection.end(), obj) != m_selection.end();
}

Rect CVeskVtek::InvalRect(CDrawObj* obj) const
{
    // The margins are in pixels, since they are added after the conversion. A selected object at
    // (100, 100, 200, 200) in the active view gives (76, 75, 225, 224), and with the last pixel
    // all round (75, 74, 226, 225).
    Rect r = DocToClientRect(obj->m_position);
    if (m_bActive && IsSelected(obj)) {
        r.left -= 24;
        r.top -= 25;
        r.right += 25;
        r.bottom += 24;
    }
    return Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

void CVeskVtek::InvalObj(CDrawObj* obj)
{
    if (!obj)
        return;
    const Rect r = InvalRect(obj);
    InvalidateRect(&r, FALSE);
}

void CVeskVtek::invalidateSelection()
{
    for (CDrawObj* obj : m_selection)
        InvalObj(obj);
}

void CVeskVtek::DeactivateOleItems()
{
    // Embedded items are shown as static pictures here: none is ever open in
    // place, so there is nothing to close.
}

void CVeskVtek::OnCloseFrame()
{
    DeactivateOleItems();
    CancelDrawTools();
    // The capture is given up only if this view has it, so another window's capture is left alone.
    if (GetCapture() == this)
        ReleaseCapture();
    m_selection.clear();
}

void CVeskVtek::OnCancelMode()
{
    if (hasBand_)
        SetRubberBand(nullptr);
}

void CVeskVtek::SetRubberBand(const Rect* band)
{
    hasBand_ = band != nullptr;
    // The rectangle is copied, so the caller's need not last. It is in client pixels, as OnDraw
    // draws it without the drawing's mapping; null takes the band away.
    if (band)
        band_ = *band;
    Invalidate(FALSE);
}

// --- updates and activation -------------------------------------------------------

void CVeskVtek::OnUpdate(vesk::CView*, vesk::LPARAM hint, vesk::CObject* obj)
{
    OnUpdate(static_cast<int>(hint), obj);
}

void CVeskVtek::OnUpdate(int hint, const vesk::CObject* obj)
{
    // An object that is not a drawn one becomes null here and is treated as if none was given.
    // Hints 1 and 2 then fall back to the whole view and to the selection; hint 3 does nothing.
    auto* drawn = dynamic_cast<CDrawObj*>(const_cast<vesk::CObject*>(obj));
    switch (hint) {
    case 1:
        if (drawn)
            InvalObj(drawn);
        else
            Invalidate(FALSE);
        break;
    case 2:
        if (drawn)
            InvalObj(drawn);
        else
            invalidateSelection();
        break;
    case 3:
        if (drawn) {
            // The object is going away: its area is worked out first, while it is still selected
            // and its position can be read.
            InvalObj(drawn);
            RemoveFromSelection(drawn);
        }
        break;
    case 4:
        if (CVeskDtek* doc = GetDocument(); doc && doc->List())
            for (CDrawObj* o : *doc->List())
                if (dynamic_cast<CDrawOleObj*>(o))
                    InvalObj(o);
        break;
    default:
        Invalidate(FALSE);
        break;
    }
}

void CVeskVtek::OnActivateView(vesk::BOOL activate, vesk::CView* activated, vesk::CView* deactivated)
{
    vesk::CView::OnActivateView(activate, activated, deactivated);
    OnUpdate(0, nullptr);
    // The selection lasts neither through gaining nor through losing the focus. The full repaint
    // asked for above also removes what was drawn around the objects.
    m_selection.clear();
    m_bActive = activate != FALSE;
    m_bButtonReleased = true;
    // A polygon half drawn in a window that lost the mouse is ended as it is.
    if (!m_bActive)
        CancelDrawTools();
}

// --- mouse ----------------------------------------------------------------------

void CVeskVtek::toTools(int which, UINT flags, Point point)
{
    if (!m_bActive)
        return;
    // The tool must not start on a selection left from the previous cell.
    followCell();
    // Looked up at each message from the shared tool state, so a tool chosen elsewhere takes
    // effect with the next one.
    CDrawTool* tool = CDrawTool::FindTool(drawToolState().currentShape);
    if (!tool)
        return;
    switch (which) {
    case 0:
        tool->OnLButtonDown(this, flags, point);
        // Keeps OnDraw from notifying the sheet's views while the button is held, so they are not
        // redrawn at every step of a drag.
        m_bButtonReleased = false;
        break;
    case 1:
        tool->OnLButtonUp(this, flags, point);
        // Set before the update, so that the repaint it asks for finds the button up and passes
        // the finished change on to the sheet's views.
        m_bButtonReleased = true;
        OnUpdate(0, nullptr);
        break;
    case 2:
        tool->OnMouseMove(this, flags, point);
        break;
    case 3:
        tool->OnLButtonDblClk(this, flags, point);
        break;
    case 4:
        tool->OnRButtonDown(this, flags, point);
        break;
    }
}

// The numbers 0 to 4 are the cases in toTools and must stay in step with them.
void CVeskVtek::OnLButtonDown(UINT flags, Point point) { toTools(0, flags, point); }
void CVeskVtek::OnLButtonUp(UINT flags, Point point) { toTools(1, flags, point); }
void CVeskVtek::OnMouseMove(UINT flags, Point point) { toTools(2, flags, point); }
void CVeskVtek::OnLButtonDblClk(UINT flags, Point point) { toTools(3, flags, point); }
void CVeskVtek::OnRButtonDown(UINT flags, Point point) { toTools(4, flags, point); }

// --- painting -------------------------------------------------------------------

void CVeskVtek::OnDraw(vesk::CDC* pDC)
{
    CVeskDtek* doc = GetDocument();
    if (!pDC || !doc)
        return;
    DeviceContext& dc = *pDC;
    const Rect clip = dc.GetPaintBox();
    dc.FillSolidRect(clip, CVeskDtek::kPaperColour);
    doc->Draw(dc, *this);

    const vesk::gfx::Size page = doc->GetPageSize();
    const int w = page.cx, h = page.cy;
    {
        vesk::gfx::ScopedBkColor bk(dc, CVeskDtek::kPaperColour);
        vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 10, m_crFrame));
        // Five points, the last equal to the first, because Polyline does not close the figure
        // itself.
        const Point frame[] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
        dc.Polyline(frame, 5);
        if (!dc.IsPrinting() && m_bHelpLines) {
            vesk::gfx::ScopedSelect thin(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, m_crFrame));
            // In fortieths of a unit, so that the tenths fall where they should.
            const int stepX = w * 40 / 10, stepY = h * 40 / 10;
            // On a page 640 wide the step is 2560 fortieths, which is 64 units. The lines run from
            // -256 to 256, nine of them, and none falls on the frame.
            for (int x = -w / 2 * 40 + stepX; x <= w / 2 * 40 - stepX; x += stepX) {
                dc.MoveTo({x / 40, -h / 2});
                dc.LineTo({x / 40, h / 2});
            }
            for (int y = -h / 2 * 40 + stepY; y <= h / 2 * 40 - stepY; y += stepY) {
                dc.MoveTo({-w / 2, y / 40});
                dc.LineTo({w / 2, y / 40});
            }
        }
    }
    if (hasBand_ && !dc.IsPrinting()) {
        vesk::gfx::DcSaver keep(dc);
        // The band is in client pixels, so the mapping and the scroll offset are switched off for
        // it; the saver brings them back.
        dc.SetMapMode(vesk::gfx::MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        dc.DrawFocusRect(band_);
    }
    // The sheet shows this cell too, so its views are told after a paint, except in the middle of
    // a drag.
    if (m_bButtonReleased && doc->Owner())
        doc->Owner()->NotifyViews();
}

void CVeskVtek::FillCellBackground(DeviceContext& dc, int, std::uint32_t)
{
    CVeskDtek* doc = GetDocument();
    if (!doc)
        return;
    vesk::gfx::ScopedBkColor bk(dc, CVeskDtek::kPaperColour);
    const vesk::gfx::Size page = doc->GetPageSize();
    m_crBackground = doc->m_crCell;
    // The colour passed in is not used: the cell's colour comes from the document. The rectangle
    // is the page around the origin, with the larger y on top.
    dc.FillSolidRect(Rect{-page.cx / 2, page.cy / 2, page.cx / 2, -page.cy / 2}, doc->m_crCell);
}

void CVeskVtek::DrawCellCornerMarks(DeviceContext& dc, int)
{
    CVeskDtek* doc = GetDocument();
    if (!doc || (doc->m_nType != ToRaw(CellType::SheetReference) && doc->m_nType != ToRaw(CellType::GoBack)))
        return;
    vesk::gfx::ScopedBkColor bk(dc, CVeskDtek::kPaperColour);
    const vesk::gfx::Size page = doc->GetPageSize();
    // A fifth of the width: on a page of 640 by 480 the square runs from (192, 112) to (320, 240),
    // the same corner as in the library view.
    const int right = page.cx / 2, top = page.cy / 2, s = page.cx / 5;
    vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 2, 0));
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
    triangle({right - s, top - s}, {right, top - s}, {right - s, top}, doc->m_crCell);
    triangle({right, top}, {right - s, top}, {right, top - s}, doc->m_crSheet);
}

void CVeskVtek::DrawCellContent(DeviceContext& dc, int)
{
    CVeskDtek* doc = GetDocument();
    if (!doc)
        return;
    vesk::gfx::ScopedBkColor bk(dc, CVeskDtek::kPaperColour);
    vesk::gfx::LOGFONT lf;
    lf.lfHeight = -15;
    lf.lfWeight = vesk::gfx::FW_BOLD;
    lf.lfPitchAndFamily = vesk::gfx::VARIABLE_PITCH | vesk::gfx::FF_SWISS;
    vesk::gfx::ScopedSelect font(dc, vesk::gfx::CreateFontIndirect(lf));
    const int oldMode = dc.SetBkMode(vesk::gfx::TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(DrawingLabelColour(doc->m_crCell));
    Rect label{-310, 230, 310, -230};
    dc.DrawText(CellCaption(doc->m_nType, doc->m_nValue), &label,
                vesk::gfx::DT_SINGLELINE | vesk::gfx::DT_BOTTOM | vesk::gfx::DT_LEFT);
    // Sheet numbers count from 0 inside and from 1 on the screen; without an owner the caption
    // says 0. The cell number is shown as it is, so sheetNumber 2 and cell 7 read "Blad 3 Vak 7".
    const int sheet = doc->Owner() ? doc->Owner()->m_blad.sheetNumber + 1 : 0;
    dc.SetTextColor(DrawingCaptionColour(doc->m_crCell));
    // The same area as the label, since both stand on the bottom line, one at the left and one at
    // the right.
    Rect caption{-310, 230, 310, -230};
    dc.DrawText(CString::Format("Blad %d Vak %d", sheet, doc->m_nCell), &caption,
                vesk::gfx::DT_SINGLELINE | vesk::gfx::DT_BOTTOM | vesk::gfx::DT_RIGHT);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}
