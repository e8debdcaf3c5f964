/*
 * Keeps a polygon's corners in an array that may be longer than the number in use, and draws,
 * picks, edits and stores them. Adding, removing or dragging a corner changes the array first and
 * then recomputes the position from it, so the base rectangle follows the shape. Moving works the
 * other way round: the new rectangle gives the shift for the corners. Handles are numbered from 1,
 * the array from 0.
 */
#include "editor/document/CDrawPoly.h"

#include <algorithm>

#include "editor/document/CDrawRect.h"
#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Region.h"

using vesk::CArchive;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawPoly, CDrawObj, 0)

namespace {
// Counts are stored as 16-bit words.
constexpr int kMaxStoredPoints = 0xFFFF;
constexpr std::uint64_t kPointBytes = 8;
}  // namespace

CDrawPoly::CDrawPoly(const Rect& position) : CDrawObj(position)
{
    m_bPen = true;
    m_bBrush = false;
}

void CDrawPoly::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // A polygon with more corners than a word can count keeps the ones it can.
        const int count = std::min(m_nPoints, kMaxStoredPoints);
        WriteWord(ar, count);
        WriteWord(ar, std::min(Capacity(), kMaxStoredPoints));
        for (int i = 0; i < count; ++i)
            ar << static_cast<std::int32_t>(m_points[i].x) << static_cast<std::int32_t>(m_points[i].y);
        return;
    }
    const int count = ReadWord(ar);
    const int capacity = ReadWord(ar);
    // Checked before the array is made, so that a false count ends in an exception: 3 corners need
    // 24 bytes. The product is 64-bit because kPointBytes is.
    if (count * kPointBytes > ar.BytesLeft())
        throw vesk::CArchiveException(vesk::CArchiveException::endOfFile, "polygon points");
    // A stored capacity below the count would not hold the points: the array
    // is made large enough for them.
    std::vector<Point> points(static_cast<std::size_t>(std::max(count, capacity)));
    for (int i = 0; i < count; ++i) {
        std::int32_t x = 0, y = 0;
        ar >> x >> y;
        points[i] = Point{x, y};
    }
    // Replaced only after every coordinate has been read, so an exception in the loop leaves the
    // old corners and their count in step.
    m_points = std::move(points);
    m_nPoints = count;
}

int CDrawPoly::GetHandleCount()
{
    return m_nPoints;
}

CDrawObj::Point CDrawPoly::GetHandle(int nHandle)
{
    // A handle number that names no corner falls back to the base's first handle.
    if (nHandle < 1 || nHandle > m_nPoints)
        return CDrawObj::GetHandle(1);
    return m_points[nHandle - 1];
}

int CDrawPoly::GetHandleCursor(int)
{
    return CursorArrow;
}

void CDrawPoly::Draw(DeviceContext& dc)
{
    ShapeTools tools(dc, *this);
    if (!tools.ok())
        return;
    (void)dc.Polygon(m_points.data(), m_nPoints);
}

void CDrawPoly::MoveTo(const Rect& position, DrawObjView* view)
{
    if (position == m_position)
        return;
    InvalidateIn(view);
    // Only left and top set the shift; the corners are not scaled to the new size. A left edge
    // going from 10 to 25 moves a corner at x 12 to 27.
    const std::int64_t dx = std::int64_t(position.left) - m_position.left;
    const std::int64_t dy = std::int64_t(position.top) - m_position.top;
    for (int i = 0; i < m_nPoints; ++i) {
        m_points[i].x = ClampToInt(m_points[i].x + dx);
        m_points[i].y = ClampToInt(m_points[i].y + dy);
    }
    m_position = position;
    InvalidateIn(view);
}

bool CDrawPoly::Intersects(const Rect& rect)
{
    if (m_nPoints == 0)
        return false;
    // With ALTERNATE, a part that a self-crossing outline encloses twice counts as outside and is
    // not hit.
    const Region region = Region::FromPolygon(std::span<const Point>(m_points.data(), m_nPoints), ALTERNATE);
    return region.RectInRegion(rect);
}

void CDrawPoly::MoveHandleTo(int nHandle, Point point, DrawObjView* view)
{
    // A number that names no corner is ignored.
    if (nHandle < 1 || nHandle > m_nPoints)
        return;
    if (m_points[nHandle - 1] == point)
        return;
    m_points[nHandle - 1] = point;
    (void)RecalcBounds(view);
    // Needed even when the bounds stay the same, as when an inner corner moves: RecalcBounds then
    // invalidates nothing.
    InvalidateIn(view);
}

void CDrawPoly::AddPoint(Point point, DrawObjView* view)
{
    if (m_nPoints > 0 && m_points[m_nPoints - 1] == point)
        return;
    if (m_nPoints == Capacity())
        m_points.resize(m_points.size() + GrowBy);
    m_points[m_nPoints++] = point;
    if (!RecalcBounds(view))
        InvalidateIn(view);
}

void CDrawPoly::RemoveLastPoint(DrawObjView* view)
{
    if (m_nPoints == 0)
        return;
    // The slot stays in the array for the next corner. Removing the sole corner leaves the
    // position as it was, since RecalcBounds has nothing to measure and returns false.
    --m_nPoints;
    if (!RecalcBounds(view))
        InvalidateIn(view);
}

bool CDrawPoly::RecalcBounds(DrawObjView* view)
{
    if (m_nPoints == 0)
        return false;
    // Corners (2, 9) and (7, 3) give left 2, top 3, right 7 and bottom 9.
    Rect bounds{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
    for (int i = 1; i < m_nPoints; ++i) {
        bounds.left = std::min(bounds.left, m_points[i].x);
        bounds.right = std::max(bounds.right, m_points[i].x);
        bounds.top = std::min(bounds.top, m_points[i].y);
        bounds.bottom = std::max(bounds.bottom, m_points[i].y);
    }
    if (bounds == m_position)
        return false;
    InvalidateIn(view);
    m_position = bounds;
    InvalidateIn(view);
    return true;
}

CDrawObj* CDrawPoly::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawPoly(m_position);
    CopyPenAndBrushTo(*copy);
    copy->m_points = m_points;
    copy->m_nPoints = m_nPoints;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
