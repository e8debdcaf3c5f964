#pragma once
// CDrawObj: the base of everything drawn inside a cell. Positions are in the
// cell drawing space: 640 × 480 units around the origin, x to the right and
// y upward, so a rectangle in normal form has top > bottom.

#include <cstdint>

#include "editor/document/DrawObjHost.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/LogFont.h"
#include "platform/gfx/Pen.h"

namespace vesk {
class CArchive;
class CDocument;
namespace gfx {
class DeviceContext;
}
}  // namespace vesk

class CDrawObj : public vesk::CObject {
    DECLARE_SERIAL(CDrawObj)
public:
    using Point = vesk::gfx::Point;
    using Rect = vesk::gfx::Rect;

    // The sheet-file version objects are written in, and the first version
    // whose records carry the text colour (and the text object's strings).
    static constexpr int NewestFileVersion = 7;
    static constexpr int FirstVersionWithTextColor = 4;
    // A text that has not been given yet.
    static constexpr char NoTextYet = 0x7F;
    // Edges must stay strictly inside these limits unless free move is on.
    static constexpr int AreaLimitX = 315;
    static constexpr int AreaLimitY = 235;

    enum TrackerState { normal = 0, selected = 1, active = 2 };

    explicit CDrawObj(const Rect& position);
    ~CDrawObj() override = default;

    void Serialize(vesk::CArchive& ar) override;

    virtual int GetHandleCount();
    virtual Point GetHandle(int nHandle);
    virtual int GetHandleCursor(int nHandle);
    virtual void SetLineColor(vesk::gfx::COLORREF color);
    virtual void SetFillColor(vesk::gfx::COLORREF color);
    virtual void Draw(vesk::gfx::DeviceContext& dc);
    virtual void DrawTracker(vesk::gfx::DeviceContext& dc, TrackerState state);
    virtual void MoveTo(const Rect& position, DrawObjView* view = nullptr);
    virtual bool IsValidPosition(const Rect& position);
    virtual int HitTest(Point point, DrawObjView* view, bool bSelected);
    virtual bool Intersects(const Rect& rect);
    virtual void MoveHandleTo(int nHandle, Point point, DrawObjView* view = nullptr);
    virtual void ShowVakInfo();
    virtual void EditTekst(DrawObjView* view);
    virtual void EditProperties(DrawObjView* view);
    // A copy; added to doc when doc is a drawing document, else the caller owns it.
    virtual CDrawObj* Clone(vesk::CDocument* doc = nullptr);
    virtual void CopyAttributes(const CDrawObj* source, CDrawObj* dest);

    // Asks the owning document to redraw the object.
    void Invalidate();
    // The handle's square (±3 client pixels) in document units; without a
    // view, ±3 document units.
    Rect GetHandleRect(int nHandle, DrawObjView* view);

    Rect m_position{};
    vesk::CDocument* m_pDocument = nullptr;
    bool m_bPen = true;
    vesk::gfx::LOGPEN m_logpen{};
    bool m_bBrush = true;
    vesk::gfx::LOGFONT m_logfont{};
    vesk::gfx::LOGBRUSH m_logbrush{};
    vesk::CString m_text;
    vesk::gfx::COLORREF m_textColor = 0;
    // The sheet-file version the object was read from; some kinds lay their
    // caption out the old way for records older than version 4.
    int m_nFileVersion = NewestFileVersion;

protected:
    // Only for reading: the record fills the fields.
    CDrawObj() = default;
    CDrawObj(const CDrawObj&) = default;
    CDrawObj& operator=(const CDrawObj&) = default;

    // The version of the data an archive holds (the newest when none was set).
    static int ReadVersion(const vesk::CArchive& ar);
    // Invalidate through the view when there is one, else through the document.
    void InvalidateIn(DrawObjView* view);
    // Copies pen on, pen, brush on and brush.
    void CopyPenAndBrushTo(CDrawObj& dest) const;
};

// Normal form with left ≤ right and top ≤ bottom; do two such rectangles share
// a point (right and bottom edges excluded)?
bool RectsMeet(const vesk::gfx::Rect& a, const vesk::gfx::Rect& b);
// A position lying flat (a line) has no area of its own: it is given one unit
// each way, so that a rubber band over it still meets it.
vesk::gfx::Rect WidenFlat(vesk::gfx::Rect r);
