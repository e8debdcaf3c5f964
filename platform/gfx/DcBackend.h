#pragma once
// What sits behind a DeviceContext. The context keeps the state (mapping,
// objects, colours, modes, save stack) and hands every state change and
// every drawing call to its backend in LOGICAL units, together with the state
// that applies. A raster backend turns the calls into pixels; a recorder
// writes them as metafile records; a screen target paints them.
//
// Contract for backends:
// - stateChanged() follows every change of one item of the state; a recorder
//   writes the matching record, a raster backend may ignore it.
// - saved()/restored() follow SaveDC/RestoreDC; restored() receives the
//   state that is current again and how many levels were dropped.
// - draw() receives one call. Between BeginPath and EndPath the shape calls
//   build the path instead of drawing (the backend keeps the path).
// - DrawText is not a call of its own: the context lays the text out and
//   sends TextOut calls (and underline strokes as FillRect calls), as the
//   platform records it.
// - Coordinates in DrawCall are logical unless a field says device.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/DcState.h"

namespace vesk::gfx {

class Dib;  // platform/gfx/image/Dib.h

enum class DcItem {
    Mapping,       // map (mode, origins or extents)
    Pen,
    Brush,
    Font,
    TextColor,
    BkColor,
    BkMode,
    Rop2,
    ArcDirection,
    PolyFillMode,
    TextAlign,
    StretchBltMode,
    BrushOrg,
    Clip,
};

enum class DrawOp {
    Rectangle,         // rect
    RoundRect,         // rect; corner = width and height of the corner ellipse
    Ellipse,           // rect
    Arc,               // rect; points[0] start radial, points[1] end radial
    Chord,             // as Arc
    Pie,               // as Arc
    MoveTo,            // points[0]; state.currentPos is already the new one
    LineTo,            // from = previous position, points[0] = end
    Polyline,          // points
    Polygon,           // points (closed)
    PolyPolygon,       // points, counts
    PolyBezier,        // points: start, then 3 per segment
    PolyBezierTo,      // from = current position, then 3 points per segment
    BeginPath,
    EndPath,
    CloseFigure,
    AbortPath,
    StrokePath,
    FillPath,
    StrokeAndFillPath,
    FillRect,          // rect; brush (not the selected one); no ROP2
    FrameRect,         // rect; brush; one device pixel wide
    InvertRect,        // rect
    PatBlt,            // rect = (x, y, x + w, y + h); rop
    SetPixel,          // points[0]; color
    FloodFill,         // points[0]; color; mode = FLOODFILLBORDER or FLOODFILLSURFACE
    TextOut,           // points[0] = reference point; text (Windows-1252);
                       // options (ETO_*); rect = opaque/clip rectangle when
                       // options ask; dx = advance per character (logical)
    StretchDib,        // rect = destination (x, y, x + w, y + h), may be
                       // mirrored; source = (x, y, x + w, y + h) in the
                       // picture's pixels, top row 0, may be mirrored; dib; rop
    FillRegion,        // region in logical units; brush
};

struct DrawCall {
    DrawOp op = DrawOp::Rectangle;
    Rect rect{};
    Point from{};
    Size corner{};
    std::vector<Point> points;
    std::vector<int> counts;
    COLORREF color = 0;
    int mode = 0;
    DWORD rop = 0;
    unsigned options = 0;
    BrushPtr brush;
    std::string text;
    std::vector<int> dx;
    const Dib* dib = nullptr;
    Rect source{};
    RegionPtr region;
};

class DcBackend {
public:
    virtual ~DcBackend() = default;

    // Surface size in device pixels; a recorder answers its frame size.
    virtual Size deviceSize() const = 0;
    virtual int bitsPerPixel() const { return 32; }
    // Pixels per inch, which the metric mapping modes scale by.
    virtual int pixelsPerInch() const { return 96; }

    virtual void stateChanged(const DcState& /*state*/, DcItem /*item*/) {}
    virtual void saved(const DcState& /*state*/, int /*newDepth*/) {}
    virtual void restored(const DcState& /*state*/, int /*levelsDropped*/) {}

    virtual void draw(const DcState& state, const DrawCall& call) = 0;

    // Device pixel read-back; CLR_INVALID when the backend has no pixels.
    virtual COLORREF pixel(Point /*device*/) const { return CLR_INVALID; }

    // Work done drawing so far, in about one unit per edge, step or eight
    // pixels; a picture player holds it to a bound of the picture's size.
    virtual std::uint64_t drawWork() const { return 0; }
};

}  // namespace vesk::gfx
