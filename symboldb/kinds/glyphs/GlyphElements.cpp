/*
 * Turns the 16- and 32-byte records of a glyph into points, places those points on a canvas, and
 * lets an editor change them. Drawing runs Prepare, DrawShape and DrawMarks in that order: Prepare
 * carries Points through mirroring, turning and scaling into DrawPoints and sets pen and brush,
 * and the later steps rely on both. Arcs, rectangles and ellipses draw inside Prepare instead, and
 * their DrawShape is empty. Frames treat the centre, radii and angle as their real state and
 * derive Points from them in UpdatePoints, which must run after those fields change. Edits touch
 * Points, so DrawPoints is out of date until the next Prepare.
 */
#include "symboldb/kinds/glyphs/GlyphElements.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/components/Canvas.h"
#include "symboldb/framework/Database.h"

namespace vesk::glarvin {

namespace {

constexpr TColor kGrey = 0x808080;

// Low byte first, and the cast brings back the sign: the bytes FE FF give 0xFFFE, which becomes
// -2.
std::int16_t I16(const std::uint8_t* r, int at) { return static_cast<std::int16_t>(r[at] | (r[at + 1] << 8)); }

// Keeps the low 16 bits of v, so v must lie in -32768..32767 for I16 to read the same number back.
void PutI16(std::uint8_t* r, int at, int v)
{
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Points stored as (i16, i16) from offset 1 in 32-byte records and as (u8, u8) in 16-byte ones.
void LoadPoints32(TPointArray& points, const std::uint8_t* r)
{
    // The array's size, not the record, sets how many points are read, so it must be right
    // beforehand. The four points of an arc or curve take bytes 1 to 16.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {I16(r, 1 + 4 * static_cast<int>(i)), I16(r, 3 + 4 * static_cast<int>(i))};
}

void LoadPoints16(TPointArray& points, const std::uint8_t* r)
{
    // Bytes are unsigned here, so coordinates run from 0 to 255 and cannot be negative as they can
    // in 32-byte records.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {r[1 + 2 * i], r[2 + 2 * i]};
}

// Points moved and mirrored within the int range: element points set by an
// editor, and the places of a glyph scaled far, may lie near its ends.
TPoint Moved(TPoint p, std::int64_t dx, std::int64_t dy) { return {ClampToInt(p.x + dx), ClampToInt(p.y + dy)}; }

// Doubling the centre in 64 bits avoids overflow before the clamp. With the centre at 128, x = 100
// becomes 156.
int MirroredX(int x, int centreX) { return ClampToInt(2 * std::int64_t{centreX} - x); }

double Distance(TPoint a, TPoint b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

void SavePoints32(const TPointArray& points, std::uint8_t* r)
{
    for (size_t i = 0; i < points.size(); ++i) {
        PutI16(r, 1 + 4 * static_cast<int>(i), points[i].x);
        PutI16(r, 3 + 4 * static_cast<int>(i), points[i].y);
    }
}

}  // namespace

// --- base ----------------------------------------------------------------------------

void TDrawElement::GetBounds(int& left, int& top, int& right, int& bottom) const
{
    // The box starts inside out. Without points it stays so, and merging it into another box by
    // min and max changes nothing. Using -INT_MAX rather than INT_MIN makes the two ends add up to
    // 0, so GetCenter gives (0, 0) for an empty element.
    left = top = INT_MAX;
    right = bottom = -INT_MAX;
    for (TPoint p : Points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
}

void TDrawElement::GetDrawBounds(std::uint8_t direction, TPoint centre, float scale, int offset, int& left, int& top,
                                 int& right, int& bottom) const
{
    // Works from Points, so no earlier Prepare is needed. Each point is transformed before it is
    // compared, because a box taken first and turned afterwards would not fit the turned points.
    left = top = INT_MAX;
    right = bottom = -INT_MAX;
    for (TPoint p : Points) {
        const TPoint t = TransformPoint(p, centre, direction);
        const int x = GlyphRound(static_cast<float>(t.x) * scale + static_cast<float>(offset));
        const int y = GlyphRound(static_cast<float>(t.y) * scale + static_cast<float>(offset));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
}

TPoint TDrawElement::GetCenter() const
{
    int l, t, r, b;
    GetBounds(l, t, r, b);
    // The sum is taken in 64 bits because two large coordinates could overflow an int.
    return {static_cast<int>((static_cast<long long>(l) + r) / 2), static_cast<int>((static_cast<long long>(t) + b) / 2)};
}

TPoint TDrawElement::TransformPoint(TPoint p, TPoint centre, std::uint8_t direction) const
{
    // A high nibble of 1 means mirrored. Mirroring must come before turning: the two steps do not
    // commute, so swapping them would turn the shape the opposite way.
    if (direction >> 4 == 1)
        p.x = MirroredX(p.x, centre.x);
    const int degrees = direction != 0 ? DirectionToDegrees(direction) : 0;
    // Turning by the direction: the one-point routine turns the other way.
    return degrees != 0 ? RotatePoint(p, centre, -degrees) : p;
}

TPoint TDrawElement::scaled(TPoint p, const TGlyphDrawArgs& a)
{
    // The offset is added after scaling, so it is in device units: x = 100 at scale 0.5 with
    // offset 10 lands on 60.
    return {GlyphRound(static_cast<float>(p.x) * a.ScaleX + a.OffsetX),
            GlyphRound(static_cast<float>(p.y) * a.ScaleY + a.OffsetY)};
}

void TDrawElement::transformAll(const TGlyphDrawArgs& args, const TPointArray& from, TPointArray& to) const
{
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        to[i] = scaled(TransformPoint(from[i], args.Centre, args.Direction), args);
}

void TDrawElement::Draw(TCanvas& canvas, const TGlyphDrawArgs& args)
{
    // Marks come last because they may change the pen, which would otherwise colour the shape too.
    Prepare(canvas, args);
    DrawShape(canvas);
    DrawMarks(canvas);
}

void TDrawElement::Prepare(TCanvas& canvas, const TGlyphDrawArgs& args)
{
    transformAll(args, Points, DrawPoints);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = args.Pen.Outline;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // FillKind 0 draws an outline alone, 1 hides the outline by giving it the fill colour, 2 fills
    // with the outline colour, and 3 uses both colours. A frame record whose fill byte is 0 loads
    // as 255 and reaches the default case.
    switch (FillKind) {
    case 0: canvas.Brush.Style = TBrushStyle::bsClear; break;
    case 1:
        canvas.Brush.Color = args.Pen.Fill;
        canvas.Pen.Color = canvas.Brush.Color;
        break;
    case 2: canvas.Brush.Color = canvas.Pen.Color; break;
    case 3: canvas.Brush.Color = args.Pen.Fill; break;
    default: break;  // the brush colour stays as the canvas had it
    }
    // Black-and-white drawing turns a grey outline black at half width.
    if (args.Modifiers && args.Modifiers->Has(5) && canvas.Pen.Color == kGrey) {
        // The test above sees the pen colour chosen by the switch, so a grey fill under FillKind 1
        // comes here too. Bold is not considered in this branch, and the brush keeps its colour. A
        // width of 6 becomes 3, and the result never drops below 1.
        canvas.Pen.Width = std::max(1, GlyphRound(args.PenWidth * 0.5));
        canvas.Pen.Color = 0;
    } else if (args.Pen.Bold == 1) {
        canvas.Pen.Width = ClampToInt(2 * std::int64_t{args.PenWidth});
    } else {
        canvas.Pen.Width = args.PenWidth;
    }
}

void TDrawElement::DrawHandles(TCanvas& canvas) const
{
    // The squares sit on DrawPoints, so the element must have been prepared for this canvas first.
    // The pen is left as it was.
    canvas.Brush.Color = 0x0000FF;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    const int s = Selected ? 4 : 1;
    for (TPoint p : DrawPoints) {
        const TPoint a = Moved(p, -s, -s), b = Moved(p, s, s);
        canvas.Rectangle(a.x, a.y, b.x, b.y);
    }
}

void TDrawElement::Assign(const TDrawElement& source)
{
    // Copies the state that elements have in common. Overrides call this first and add their own
    // fields when the source is of their type, which is what Clone builds on.
    Points = source.Points;
    DrawPoints = source.DrawPoints;
    Selected = source.Selected;
    FillKind = source.FillKind;
}

int TDrawElement::InsertPoints(int index, int count)
{
    // An index outside the list means "append", and a negative count inserts nothing. The index
    // really used is returned, so callers should go on with that one.
    if (index < 0 || index > static_cast<int>(Points.size()))
        index = static_cast<int>(Points.size());
    Points.insert(Points.begin() + index, static_cast<size_t>(std::max(count, 0)), TPoint{});
    return index;
}

int TDrawElement::AddPoint(TPoint p, int index)
{
    index = InsertPoints(index, 1);
    SetPoint(index, p);
    return index;
}

void TDrawElement::SetPoint(int index, TPoint p)
{
    if (index >= 0 && index < static_cast<int>(Points.size()))
        Points[static_cast<size_t>(index)] = p;
}

int TDrawElement::HitPoint(TPoint p) const
{
    // Searches from the end, so the later of two overlapping points is found. The tolerance is 2
    // glyph units on each axis, a square and not a circle.
    for (int i = static_cast<int>(Points.size()) - 1; i >= 0; --i) {
        const TPoint q = Points[static_cast<size_t>(i)];
        if (std::abs(std::int64_t{q.x} - p.x) <= 2 && std::abs(std::int64_t{q.y} - p.y) <= 2)
            return i;
    }
    return -1;
}

void TDrawElement::Move(int dx, int dy)
{
    for (TPoint& p : Points)
        p = Moved(p, dx, dy);
}

void TDrawElement::ScaleAbout(TPoint c, double factor)
{
    // Each coordinate is rounded after scaling, so repeated small steps can drift. About c = 128
    // with factor 2, x = 138 moves to 148.
    for (TPoint& p : Points)
        p = {GlyphRound((static_cast<double>(p.x) - c.x) * factor + c.x),
             GlyphRound((static_cast<double>(p.y) - c.y) * factor + c.y)};
}

void TDrawElement::RotateAbout(int angle, TPoint centre) { RotatePoints(Points, centre, angle); }

// --- lines, arcs, curves ----------------------------------------------------------------

std::unique_ptr<TDrawElement> TLine::Clone() const
{
    auto e = std::make_unique<TLine>();
    e->Assign(*this);
    return e;
}

void TLine::LoadRecord16(const std::uint8_t* r) { LoadPoints16(Points, r); }
void TLine::LoadRecord32(const std::uint8_t* r) { LoadPoints32(Points, r); }

void TLine::SaveRecord(std::uint8_t* r) const
{
    r[0] = grLine;
    SavePoints32(Points, r);
}

void TLine::DrawShape(TCanvas& canvas)
{
    canvas.MoveTo(DrawPoints[0].x, DrawPoints[0].y);
    canvas.LineTo(DrawPoints[1].x, DrawPoints[1].y);
}

std::unique_ptr<TDrawElement> TArc::Clone() const
{
    auto e = std::make_unique<TArc>();
    e->Assign(*this);
    return e;
}

void TArc::LoadRecord16(const std::uint8_t* r) { LoadPoints16(Points, r); }
void TArc::LoadRecord32(const std::uint8_t* r) { LoadPoints32(Points, r); }

void TArc::SaveRecord(std::uint8_t* r) const
{
    r[0] = grArc;
    SavePoints32(Points, r);
}

void TArc::Prepare(TCanvas& canvas, const TGlyphDrawArgs& args)
{
    // The base call sets pen and brush and fills DrawPoints; the arc itself is drawn from the
    // local copies below. Points 0 and 1 are corners of its box, points 2 and 3 mark its two ends.
    TDrawElement::Prepare(canvas, args);
    const bool mirrored = args.Direction >> 4 == 1;
    TPointArray m = Points;
    if (mirrored)
        for (TPoint& p : m)
            p.x = MirroredX(p.x, args.Centre.x);
    // Mirroring exchanges left and right, so the box is put in order again: corners 100 and 150
    // mirrored about 128 give 156 and 106, swapped to 106 and 156.
    if (m[0].x > m[1].x)
        std::swap(m[0].x, m[1].x);
    if (m[0].y > m[1].y)
        std::swap(m[0].y, m[1].y);

    TPointArray a = m;
    if (args.Direction == 0x10) {
        // Mirroring alone reverses the sense of the arc.
        std::swap(a[2], a[3]);
    } else if (args.Direction != 0) {
        const int degrees = DirectionToDegrees(args.Direction);
        a[2] = RotatePoint(m[2], args.Centre, -degrees);
        a[3] = RotatePoint(m[3], args.Centre, -degrees);
        // The box passed to the canvas is always upright, so its corners are not turned. Its
        // middle is turned instead and a new box is built around it: 100..140 by 110..130 has its
        // middle at (120, 120) and gives w = 20.
        const TPoint box{GlyphRound((static_cast<double>(m[0].x) + m[1].x) / 2.0),
                         GlyphRound((static_cast<double>(m[0].y) + m[1].y) / 2.0)};
        const TPoint b = RotatePoint(box, args.Centre, -degrees);
        // A turned arc lies on a circle as wide as its box; the normalised box
        // keeps that width positive whichever corner was stored first.
        const int w = GlyphRound((static_cast<double>(m[1].x) - m[0].x) / 2.0);
        a[0] = Moved(b, -w, -w);
        a[1] = Moved(b, w, w);
    }
    // Scaling waits until the geometry is finished in glyph units, so the circle built above
    // follows differing X and Y scales.
    for (TPoint& p : a)
        p = scaled(p, args);
    canvas.Arc(a[0].x, a[0].y, a[1].x, a[1].y, a[2].x, a[2].y, a[3].x, a[3].y);
}

std::unique_ptr<TDrawElement> TBezier::Clone() const
{
    auto e = std::make_unique<TBezier>();
    e->Assign(*this);
    return e;
}

void TBezier::LoadRecord16(const std::uint8_t* r) { LoadPoints16(Points, r); }
void TBezier::LoadRecord32(const std::uint8_t* r) { LoadPoints32(Points, r); }

void TBezier::SaveRecord(std::uint8_t* r) const
{
    r[0] = grBezier;
    SavePoints32(Points, r);
}

void TBezier::DrawShape(TCanvas& canvas) { canvas.PolyBezier(DrawPoints.data(), 4); }

void TBezier::DrawMarks(TCanvas& canvas)
{
    // For a selected curve, joins each end point to its own control point: 0 to 1 and 3 to 2.
    if (!Selected)
        return;
    canvas.Pen.Color = 0xFF0000;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.MoveTo(DrawPoints[0].x, DrawPoints[0].y);
    canvas.LineTo(DrawPoints[1].x, DrawPoints[1].y);
    canvas.MoveTo(DrawPoints[2].x, DrawPoints[2].y);
    canvas.LineTo(DrawPoints[3].x, DrawPoints[3].y);
}

// --- polygons --------------------------------------------------------------------------------

void TFilledElement::SaveRecord(std::uint8_t* r) const { r[9] = static_cast<std::uint8_t>(FillKind + 1); }

std::unique_ptr<TDrawElement> TPolygon::Clone() const
{
    auto e = std::make_unique<TPolygon>();
    e->Assign(*this);
    return e;
}

void TPolygon::loadPoints(const std::uint8_t* r, int pointSize)
{
    // Byte 1 holds the point count of the whole polygon, not of this record, and LoadedCount
    // carries the position from one record to the next. With 10 points the first record supplies 7
    // and its continuation 3, so records must be loaded in file order.
    const int total = r[1];
    // A first record starts the list over; points the run never supplies stay (0, 0).
    if (r[0] != grPolygonMore || static_cast<int>(Points.size()) != total) {
        if (r[0] != grPolygonMore)
            LoadedCount = 0;
        Points.resize(static_cast<size_t>(total), TPoint{0, 0});
    }
    // Seven points fit after the two leading bytes in both sizes: 2 + 7 * 2 = 16, and 2 + 7 * 4 =
    // 30 of 32.
    for (int k = 0; k < 7 && LoadedCount < total; ++k, ++LoadedCount) {
        const std::uint8_t* p = r + 2 + k * pointSize;
        Points[static_cast<size_t>(LoadedCount)] =
            pointSize == 4 ? TPoint{I16(p, 0), I16(p, 2)} : TPoint{p[0], p[1]};
    }
}

void TPolygon::LoadRecord16(const std::uint8_t* r) { loadPoints(r, 2); }
void TPolygon::LoadRecord32(const std::uint8_t* r) { loadPoints(r, 4); }

void TPolygon::DrawShape(TCanvas& canvas)
{
    // A record may give a count of 0, which leaves nothing to draw.
    if (!DrawPoints.empty())
        canvas.Polygon(DrawPoints.data(), static_cast<int>(DrawPoints.size()));
}

void TPolygon::Assign(const TDrawElement& source)
{
    TDrawElement::Assign(source);
    if (auto* p = dynamic_cast<const TPolygon*>(&source))
        LoadedCount = p->LoadedCount;
}

// When no edge is near enough the search gives -1, which AddPoint takes as "append".
int TPolygon::InsertPointAt(TPoint p) { return AddPoint(p, FindInsertIndex(Points, p, true)); }

int TPolygon::DeletePoint(int index)
{
    // Refuses to go below three points, the fewest that enclose an area; -1 tells the caller that
    // nothing was removed.
    if (Points.size() <= 3 || index < 0 || index >= static_cast<int>(Points.size()))
        return -1;
    Points.erase(Points.begin() + index);
    return index;
}

int FindInsertIndex(const TPointArray& points, TPoint p, bool closed)
{
    // The distance to an edge is the height of the triangle that p forms with it, from Heron's
    // area. For the edge (0, 0)-(10, 0) and p = (4, 3), the area is 15 and the height 2 * 15 / 10
    // = 3. The result is the index of the edge's end point, before which the new point belongs.
    int best = -1;
    double bestDistance = 2147483647.0;
    double bestSum = 0;
    const int n = static_cast<int>(points.size());
    // In a closed list, index 0 stands for the edge from the last point back to the first; an open
    // list has no such edge.
    for (int i = closed ? 0 : 1; i < n; ++i) {
        const TPoint from = points[static_cast<size_t>(i == 0 ? n - 1 : i - 1)];
        const TPoint to = points[static_cast<size_t>(i)];
        const double a = Distance(from, to);
        const double b = Distance(p, from);
        const double e = Distance(p, to);
        // Skips edges of no length, which would divide by zero below, and edges where p is as far
        // from one end as the edge is long, or farther.
        if (a == 0 || !(a > b && a > e))
            continue;
        const double s = (a + b + e) / 2;
        // Nearly collinear points make Heron's product dip below 0 by rounding.
        const double d = 2 * std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - e))) / a;
        // Edges 5 or more units away do not count. One nearer by more than 1 unit wins outright;
        // within 1 unit, the edge whose ends are closer to p in total wins, which settles clicks
        // near a shared corner.
        if (d < bestDistance + 1.0 && d < 5.0 && (d < bestDistance - 1.0 || b + e < bestSum)) {
            best = i;
            bestDistance = d;
            bestSum = b + e;
        }
    }
    return best;
}

// --- frames --------------------------------------------------------------------------------------

void TRotatableFrame::LoadRecord16(const std::uint8_t* r)
{
    // Old records hold a box instead of centre and radii. The centre rounds down and the radius is
    // measured to the right or bottom side, so 10..15 gives centre 12 and radius 3.
    const int left = r[1], top = r[2], right = r[3], bottom = r[4];
    Center = {(left + right) >> 1, (top + bottom) >> 1};
    RadiusX = right - Center.x;
    RadiusY = bottom - Center.y;
    FillKind = static_cast<std::uint8_t>(r[5] - 1);
    UpdatePoints();
}

void TRotatableFrame::LoadRecord32(const std::uint8_t* r)
{
    Center = {I16(r, 1), I16(r, 3)};
    RadiusX = I16(r, 5);
    RadiusY = I16(r, 7);
    // The byte is FillKind plus one. A stored 0 wraps to 255 and wraps back to 0 on saving.
    FillKind = static_cast<std::uint8_t>(r[9] - 1);
    UpdatePoints();
}

void TRotatableFrame::SaveRecord(std::uint8_t* r) const
{
    // Rectangles and ellipses replace this type byte, so they must set theirs after calling this
    // method.
    r[0] = grEllipseBox;
    PutI16(r, 1, Center.x);
    PutI16(r, 3, Center.y);
    PutI16(r, 5, RadiusX);
    PutI16(r, 7, RadiusY);
    TFilledElement::SaveRecord(r);
}

void TRotatableFrame::UpdatePoints()
{
    // The order is left, top, right, bottom. SetPoint depends on it, taking 0 and 2, and 1 and 3,
    // as opposite ends of an axis.
    Points = {Moved(Center, -std::int64_t{RadiusX}, 0), Moved(Center, 0, -std::int64_t{RadiusY}),
              Moved(Center, RadiusX, 0), Moved(Center, 0, RadiusY)};
    RotatePoints(Points, Center, Angle);
}

void TRotatableFrame::Assign(const TDrawElement& source)
{
    TDrawElement::Assign(source);
    if (auto* f = dynamic_cast<const TRotatableFrame*>(&source)) {
        Angle = f->Angle;
        Center = f->Center;
        RadiusX = f->RadiusX;
        RadiusY = f->RadiusY;
    }
}

void TRotatableFrame::SetPoint(int index, TPoint p)
{
    TDrawElement::SetPoint(index, p);
    // The centre stays put and the frame becomes symmetrical again. With centre 128 and radius 20,
    // dragging the right point from 148 to 168 makes the axis 60 long, so the radius becomes 30
    // and the sides end at 98 and 158.
    RadiusX = GlyphRound(Distance(Points[0], Points[2]) / 2);
    RadiusY = GlyphRound(Distance(Points[1], Points[3]) / 2);
    UpdatePoints();
}

void TRotatableFrame::Move(int dx, int dy)
{
    Center = Moved(Center, dx, dy);
    UpdatePoints();
}

void TRotatableFrame::RotateAbout(int angle, TPoint centre)
{
    // The remainder keeps its sign, so Angle stays between -359 and 359. The centre argument is a
    // copy, so Rotate can pass Center itself although it is assigned on the next line.
    Angle = static_cast<int>((std::int64_t{Angle} + angle) % 360);
    Center = RotatePoint(Center, centre, angle);
    TDrawElement::RotateAbout(angle, centre);
}

TRectangle::TRectangle() { Outline.LoadedCount = 4; }

std::unique_ptr<TDrawElement> TRectangle::Clone() const
{
    auto e = std::make_unique<TRectangle>();
    e->Assign(*this);
    return e;
}

void TRectangle::SaveRecord(std::uint8_t* r) const
{
    TRotatableFrame::SaveRecord(r);
    r[0] = grRectangle;
}

void TRectangle::UpdatePoints()
{
    TRotatableFrame::UpdatePoints();
    const std::int64_t rx = RadiusX, ry = RadiusY;
    // The base points are the middles of the sides; the corners needed for drawing go into
    // Outline, in order around the shape.
    Outline.Points = {Moved(Center, -rx, -ry), Moved(Center, rx, -ry), Moved(Center, rx, ry),
                      Moved(Center, -rx, ry)};
    RotatePoints(Outline.Points, Center, Angle);
}

void TRectangle::Prepare(TCanvas& canvas, const TGlyphDrawArgs& args)
{
    TRotatableFrame::Prepare(canvas, args);
    // Outline draws with its own fill and points, so both are refreshed first. RotateAbout, for
    // one, changes the angle without rebuilding the corners.
    Outline.FillKind = FillKind;
    UpdatePoints();
    Outline.Draw(canvas, args);
}

void TRectangle::Assign(const TDrawElement& source)
{
    TRotatableFrame::Assign(source);
    if (auto* r = dynamic_cast<const TRectangle*>(&source))
        Outline.Assign(r->Outline);
}

std::unique_ptr<TDrawElement> TEllipse::Clone() const
{
    auto e = std::make_unique<TEllipse>();
    e->Assign(*this);
    return e;
}

std::unique_ptr<TDrawElement> TCircle::Clone() const
{
    // The copy is a plain TEllipse. It draws and saves alike, since TCircle overrides nothing but
    // Clone.
    auto e = std::make_unique<TEllipse>();
    e->Assign(*this);
    return e;
}

void TEllipse::SaveRecord(std::uint8_t* r) const
{
    TRotatableFrame::SaveRecord(r);
    r[0] = grEllipse;
}

void TEllipse::Prepare(TCanvas& canvas, const TGlyphDrawArgs& args)
{
    TDrawElement::Prepare(canvas, args);
    Angle = DirectionToDegrees(args.Direction);
    // Without a turn, or with equal radii, the shape fits an upright box and only its centre needs
    // transforming. The box is drawn in by one unit on each side: radius 20 around 128 gives
    // 109..147.
    if (Angle == 0 || RadiusX == RadiusY) {
        const TPoint m = TransformPoint(Center, args.Centre, args.Direction);
        const std::int64_t rx = RadiusX, ry = RadiusY;
        const TPoint a = scaled(Moved(m, 1 - rx, 1 - ry), args);
        const TPoint b = scaled(Moved(m, rx - 1, ry - 1), args);
        canvas.Ellipse(a.x, a.y, b.x, b.y);
        return;
    }
    // A turned ellipse: two cubic halves around its own centre, turned about
    // the glyph's centre (without the mirror step).
    const std::int64_t k = GlyphRound(std::abs(2.0 * RadiusY) * 0.654);
    const std::int64_t rx = RadiusX;
    // Seven points make two cubic curves that share the middle one, and the last repeats the first
    // to close the shape. Such a curve reaches three quarters of its control points' height:
    // radius 20 gives k = 26 and a peak of 19.5, close to the true radius.
    TPointArray q = {Moved(Center, -rx, 0),    Moved(Center, -rx, -k), Moved(Center, rx - 1, -k),
                     Moved(Center, rx - 1, 0), Moved(Center, rx - 1, k), Moved(Center, -rx, k),
                     Moved(Center, -rx, 0)};
    for (TPoint& p : q)
        p = scaled(RotatePoint(p, args.Centre, -Angle), args);
    // Fill the closed curve itself, then draw its outline: a flood fill would
    // leak through gaps or stop at colours already on the canvas.
    if (canvas.Brush.Style == TBrushStyle::bsSolid)
        canvas.FillPolyBezier(q.data(), static_cast<int>(q.size()));
    // The outline goes over the fill so that the fill cannot cover it, and it is drawn even when
    // the brush is clear.
    canvas.PolyBezier(q.data(), static_cast<int>(q.size()));
}

}  // namespace vesk::glarvin
