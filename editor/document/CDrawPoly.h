#pragma once
// CDrawPoly: a closed polygon whose corners are added one by one. Its
// position is the bounds of its points (top ≤ bottom); it moves freely,
// without the drawing-area limit.

#include <vector>

#include "editor/document/CDrawObj.h"

class CDrawPoly : public CDrawObj {
    DECLARE_SERIAL(CDrawPoly)
public:
    // The array grows by this many points when it is full.
    static constexpr int GrowBy = 10;

    explicit CDrawPoly(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    int GetHandleCount() override;
    Point GetHandle(int nHandle) override;
    int GetHandleCursor(int nHandle) override;
    void Draw(vesk::gfx::DeviceContext& dc) override;
    void MoveTo(const Rect& position, DrawObjView* view = nullptr) override;
    bool Intersects(const Rect& rect) override;
    void MoveHandleTo(int nHandle, Point point, DrawObjView* view = nullptr) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    // Appends a corner unless it repeats the last one.
    void AddPoint(Point point, DrawObjView* view = nullptr);
    // Drops the last corner (a polygon closed or ended by the drawing tool).
    void RemoveLastPoint(DrawObjView* view = nullptr);
    // Sets the position to the bounds of the points; true when it changed.
    bool RecalcBounds(DrawObjView* view = nullptr);

    int PointCount() const { return m_nPoints; }
    int Capacity() const { return static_cast<int>(m_points.size()); }
    const Point* Points() const { return m_points.data(); }

protected:
    CDrawPoly() = default;

private:
    int m_nPoints = 0;
    // Sized to the capacity; the first m_nPoints are in use.
    std::vector<Point> m_points;
};
