#pragma once
// CDrawRect: a rectangle, round rectangle, ellipse or line in a cell.

#include "editor/document/CDrawObj.h"

class CDrawRect : public CDrawObj {
    DECLARE_SERIAL(CDrawRect)
public:
    enum Shape : std::int32_t { rectangle = 0, roundRectangle = 1, ellipse = 2, line = 3 };

    explicit CDrawRect(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    int GetHandleCount() override;
    Point GetHandle(int nHandle) override;
    int GetHandleCursor(int nHandle) override;
    void Draw(vesk::gfx::DeviceContext& dc) override;
    bool Intersects(const Rect& rect) override;
    void MoveHandleTo(int nHandle, Point point, DrawObjView* view = nullptr) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    std::int32_t m_nShape = rectangle;
    // Width and height of the ellipse that rounds the corners of a round rectangle.
    Point m_roundness{16, 16};

protected:
    CDrawRect() = default;
};

// Selects the object's pen and brush (or the null ones when switched off)
// for a scope. Fails when either cannot be made from its record.
class ShapeTools {
public:
    ShapeTools(vesk::gfx::DeviceContext& dc, const CDrawObj& obj);
    ~ShapeTools();
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;
    bool ok() const { return ok_; }

private:
    vesk::gfx::DeviceContext& dc_;
    vesk::gfx::PenPtr oldPen_;
    vesk::gfx::BrushPtr oldBrush_;
    bool ok_ = false;
};
