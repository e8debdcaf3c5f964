/*
 * Turns the drawing view's mouse input into selections, moves, resizes and new shapes. The tools
 * are global objects that register themselves in a list, from which FindTool picks one by code.
 * They share one DrawToolState: a press records the mode, handle and points, and later moves and
 * the release work from these. The shape tools add an object to the document, select it and then
 * let the select tool's mouse move drag its handle. Mouse capture marks a drag in progress;
 * without it the select tool only adjusts the cursor.
 */
#include "editor/views/DrawTool.h"

#include <vector>

#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DrawObjHost.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/SheetViewState.h"
#include "platform/ui/Cursors.h"

using vesk::UINT;
using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

// A local static is made on first use, so the list exists when the first global tool registers
// itself during start-up.
std::vector<CDrawTool*>& toolList()
{
    static std::vector<CDrawTool*> tools;
    return tools;
}

// A freehand polygon stores its point count in 16 bits.
constexpr int kMaxPolyPoints = 65535;
// Freehand drawing shows the cross: the toolkit has no pencil shape.
constexpr UINT kPencilCursor = vesk::IDC_CROSS;

// Tools 6 to 8 are never chosen: no command sets their codes.
class CNoTool : public CDrawTool {
public:
    explicit CNoTool(int code) : CDrawTool(code) {}
};

// Built in this order: the list order is the order of construction.
CSelectTool g_selectTool;
CRectTool g_lineTool(1);
CRectTool g_rectTool(2);
CRectTool g_roundRectTool(3);
CRectTool g_ellipseTool(4);
CPolyTool g_polyTool;
CNoTool g_textTool(6);
CNoTool g_crossTool(7);
CNoTool g_symbolTool(8);

bool capturedBy(const CVeskVtek* view) { return vesk::CView::GetCapture() == view; }

// Normalizing allows a drag in any direction: from (50,40) to (10,20) gives left 10, top 20, right
// 50, bottom 40.
Rect band(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.Normalized(); }

}  // namespace

DrawToolState& drawToolState()
{
    static DrawToolState state;
    return state;
}

CPolyTool& polyTool() { return g_polyTool; }

// Cancels every tool, not just the current one, so that the polygon tool lets go of its object
// whatever code is set.
void CancelDrawTools()
{
    for (CDrawTool* t : toolList())
        t->OnCancel();
}

CDrawTool::CDrawTool(int code) : m_nCode(code) { toolList().push_back(this); }

CDrawTool* CDrawTool::FindTool(int code)
{
    for (CDrawTool* t : toolList())
        if (t->m_nCode == code)
            return t;
    return nullptr;
}

// Capture keeps moves and the release coming when the mouse leaves the window. downPoint then
// stays put while lastPoint follows the mouse; both are in the view's client coordinates.
void CDrawTool::OnLButtonDown(CVeskVtek* view, UINT flags, Point point)
{
    view->DeactivateOleItems();
    view->SetCapture();
    DrawToolState& s = drawToolState();
    s.downFlags = flags;
    s.downPoint = s.lastPoint = point;
}

void CDrawTool::OnLButtonUp(CVeskVtek*, UINT, Point point)
{
    vesk::CView::ReleaseCapture();
    DrawToolState& s = drawToolState();
    // A click without movement goes back to the select tool, code 0; after a real drag the current
    // tool stays chosen.
    if (point == s.downPoint)
        s.currentShape = 0;
}

void CDrawTool::OnMouseMove(CVeskVtek* view, UINT, Point point)
{
    drawToolState().lastPoint = point;
    view->SetWindowCursor(vesk::IDC_ARROW);
}

void CDrawTool::OnLButtonDblClk(CVeskVtek*, UINT, Point) {}
void CDrawTool::OnRButtonDown(CVeskVtek*, UINT, Point) {}
void CDrawTool::OnCancel() { drawToolState().currentShape = 0; }

// --- select ---------------------------------------------------------------------

void CSelectTool::OnLButtonDown(CVeskVtek* view, UINT flags, Point point)
{
    DrawToolState& s = drawToolState();
    CVeskDtek* doc = view->GetDocument();
    const Point local = view->ClientToDoc(point);
    s.selectMode = SelectNone;
    // Handles are tried before objects, and only with a single selection, so a press on a handle
    // resizes even if ObjectAt would find another object there. Zero means no handle was hit.
    if (view->Selection().size() == 1) {
        s.dragHandle = view->Selection().front()->HitTest(local, view, true);
        if (s.dragHandle != 0)
            s.selectMode = SelectSize;
    }
    if (s.selectMode == SelectNone && doc) {
        if (CDrawObj* obj = doc->ObjectAt(local)) {
            s.selectMode = SelectMove;
            // Pressing an object that is already selected leaves the selection alone, so a group
            // can be moved as a whole.
            if (!view->IsSelected(obj))
                view->Select(obj, (flags & vesk::MK_SHIFT) != 0);
        }
    }
    if (s.selectMode == SelectNone) {
        // Without Shift, a press on an empty spot clears the selection before the net starts.
        if ((flags & vesk::MK_SHIFT) == 0)
            view->Select(nullptr);
        s.selectMode = SelectNet;
        const Rect start{point.x, point.y, point.x, point.y};
        view->SetRubberBand(&start);
    }
    s.lastDocPoint = local;
    CDrawTool::OnLButtonDown(view, flags, point);
}

void CSelectTool::OnMouseMove(CVeskVtek* view, UINT flags, Point point)
{
    DrawToolState& s = drawToolState();
    // No drag is going on. The tests for shape 0 matter because the other tools also call this
    // method and have already set their own cursor.
    if (!capturedBy(view)) {
        if (s.currentShape == 0 && view->Selection().size() == 1) {
            CDrawObj* obj = view->Selection().front();
            const int handle = obj->HitTest(view->ClientToDoc(point), view, true);
            if (handle != 0) {
                view->SetWindowCursor(static_cast<UINT>(obj->GetHandleCursor(handle)));
                return;
            }
        }
        if (s.currentShape == 0)
            CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    if (s.selectMode == SelectNet) {
        // The net is kept in client coordinates. The base call stores lastPoint, which the release
        // uses as the net's far corner.
        const Rect r = band(s.downPoint, point);
        view->SetRubberBand(&r);
        CDrawTool::OnMouseMove(view, flags, point);
        return;
    }
    const Point local = view->ClientToDoc(point);
    // The step since the previous move, not since the press: from (10,10) to (14,9) is +4 and -1.
    // lastDocPoint must therefore advance after each move, or the steps would add up.
    const Point delta{local.x - s.lastDocPoint.x, local.y - s.lastDocPoint.y};
    // A copy: moving may make the document drop an object from the selection.
    const std::vector<CDrawObj*> selection = view->Selection();
    for (CDrawObj* obj : selection) {
        if (s.selectMode == SelectMove) {
            Rect r = obj->m_position;
            r.left += delta.x;
            r.right += delta.x;
            r.top += delta.y;
            r.bottom += delta.y;
            obj->MoveTo(r, view);
        } else if (s.dragHandle != 0) {
            obj->MoveHandleTo(s.dragHandle, local, view);
        }
    }
    s.lastDocPoint = local;
    s.lastPoint = point;
    // The selection is read again here, since it may have become empty during the loop.
    if (s.selectMode == SelectSize && s.currentShape == 0 && !view->Selection().empty())
        view->SetWindowCursor(static_cast<UINT>(view->Selection().front()->GetHandleCursor(s.dragHandle)));
    else if (s.currentShape == 0)
        CDrawTool::OnMouseMove(view, flags, point);
}

void CSelectTool::OnLButtonUp(CVeskVtek* view, UINT flags, Point point)
{
    DrawToolState& s = drawToolState();
    if (capturedBy(view)) {
        if (s.selectMode == SelectNet) {
            view->SetRubberBand(nullptr);
            view->SelectWithinRect(band(s.downPoint, s.lastPoint), true);
        } else if (s.selectMode != SelectNone) {
            if (CVeskDtek* doc = view->GetDocument())
                doc->UpdateAllViews(view, 0, nullptr);
        }
    }
    // Comes last because it releases the capture that the test above depends on.
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CSelectTool::OnLButtonDblClk(CVeskVtek* view, UINT flags, Point point)
{
    if ((flags & vesk::MK_SHIFT) != 0) {
        if (CVeskDtek* doc = view->GetDocument())
            if (CDrawObj* obj = doc->ObjectAt(view->ClientToDoc(point)))
                view->Deselect(obj);
    } else if (view->Selection().size() == 1) {
        view->Selection().front()->EditProperties(view);
    }
}

void CSelectTool::OnRButtonDown(CVeskVtek* view, UINT flags, Point)
{
    if (view->Selection().size() != 1)
        return;
    if ((flags & vesk::MK_SHIFT) != 0)
        view->Selection().front()->ShowVakInfo();
    else if (sheetViewState().m_bTextWithSymbol)
        view->Selection().front()->EditTekst(view);
}

// --- rectangle ------------------------------------------------------------------

int CRectTool::ShapeFor(int code)
{
    // Code 2 has no case of its own and takes the default, the plain rectangle.
    switch (code) {
    case 1:
        return CDrawRect::line;
    case 3:
        return CDrawRect::roundRectangle;
    case 4:
        return CDrawRect::ellipse;
    default:
        return CDrawRect::rectangle;
    }
}

void CRectTool::OnLButtonDown(CVeskVtek* view, UINT flags, Point point)
{
    CDrawTool::OnLButtonDown(view, flags, point);
    CVeskDtek* doc = view->GetDocument();
    if (!doc || !doc->List())
        return;
    const Point local = view->ClientToDoc(point);
    // Starts with no size, at the press point. Once added it belongs to the document, whose Remove
    // deletes it.
    auto* obj = new CDrawRect(Rect{local.x, local.y, local.x, local.y});
    obj->m_nShape = ShapeFor(m_nCode);
    doc->Add(obj);
    view->Select(obj);
    DrawToolState& s = drawToolState();
    // Poses as a press on handle 1, so the select tool's mouse move stretches the new object.
    s.selectMode = SelectSize;
    s.dragHandle = 1;
    s.lastDocPoint = local;
}

void CRectTool::OnMouseMove(CVeskVtek* view, UINT flags, Point point)
{
    // The select tool leaves this cursor alone while the current shape is not 0.
    view->SetWindowCursor(vesk::IDC_CROSS);
    g_selectTool.OnMouseMove(view, flags, point);
}

void CRectTool::OnLButtonUp(CVeskVtek* view, UINT flags, Point point)
{
    // Only the end point counts: a drag that returns exactly to its start is also taken as a
    // click.
    if (point == drawToolState().downPoint && !view->Selection().empty()) {
        // A click selects instead of making an empty object.
        CDrawObj* made = view->Selection().back();
        if (CVeskDtek* doc = view->GetDocument())
            doc->Remove(made);  // also leaves every selection; deleted here
        // Replays the press as a selection at the same spot; the release below then completes it.
        g_selectTool.OnLButtonDown(view, flags, point);
    }
    g_selectTool.OnLButtonUp(view, flags, point);
}

// --- polygon --------------------------------------------------------------------

void CPolyTool::Forget(const void* obj)
{
    // Compares addresses only and never reads the object.
    if (obj == m_pDrawObj)
        m_pDrawObj = nullptr;
}

void CPolyTool::OnLButtonDown(CVeskVtek* view, UINT flags, Point point)
{
    CDrawTool::OnLButtonDown(view, flags, point);
    CVeskDtek* doc = view->GetDocument();
    if (!doc || !doc->List())
        return;
    const Point local = view->ClientToDoc(point);
    DrawToolState& s = drawToolState();
    // The first press places the starting corner; a later one either closes the polygon or fixes
    // the corner under the mouse and adds the next.
    if (!m_pDrawObj) {
        view->SetCapture();
        m_pDrawObj = new CDrawPoly(Rect{local.x, local.y, local.x, local.y});
        doc->Add(m_pDrawObj);
        view->Select(m_pDrawObj);
        m_pDrawObj->AddPoint(local, view);
    } else if (m_pDrawObj->PointCount() > 0 && local == m_pDrawObj->Points()[0]) {
        // Closed on its first corner.
        vesk::CView::ReleaseCapture();
        // The pointer is cleared before Remove can delete the object. The last corner, dragged
        // onto the first, is dropped: A, B, C, A becomes A, B, C. If fewer than two corners
        // remain, the polygon is removed.
        CDrawPoly* poly = m_pDrawObj;
        m_pDrawObj = nullptr;
        poly->RemoveLastPoint();
        if (poly->PointCount() < 2)
            doc->Remove(poly);
        else
            view->InvalObj(poly);
        s.currentShape = 0;
        return;
    }
    // The corner that follows the mouse; adjacent corners never coincide.
    m_pDrawObj->AddPoint(Point{local.x + 1, local.y}, view);
    s.selectMode = SelectSize;
    // The handle count serves as the number of the last corner's handle, so the newest corner is
    // the one dragged.
    s.dragHandle = m_pDrawObj->GetHandleCount();
    s.lastDocPoint = local;
}

void CPolyTool::OnMouseMove(CVeskVtek* view, UINT flags, Point point)
{
    DrawToolState& s = drawToolState();
    // With the button held, each move adds a corner, which gives a freehand line. At the limit of
    // 65535 the line stops growing.
    if (m_pDrawObj && (flags & vesk::MK_LBUTTON) != 0) {
        const Point local = view->ClientToDoc(point);
        if (m_pDrawObj->PointCount() < kMaxPolyPoints)
            m_pDrawObj->AddPoint(local);
        view->InvalObj(m_pDrawObj);
        s.dragHandle = m_pDrawObj->GetHandleCount();
        s.lastDocPoint = local;
        s.lastPoint = point;
        view->SetWindowCursor(kPencilCursor);
        return;
    }
    view->SetWindowCursor(vesk::IDC_CROSS);
    // Capture outlasts the button here, because this tool's release does nothing. Between clicks
    // the select tool therefore sees a resize and drags the last corner.
    g_selectTool.OnMouseMove(view, flags, point);
}

void CPolyTool::OnLButtonDblClk(CVeskVtek* view, UINT, Point)
{
    vesk::CView::ReleaseCapture();
    if (m_pDrawObj) {
        const int n = m_pDrawObj->PointCount();
        // The first click of the pair has already added a following corner one unit to the right.
        // With (0,0), (20,0), (21,0) the last is dropped; requiring more than two corners leaves
        // at least two.
        if (n > 2) {
            const Point last = m_pDrawObj->Points()[n - 1];
            const Point before = m_pDrawObj->Points()[n - 2];
            if (last == before || (last.x == before.x + 1 && last.y == before.y)) {
                m_pDrawObj->RemoveLastPoint();
                view->InvalObj(m_pDrawObj);
            }
        }
    }
    m_pDrawObj = nullptr;
    drawToolState().currentShape = 0;
}

// The unfinished polygon stays in the document with its present corners; the tool merely stops
// drawing on it.
void CPolyTool::OnCancel()
{
    CDrawTool::OnCancel();
    m_pDrawObj = nullptr;
}
