/*
 * Supplies what the objects in a cell drawing share: the stored record, eight handles, hit
 * testing, moving, redrawing and copying. MoveHandleTo only works out a new rectangle and leaves
 * the checks and redrawing to MoveTo. DrawTracker and HitTest both reach the handles through the
 * virtual GetHandleCount and GetHandle, so a kind that overrides these keeps what is shown and
 * what can be hit in step. Defaults, dialogs and view updates come from the host returned by
 * GetDrawObjHost.
 */
#include "editor/document/CDrawObj.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/document/CDrawText.h"
#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/gfx/DeviceContext.h"

using vesk::CArchive;
using vesk::CString;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawObj, vesk::CObject, 0)

CDrawObj::CDrawObj(const Rect& position)
    : m_position(position),
      m_logpen{static_cast<unsigned>(PS_INSIDEFRAME), {2, 2}, RGB(0, 0, 0)},
      m_logfont(GetDrawObjHost().TextFont()),
      m_logbrush{static_cast<unsigned>(BS_SOLID), RGB(192, 192, 192), 0},
      m_text(NoTextYet, 1),
      m_textColor(GetDrawObjHost().TextColor())
{
}

// A version of 0 or less counts as not set and is read as version 7.
int CDrawObj::ReadVersion(const CArchive& ar)
{
    const int v = ar.GetFileVersion();
    return v > 0 ? v : NewestFileVersion;
}

// Derived kinds call this before handling their own fields: the base part comes first in the
// record, and reading sets m_nFileVersion, which they may need to decide what follows.
void CDrawObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteRect(ar, m_position);
        WriteFlag(ar, m_bPen);
        ar << static_cast<std::uint32_t>(m_logpen.lopnStyle) << static_cast<std::int32_t>(m_logpen.lopnWidth.x)
           << static_cast<std::int32_t>(m_logpen.lopnWidth.y) << static_cast<std::uint32_t>(m_logpen.lopnColor);
        WriteFlag(ar, m_bBrush);
        ar << static_cast<std::uint32_t>(m_logbrush.lbStyle) << static_cast<std::uint32_t>(m_logbrush.lbColor)
           << static_cast<std::int32_t>(m_logbrush.lbHatch);
        const std::vector<std::uint8_t> font = m_logfont.ToBytes();
        ar.Write(font.data(), font.size());
        ar << m_text;
        // Versions 6 and 7, the ones we write, both carry the text colour.
        ar << static_cast<std::uint32_t>(m_textColor);
        return;
    }

    // The document is not part of the record; it comes from the archive, and Invalidate needs it
    // later.
    m_pDocument = ar.m_pDocument;
    const int version = ReadVersion(ar);
    m_nFileVersion = version;
    m_position = ReadRect(ar);
    // Old text objects were stored with their horizontal edges the other way round.
    if (version < FirstVersionWithTextColor && IsKindOf(RUNTIME_CLASS(CDrawText)))
        std::swap(m_position.left, m_position.right);
    m_bPen = ReadFlag(ar);
    std::uint32_t style = 0, color = 0;
    std::int32_t wx = 0, wy = 0;
    ar >> style >> wx >> wy >> color;
    m_logpen = LOGPEN{style, {wx, wy}, color};
    m_bBrush = ReadFlag(ar);
    std::int32_t hatch = 0;
    ar >> style >> color >> hatch;
    m_logbrush = LOGBRUSH{style, color, hatch};
    std::uint8_t font[LOGFONT::kRecordSize];
    ar.Read(font, sizeof font);
    // The record is complete, so this cannot fail; a face name without its
    // terminator is cut at 31 bytes.
    m_logfont = LOGFONT::FromBytes(font).value();
    ar >> m_text;
    // Records before version 4 have no colour here. Reading one anyway would swallow the first
    // bytes of the next field, so black is filled in.
    if (version < FirstVersionWithTextColor) {
        m_textColor = RGB(0, 0, 0);
    } else {
        std::uint32_t tc = 0;
        ar >> tc;
        m_textColor = tc;
    }
    GetDrawObjHost().SetLastReadText(m_text);
}

int CDrawObj::GetHandleCount()
{
    return 8;
}

// Handles run clockwise from 1 at the top left. For left -100, top 50, right 100, bottom -50,
// handle 4 is (100, 0) and handle 5 is (100, -50). Unknown numbers give handle 1.
CDrawObj::Point CDrawObj::GetHandle(int nHandle)
{
    const Rect& r = m_position;
    const int cx = Middle(r.left, r.right);
    const int cy = Middle(r.top, r.bottom);
    switch (nHandle) {
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, cy};
    default: return {r.left, r.top};
    }
}

// Opposite handles share a cursor; the default serves corners 1 and 5 as well as unknown numbers.
int CDrawObj::GetHandleCursor(int nHandle)
{
    switch (nHandle) {
    case 2:
    case 6: return CursorSizeNS;
    case 3:
    case 7: return CursorSizeNESW;
    case 4:
    case 8: return CursorSizeWE;
    default: return CursorSizeNWSE;
    }
}

// Leaves m_bPen alone, so giving a colour does not switch a pen on that was off.
void CDrawObj::SetLineColor(COLORREF color)
{
    m_logpen.lopnColor = color;
    Invalidate();
}

void CDrawObj::SetFillColor(COLORREF color)
{
    m_logbrush.lbColor = color;
    Invalidate();
}

void CDrawObj::Draw(DeviceContext&)
{
}

void CDrawObj::DrawTracker(DeviceContext& dc, TrackerState state)
{
    if (state != selected && state != active)
        return;
    // Inverting is its own undo: drawing the tracker again removes it.
    const int count = GetHandleCount();
    for (int n = 1; n <= count; ++n) {
        // The 7 by 7 square is centred on the handle: x = 10 covers 7 to 13.
        const Point p = GetHandle(n);
        (void)dc.PatBlt(Diff(p.x, 3), Diff(p.y, 3), 7, 7, DSTINVERT);
    }
}

// Without a view the position is taken unchecked and redrawn through the document. With a view,
// and free move off, it must first pass IsValidPosition and the area limits.
void CDrawObj::MoveTo(const Rect& position, DrawObjView* view)
{
    if (position == m_position)
        return;
    if (!view) {
        Invalidate();
        m_position = position;
        Invalidate();
        return;
    }
    if (!GetDrawObjHost().FreeMove()) {
        // Both ends are excluded: with a limit of 315, an edge at 314 passes and one at 315 is
        // refused.
        auto inside = [](int v, int limit) { return -limit < v && v < limit; };
        const bool fits = inside(position.top, AreaLimitY) && inside(position.bottom, AreaLimitY) &&
                          inside(position.left, AreaLimitX) && inside(position.right, AreaLimitX);
        // Out of the area the object stays where it is; it is not clipped.
        if (!IsValidPosition(position) || !fits)
            return;
    }
    // The first call marks the old place and the second the new one; leaving out either would
    // leave stale drawing behind.
    view->InvalObj(this);
    m_position = position;
    view->InvalObj(this);
}

// Accepts everything; MoveTo asks it only for moves through a view with free move off, where a
// derived kind can refuse.
bool CDrawObj::IsValidPosition(const Rect&)
{
    return true;
}

// With a view the square is built in client pixels and converted back, so a handle keeps its size
// on screen at any scale. Top and bottom swap signs between the branches because y runs up in the
// document and down in the client area: without a view, (10, 20) gives left 7, top 23, right 13,
// bottom 17.
CDrawObj::Rect CDrawObj::GetHandleRect(int nHandle, DrawObjView* view)
{
    Point p = GetHandle(nHandle);
    if (!view)
        return Rect{Diff(p.x, 3), Diff(p.y, -3), Diff(p.x, -3), Diff(p.y, 3)};
    view->DocToClient(p);
    Rect r{Diff(p.x, 3), Diff(p.y, 3), Diff(p.x, -3), Diff(p.y, -3)};
    view->ClientToDoc(r);
    return r;
}

// The answer depends on bSelected: an unselected object gives 1 for a hit anywhere inside it, a
// selected one gives the number of the handle hit. A point inside a selected object but off its
// handles therefore gives 0.
int CDrawObj::HitTest(Point point, DrawObjView* view, bool bSelected)
{
    // In y-up space a rectangle holds its top edge and not its bottom one.
    auto within = [&](const Rect& r) {
        return r.left <= point.x && point.x < r.right && r.bottom < point.y && point.y <= r.top;
    };
    if (!bSelected)
        return within(m_position) ? 1 : 0;
    const int count = GetHandleCount();
    // Where the handles of a small object overlap, the lowest number wins.
    for (int n = 1; n <= count; ++n) {
        if (within(GetHandleRect(n, view)))
            return n;
    }
    return 0;
}

bool RectsMeet(const Rect& a, const Rect& b)
{
    const Rect x = a.Normalized();
    const Rect y = b.Normalized();
    // Strict comparison means that touching is not meeting: for 0 to 10 and 10 to 20 the test is
    // 10 < 10. A rectangle without width or height meets nothing.
    return std::max(x.left, y.left) < std::min(x.right, y.right) &&
           std::max(x.top, y.top) < std::min(x.bottom, y.bottom);
}

Rect WidenFlat(Rect r)
{
    // A line at y = 5 gets bottom 4 and top 6, which is the y-up normal form. A single point is
    // widened on both axes.
    if (r.top == r.bottom) {
        r.bottom = Diff(r.bottom, 1);
        r.top = Diff(r.top, -1);
    }
    if (r.left == r.right) {
        r.left = Diff(r.left, 1);
        r.right = Diff(r.right, -1);
    }
    return r;
}

bool CDrawObj::Intersects(const Rect& rect)
{
    return RectsMeet(m_position, rect);
}

// Moves only the edges that belong to the handle, so the opposite side stays put. The rectangle is
// not normalised: an edge dragged past its opposite stays crossed. If MoveTo refuses the result,
// the object does not change at all.
void CDrawObj::MoveHandleTo(int nHandle, Point point, DrawObjView* view)
{
    Rect r = m_position;
    switch (nHandle) {
    case 2: r.top = point.y; break;
    case 3: r.right = point.x; r.top = point.y; break;
    case 4: r.right = point.x; break;
    case 5: r.right = point.x; r.bottom = point.y; break;
    case 6: r.bottom = point.y; break;
    case 7: r.left = point.x; r.bottom = point.y; break;
    case 8: r.left = point.x; break;
    default: r.left = point.x; r.top = point.y; break;
    }
    MoveTo(r, view);
}

void CDrawObj::ShowVakInfo()
{
    GetDrawObjHost().ShowVakInfo(*this);
}

void CDrawObj::EditTekst(DrawObjView* view)
{
    GetDrawObjHost().EditTekst(*this, view);
}

void CDrawObj::EditProperties(DrawObjView* view)
{
    GetDrawObjHost().EditProperties(*this, view);
}

void CDrawObj::CopyPenAndBrushTo(CDrawObj& dest) const
{
    dest.m_bPen = m_bPen;
    dest.m_logpen = m_logpen;
    dest.m_bBrush = m_bBrush;
    dest.m_logbrush = m_logbrush;
}

CDrawObj* CDrawObj::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawObj(m_position);
    CopyPenAndBrushTo(*copy);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_textColor = m_textColor;
    // Handed over last, so that the host receives a complete copy.
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}

// Works on its two arguments and not on this object. Unlike Clone it also takes over the document
// pointer, and it redraws nothing.
void CDrawObj::CopyAttributes(const CDrawObj* source, CDrawObj* dest)
{
    if (!source || !dest)
        return;
    dest->m_position = source->m_position;
    dest->m_pDocument = source->m_pDocument;
    source->CopyPenAndBrushTo(*dest);
    dest->m_logfont = source->m_logfont;
    dest->m_text = source->m_text;
    dest->m_textColor = source->m_textColor;
}

void CDrawObj::Invalidate()
{
    // An object outside a document has no views to update, so the setters can be used before it is
    // placed.
    if (m_pDocument)
        GetDrawObjHost().UpdateAllViews(m_pDocument, 1, this);
}

void CDrawObj::InvalidateIn(DrawObjView* view)
{
    if (view)
        view->InvalObj(this);
    else
        Invalidate();
}
