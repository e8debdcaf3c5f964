#pragma once
// The drawing tools: small objects with a numeric code that turn mouse input
// in the drawing view into selections, moves, handle drags and new objects.
// All tools are made once at start and kept in one ordered list; the view
// hands each mouse message to the tool whose code is the current shape.

#include "platform/gfx/GdiTypes.h"
#include "platform/ui/UiTypes.h"

class CVeskVtek;
class CDrawPoly;

enum SelectMode { SelectNone = 0, SelectNet = 1, SelectMove = 2, SelectSize = 3 };

// What every drawing view shares of the tools.
struct DrawToolState {
    int currentShape = 0;
    vesk::UINT downFlags = 0;
    vesk::gfx::Point downPoint{};
    vesk::gfx::Point lastPoint{};
    SelectMode selectMode = SelectNone;
    int dragHandle = 0;
    vesk::gfx::Point lastDocPoint{};
};
DrawToolState& drawToolState();

class CDrawTool {
public:
    explicit CDrawTool(int code);
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    virtual void OnLButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point);
    virtual void OnLButtonDblClk(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point);
    virtual void OnLButtonUp(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point);
    virtual void OnRButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point);
    virtual void OnMouseMove(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point);
    virtual void OnCancel();

    // The first tool of the list with this code, or null.
    static CDrawTool* FindTool(int code);

    const int m_nCode;
};

class CSelectTool : public CDrawTool {
public:
    CSelectTool() : CDrawTool(0) {}
    void OnLButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonUp(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnRButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnMouseMove(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
};

// Codes 1 to 4: line, rectangle, rounded rectangle, ellipse.
class CRectTool : public CDrawTool {
public:
    explicit CRectTool(int code) : CDrawTool(code) {}
    void OnLButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(CVeskVtek*, vesk::UINT, vesk::gfx::Point) override {}
    void OnLButtonUp(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnRButtonDown(CVeskVtek*, vesk::UINT, vesk::gfx::Point) override {}
    void OnMouseMove(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    // The shape value stored for a tool code.
    static int ShapeFor(int code);
};

class CPolyTool : public CDrawTool {
public:
    CPolyTool() : CDrawTool(5) {}
    void OnLButtonDown(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonUp(CVeskVtek*, vesk::UINT, vesk::gfx::Point) override {}
    void OnMouseMove(CVeskVtek* view, vesk::UINT flags, vesk::gfx::Point point) override;
    void OnCancel() override;
    CDrawPoly* Drawing() const { return m_pDrawObj; }
    // The polygon left the drawing (deleted, or the window went to another
    // cell): the tool must not touch it again.
    void Forget(const void* obj);

private:
    CDrawPoly* m_pDrawObj = nullptr;
};

// The polygon tool of the list, and the drawing being closed or re-pointed.
CPolyTool& polyTool();
// Ends any polygon in progress and returns to the select tool.
void CancelDrawTools();
