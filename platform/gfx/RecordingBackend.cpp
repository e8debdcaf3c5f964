/*
 * Turns each drawing call into one line of text, appends it to calls_ and then hands the same call
 * and state to the next backend, if there is one. Drawing calls are always written, through
 * Describe; state changes, saves and restores leave a line only while recordState is on, but are
 * forwarded either way. The helpers write colours, rectangles, points, pens and brushes in one
 * fixed form, so equal calls on equal state give equal lines.
 */
#include "platform/gfx/RecordingBackend.h"

#include <cstdio>

namespace vesk::gfx {

namespace {

// The mask drops the top byte, so CLR_INVALID comes out as ffffff, just like white. Red is the low
// byte: RGB(255, 0, 0) gives 0000ff.
std::string Hex(COLORREF c)
{
    char b[16];
    std::snprintf(b, sizeof b, "%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return b;
}

// Edges are written as they came, not normalised, so a flipped rectangle stays visible in the
// text.
std::string RectText(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Points (1,2) and (3,4) give "1,2 3,4"; an empty list gives an empty string.
std::string PointsText(const std::vector<Point>& pts)
{
    std::string s;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i)
            s += ' ';
        s += std::to_string(pts[i].x) + "," + std::to_string(pts[i].y);
    }
    return s;
}

// The switch has no default, so a compiler that checks enum switches can point out a new op
// without a name here. Such a value falls through to "?".
const char* OpName(DrawOp op)
{
    switch (op) {
    case DrawOp::Rectangle: return "Rectangle";
    case DrawOp::RoundRect: return "RoundRect";
    case DrawOp::Ellipse: return "Ellipse";
    case DrawOp::Arc: return "Arc";
    case DrawOp::Chord: return "Chord";
    case DrawOp::Pie: return "Pie";
    case DrawOp::MoveTo: return "MoveTo";
    case DrawOp::LineTo: return "LineTo";
    case DrawOp::Polyline: return "Polyline";
    case DrawOp::Polygon: return "Polygon";
    case DrawOp::PolyPolygon: return "PolyPolygon";
    case DrawOp::PolyBezier: return "PolyBezier";
    case DrawOp::PolyBezierTo: return "PolyBezierTo";
    case DrawOp::BeginPath: return "BeginPath";
    case DrawOp::EndPath: return "EndPath";
    case DrawOp::CloseFigure: return "CloseFigure";
    case DrawOp::AbortPath: return "AbortPath";
    case DrawOp::StrokePath: return "StrokePath";
    case DrawOp::FillPath: return "FillPath";
    case DrawOp::StrokeAndFillPath: return "StrokeAndFillPath";
    case DrawOp::FillRect: return "FillRect";
    case DrawOp::FrameRect: return "FrameRect";
    case DrawOp::InvertRect: return "InvertRect";
    case DrawOp::PatBlt: return "PatBlt";
    case DrawOp::SetPixel: return "SetPixel";
    case DrawOp::FloodFill: return "FloodFill";
    case DrawOp::TextOut: return "TextOut";
    case DrawOp::StretchDib: return "StretchDib";
    case DrawOp::FillRegion: return "FillRegion";
    }
    return "?";
}

std::string PenText(const DcState& s)
{
    if (!s.pen)
        return "none";
    return std::to_string(s.pen->style()) + ":" + std::to_string(s.pen->width()) + ":" + Hex(s.pen->color());
}

std::string BrushText(const BrushPtr& b)
{
    if (!b)
        return "none";
    std::string t = std::to_string(b->style()) + ":" + Hex(b->color());
    // The hatch is added for this style alone, so other brushes have two fields and a hatched one
    // has three.
    if (b->style() == BS_HATCHED)
        t += ":" + std::to_string(b->hatch());
    return t;
}

}  // namespace

// Works from its arguments alone. What the call doesn't carry, such as arc direction, text colour,
// font, pen and selected brush, is read from the state, which must be the one in force when the
// call was made.
std::string RecordingBackend::Describe(const DcState& s, const DrawCall& c, bool withPenAndBrush)
{
    std::string t = OpName(c.op);
    // Set by the cases that get the pen, brush and ROP2 ending below. Lines and curves get the
    // whole ending too, brush included.
    bool shape = false;
    switch (c.op) {
    case DrawOp::Rectangle:
    case DrawOp::Ellipse:
        t += "(" + RectText(c.rect) + ")";
        shape = true;
        break;
    case DrawOp::RoundRect:
        t += "(" + RectText(c.rect) + "," + std::to_string(c.corner.cx) + "," + std::to_string(c.corner.cy) + ")";
        shape = true;
        break;
    case DrawOp::Arc:
    case DrawOp::Chord:
    case DrawOp::Pie:
        t += "(" + RectText(c.rect) + " " + PointsText(c.points) + ")";
        // The same box and end points describe two different arcs, so the direction has to be in
        // the text. Anything but AD_CLOCKWISE reads as ccw.
        t += s.arcDirection == AD_CLOCKWISE ? " cw" : " ccw";
        shape = true;
        break;
    // Only moves the current position, so no pen or brush is written.
    case DrawOp::MoveTo:
        t += "(" + PointsText(c.points) + ")";
        break;
    case DrawOp::LineTo:
        t += "(" + PointsText(c.points) + ")";
        shape = true;
        break;
    case DrawOp::Polyline:
    case DrawOp::Polygon:
    case DrawOp::PolyBezier:
    case DrawOp::PolyBezierTo:
        t += "(" + PointsText(c.points) + ")";
        shape = true;
        break;
    // Counts come first, then the points of all polygons in one flat list: a triangle and a square
    // start with "3,4: " and seven points follow.
    case DrawOp::PolyPolygon: {
        t += "(";
        for (std::size_t i = 0; i < c.counts.size(); ++i)
            t += (i ? "," : "") + std::to_string(c.counts[i]);
        t += ": " + PointsText(c.points) + ")";
        shape = true;
        break;
    }
    // The path was built by earlier calls, so there are no coordinates to write here.
    case DrawOp::StrokePath:
    case DrawOp::FillPath:
    case DrawOp::StrokeAndFillPath:
        shape = true;
        break;
    // The brush comes with the call, not from the state, and is written even when withPenAndBrush
    // is false.
    case DrawOp::FillRect:
    case DrawOp::FrameRect:
        t += "(" + RectText(c.rect) + ") brush=" + BrushText(c.brush);
        break;
    case DrawOp::InvertRect:
        t += "(" + RectText(c.rect) + ")";
        break;
    case DrawOp::PatBlt: {
        char b[16];
        // Not masked as Hex does: a raster operation may use all 32 bits, and eight digits still
        // fit the buffer. PATCOPY, 0x00F00021, gives f00021.
        std::snprintf(b, sizeof b, "%06x", static_cast<unsigned>(c.rop));
        t += "(" + RectText(c.rect) + ") rop=" + b;
        break;
    }
    case DrawOp::SetPixel:
        t += "(" + PointsText(c.points) + ") " + Hex(c.color);
        break;
    case DrawOp::FloodFill:
        t += "(" + PointsText(c.points) + ") " + Hex(c.color) + (c.mode == FLOODFILLSURFACE ? " surface" : " border");
        break;
    case DrawOp::TextOut:
        t += "(" + PointsText(c.points) + " \"" + c.text + "\") color=" + Hex(s.textColor);
        // The height keeps its sign, since GDI reads a negative one as character height and a
        // positive one as cell height.
        if (s.font)
            t += " font=" + s.font->logFont().lfFaceName + ":" + std::to_string(s.font->logFont().lfHeight) +
                 (s.font->logFont().lfUnderline ? ":u" : "");
        // The rectangle is written only when this option makes it a clip.
        if (c.options & ETO_CLIPPED)
            t += " clip=" + RectText(c.rect);
        break;
    case DrawOp::StretchDib:
        t += "(" + RectText(c.rect) + " from " + RectText(c.source) + ")";
        break;
    // The empty parentheses stand for the region, whose shape is not written; two fills with like
    // brushes read the same.
    case DrawOp::FillRegion:
        t += "() brush=" + BrushText(c.brush);
        break;
    // BeginPath, EndPath, CloseFigure and AbortPath end up here and are written by name alone. A
    // new op would too, until it has a case.
    default:
        break;
    }
    if (shape && withPenAndBrush)
        t += " pen=" + PenText(s) + " brush=" + BrushText(s.brush) + " rop2=" + std::to_string(s.rop2);
    return t;
}

// A newline follows the last call as well, so expected text must end with one; no calls give an
// empty string.
std::string RecordingBackend::text() const
{
    std::string t;
    for (const auto& c : calls_) {
        t += c;
        t += '\n';
    }
    return t;
}

// The item tells only what changed; the value is read from s, so s must already hold the new one.
void RecordingBackend::stateChanged(const DcState& s, DcItem item)
{
    if (recordState) {
        std::string t;
        switch (item) {
        case DcItem::Mapping:
            t = "Mapping mode=" + std::to_string(s.map.mode) + " wo=" + std::to_string(s.map.windowOrg.x) + "," +
                std::to_string(s.map.windowOrg.y) + " we=" + std::to_string(s.map.windowExt.cx) + "," +
                std::to_string(s.map.windowExt.cy) + " vo=" + std::to_string(s.map.viewportOrg.x) + "," +
                std::to_string(s.map.viewportOrg.y) + " ve=" + std::to_string(s.map.viewportExt.cx) + "," +
                std::to_string(s.map.viewportExt.cy);
            break;
        case DcItem::Pen: t = "SelectPen " + PenText(s); break;
        case DcItem::Brush: t = "SelectBrush " + BrushText(s.brush); break;
        // Without a font the name is left empty, unlike the "none" of pens and brushes.
        case DcItem::Font: t = "SelectFont " + (s.font ? s.font->logFont().lfFaceName : std::string()); break;
        case DcItem::TextColor: t = "SetTextColor " + Hex(s.textColor); break;
        case DcItem::BkColor: t = "SetBkColor " + Hex(s.bkColor); break;
        case DcItem::BkMode: t = "SetBkMode " + std::to_string(s.bkMode); break;
        case DcItem::Rop2: t = "SetROP2 " + std::to_string(s.rop2); break;
        case DcItem::ArcDirection: t = "SetArcDirection " + std::to_string(s.arcDirection); break;
        case DcItem::PolyFillMode: t = "SetPolyFillMode " + std::to_string(s.polyFillMode); break;
        case DcItem::TextAlign: t = "SetTextAlign " + std::to_string(s.textAlign); break;
        case DcItem::StretchBltMode: t = "SetStretchBltMode " + std::to_string(s.stretchBltMode); break;
        // This and the clip below only note that a change took place, without its values.
        case DcItem::BrushOrg: t = "SetBrushOrg"; break;
        case DcItem::Clip: t = "Clip"; break;
        }
        calls_.push_back(t);
    }
    // Outside the recordState test, so the next backend follows the state even when nothing is
    // written.
    if (next_)
        next_->stateChanged(s, item);
}

void RecordingBackend::saved(const DcState& s, int depth)
{
    if (recordState)
        calls_.push_back("SaveDC " + std::to_string(depth));
    if (next_)
        next_->saved(s, depth);
}

void RecordingBackend::restored(const DcState& s, int levelsDropped)
{
    if (recordState)
        calls_.push_back("RestoreDC " + std::to_string(levelsDropped));
    if (next_)
        next_->restored(s, levelsDropped);
}

void RecordingBackend::draw(const DcState& s, const DrawCall& c)
{
    // Written before forwarding, so the line is already in place when the next backend runs.
    calls_.push_back(Describe(s, c, withPenAndBrush));
    if (next_)
        next_->draw(s, c);
}

}  // namespace vesk::gfx
