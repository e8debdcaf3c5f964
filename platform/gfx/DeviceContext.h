#pragma once
// The device context every library of the suite draws through. It keeps the
// state (mapping, selected objects, colours, modes, a save stack) and sends
// the calls, in logical units, to its backend: a raster surface, the metafile
// recorder, or the screen. Operations keep the platform's names and argument
// meanings; edge rules are the platform's (filled shapes leave out their
// right and bottom edges, lines leave out their last pixel).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gfx/DcBackend.h"

namespace vesk::gfx {

class DeviceContext {
public:
    // The context does not own this backend.
    explicit DeviceContext(DcBackend& backend);
    explicit DeviceContext(std::unique_ptr<DcBackend> owned);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcBackend& backend() { return *backend_; }
    const DcState& state() const
    {
        applyClipEdits();
        return state_;
    }
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }
    int GetDeviceCaps(int index) const;

    // --- mapping -----------------------------------------------------------
    int SetMapMode(int mode);   // previous mode; 0 for an unknown mode
    int GetMapMode() const { return state_.map.mode; }
    Point SetWindowOrg(int x, int y);
    Point SetWindowOrg(Point p) { return SetWindowOrg(p.x, p.y); }
    Point OffsetWindowOrg(int dx, int dy);
    Point GetWindowOrg() const { return state_.map.windowOrg; }
    // Only in the anisotropic and isotropic modes; elsewhere, and for a zero
    // extent, nothing changes and the answer is (0, 0).
    Size SetWindowExt(int cx, int cy);
    Size SetWindowExt(Size s) { return SetWindowExt(s.cx, s.cy); }
    Size GetWindowExt() const { return state_.map.windowExt; }
    Point SetViewportOrg(int x, int y);
    Point SetViewportOrg(Point p) { return SetViewportOrg(p.x, p.y); }
    Point OffsetViewportOrg(int dx, int dy);
    Point GetViewportOrg() const { return state_.map.viewportOrg; }
    Size SetViewportExt(int cx, int cy);
    Size SetViewportExt(Size s) { return SetViewportExt(s.cx, s.cy); }
    Size GetViewportExt() const { return state_.map.viewportExt; }

    void LPtoDP(Point* points, int count = 1) const;
    void LPtoDP(Rect* rect) const;
    void LPtoDP(Size* size) const;   // lengths, keeping their sign
    void DPtoLP(Point* points, int count = 1) const;
    void DPtoLP(Rect* rect) const;
    void DPtoLP(Size* size) const;

    // --- state stack -------------------------------------------------------
    int SaveDC();                 // the new depth (1 for the first save), 0 on failure
    // A positive level returns to that depth; a negative one goes back that
    // many saves. An impossible level changes nothing and answers false.
    bool RestoreDC(int level);
    int SaveDepth() const { return static_cast<int>(stack_.size()); }

    // --- objects -----------------------------------------------------------
    // Each answers the previously selected object (select it again to
    // restore). A null object is refused and answers null.
    PenPtr SelectObject(PenPtr pen);
    BrushPtr SelectObject(BrushPtr brush);
    FontPtr SelectObject(FontPtr font);
    // Selects a stock pen, brush or font by its index; false for others.
    bool SelectStockObject(int index);
    PenPtr GetCurrentPen() const { return state_.pen; }
    BrushPtr GetCurrentBrush() const { return state_.brush; }
    FontPtr GetCurrentFont() const { return state_.font; }

    static PenPtr GetStockPen(int index);
    static BrushPtr GetStockBrush(int index);
    static FontPtr GetStockFont(int index);

    // Clipping, in device units for regions and logical units for rectangles.
    int SelectClipRgn(const Region* deviceRegion);  // null: no clipping
    int IntersectClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // The same two edits without an answer. A picture may make thousands in
    // a row; they are kept and applied together when the clip is next read
    // or drawn through, so each costs its own size and not the clip's.
    void IntersectClip(const Rect& logical);
    void ExcludeClip(const Rect& logical);
    // Rectangles of clip regions read and made so far: the work the clip
    // has cost, which a picture player holds to a bound of its size.
    std::uint64_t ClipWork() const { return clipWork_; }
    // What the surface's drawing has cost so far (see DcBackend::drawWork).
    std::uint64_t DrawWork() const { return backend_->drawWork(); }
    int GetClipBox(Rect* logical) const;
    // The clip box in logical units; with a clip normalised and widened so
    // that filling it covers every pixel of the clip whatever the mapping
    // rounds; without a clip, the surface's box rounded outward, which is
    // GetClipBox's where the surface's edges fall on whole logical units.
    Rect GetPaintBox() const;

    // --- colours and modes -------------------------------------------------
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return state_.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return state_.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    int SetROP2(int rop2);
    int GetROP2() const { return state_.rop2; }
    int SetArcDirection(int direction);
    int GetArcDirection() const { return state_.arcDirection; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return state_.polyFillMode; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return state_.textAlign; }
    int SetStretchBltMode(int mode);
    Point SetBrushOrg(int x, int y);
    Point GetCurrentPosition() const { return state_.currentPos; }

    // --- shapes ------------------------------------------------------------
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool RoundRect(int left, int top, int right, int bottom, int width, int height);
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    Point MoveTo(int x, int y);   // previous position
    Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(Point p) { return LineTo(p.x, p.y); }
    bool Polyline(const Point* points, int count);
    bool Polygon(const Point* points, int count);
    bool PolyPolygon(const Point* points, const int* counts, int polygons);
    bool PolyBezier(const Point* points, int count);     // 1 + 3n points
    bool PolyBezierTo(const Point* points, int count);   // 3n points

    // --- paths -------------------------------------------------------------
    bool BeginPath();
    bool EndPath();
    bool CloseFigure();
    bool AbortPath();
    bool StrokePath();
    bool FillPath();
    bool StrokeAndFillPath();
    // True between BeginPath and EndPath, while shapes build the path.
    bool InPath() const { return inPath_; }

    // --- fills and pixels --------------------------------------------------
    void FillRect(const Rect& r, BrushPtr brush);
    void FillSolidRect(const Rect& r, COLORREF color);
    void FrameRect(const Rect& r, BrushPtr brush);
    void InvertRect(const Rect& r);
    bool PatBlt(int x, int y, int width, int height, DWORD rop);
    // A dotted frame one device pixel wide, drawn by inverting, so drawing it
    // twice takes it away again.
    void DrawFocusRect(const Rect& r);
    // There are no palettes on our surfaces; realising one maps nothing.
    int RealizePalette() { return 0; }
    bool FillRgn(const Region& logicalRegion, BrushPtr brush);
    COLORREF SetPixel(int x, int y, COLORREF color);   // the colour set
    COLORREF GetPixel(int x, int y) const;              // CLR_INVALID outside
    bool FloodFill(int x, int y, COLORREF border) { return ExtFloodFill(x, y, border, FLOODFILLBORDER); }
    bool ExtFloodFill(int x, int y, COLORREF color, int fillType);

    // --- text (Windows-1252 bytes) -----------------------------------------
    bool TextOut(int x, int y, const CString& text);
    bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, const CString& text, const int* dx = nullptr);
    // Answers the height of the drawn text in logical units (0 on failure).
    // With DT_CALCRECT nothing is drawn and the rectangle's right and bottom
    // are set to the text's extent; in a y-up mapping bottom lies below top.
    int DrawText(const CString& text, Rect* rect, unsigned format);
    Size GetTextExtent(const CString& text) const;
    bool GetTextMetrics(TEXTMETRIC* metrics) const;

    // --- pictures ----------------------------------------------------------
    // Draws the source rectangle of the picture (x, y from its top-left
    // pixel) into the destination rectangle; a negative width or height on
    // either side mirrors. Answers the number of source rows drawn, 0 when
    // nothing was drawn.
    int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const Dib& dib, DWORD rop = SRCCOPY);
    int SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, const Dib& dib);
    // Draws the source rectangle into the parallelogram whose corners for
    // the source's top-left, top-right and bottom-left are dest[0..2]
    // (logical units): a picture turned or sheared. Each device pixel takes
    // the source pixel under its centre. Answers as StretchDIBits.
    int PlgDIBits(const Point dest[3], int xSrc, int ySrc, int wSrc, int hSrc, const Dib& dib, DWORD rop = SRCCOPY);
    // Copies a rectangle of another context's pixels (a memory context on a
    // raster surface) into this one; sizes in logical units of each.
    // False when the source has no pixels.
    bool BitBlt(int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc, DWORD rop = SRCCOPY);
    bool StretchBlt(int x, int y, int width, int height, const DeviceContext& src, int xSrc, int ySrc, int wSrc,
                    int hSrc, DWORD rop = SRCCOPY);

private:
    void changed(DcItem item);
    void send(const DrawCall& call);
    void applyClipEdits() const;
    void applyClipEdits();
    bool shapeCall(DrawOp op, int left, int top, int right, int bottom);
    bool pathOp(DrawOp op);
    void applyIsotropic();
    void setFixedMapping(int mode);

    DcBackend* backend_;
    std::unique_ptr<DcBackend> owned_;
    DcState state_;
    std::vector<DcState> stack_;
    // Clip edits not yet applied to state_.clip, in device units: the
    // intersection of the rectangles to clip to and the rectangles to take
    // out. The two kinds commute, so the order they came in does not matter.
    struct ClipEdits {
        bool any = false;  // the backend has not yet seen the clip
        std::optional<Rect> within;
        std::vector<Rect> excluded;
    };
    ClipEdits clipEdits_;
    std::uint64_t clipWork_ = 0;
    bool printing_ = false;
    bool inPath_ = false;
    bool hasPath_ = false;
};

// Sets the background colour for one scope and puts the old one back.
class ScopedBkColor {
public:
    ScopedBkColor(DeviceContext& dc, COLORREF c) : dc_(dc), old_(dc.SetBkColor(c)) {}
    ~ScopedBkColor() { dc_.SetBkColor(old_); }
    ScopedBkColor(const ScopedBkColor&) = delete;
    ScopedBkColor& operator=(const ScopedBkColor&) = delete;

private:
    DeviceContext& dc_;
    COLORREF old_;
};

// Restores the context to the depth it had when the guard was made.
class DcSaver {
public:
    explicit DcSaver(DeviceContext& dc) : dc_(dc), level_(dc.SaveDC()) {}
    ~DcSaver() { if (level_ > 0) (void)dc_.RestoreDC(level_); }
    DcSaver(const DcSaver&) = delete;
    DcSaver& operator=(const DcSaver&) = delete;

private:
    DeviceContext& dc_;
    int level_;
};

// Selects an object for a scope and selects the previous one again after.
template <class Ptr>
class ScopedSelect {
public:
    ScopedSelect(DeviceContext& dc, Ptr object) : dc_(dc), previous_(dc.SelectObject(std::move(object))) {}
    ~ScopedSelect() { if (previous_) (void)dc_.SelectObject(previous_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    DeviceContext& dc_;
    Ptr previous_;
};

}  // namespace vesk::gfx
