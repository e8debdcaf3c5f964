#pragma once
// TCanvas: the component library's drawing surface over a device context that
// someone else owns. The canvas never creates, maps or deletes the context;
// what it selected into the context is deselected when the canvas goes. Pen,
// brush and font are plain values the caller changes freely; they reach the
// device context when something is drawn.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/components/Font.h"
#include "platform/components/Types.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {
class DeviceContext;
class Picture;
}

namespace vesk {

enum class TPenStyle : std::uint8_t { psSolid, psClear };
enum class TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TPen {
    TColor Color = 0;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};


class TCanvas {
public:
    explicit TCanvas(gfx::DeviceContext& dc);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    gfx::DeviceContext& Handle() const { return dc_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polygon(const gfx::Point* points, int count);
    // Cubic Bezier curves: a start point, then three points per curve.
    void PolyBezier(const gfx::Point* points, int count);
    // Fills the closed figure of Bezier curves with the brush, without an outline.
    void FillPolyBezier(const gfx::Point* points, int count);
    // Fills with the brush outward from (x, y) up to pixels of the border colour.
    void FloodFill(int x, int y, TColor border);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // Elliptic arc in the box (x1, y1)..(x2, y2), counter-clockwise from the
    // ray through (x3, y3) to the ray through (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void TextOut(int x, int y, const CString& text);
    int TextWidth(const CString& text);
    int TextHeight(const CString& text);
    gfx::TEXTMETRIC TextMetrics();
    // The whole picture stretched into the rectangle; false when it could not be drawn.
    bool StretchDraw(const TRect& rect, const gfx::Picture& picture);
    // Transparent (true) or opaque text background; answers the previous state.
    bool SetTransparent(bool transparent);

private:
    void realizePen();
    void realizeBrush();
    void realizeFont();

    gfx::DeviceContext& dc_;
    int saved_;
};

// A canvas on a device context handed in by the caller.
using TDCCanvas = TCanvas;

}  // namespace vesk
