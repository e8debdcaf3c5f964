/*
 * Draws one of four shapes from the object's rectangle and lets it be reshaped by numbered
 * handles. The handle methods treat two special cases themselves, a line's end and a round
 * rectangle's corner ellipse, and pass other numbers to the base class. They must map the numbers
 * alike, or the mark, the cursor and the drag would disagree. ShapeTools lends the pen and brush
 * for one drawing and then puts the old ones back.
 */
#include "editor/document/CDrawRect.h"

#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/gfx/DeviceContext.h"

using vesk::CArchive;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)

ShapeTools::ShapeTools(DeviceContext& dc, const CDrawObj& obj) : dc_(dc)
{
    BrushPtr brush = CreateBrushIndirect(obj.m_logbrush);
    PenPtr pen = CreatePenIndirect(obj.m_logpen);
    // Both must exist even when one is switched off. Leaving before anything is selected gives the
    // destructor nothing to restore.
    if (!brush || !pen)
        return;
    oldBrush_ = dc.SelectObject(obj.m_bBrush ? brush : DeviceContext::GetStockBrush(NULL_BRUSH));
    oldPen_ = dc.SelectObject(obj.m_bPen ? pen : DeviceContext::GetStockPen(NULL_PEN));
    ok_ = true;
}

ShapeTools::~ShapeTools()
{
    if (oldPen_)
        (void)dc_.SelectObject(oldPen_);
    if (oldBrush_)
        (void)dc_.SelectObject(oldBrush_);
}

CDrawRect::CDrawRect(const Rect& position) : CDrawObj(position)
{
}

void CDrawRect::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        WriteWord(ar, m_nShape);
        ar << static_cast<std::int32_t>(m_roundness.x) << static_cast<std::int32_t>(m_roundness.y);
    } else {
        m_nShape = ReadWord(ar);
        std::int32_t x = 0, y = 0;
        ar >> x >> y;
        m_roundness = Point{x, y};
    }
}

int CDrawRect::GetHandleCount()
{
    if (m_nShape == line)
        return 2;
    return m_nShape == roundRectangle ? 9 : 8;
}

CDrawObj::Point CDrawRect::GetHandle(int nHandle)
{
    // A line's second handle is its end point.
    if (m_nShape == line && nHandle == 2)
        nHandle = 5;
    if (m_nShape == roundRectangle && nHandle == 9) {
        const Rect r = m_position.Normalized();
        // Half the ellipse in from the corner: right 100, bottom 60 and a roundness of 16 by 16
        // put the handle at (92, 52).
        return {Diff(r.right, m_roundness.x / 2), Diff(r.bottom, m_roundness.y / 2)};
    }
    return CDrawObj::GetHandle(nHandle);
}

int CDrawRect::GetHandleCursor(int nHandle)
{
    if (m_nShape == line && nHandle == 2)
        nHandle = 5;
    if (m_nShape == roundRectangle && nHandle == 9)
        return CursorSizeAll;
    return CDrawObj::GetHandleCursor(nHandle);
}

void CDrawRect::Draw(DeviceContext& dc)
{
    ShapeTools tools(dc, *this);
    if (!tools.ok())
        return;
    // Used as stored, not normalized: putting the edges in order could turn a rising line into a
    // falling one.
    const Rect& r = m_position;
    switch (m_nShape) {
    case rectangle: (void)dc.Rectangle(r); break;
    case roundRectangle: (void)dc.RoundRect(r.left, r.top, r.right, r.bottom, m_roundness.x, m_roundness.y); break;
    case ellipse: (void)dc.Ellipse(r); break;
    case line:
        (void)dc.MoveTo(r.left, r.top);
        (void)dc.LineTo(r.right, r.bottom);
        break;
    // A shape code outside the four, which a record can hold, draws nothing.
    default: break;
    }
}

bool CDrawRect::Intersects(const Rect& rect)
{
    // The enclosing rectangle stands for the shape, so the empty corner of an ellipse is hit too.
    return RectsMeet(WidenFlat(m_position), rect);
}

void CDrawRect::MoveHandleTo(int nHandle, Point point, DrawObjView* view)
{
    if (m_nShape == line && nHandle == 2)
        nHandle = 5;
    if (m_nShape == roundRectangle && nHandle == 9) {
        const Rect r = m_position.Normalized();
        // The corner ellipse grows from the corner up to the whole shape.
        if (point.x > Diff(r.right, 1))
            point.x = Diff(r.right, 1);
        else if (point.x < Middle(r.left, r.right))
            point.x = Middle(r.left, r.right);
        if (point.y > Diff(r.bottom, 1))
            point.y = Diff(r.bottom, 1);
        else if (point.y < Middle(r.top, r.bottom))
            point.y = Middle(r.top, r.bottom);
        // The inverse of GetHandle: with right at 100, a point at 92 gives 16, and one dragged to
        // 200 has been held at 99 and gives 2.
        m_roundness.x = ClampToInt((std::int64_t(r.right) - point.x) * 2);
        m_roundness.y = ClampToInt((std::int64_t(r.bottom) - point.y) * 2);
        InvalidateIn(view);
        return;
    }
    CDrawObj::MoveHandleTo(nHandle, point, view);
}

CDrawObj* CDrawRect::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawRect(m_position);
    CopyPenAndBrushTo(*copy);
    copy->m_nShape = m_nShape;
    copy->m_roundness = m_roundness;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
