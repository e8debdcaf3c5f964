/*
 * Draws on a borrowed device context with pen, brush and font values that the caller may change at
 * will. A drawing method first realizes the tools it needs, building GDI objects from the values
 * of that moment, so a new colour or width counts from the next call without any notice to the
 * canvas. The context's state is saved on construction and restored on destruction, so the context
 * must outlive the canvas.
 */
#include "platform/components/Canvas.h"

#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/image/Picture.h"

namespace vesk {

namespace {

// Keeps the low 24 bits, which hold the colour, and drops the top byte: 0xFF123456 becomes
// 0x123456.
gfx::COLORREF ToColorRef(TColor c) { return static_cast<gfx::COLORREF>(c) & 0xFFFFFF; }

}  // namespace

TCanvas::TCanvas(gfx::DeviceContext& dc) : dc_(dc), saved_(dc.SaveDC()) {}

TCanvas::~TCanvas()
{
    // Only a positive level stands for a saved state. Restoring it brings back the tools that were
    // selected before the canvas came.
    if (saved_ > 0)
        (void)dc_.RestoreDC(saved_);
}

void TCanvas::realizePen()
{
    if (Pen.Style == TPenStyle::psClear)
        dc_.SelectStockObject(gfx::NULL_PEN);
    else
        dc_.SelectObject(gfx::CreatePen(gfx::PS_SOLID, Pen.Width, ToColorRef(Pen.Color)));
}

void TCanvas::realizeBrush()
{
    if (Brush.Style == TBrushStyle::bsClear)
        dc_.SelectStockObject(gfx::NULL_BRUSH);
    else
        dc_.SelectObject(gfx::CreateSolidBrush(ToColorRef(Brush.Color)));
}

void TCanvas::realizeFont()
{
    gfx::LOGFONT lf;
    lf.lfHeight = Font.Height();
    lf.lfWeight = (Font.Style & fsBold) ? 700 : 400;
    lf.lfItalic = (Font.Style & fsItalic) ? 1 : 0;
    lf.lfUnderline = (Font.Style & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (Font.Style & fsStrikeOut) ? 1 : 0;
    lf.lfPitchAndFamily = Font.Pitch == TFontPitch::fpFixed ? gfx::FIXED_PITCH : 0;
    // A GDI face name has room for 31 characters and a terminator, so a longer name is cut.
    lf.lfFaceName = Font.Name.Left(31).str();
    dc_.SelectObject(gfx::CreateFontIndirect(lf));
    dc_.SetTextColor(ToColorRef(Font.Color));
}

bool TCanvas::StretchDraw(const TRect& rect, const gfx::Picture& picture)
{
    return picture.Draw(dc_, gfx::Rect{rect.Left, rect.Top, rect.Right, rect.Bottom}).ok();
}

void TCanvas::MoveTo(int x, int y) { dc_.MoveTo(x, y); }

void TCanvas::LineTo(int x, int y)
{
    realizePen();
    dc_.LineTo(x, y);
}

void TCanvas::Polygon(const gfx::Point* points, int count)
{
    realizePen();
    realizeBrush();
    dc_.Polygon(points, count);
}

void TCanvas::PolyBezier(const gfx::Point* points, int count)
{
    realizePen();
    dc_.PolyBezier(points, count);
}

void TCanvas::FillPolyBezier(const gfx::Point* points, int count)
{
    // The curves are recorded in a path rather than drawn, and CloseFigure joins the last point to
    // the first before the fill. The pen plays no part, so it is not realized.
    realizeBrush();
    dc_.BeginPath();
    dc_.PolyBezier(points, count);
    dc_.CloseFigure();
    dc_.EndPath();
    dc_.FillPath();
}

void TCanvas::FloodFill(int x, int y, TColor border)
{
    realizeBrush();
    dc_.FloodFill(x, y, ToColorRef(border));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    realizePen();
    realizeBrush();
    dc_.Rectangle(x1, y1, x2, y2);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    realizePen();
    realizeBrush();
    dc_.Ellipse(x1, y1, x2, y2);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    realizePen();
    dc_.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::TextOut(int x, int y, const CString& text)
{
    realizeFont();
    // A clear brush leaves the context's text background colour as it was.
    if (Brush.Style == TBrushStyle::bsSolid)
        dc_.SetBkColor(ToColorRef(Brush.Color));
    dc_.TextOut(x, y, text);
}

int TCanvas::TextWidth(const CString& text)
{
    // The extent depends on the font selected in the context, so measuring needs the same font
    // that TextOut will use.
    realizeFont();
    return dc_.GetTextExtent(text).cx;
}

int TCanvas::TextHeight(const CString& text)
{
    realizeFont();
    return dc_.GetTextExtent(text).cy;
}

gfx::TEXTMETRIC TCanvas::TextMetrics()
{
    realizeFont();
    gfx::TEXTMETRIC tm;
    dc_.GetTextMetrics(&tm);
    return tm;
}

bool TCanvas::SetTransparent(bool transparent)
{
    return dc_.SetBkMode(transparent ? gfx::TRANSPARENT : gfx::OPAQUE) == gfx::TRANSPARENT;
}

}  // namespace vesk
