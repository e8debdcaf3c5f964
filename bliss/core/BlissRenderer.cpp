/*
 * Draws a symbol by walking its chain of SYM records twice: once to find its extent, once to put
 * it on the device context. Draw measures first, because the extent decides the shift, the
 * vertical position and the returned width, then sets up a y-up mapping and runs the drawing walk.
 * MeasureItem uses the measuring walk alone. The two walks share the geometry helpers, so a change
 * to an element's shape must reach both measureElement and drawElement. The pen width travels
 * through pens_, which Draw fills before the drawing walk reads it.
 */
#include "bliss/core/BlissRenderer.h"

#include <algorithm>
#include <cmath>

#include "bliss/core/BlissPainter.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"

using namespace vesk::gfx;

namespace bliss {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The fields of an 18-byte SYM record.
struct Element {
    // The order must match the initialiser in Of. Scale is in 1/256 steps, so 256 is full size and
    // 128 is half; angle is read unsigned, the sizes signed. Several fields change meaning with
    // the type: size1 is a chain index for type 0 and a kind for type 11.
    int next, x, y, scale, variant, angle, type, size1, size2, param;
    static Element Of(const std::uint8_t* r)
    {
        return {ReadInt16(r + 1), ReadInt16(r + 3),  ReadInt16(r + 5),  ReadInt16(r + 7),
                r[9],             ReadUInt16(r + 10), r[12],             ReadInt16(r + 13),
                ReadInt16(r + 15), r[17]};
    }
    double s() const { return scale / 256.0; }
};

// The two ends of an arc of type 1 or 2 on its circle about c.
struct ArcEnds {
    Point p1, p2;
    int r;
};

ArcEnds ArcOf(Point c, int r, int sweep, int angle, bool shortened)
{
    // The arc is laid symmetrically about the positive x axis and only then turned by angle. A
    // sweep of 90 with r 100 about (0, 0) gives p1 (71, -71) and p2 (71, 71).
    Point p1 = RotatePoint({c.x + r, c.y}, c, -(sweep / 2));
    Point p2 = RotatePoint(p1, c, sweep);
    // Takes a quarter of the sweep off each end, which leaves the middle half: a sweep of 180
    // loses 45 degrees twice and keeps 90.
    if (shortened) {
        p1 = RotatePoint(p1, c, sweep / 4);
        p2 = RotatePoint(p2, c, -(sweep / 4));
    }
    return {RotatePoint(p1, c, angle), RotatePoint(p2, c, angle), r};
}

// The arc element's ends as drawn (types 1 with a partial circle, and 2).
ArcEnds ArcOfElement(const Element& e, Point c)
{
    const int r = RoundEven(e.size1 * e.s());
    if (e.type == 1) {
        // Variant 0, the whole circle, is handled by the callers as an ellipse and does not come
        // here, since its two ends would coincide.
        static constexpr int kSweeps[4] = {360, 270, 180, 90};
        return ArcOf(c, r, kSweeps[e.variant % 4], e.angle, false);
    }
    // The mask undoes the sign of ReadInt16, so the sweep counts as 0 to 65535 degrees.
    return ArcOf(c, r, e.size2 & 0xFFFF, e.angle, e.variant % 3 == 1);
}

int Quadrant(Point p, Point c)
{
    // A point on an axis belongs to the quadrant that begins there going counter-clockwise: right
    // is 1, up is 2, left is 3, down is 4. GrowByArc depends on this, and the centre itself counts
    // as 1.
    const int dx = p.x - c.x, dy = p.y - c.y;
    if (dx > 0)
        return dy >= 0 ? 1 : 4;
    if (dx < 0)
        return dy > 0 ? 2 : 3;
    return dy > 0 ? 2 : dy < 0 ? 4 : 1;
}

void GrowByArc(BlissBox& box, Point c, const ArcEnds& a)
{
    const Point p1 = a.p1, p2 = a.p2;
    const int r = a.r;
    // The arc runs counter-clockwise from p1 to p2, so the end quadrants and the order of the
    // coordinates tell whether it crosses the rightmost, lowest or highest point of the circle. If
    // it does, the limit is the centre plus or minus r, otherwise an end point. For p1 (71, -71),
    // p2 (71, 71) and r 100, l is 4 and m is 1: maxX becomes 100, minY -71 and maxY 71.
    const int l = Quadrant(p1, c), m = Quadrant(p2, c);
    const bool lRight = l == 1 || l == 4;
    const bool lLeft = l == 2 || l == 3;
    if (p2.x < p1.x)
        box.maxX = std::max(box.maxX, l > 2 ? c.x + r : p1.x);
    else
        box.maxX = std::max(box.maxX, (lRight && m == 4) || (lLeft && m > 2) ? p2.x : c.x + r);
    if (p1.y < p2.y)
        box.minY = std::min(box.minY, lRight ? p1.y : c.y - r);
    else
        box.minY = std::min(box.minY, m == 3 || (l < 3 && m == 2) ? p2.y : c.y - r);
    if (p2.y >= p1.y)
        box.maxY = std::max(box.maxY, m == 1 || (l > 2 && m == 4) ? p2.y : c.y + r);
    else
        box.maxY = std::max(box.maxY, lLeft ? p1.y : c.y + r);
}

// Corners of a rectangle (type 6, 7) or points of a triangle (type 8), rotated.
int ShapePoints(const Element& e, Point c, Point* out)
{
    const double s = e.s();
    const int a = RoundEven(e.size1 * 0.5 * s);
    // Type 6 takes both half sides from size1 and so is a square; types 7 and 8 use size2 for the
    // height. The caller's array needs room for four points.
    const int b = RoundEven((e.type == 6 ? e.size1 : e.size2) * 0.5 * s);
    int n = 0;
    if (e.type == 8) {
        out[n++] = {c.x - a, c.y - b};
        out[n++] = {c.x + a, c.y - b};
        out[n++] = {c.x, c.y + b};
    } else {
        out[n++] = {c.x - a, c.y - b};
        out[n++] = {c.x + a, c.y - b};
        out[n++] = {c.x + a, c.y + b};
        out[n++] = {c.x - a, c.y + b};
    }
    for (int i = 0; i < n; ++i)
        out[i] = RotatePoint(out[i], c, e.angle);
    return n;
}

// The arrow's points before drawing: tail (kind 0 only), tip, two barb ends; rotated.
struct Arrow {
    bool shaft;
    Point tail, tip, barb1, barb2;
};

Arrow ArrowOf(const Element& e, Point c)
{
    const int kind = e.variant % 3;
    Arrow a{};
    int h = 0;
    if (kind == 0) {
        // The scale applies to the shaft alone, not to the head. A size2 of 40 gives h 28 at any
        // scale, while a size1 of 200 at scale 128 puts tip and tail 50 units either side of the
        // centre.
        h = RoundEven(e.size2 * 0.7071067811865);
        const int l = RoundEven(e.size1 * 0.5 * e.s());
        a.shaft = true;
        a.tip = {c.x + l, c.y};
        a.tail = {c.x - l, c.y};
    } else {
        h = RoundEven(e.size2 * (kind == 1 ? 0.7071067811865 : 0.35355339059325));
        a.shaft = false;
        a.tip = {c.x + h, c.y};
        a.tail = a.tip;
    }
    // Going back h and sideways h sets the barbs at 45 degrees to the shaft. In the kinds without
    // a shaft the tip is h right of the centre, so the barb ends stand straight above and below it
    // before turning.
    a.barb1 = {a.tip.x - h, c.y + h};
    a.barb2 = {a.tip.x - h, c.y - h};
    for (Point* p : {&a.tail, &a.tip, &a.barb1, &a.barb2})
        *p = RotatePoint(*p, c, e.angle);
    return a;
}

bool IsOneOf(int code, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

void BlissBox::Grow(int x, int y)
{
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

Point RotatePoint(Point p, Point c, int degrees)
{
    if (degrees == 0)
        return p;
    // The sine and cosine are narrowed to float before use and the result is rounded to whole
    // units. Both walks turn points through this function, so they get the same coordinates.
    const float s = static_cast<float>(std::sin(degrees * kDegree));
    const float co = static_cast<float>(std::cos(degrees * kDegree));
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + RoundEven(dx * co - dy * s), c.y + RoundEven(dx * s + dy * co)};
}

// The drawing height in symbol units: 656 at 100 percent, 1312 at 50 and 328 at 200. More percent
// means fewer units in the same box, hence a larger symbol. A size of 0 would divide by zero, so
// callers refuse sizes of 0 or less first.
int BlissRenderer::UnitHeight(int sizePercent) { return RoundEven(100.0 / sizePercent * 656.0); }

int BlissRenderer::PenWidthFor(int h, int height, int minPenWidth)
{
    // u is the whole number of symbol units in one device unit. With h 656 and height 43 it is 16,
    // so the usual 16-unit pen would be 1 wide; a minimum of 2 raises it to 32 units. When u is 0
    // the drawing is enlarged and 16 is kept, which also avoids dividing by zero.
    const int u = height > 0 ? (h + 32) / height : 0;
    if (minPenWidth > 0 && u > 0 && 16 / u < minPenWidth)
        return u * minPenWidth;
    return 16;
}

int BlissRenderer::Draw(DeviceContext& dc, int number, const BlissPlacement& pl)
{
    if (pl.width <= 0 || pl.height <= 0 || pl.sizePercent <= 0)
        return 0;
    DcSaver saved(dc);
    BlissPlacement place = pl;
    if (options_.intoDeviceUnits && dc.GetMapMode() != MM_TEXT) {
        // The viewport origin and extent set further down are in device units, so the box is
        // converted while the caller's mapping still holds. Normalizing is needed because a
        // mapping with y upwards swaps top and bottom.
        Rect r{pl.x, pl.y, pl.x + pl.width, pl.y + pl.height};
        dc.LPtoDP(&r);
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        r = r.Normalized();
        place.x = r.left;
        place.y = r.top;
        place.width = r.Width();
        place.height = r.Height();
        if (place.width <= 0 || place.height <= 0)
            return 0;
    }
    // Read before any pen is selected here, while the current pen is still the caller's.
    const COLORREF ink =
        options_.inkOfSelectedPen && dc.GetCurrentPen() ? dc.GetCurrentPen()->color() : RGB(0, 0, 0);

    const bool drawable = data_.SymbolRecord(number) != nullptr;
    const int first = drawable ? data_.FirstElement(number) : 0;
    BlissBox box;
    if (drawable) {
        Measure(first, 0, 0, box);
        box.maxX += 16;
        box.minY -= 8;
        box.maxY += 8;
    } else {
        // A number without a drawable record still gets a box, because the guides below need a
        // vertical position.
        box = {0, 128, 512};
    }

    // The box height covers h + 32 units, a margin of 16 at top and bottom, and m is the box width
    // in the same units without its margins. At 100 percent a box of 200 by 100 gives h 656 and m
    // 1344.
    const int h = UnitHeight(place.sizePercent);
    const int m = RoundEven(static_cast<double>(place.width) / place.height * (h + 32) - 32);
    // o is the distance from the inner left edge to x = 0, and shift moves the symbol against that
    // origin. Left and right placement both keep 24 units to the box edge; in the centre case with
    // m 1344, x = 0 lies at 688 of 1376 units.
    int o = 8, shift = 0;
    if (place.right) {
        o = m - 8;
        shift = -box.maxX;
    } else if (place.centre) {
        o = m / 2;
        shift = -(box.maxX / 2);
    }
    // t is the height of the inner top edge above y = 0. Alignment 0 puts the symbol's top there
    // and 1 puts its middle at half height. Other values fix y = 0 at 128 units above the inner
    // bottom, whatever the symbol's extent, so symbols of one size share a base line.
    int t = 0;
    if (place.alignV == 0)
        t = box.maxY;
    else if (place.alignV == 1)
        t = h / 2 + (box.maxY + box.minY) / 2;
    else
        t = h - 128;

    // As in GDI, the extents count only after the mode is set, and the window extent has to come
    // before the viewport extent. The negative y extent turns y upwards.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(h + 32, -(h + 32));
    dc.SetViewportExt(place.height, place.height);
    // Ties the box's top left corner to the point 16 units outside the inner area, which gives the
    // margin on those two sides.
    dc.SetWindowOrg(-(o + 16), t + 16);
    dc.SetViewportOrg(place.x, place.y);
    dc.SetArcDirection(AD_COUNTERCLOCKWISE);

    BlissPainter painter(dc, ink);
    // The guides come first so that the symbol lies over them. Above one device unit per symbol
    // unit they become small squares, since single pixels would be hard to see.
    if (place.guides)
        DrawGuides(painter, -o, m - o, t - h, t, static_cast<double>(place.height) / (h + 32) > 1.0 ? 2 : 0);

    if (drawable) {
        // Must be stored before DrawChain: small circles and indicators read pens_.penWidth during
        // the walk.
        pens_.penWidth = PenWidthFor(h, place.height, pens_.minPenWidth);
        ScopedSelect<PenPtr> pen(dc, CreatePen(PS_SOLID, pens_.penWidth, ink));
        ScopedSelect<BrushPtr> brush(dc, DeviceContext::GetStockBrush(NULL_BRUSH));
        DrawChain(painter, first, shift, 0);
    }
    if (box.maxX == 0)
        return 0;
    // Converts the extent back to device units: a maxX of 344 at h 656 in a height of 100 gives
    // 50.
    return RoundEven(static_cast<double>(place.height) / (h + 32) * box.maxX);
}

bool BlissRenderer::MeasureItem(int number, int referenceHeight, int sizePercent, int& width, int& height) const
{
    width = height = 0;
    if (!data_.SymbolRecord(number) || sizePercent <= 0)
        return false;
    BlissBox box;
    Measure(data_.FirstElement(number), 0, 0, box);
    box.maxX += 16 + 32;
    box.minY -= 8 + 16;
    box.maxY += 8 + 16;
    // Uses the same scale as Draw, with the margins added to the box. At 100 percent and a
    // reference height of 344 one symbol unit is 0.5, so a padded maxX of 248 gives a width of
    // 124.
    const double unit = static_cast<double>(referenceHeight) / (UnitHeight(sizePercent) + 32);
    width = RoundEven(unit * box.maxX);
    height = RoundEven(unit * (box.maxY - box.minY));
    return width > 0;
}

void BlissRenderer::Measure(int index, int ox, int oy, BlissBox& box) const
{
    Walk walk{data_.ElementCount()};
    measureChain(index, ox, oy, box, 0, walk);
}

void BlissRenderer::DrawChain(BlissPainter& p, int index, int ox, int oy) const
{
    Walk walk{data_.ElementCount()};
    drawChain(p, index, ox, oy, 0, walk);
}

// A damaged file may chain back on itself: no walk visits more elements
// than the file holds, and sub-symbols nest at most kMaxDepth deep.
void BlissRenderer::measureChain(int index, int ox, int oy, BlissBox& box, int depth, Walk& walk) const
{
    while (index > 0 && walk.left > 0) {
        const std::uint8_t* rec = data_.Element(index);
        if (!rec)
            return;
        // Counted before the element is handled, because a sub-symbol walks on with the same
        // budget.
        --walk.left;
        measureElement(rec, ox, oy, box, depth, walk);
        index = ReadInt16(rec + 1);
    }
}

void BlissRenderer::drawChain(BlissPainter& p, int index, int ox, int oy, int depth, Walk& walk) const
{
    while (index > 0 && walk.left > 0) {
        const std::uint8_t* rec = data_.Element(index);
        if (!rec)
            return;
        --walk.left;
        drawElement(p, rec, ox, oy, depth, walk);
        index = ReadInt16(rec + 1);
    }
}

void BlissRenderer::measureElement(const std::uint8_t* rec, int ox, int oy, BlissBox& box, int depth,
                                   Walk& walk) const
{
    const Element e = Element::Of(rec);
    const int X = ox + e.x, Y = oy + e.y;
    const Point c{X, Y};
    switch (e.type) {
    // size1 is the first SYM index of another chain, placed at this element's position. The
    // element's own scale and angle are not passed down, and at the depth limit the sub-symbol is
    // left out while the chain goes on.
    case 0:
        if (depth < kMaxDepth)
            measureChain(e.size1, X, Y, box, depth + 1, walk);
        break;
    case 1:
        if (e.variant % 4 == 0) {
            const int r = RoundEven(e.s() * e.size1);
            box.maxX = std::max(box.maxX, X + r);
            box.minY = std::min(box.minY, Y - r);
            box.maxY = std::max(box.maxY, Y + r);
        } else {
            GrowByArc(box, c, ArcOfElement(e, c));
        }
        break;
    case 2:
        GrowByArc(box, c, ArcOfElement(e, c));
        break;
    case 3: {
        // 0 stays 0 and other values repeat in fours, so 5 counts as 1. Forms 1 and 2 lie flat,
        // the others stand upright. The limit of 32 comes from the arcs in drawElement: a radius
        // of 80 less the 48 by which the centre is offset.
        const int q = e.param == 0 ? 0 : ((e.param - 1) % 4) + 1;
        const bool flat = q == 1 || q == 2;
        box.maxX = std::max(box.maxX, X + (flat ? 128 : 32));
        box.minY = std::min(box.minY, Y - (flat ? 32 : 128));
        box.maxY = std::max(box.maxY, Y + (flat ? 32 : 128));
        break;
    }
    case 4: {
        const int half = RoundEven(e.size1 * 0.5 * e.s());
        const Point a = RotatePoint({X - half, Y}, c, e.angle), b = RotatePoint({X + half, Y}, c, e.angle);
        box.Grow(a.x, a.y);
        box.Grow(b.x, b.y);
        break;
    }
    case 5: {
        const Arrow a = ArrowOf(e, c);
        if (a.shaft)
            box.Grow(a.tail.x, a.tail.y);
        for (Point q : {a.tip, a.barb1, a.barb2})
            box.Grow(q.x, q.y);
        break;
    }
    case 6:
    case 7:
    case 8: {
        Point pts[4];
        const int n = ShapePoints(e, c, pts);
        for (int i = 0; i < n; ++i)
            box.Grow(pts[i].x, pts[i].y);
        break;
    }
    case 9: {
        const int d = RoundEven(e.size1 * e.s()) / 2;
        box.maxX = std::max(box.maxX, X + d);
        box.maxY = std::max(box.maxY, Y + d);
        break;
    }
    case 10: {
        const int code = e.param;
        // Characters count with fixed cells that ignore the element's scale: 64 or 96 wide, 128 or
        // 192 high, and 64 below the base line for the codes in the second list.
        const bool wide = IsOneOf(code, {'G', 'M', 'O', 'Q', 'W', 216, 223});
        box.maxX = std::max(box.maxX, X + (wide ? 96 : 64));
        if (IsOneOf(code, {44, 103, 106, 112, 113, 121, 131, 162, 199, 223, 231, 255}))
            box.minY = std::min(box.minY, Y - 64);
        const bool tall = IsOneOf(code, {196, 197, 201, 209, 214, 220, 229, 241});
        box.maxY = std::max(box.maxY, Y + (tall ? 192 : 128));
        break;
    }
    case 11: {
        const int kind = e.size1 & 0xFF;
        // Here scale is the indicator's size itself, not a factor. With a at 64 the right edge is
        // X + 32, but X + 72 for kind 1 and X + 96 for kind 2, which both carry a dot beside the
        // V.
        const int a = e.scale, d = a / 2;
        box.maxX = std::max(box.maxX, X + (kind == 1 ? a + 8 : kind == 2 ? a + d : d));
        box.maxY = std::max(box.maxY, Y + d + (kind == 1 || kind == 2 ? 8 : 0));
        break;
    }
    default:
        break;
    }
}

void BlissRenderer::drawElement(BlissPainter& p, const std::uint8_t* rec, int ox, int oy, int depth,
                                Walk& walk) const
{
    const Element e = Element::Of(rec);
    const int X = ox + e.x, Y = oy + e.y;
    const Point c{X, Y};
    switch (e.type) {
    case 0:
        if (depth < kMaxDepth)
            drawChain(p, e.size1, X, Y, depth + 1, walk);
        break;
    case 1:
        if (e.variant % 4 == 0) {
            const int r = RoundEven(e.size1 * e.s());
            // A circle thinner than the pen would leave its centre open.
            if (r < pens_.penWidth)
                p.Pixel(X, Y);
            ScopedSelect<BrushPtr> hollow(p.dc(), DeviceContext::GetStockBrush(NULL_BRUSH));
            p.Ellipse(X - r, Y + r, X + r, Y - r);
        } else {
            const ArcEnds a = ArcOfElement(e, c);
            p.CircleArc(c, a.r, a.p1, a.p2);
        }
        break;
    case 2: {
        const ArcEnds a = ArcOfElement(e, c);
        p.CircleArc(c, a.r, a.p1, a.p2);
        break;
    }
    case 3: {
        const int q = e.param == 0 ? 0 : ((e.param - 1) % 4) + 1;
        switch (q) {
        case 1:
            // The centres lie 64 along and 48 across from the middle, and 64, 48 and 80 form a
            // right triangle, so both arcs pass exactly through (X, Y). Form 1 rises on the left
            // and dips on the right; form 2 is its mirror image, and forms 3 and default are the
            // upright pair.
            p.CircleArc({X - 64, Y - 48}, 80, {X, Y}, {X - 128, Y});
            p.CircleArc({X + 64, Y + 48}, 80, {X, Y}, {X + 128, Y});
            break;
        case 2:
            p.CircleArc({X + 64, Y - 48}, 80, {X + 128, Y}, {X, Y});
            p.CircleArc({X - 64, Y + 48}, 80, {X - 128, Y}, {X, Y});
            break;
        case 3:
            p.CircleArc({X + 48, Y + 64}, 80, {X, Y + 128}, {X, Y});
            p.CircleArc({X - 48, Y - 64}, 80, {X, Y - 128}, {X, Y});
            break;
        default:
            p.CircleArc({X - 48, Y + 64}, 80, {X, Y}, {X, Y + 128});
            p.CircleArc({X + 48, Y - 64}, 80, {X, Y}, {X, Y - 128});
            break;
        }
        break;
    }
    case 4: {
        const int half = RoundEven(e.size1 * 0.5 * e.s());
        const Point a = RotatePoint({X - half, Y}, c, e.angle), b = RotatePoint({X + half, Y}, c, e.angle);
        p.Line(a.x, a.y, b.x, b.y);
        break;
    }
    case 5: {
        const Arrow a = ArrowOf(e, c);
        if (a.shaft)
            p.Line(a.tip.x, a.tip.y, a.tail.x, a.tail.y);
        p.Line(a.barb1.x, a.barb1.y, a.tip.x, a.tip.y);
        // Goes on from the tip, where the line before it ended; swapping that line's ends would
        // break the head.
        p.dc().LineTo(a.barb2.x, a.barb2.y);
        break;
    }
    case 6:
    case 7:
    case 8: {
        Point pts[4];
        const int n = ShapePoints(e, c, pts);
        // Names the side to leave open, 0 for none. Before turning, side 1 is the bottom one, and
        // a rectangle goes on with right, top and left. A skipped side is still moved along, so
        // the next one starts at its proper corner.
        const int skip = e.type == 8 ? e.variant % 4 : e.variant % 5;
        DeviceContext& dc = p.dc();
        dc.MoveTo(pts[0]);
        for (int side = 1; side <= n; ++side) {
            const Point to = pts[side % n];
            if (side == skip)
                dc.MoveTo(to);
            else
                dc.LineTo(to);
        }
        break;
    }
    case 9: {
        const int size = RoundEven(e.size1 * e.s());
        const int g = size / 2, q = size / 4;
        // The lower curve belongs to an ellipse 4g wide to each side, centred 3g beyond the middle
        // line, where its height has fallen to the square root of 7 over 4. The factor is the
        // inverse of that, so the curve meets the tip: size 128 gives f 145, and 145 times 0.661
        // is the 96 units from cy down to Y - 64.
        const int f = RoundEven((size - q) * 1.511857892037);
        const int cy = Y + q;
        // The lower curves run from the tip up to the lobes: taken the other
        // way round, counter-clockwise, they would circle the whole wide ellipse.
        p.Arc(X, Y + g, X + g, Y, {X + g, cy}, {X, cy});
        p.Arc(X - 7 * g, cy + f, X + g, cy - f, {X, Y - g}, {X + g, cy});
        // An odd variant stops after the right half.
        if (e.variant % 2 == 0) {
            p.Arc(X - g, Y + g, X, Y, {X, cy}, {X - g, cy});
            p.Arc(X - g, cy + f, X + 7 * g, cy - f, {X - g, cy}, {X, Y - g});
        }
        break;
    }
    case 10:
        DrawCharacter(p, e.param, X, Y, e.s());
        break;
    case 11:
        DrawIndicator(p, X, Y, e.scale, e.size1 & 0xFF);
        break;
    default:
        break;
    }
}

void BlissRenderer::DrawCharacter(BlissPainter& p, int code, int X, int Y, double s) const
{
    if (!data_.Font().Loaded())
        return;
    // Scales the strokes of the characters drawn here. Dot radii and the middle line at X + 32
    // stay fixed, and DrawGlyph is not given the scale at all.
    auto n = [s](int v) { return RoundEven(v * s); };
    switch (code) {
    case 33:
        p.Dot(X + 32, Y, 12);
        p.Line(X + 32, Y + n(32), X + 32, Y + n(128));
        break;
    case 44:
        p.Dot(X + 32, Y, 16);
        p.Line(X + 36, Y, X + 36, Y - 16);
        p.dc().LineTo(X + 24, Y - 32);
        break;
    case 46:
        p.Dot(X + 32, Y, 16);
        break;
    case 48: {
        // The centre is at Y + ry, so the ellipse stands on the base line at any scale and is 128
        // high at full scale.
        const int rx = n(32), ry = 2 * n(32);
        p.Ellipse(X + 32 - rx, Y + ry + ry, X + 32 + rx, Y + ry - ry);
        break;
    }
    case 49:
        p.Line(X + 32, Y, X + 32, Y + n(128));
        p.Line(X + 32 - n(24), Y, X + 32 + n(24), Y);
        p.Line(X + 32 - n(24), Y + n(128) - n(32), X + 32, Y + n(128));
        break;
    case 63: {
        p.Dot(X + 32, Y, 12);
        const Point centre{X + 32, Y + n(96)};
        const int r = n(32);
        // From the lowest point counter-clockwise to the leftmost: three quarters of a circle,
        // open at the lower left. At full scale it ends at Y + 64, where the stem below begins.
        p.CircleArc(centre, r, {centre.x, centre.y - r}, {centre.x - r, centre.y});
        p.Line(X + 32, Y + n(32), X + 32, Y + n(64));
        break;
    }
    default:
        data_.Font().DrawGlyph(p, code, X, Y);
        break;
    }
}

void BlissRenderer::DrawIndicator(BlissPainter& p, int x, int y, int a, int kind) const
{
    const int H = a / 2, Q = a / 4;
    DeviceContext& dc = p.dc();
    // Indicators use half the symbol's pen width, 8 units for the usual 16.
    ScopedSelect<PenPtr> pen(dc, CreatePen(PS_SOLID, pens_.penWidth / 2, p.ink()));
    // Outlines only, whatever brush the caller left selected.
    ScopedSelect<BrushPtr> brush(dc, DeviceContext::GetStockBrush(NULL_BRUSH));
    auto V = [&](int vx) {
        p.Line(vx - H, y + H, vx, y - H);
        dc.LineTo(vx + H, y + H);
    };
    auto bow = [&](int bx, int side) {
        // The centre lies H to one side, so a radius of H times the square root of 2 passes
        // through both ends and gives a quarter circle. Side 1 bulges to the left, side 0 to the
        // right.
        const int r = RoundEven(H * 1.414213562373);
        if (side == 1)
            p.CircleArc({bx + H, y}, r, {bx, y + H}, {bx, y - H});
        else
            p.CircleArc({bx - H, y}, r, {bx, y - H}, {bx, y + H});
    };
    auto hook = [&](int hx) {
        p.Dot(hx, y - H, 6);
        p.Line(hx, y, hx, y - Q);
        p.CircleArc({hx, y + Q}, Q, {hx, y}, {hx - Q, y + Q});
    };
    switch (kind) {
    case 0: V(x); break;
    case 1: V(x - H); p.Dot(x + a, y + H, 12); break;
    case 2: p.Dot(x - a, y + H, 12); V(x + H); break;
    case 3:
        p.Line(x - H, y - H, x, y + H);
        dc.LineTo(x + H, y - H);
        break;
    case 4: bow(x, 0); break;
    case 5: bow(x, 1); break;
    case 6: hook(x); break;
    case 7: hook(x - Q); bow(x + Q, 0); break;
    case 8: bow(x - Q, 1); hook(x + Q); break;
    case 9:
        p.Line(x - H, y + H, x + H, y);
        dc.LineTo(x - H, y - H);
        break;
    case 10:
        p.Line(x + H, y + H, x - H, y);
        dc.LineTo(x + H, y - H);
        break;
    case 11:
        p.Line(x - H, y - H, x + H, y - H);
        dc.LineTo(x + H, y + H);
        dc.LineTo(x - H, y + H);
        dc.LineTo(x - H, y - H);
        break;
    case 12:
        p.Line(x - H, y - H, x + H, y + H);
        p.Line(x + H, y - H, x - H, y + H);
        break;
    case 13:
        p.Ellipse(x - H - Q, y + H, x + Q, y - H);
        p.Ellipse(x - Q, y + H, x + H + Q, y - H);
        break;
    // The bows turn their backs to each other: with a at 64 they stand at x - 24 and x + 24 and
    // come as near as x - 11 and x + 11.
    case 14: bow(x + a / 8 - H, 0); bow(x + H - a / 8, 1); break;
    default: break;
    }
}

void BlissRenderer::DrawGuides(BlissPainter& p, int xl, int xr, int yb, int yt, int d)
{
    DeviceContext& dc = p.dc();
    PenPtr oldPen;
    BrushPtr oldBrush;
    if (d > 0) {
        oldPen = dc.SelectObject(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        oldBrush = dc.SelectObject(CreateSolidBrush(RGB(0, 0, 0)));
    }
    auto row = [&](int y, int spacing) {
        auto dot = [&](int x) {
            if (d <= 0)
                dc.SetPixel(x, y, RGB(0, 0, 0));
            else
                dc.Rectangle(x - d, y + d, x + d + 1, y - d - 1);
        };
        // The middle dot is drawn on its own so that the two loops do not repeat it. In a very
        // narrow box 0 can lie outside xl to xr, hence the test here and in both loops.
        if (0 >= xl && 0 <= xr)
            dot(0);
        for (int x = spacing; x <= xr; x += spacing)
            if (x >= xl)
                dot(x);
        for (int x = -spacing; x >= xl; x -= spacing)
            if (x <= xr)
                dot(x);
    };
    // Rows lie 32 units apart, densest at 0 and 256 with a dot every 16 units. Of the others, even
    // rows such as 64 have one every 32 and odd rows such as 96 one every 64.
    for (int y = 0; y <= yt; y += 32)
        row(y, y == 0 || y == 256 ? 16 : (y / 32) % 2 == 0 ? 32 : 64);
    // The sign is turned before the remainder is taken, because in C++ the remainder of a negative
    // odd row would be -1 and would not match 1.
    for (int y = -32; y >= yb; y -= 32)
        row(y, (-y / 32) % 2 == 1 ? 64 : 32);
    if (oldPen)
        dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}

}  // namespace bliss
