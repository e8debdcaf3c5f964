// Drawing and extents of the Bliss shape elements.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/components/Canvas.h"
#include "symboldb/kinds/blisselements/BlissElements.h"

namespace vesk::glarvin {

namespace {

// A grid point offset by the target's DX, DY and mapped, not turned.
TGridPoint Mapped(const TBlissDrawTarget& t, int x, int y) { return MapPoint(t, {x + t.dx, y + t.dy}); }

void MoveTo(TCanvas& c, TGridPoint p) { c.MoveTo(p.x, p.y); }
void LineTo(TCanvas& c, TGridPoint p) { c.LineTo(p.x, p.y); }

// The first two points are opposite corners of the ellipse's box, the last two the start and end
// of the arc. Callers order them so that the arc runs counterclockwise as seen on the grid.
void Arc(TCanvas& c, TGridPoint b1, TGridPoint b2, TGridPoint s, TGridPoint e)
{
    c.Arc(b1.x, b1.y, b2.x, b2.y, s.x, s.y, e.x, e.y);
}

// Grid y grows upward, so Top is the largest y and Bottom the smallest, the reverse of a pixel
// rectangle. The list must hold at least one point, since the first one seeds the box.
TRect BoxOf(std::initializer_list<TGridPoint> points)
{
    TRect r{points.begin()->x, points.begin()->y, points.begin()->x, points.begin()->y};
    for (TGridPoint p : points) {
        r.Left = std::min(r.Left, p.x);
        r.Right = std::max(r.Right, p.x);
        r.Top = std::max(r.Top, p.y);
        r.Bottom = std::min(r.Bottom, p.y);
    }
    return r;
}

// Scale is in 256ths: 256 is full size, 128 is half.
double ScaleOf(int scale) { return scale / 256.0; }

}  // namespace

// Flips the y axis, as grid y grows upward and canvas y downward: y = 512 lands on the top edge of
// the target rectangle. With f = 0.5 the point (100, 412) goes 50 pixels right of and 50 below its
// corner. The target's dx and dy are not added here, so callers add them first.
TGridPoint MapPoint(const TBlissDrawTarget& target, TGridPoint p)
{
    return {BlissRound(p.x * target.f) + target.rect.Left, BlissRound((512 - p.y) * target.f) + target.rect.Top};
}

// Positive angles turn counterclockwise on the grid: (10, 0) about (0, 0) by 90 degrees becomes
// (0, 10). The result is rounded to whole grid units, so chained turns can each add a rounding
// error.
TGridPoint RotatePoint(TGridPoint centre, TGridPoint p, int degrees)
{
    if (degrees == 0)
        return p;
    const double a = degrees * std::numbers::pi / 180.0;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {BlissRound(dx * std::cos(a) - dy * std::sin(a)) + centre.x,
            BlissRound(dx * std::sin(a) + dy * std::cos(a)) + centre.y};
}

// The clear brush keeps closed shapes as outlines. Pen colour and width are left as the caller set
// them, and the changed styles are not put back afterwards.
void TBlissElement::beginDraw(const TBlissDrawTarget& target)
{
    target.canvas.Brush.Style = TBrushStyle::bsClear;
    target.canvas.Pen.Style = TPenStyle::psSolid;
}

// Adds the target offset to both the centre and the point, so the shape turns about its own X, Y
// wherever it is shifted, and maps to pixels last.
TGridPoint TBlissElement::place(const TBlissDrawTarget& target, int x, int y) const
{
    const TGridPoint centre{X + target.dx, Y + target.dy};
    return MapPoint(target, RotatePoint(centre, {x + target.dx, y + target.dy}, Angle));
}

// --- line ----------------------------------------------------------------------

void TBlissLine::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    // Half the scaled length on each side of X: Length 100 at Scale 128 gives 25.
    const int h = BlissRound(Length / 2.0 * ScaleOf(Scale));
    MoveTo(target.canvas, place(target, X - h, Y));
    LineTo(target.canvas, place(target, X + h, Y));
}

// Extents, here and in the other GetBounds methods, are in the element's own grid units, without
// the target's offset or mapping.
void TBlissLine::GetBounds(TRect& r)
{
    const int h = BlissRound(Length / 2.0 * ScaleOf(Scale));
    r = BoxOf({RotatePoint({X, Y}, {X - h, Y}, Angle), RotatePoint({X, Y}, {X + h, Y}, Angle)});
}

// --- rectangle, square, triangle ---------------------------------------------------

void TBlissRectangle::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    const int a = BlissRound(Width / 2.0 * ScaleOf(Scale));
    const int b = BlissRound(Height / 2.0 * ScaleOf(Scale));
    // The first corner is repeated at the end so that side i runs from corner i - 1 to corner i
    // and the loop needs no wrap-around.
    const TGridPoint corners[5] = {place(target, X - a, Y - b), place(target, X + a, Y - b),
                                   place(target, X + a, Y + b), place(target, X - a, Y + b),
                                   place(target, X - a, Y - b)};
    MoveTo(target.canvas, corners[0]);
    // Side i is left open when the variant names it: 1 bottom, 2 right, 3 top, 4 left.
    for (int side = 1; side <= 4; ++side) {
        // Moving instead of drawing keeps the pen position right for the next side. A variant
        // outside 1 to 4 names no side, so the rectangle is closed.
        if (side == Variant)
            MoveTo(target.canvas, corners[side]);
        else
            LineTo(target.canvas, corners[side]);
    }
}

// The variant can be ignored: with one side open, the other three still touch all four corners.
// The box is taken after turning, so it grows for a slanted rectangle.
void TBlissRectangle::GetBounds(TRect& r)
{
    const int a = BlissRound(Width / 2.0 * ScaleOf(Scale));
    const int b = BlissRound(Height / 2.0 * ScaleOf(Scale));
    const TGridPoint c{X, Y};
    r = BoxOf({RotatePoint(c, {X - a, Y - b}, Angle), RotatePoint(c, {X + a, Y - b}, Angle),
               RotatePoint(c, {X + a, Y + b}, Angle), RotatePoint(c, {X - a, Y + b}, Angle)});
}

void TBlissTriangle::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    const int a = BlissRound(Width / 2.0 * ScaleOf(Scale));
    const int b = BlissRound(Height / 2.0 * ScaleOf(Scale));
    // The apex sits above the middle of the base. Side 1 is the base, 2 the right and 3 the left
    // edge, and a matching Variant leaves that one open.
    const TGridPoint corners[4] = {place(target, X - a, Y - b), place(target, X + a, Y - b), place(target, X, Y + b),
                                   place(target, X - a, Y - b)};
    MoveTo(target.canvas, corners[0]);
    for (int side = 1; side <= 3; ++side) {
        if (side == Variant)
            MoveTo(target.canvas, corners[side]);
        else
            LineTo(target.canvas, corners[side]);
    }
}

// As with the rectangle, an open side does not shrink the box, because the two remaining sides
// reach all three corners.
void TBlissTriangle::GetBounds(TRect& r)
{
    const int a = BlissRound(Width / 2.0 * ScaleOf(Scale));
    const int b = BlissRound(Height / 2.0 * ScaleOf(Scale));
    const TGridPoint c{X, Y};
    r = BoxOf({RotatePoint(c, {X - a, Y - b}, Angle), RotatePoint(c, {X + a, Y - b}, Angle),
               RotatePoint(c, {X, Y + b}, Angle)});
}

// --- arcs and circles -----------------------------------------------------------------

int TBlissCircleArc::radius() const { return BlissRound(Radius * ScaleOf(Scale)); }

// Without a target the ends are in the element's own coordinates, as GetBounds needs them; with
// one they include its offset but are not yet mapped to pixels.
void TBlissCircleArc::arcEnds(const TBlissDrawTarget* target, TGridPoint& start, TGridPoint& end) const
{
    const int dx = target ? target->dx : 0;
    const int dy = target ? target->dy : 0;
    const TGridPoint c{X + dx, Y + dy};
    // The arc is centred on the positive x axis before Angle is applied. A Sweep of 180 runs from
    // -90 to 90 degrees, and the pulled-in variant from -45 to 45.
    start = RotatePoint(c, {c.x + radius(), c.y}, -BlissRound(Sweep / 2.0));
    end = RotatePoint(c, start, Sweep);
    if (Variant != 0) {
        // The pulled-in variant leaves a quarter of the sweep off each end.
        start = RotatePoint(c, start, BlissRound(Sweep / 4.0));
        end = RotatePoint(c, end, -BlissRound(Sweep / 4.0));
    }
    start = RotatePoint(c, start, Angle);
    end = RotatePoint(c, end, Angle);
}

void TBlissCircleArc::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    const int r = radius();
    TGridPoint s, e;
    arcEnds(&target, s, e);
    // The box of the whole circle needs no turning; Angle affects just the two end points. The y
    // flip makes X - r, Y + r the upper left corner in pixels.
    const TGridPoint b1 = Mapped(target, X - r, Y + r);
    const TGridPoint b2 = Mapped(target, X + r, Y - r);
    const TGridPoint ms = MapPoint(target, s);
    const TGridPoint me = MapPoint(target, e);
    target.canvas.Arc(b1.x, b1.y, b2.x + 1, b2.y + 1, ms.x + 1, ms.y + 1, me.x + 1, me.y + 1);
}

namespace {

// Numbers the quadrants counterclockwise from the upper right. A point on an axis belongs to the
// quadrant that begins there: right gives 1, up 2, left 3 and down 4, while the centre itself
// gives 1. GetBounds relies on this to tell which way the arc is heading at an end point.
int Quadrant(TGridPoint centre, TGridPoint p)
{
    const int dx = p.x - centre.x;
    const int dy = p.y - centre.y;
    if (dx > 0)
        return dy >= 0 ? 1 : 4;
    if (dx < 0)
        return dy > 0 ? 2 : 3;
    return dy > 0 ? 2 : (dy < 0 ? 4 : 1);
}

}  // namespace

void TBlissCircleArc::GetBounds(TRect& r)
{
    TGridPoint s, e;
    arcEnds(nullptr, s, e);
    const int rad = radius();
    const int L = X - rad, T = Y + rad, R = X + rad, B = Y - rad;
    const int qS = Quadrant({X, Y}, s);
    const int qE = Quadrant({X, Y}, e);
    // Running counterclockwise, the arc moves left in the upper half and right in the lower half.
    // So the end lying further left is the true left limit if the arc starts there in the lower
    // half or stops there in the upper half; otherwise it passes the circle's leftmost point and
    // the limit is set one unit beyond. The other three sides follow the same rule. For radius 100
    // about (0, 0) with Sweep 180 and Angle 0, the result is Left 0, Right 101, Bottom -100 and
    // Top 101.
    r.Left = e.x > s.x ? (qS >= 3 ? s.x : L - 1) : (qE < 3 ? e.x : L - 1);
    r.Right = s.x > e.x ? (qS < 3 ? s.x : R + 1) : (qE >= 3 ? e.x : R + 1);
    r.Bottom = e.y > s.y ? ((qS == 1 || qS == 4) ? s.y : B - 1) : ((qE == 2 || qE == 3) ? e.y : B - 1);
    r.Top = s.y > e.y ? ((qS == 2 || qS == 3) ? s.y : T + 1) : ((qE == 1 || qE == 4) ? e.y : T + 1);
}

// Runs the arc code for a partial circle: variants 1, 2 and 3 become sweeps of 270, 180 and 90
// degrees. Variant must be in that range, as it indexes the table. It is set to 0 during the call
// because arcEnds would otherwise pull both ends in; Sweep keeps its new value afterwards.
template <typename F>
void TBlissCircle::asArc(F&& f)
{
    static constexpr int kSweeps[3] = {270, 180, 90};
    Sweep = kSweeps[Variant - 1];
    const int saved = Variant;
    Variant = 0;
    f();
    Variant = saved;
}

void TBlissCircle::Draw(const TBlissDrawTarget& target)
{
    if (Variant >= 1 && Variant <= 3) {
        asArc([&] { TBlissCircleArc::Draw(target); });
        return;
    }
    beginDraw(target);
    TCanvas& canvas = target.canvas;
    const int r = radius();
    // Radii are compared in grid units after scaling, so the choice between ring and dot does not
    // depend on the target's size.
    if (r >= 16) {
        const TGridPoint b1 = Mapped(target, X - r, Y + r);
        const TGridPoint b2 = Mapped(target, X + r, Y - r);
        canvas.Ellipse(b1.x, b1.y, b2.x, b2.y);
        return;
    }
    // Too small to see as a ring: a dot, filled when the pen is thin.
    const TGridPoint c = Mapped(target, X, Y);
    // The dot's half width is in pixels and follows the pen. A pen of 12 gives an outline of half
    // width 3; a pen of 4 gives 1, which is raised to 2 and filled in the pen's colour.
    int w = BlissRound(canvas.Pen.Width / 4.0);
    const bool fill = w < 2;
    if (fill) {
        w = 2;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = canvas.Pen.Color;
    }
    canvas.Ellipse(c.x - w, c.y - w, c.x + w, c.y + w);
    // Back to the clear brush that beginDraw set, so that shapes drawn next are not filled.
    if (fill)
        canvas.Brush.Style = TBrushStyle::bsClear;
}

void TBlissCircle::GetBounds(TRect& r)
{
    if (Variant >= 1 && Variant <= 3) {
        asArc([&] { TBlissCircleArc::GetBounds(r); });
        return;
    }
    // A dot is reported with a radius of 16, so even the smallest circle has an extent of 32 by
    // 32.
    const int rad = radius() < 16 ? 16 : radius();
    r = {X - rad, Y + rad, X + rad, Y - rad};
}

// --- arrow -------------------------------------------------------------------------------

void TBlissArrow::points(TGridPoint& tip, TGridPoint& tail, TGridPoint& barb1, TGridPoint& barb2) const
{
    const int s = BlissRound(Shaft / 2.0 * ScaleOf(Scale));
    // The barbs lean at 45 degrees, so each runs Head * 0.7071 back and the same distance
    // sideways; variant 2 halves that. A Head of 64 gives 45, or 23 for variant 2. Scale acts on
    // the shaft alone.
    const int d = BlissRound((Variant == 2 ? std::numbers::sqrt2 / 4 : std::numbers::sqrt2 / 2) * Head);
    // Without a shaft the tip moves to X + d, which puts the barb ends exactly at X.
    tip = Variant == 0 ? TGridPoint{X + s, Y} : TGridPoint{X + d, Y};
    tail = {X - s, Y};
    barb1 = {tip.x - d, tip.y - d};
    barb2 = {tip.x - d, tip.y + d};
}

void TBlissArrow::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    TGridPoint tip, tail, barb1, barb2;
    points(tip, tail, barb1, barb2);
    TCanvas& c = target.canvas;
    // The shaft belongs to variant 0; the other variants are a bare arrowhead.
    if (Variant == 0) {
        MoveTo(c, place(target, tip.x, tip.y));
        LineTo(c, place(target, tail.x, tail.y));
    }
    MoveTo(c, place(target, barb2.x, barb2.y));
    LineTo(c, place(target, tip.x, tip.y));
    LineTo(c, place(target, barb1.x, barb1.y));
}

void TBlissArrow::GetBounds(TRect& r)
{
    TGridPoint tip, tail, barb1, barb2;
    points(tip, tail, barb1, barb2);
    const TGridPoint c{X, Y};
    tip = RotatePoint(c, tip, Angle);
    tail = RotatePoint(c, tail, Angle);
    barb1 = RotatePoint(c, barb1, Angle);
    barb2 = RotatePoint(c, barb2, Angle);
    // The tail counts just where the shaft is drawn, otherwise the box would cover empty space.
    r = Variant == 0 ? BoxOf({tail, tip, barb1, barb2}) : BoxOf({tip, barb1, barb2});
}

// --- heart ---------------------------------------------------------------------------------

void TBlissHeart::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    TCanvas& c = target.canvas;
    const int s = BlissRound(ScaleOf(Scale) * Size);
    const int h = s / 2;
    const int q = s / 4;
    // The lower curve lies on an ellipse centred at X - 3h with half width 4h, so at X it is 3/4
    // of the way out and has fallen by sqrt(7)/4 of its half height. The factor 1.511857892 is 4 /
    // sqrt(7), which makes that fall s - q and brings the curve to the bottom point Y - h.
    const int k = BlissRound((s - q) * 1.511857892);
    const auto m = [&](int x, int y) { return Mapped(target, x, y); };
    Arc(c, m(X, Y + h), m(X + h, Y), m(X + h, Y + q), m(X, Y + q));
    Arc(c, m(X - 7 * h, Y + q + k), m(X + h, Y + q - k), m(X, Y - h), m(X + h, Y + q));
    // The right half is drawn for every variant; the mirrored left half is added for variant 0.
    if (Variant == 0) {
        Arc(c, m(X - h, Y + h), m(X, Y), m(X, Y + q), m(X - h, Y + q));
        Arc(c, m(X - h, Y + q + k), m(X + 7 * h, Y + q - k), m(X - h, Y + q), m(X, Y - h));
    }
}

void TBlissHeart::GetBounds(TRect& r)
{
    // For variant 1 the box starts at X, because that half heart has nothing to the left of its
    // axis.
    r = {Variant == 1 ? X : X - Scale / 2, Y + Scale / 2, X + Scale / 2, Y - Scale / 2};
}

// --- wave ----------------------------------------------------------------------------------

void TBlissWave::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    TCanvas& c = target.canvas;
    struct ArcSpec {
        int b1x, b1y, b2x, b2y, sx, sy, ex, ey;
    };
    // Each arc is given by two box corners, a start and an end, relative to X, Y. The circles have
    // radius 80: the first one is centred at (-64, -48), passes through (0, 0) and (-128, 0), and
    // rises to -48 + 80 = 32. That is where the limits of 128 and 32 in GetBounds come from. Scale
    // and Angle do not enter.
    static constexpr ArcSpec kArcs[4][2] = {
        {{-144, 32, 16, -128, 0, 0, -128, 0}, {-16, 128, 144, -32, 0, 0, 128, 0}},
        {{-16, 32, 144, -128, 128, 0, 0, 0}, {-144, 128, 16, -32, -128, 0, 0, 0}},
        {{-32, 144, 128, -16, 0, 128, 0, 0}, {-128, 16, 32, -144, 0, -128, 0, 0}},
        {{-128, 144, 32, -16, 0, 0, 0, 128}, {-32, 16, 128, -144, 0, 0, 0, -128}},
    };
    // Directions 1 to 3 select the first three rows; any other value takes the last.
    const int row = (Direction >= 1 && Direction <= 3) ? Direction - 1 : 3;
    // The upright wave of the last row meets the canvas's arc one unit further out.
    const int nudge = row == 3 ? 1 : 0;
    for (const ArcSpec& a : kArcs[row]) {
        const TGridPoint b1 = Mapped(target, X + a.b1x, Y + a.b1y);
        const TGridPoint b2 = Mapped(target, X + a.b2x, Y + a.b2y);
        const TGridPoint s = Mapped(target, X + a.sx, Y + a.sy);
        const TGridPoint e = Mapped(target, X + a.ex, Y + a.ey);
        c.Arc(b1.x, b1.y, b2.x + nudge, b2.y + nudge, s.x + nudge, s.y + nudge, e.x + nudge, e.y + nudge);
    }
}

void TBlissWave::GetBounds(TRect& r)
{
    // Directions 1 and 2 lie flat, the others stand upright, so the two half sizes trade places.
    if (Direction == 1 || Direction == 2)
        r = {X - 128, Y + 32, X + 128, Y - 32};
    else
        r = {X - 32, Y + 128, X + 32, Y - 128};
}

// --- indicator -------------------------------------------------------------------------------

namespace {

// Kind 2 mirrors kind 1 (a V beside a dot) and kind 19 draws the arrow of
// kinds 16 and 17: each is as wide as its twin, so the extent holds the mark.
constexpr int kIndicatorWidths[25] = {64, 128, 128, 64, 32, 32, 64, 64, 64, 64, 64, 64, 64,
                                      64, 64, 64, 128, 128, 128, 128, 192, 192, 64, 128, 64};

// Draws the parts from which Draw composes an indicator, at offsets from a centre. The centre
// passed in already includes the target's dx and dy, so m() must not add them again. It keeps a
// reference to the target and is meant to live no longer than the Draw call.
class IndicatorPainter {
public:
    IndicatorPainter(const TBlissDrawTarget& t, int cx, int cy, int h, int h4)
        : t_(t), c_(t.canvas), cx_(cx), cy_(cy), h_(h), h4_(h4)
    {
    }

    TGridPoint m(int x, int y) const { return MapPoint(t_, {cx_ + x, cy_ + y}); }

    void lines(std::initializer_list<std::pair<int, int>> points)
    {
        bool first = true;
        for (auto [x, y] : points) {
            if (first)
                MoveTo(c_, m(x, y));
            else
                LineTo(c_, m(x, y));
            first = false;
        }
    }
    void v(int x, int y) { lines({{x - h_, y + h_}, {x, y - h_}, {x + h_, y + h_}}); }
    void dot(int x, int y)
    {
        // The whole brush is saved, since both style and colour change and the shapes after the
        // dot must stay unfilled.
        const TBrush saved = c_.Brush;
        c_.Brush.Style = TBrushStyle::bsSolid;
        c_.Brush.Color = c_.Pen.Color;
        // With a thin pen the dot is sized in pixels by the pen, so it does not vanish on a small
        // target; otherwise it spans 8 grid units.
        if (c_.Pen.Width < 3) {
            const TGridPoint p = m(x, y);
            const int w = c_.Pen.Width;
            c_.Ellipse(p.x - w, p.y - w, p.x + w, p.y + w);
        } else {
            const TGridPoint b1 = m(x - 4, y + 4);
            const TGridPoint b2 = m(x + 4, y - 4);
            c_.Ellipse(b1.x, b1.y, b2.x, b2.y);
        }
        c_.Brush = saved;
    }
    void hook(int x, int y)
    {
        dot(x, y - h_);
        lines({{x, y}, {x, y - h4_}});
        // The arc starts at the top of the stem and runs counterclockwise over the right and the
        // top to the left side, three quarters of a round. With h_ = 32 and h4_ = 16 it is a
        // circle of radius 16 centred 16 above y.
        Arc(c_, m(x - h4_, y + h_), m(x + h4_, y), m(x, y), m(x - h4_, y + h4_));
    }
    void bow(int x, int y, int side)
    {
        // e is the radius sqrt(2) * h_ of a circle centred h_ to one side of x, so the curve
        // passes through (x, y - h_) and (x, y + h_) as a quarter circle. For h_ = 32 it is 45,
        // and side 0 bulges 45 - 32 = 13 to the right of x; the other side mirrors it.
        const int e = BlissRound(std::sqrt(0.5) * 2 * h_);
        if (side == 0)
            Arc(c_, m(x - h_ - e, y + e), m(x + e - h_, y - e), m(x, y - h_), m(x, y + h_));
        else
            Arc(c_, m(x + h_ - e, y + e), m(x + h_ + e, y - e), m(x, y + h_), m(x, y - h_));
    }
    void rectangle(int x1, int y1, int x2, int y2)
    {
        // Callers give the lower left corner first; the y values are swapped so that the canvas
        // gets the upper left one.
        const TGridPoint a = m(x1, y2);
        const TGridPoint b = m(x2, y1);
        c_.Rectangle(a.x, a.y, b.x, b.y);
    }
    void ellipse(int x1, int y1, int x2, int y2)
    {
        const TGridPoint a = m(x1, y1);
        const TGridPoint b = m(x2, y2);
        c_.Ellipse(a.x, a.y, b.x, b.y);
    }

private:
    const TBlissDrawTarget& t_;
    TCanvas& c_;
    int cx_, cy_, h_, h4_;
};

}  // namespace

void TBlissIndicator::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    // These must be set before the painter is built, which copies h_ and h4_. Only the v, hook and
    // bow shapes follow them; the offsets written in the cases are fixed grid units.
    h_ = Scale / 2;
    h4_ = Scale / 4;
    h8_ = Scale / 8;
    TCanvas& c = target.canvas;
    const int penWidth = c.Pen.Width;
    // Indicators use half the pen, rounded up, so 5 becomes 3 and 1 stays 1. The original width is
    // restored after the switch, which is why the cases break rather than return.
    c.Pen.Width = (penWidth + 1) / 2;
    IndicatorPainter p(target, X + target.dx, Y + target.dy, h_, h4_);
    switch (Kind) {
    case 0: p.v(0, 0); break;
    case 1: p.v(-32, 0); p.dot(32, 32); break;
    case 2: p.dot(-32, 32); p.v(32, 0); break;
    case 3: p.lines({{-32, -32}, {0, 32}, {32, -32}}); break;
    case 4: p.bow(0, 0, 0); break;
    case 5: p.bow(0, 0, 1); break;
    case 6: p.hook(0, 0); break;
    case 7: p.hook(-16, 0); p.bow(16, 0, 0); break;
    case 8: p.hook(-16, 0); p.bow(32, 0, 1); break;
    case 9: p.lines({{-32, 32}, {32, 0}, {-32, -32}}); break;
    case 10: p.lines({{32, 32}, {-32, 0}, {32, -32}}); break;
    case 11: p.rectangle(-32, -32, 32, 32); break;
    case 12: p.lines({{-32, -32}, {32, 32}}); p.lines({{32, -32}, {-32, 32}}); break;
    case 13: p.ellipse(-48, 32, 16, -32); p.ellipse(-16, 32, 48, -32); break;
    case 14: p.bow(-24, 0, 0); p.bow(24, 0, 1); break;
    case 15: break;
    case 16: p.lines({{0, 32}, {-64, 0}, {0, -32}}); p.bow(32, 0, 0); break;
    case 17: p.lines({{0, 32}, {-64, 0}, {0, -32}}); p.bow(32, 0, 1); break;
    case 18:
        p.rectangle(-72, -32, -8, 32);
        p.lines({{8, -32}, {72, 32}});
        p.lines({{72, -32}, {8, 32}});
        break;
    case 19: p.lines({{0, 32}, {-64, 0}, {0, -32}}); p.hook(32, 0); break;
    case 20: p.lines({{-32, 32}, {-96, 0}, {-32, -32}}); p.hook(0, 0); p.bow(32, 0, 0); break;
    case 21: p.lines({{-32, 32}, {-96, 0}, {-32, -32}}); p.hook(0, 0); p.bow(48, 0, 1); break;
    case 22: p.lines({{-32, -32}, {32, 32}}); break;
    case 23:
        p.lines({{-72, -32}, {-8, 32}});
        p.lines({{-8, -32}, {-72, 32}});
        p.lines({{8, -32}, {72, 32}});
        break;
    case 24: p.bow(0, 0, 0); p.dot(32, 32); break;
    default: break;  // kinds beyond the table draw nothing
    }
    c.Pen.Width = penWidth;
}

void TBlissIndicator::GetBounds(TRect& r)
{
    // The width comes from the table and does not follow Scale, while the height does. Kind 20 is
    // 192 wide, so its box reaches X - 96, the tip of its arrow. Kinds past the table get 64.
    const int w = Kind < 25 ? kIndicatorWidths[Kind] : 64;
    r = {X - w / 2, Y + Scale / 2, X + w / 2, Y - Scale / 2};
}

// --- characters and strings --------------------------------------------------------------------

void TBlissChar::drawDot(const TBlissDrawTarget& target) const
{
    // A temporary circle of radius 128 * 8 / 256 = 4 falls below the limit of 16, so TBlissCircle
    // draws it as a dot that follows the pen width.
    TBlissCircle dot;
    dot.X = X + CharWidth / 2;
    dot.Y = Y;
    dot.Scale = 8;
    dot.Radius = 128;
    dot.Draw(target);
}

// Some punctuation and the digits 0 and 1 are built from lines and arcs, which follow Scale; every
// other character goes to drawText, which uses a font and takes its size from CharHeight.
void TBlissChar::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    TCanvas& c = target.canvas;
    const double s = ScaleOf(Scale);
    const auto line = [&](int x1, int y1, int x2, int y2) {
        MoveTo(c, Mapped(target, x1, y1));
        LineTo(c, Mapped(target, x2, y2));
    };
    switch (Char) {
    case '.':
        drawDot(target);
        return;
    case ',':
        drawDot(target);
        line(X + 36, Y, X + 36, Y - 16);
        line(X + 36, Y - 16, X + 24, Y - 32);
        return;
    case '!':
        drawDot(target);
        line(X + CharWidth / 2, Y + BlissRound(CharHeight / 4.0 * s), X + CharWidth / 2, Y + BlissRound(CharHeight * s));
        return;
    case '?': {
        // The margin on each side keeps a scaled bow centred in the character cell: Scale 128 with
        // CharWidth 64 gives 32 / 2 = 16, and full size gives 0.
        const int m = BlissRound((256 - Scale) / 256.0 * CharWidth) / 2;
        Arc(c, Mapped(target, X + m, Y + BlissRound(CharHeight * s)),
            Mapped(target, X + CharWidth - m, Y + BlissRound(CharHeight / 2.0 * s)),
            Mapped(target, X + CharWidth / 2, Y + BlissRound(CharHeight / 2.0 * s)),
            Mapped(target, X + m, BlissRound(Y + 3 * CharHeight / 4.0 * s)));
        line(X + BlissRound(CharWidth / 2.0), Y + BlissRound(CharWidth / 2.0 * s), X + BlissRound(CharWidth / 2.0),
             Y + BlissRound(CharHeight / 2.0 * s));
        drawDot(target);
        return;
    }
    case '0':
    case '1': {
        // The new height is stored in the element, so later calls, GetBounds included, work with
        // 128 as well.
        if (CharHeight == 64)
            CharHeight = 128;
        // A scale of 0 or below has no smaller size to centre: no offset.
        const int o = Scale > 0 && Scale < 256 ? CharWidth / (2 * (256 / Scale)) : 0;
        if (Char == '0') {
            const TGridPoint b1 = Mapped(target, X + o, Y);
            const TGridPoint b2 = Mapped(target, X + o + BlissRound(CharWidth * s), Y + BlissRound(CharHeight * s));
            c.Ellipse(b1.x, b1.y, b2.x, b2.y);
        } else {
            // The digit 1 is a stem 32 units in, a flag that starts 32 units below the top, and a
            // foot 64 units long, all scaled.
            const int a = BlissRound(32 * s);
            line(X + o + a, Y, X + o + a, Y + BlissRound(CharHeight * s));
            line(X + o, Y + BlissRound((CharHeight - 32) * s), X + o + a, Y + BlissRound(CharHeight * s));
            line(X + o, Y, X + o + BlissRound(64 * s), Y);
        }
        return;
    }
    default:
        drawText(target);
    }
}

namespace {

// Kept as doubles so that the ratios taken from them are not cut off by integer division.
struct FontMetrics {
    double ht, de, il, el;
};

FontMetrics MetricsOf(TCanvas& c)
{
    const gfx::TEXTMETRIC tm = c.TextMetrics();
    return {static_cast<double>(tm.tmHeight), static_cast<double>(tm.tmDescent),
            static_cast<double>(tm.tmInternalLeading), static_cast<double>(tm.tmExternalLeading)};
}

// A factor from font metrics; 1 when the font has no height to measure.
double Safe(double numerator, double denominator) { return denominator != 0 ? numerator / denominator : 0; }

// Codes from 256 up do not fit the single-byte text and appear as a question mark.
CString CharText(std::uint16_t ch) { return CString(static_cast<char>(ch < 256 ? ch : '?'), 1); }

}  // namespace

void TBlissChar::drawText(const TBlissDrawTarget& target)
{
    TCanvas& c = target.canvas;
    const TFont saved = c.Font;
    c.Font.Name = "Arial";
    c.Font.Style = 0;
    c.Font.Color = c.Pen.Color;
    const FontMetrics m = MetricsOf(c);
    // The share of the font height left after descent and internal leading. With height 100,
    // descent 20 and leading 10 it is 0.7, and dividing by it enlarges the font until the glyph
    // itself, not its cell, has the wanted height.
    const double body = 1 - Safe(m.de, m.ht) - Safe(m.il, m.ht);
    c.Font.SetHeight(-BlissRound(CharHeight * target.f * 0.94 / (body != 0 ? body : 1)));
    c.Font.Pitch = TFontPitch::fpFixed;
    const CString text = CharText(Char);
    // Text is placed by the top of its cell, so the start is raised by the internal leading in
    // proportion to the body: with leading 10 and body 70 the cell top is CharHeight * 80 / 70
    // above Y. The ratios measured before the resize are reused.
    TGridPoint top = MapPoint(target, {X + CharWidth / 2 + target.dx,
                                       BlissRound(Y + target.dy + CharHeight * (1 + Safe(m.il, m.ht - m.de - m.il)))});
    // Measured after the font was resized, so the character is centred with its final width.
    top.x -= c.TextWidth(text) / 2;
    const bool wasTransparent = c.SetTransparent(true);
    c.TextOut(top.x, top.y, text);
    c.SetTransparent(wasTransparent);
    c.Font = saved;
}

void TBlissChar::GetBounds(TRect& r) { r = {X, Y + CharHeight / 2, X + CharWidth, Y - CharHeight / 2}; }

void TBlissString::Draw(const TBlissDrawTarget& target)
{
    beginDraw(target);
    TCanvas& c = target.canvas;
    const TFont saved = c.Font;
    c.Font.Name = "Arial";
    c.Font.Style = 0;
    c.Font.Color = c.Pen.Color;
    // A fixed height gives metrics from which the body share can be worked out, whatever size the
    // canvas font had before.
    c.Font.SetHeight(100);
    FontMetrics m = MetricsOf(c);
    const double body = 1 - Safe(m.de, m.ht) - Safe(m.il, m.ht);
    c.Font.SetHeight(BlissRound(CharHeight * target.f / (body != 0 ? body : 1)) + c.Pen.Width);
    // Measured again because the position below uses the metrics of the resized font, this time
    // with the external leading as well.
    m = MetricsOf(c);
    CString text;
    for (std::uint16_t ch : Text)
        text += CharText(ch);
    TGridPoint p = MapPoint(
        target, {X + target.dx, BlissRound(Y + target.dy + CharHeight * (1 + Safe(m.il + m.el, m.ht - m.de - m.il)))});
    // Moves the text left by the pen width and up by half of it, matching the pen width that was
    // added to the font height.
    p.x -= c.Pen.Width;
    p.y -= c.Pen.Width / 2;
    const bool wasTransparent = c.SetTransparent(true);
    c.TextOut(p.x, p.y, text);
    c.SetTransparent(wasTransparent);
    c.Font = saved;
}

void TBlissString::GetBounds(TRect& r)
{
    const int n = static_cast<int>(Text.size());
    // An estimate from the character count, not from the font: each character takes 1.25 times
    // CharWidth, with 32 units between neighbours. Three characters of width 64 give 240 + 64 =
    // 304.
    r = {X, Y + CharHeight, BlissRound(X + n * CharWidth * 1.25 + (n - 1) * 32), Y};
}

}  // namespace vesk::glarvin
