#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>

#include "platform/gfx/BrushRows.h"
#include "platform/gfx/DrawCost.h"
#include "platform/gfx/FloodFill.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Parallelogram.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Scan.h"
#include "platform/gfx/WideStroke.h"
#include "platform/gfx/TurnedText.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

namespace {

using scan::Figure;
using scan::FPoint;

// Mask values while one shape is being drawn; the pen wins over the fill so
// that every pixel is written once (XOR and invert stay reversible).
enum : std::uint8_t { kNone = 0, kFill = 1, kPenOn = 2, kPenGap = 3 };

// Dash patterns of one-pixel pens, in pixels: on, off, on, off …
const std::vector<int>& DashPattern(int style)
{
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst)
{
    // The code minus one is the truth table over (pen, destination) bits:
    // bit 3 for (1,1), bit 2 for (1,0), bit 1 for (0,1), bit 0 for (0,0).
    unsigned t = static_cast<unsigned>(rop - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 8) r |= pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 1) r |= ~pen & ~dst;
    return r & 0x00FFFFFF;
}

std::uint32_t Rop3(DWORD rop, std::uint32_t pat, std::uint32_t src, std::uint32_t dst)
{
    unsigned t = (rop >> 16) & 0xFF;
    switch (t) {
    case 0xCC: return src;
    case 0xF0: return pat;
    case 0x55: return ~dst & 0x00FFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0x00FFFFFF;
    default: break;
    }
    // Bit index = pattern × 4 + source × 2 + destination.
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i)))
            continue;
        std::uint32_t p = (i & 4) ? pat : ~pat;
        std::uint32_t s = (i & 2) ? src : ~src;
        std::uint32_t d = (i & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return r & 0x00FFFFFF;
}

struct IPoint {
    int x, y;
};

IPoint Floor(FPoint p) { return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))}; }

// The box the points span, grown from `box`; an empty box is left > right.
scan::Box Bounds(std::span<const FPoint> pts, scan::Box box = {1e300, 1e300, -1e300, -1e300})
{
    for (const FPoint& q : pts) {
        box.left = std::min(box.left, q.x);
        box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x);
        box.bottom = std::max(box.bottom, q.y);
    }
    return box;
}

}  // namespace

struct RasterBackend::Impl {
    struct PathFigure {
        scan::PathFigure pieces;  // flattened when the path is drawn
        bool closed = false;
    };
    bool inPath = false;
    std::vector<PathFigure> path;
    bool figureOpen = false;
    // The fonts drawn with so far: realising one costs the first text drawn with it.
    std::set<std::pair<std::vector<std::uint8_t>, int>> fontsUsed;
};

namespace {

// Draws one call onto the surface with the state that applies.
class Painter {
public:
    Painter(RasterSurface& s, const DcState& st, std::uint64_t& work) : s_(s), st_(st), work_(work)
    {
        clipL_ = 0;
        clipT_ = 0;
        clipR_ = s.width();
        clipB_ = s.height();
        if (st.clip) {
            Rect box = st.clip->GetRgnBox();
            clipIsBox_ = st.clip->Kind() == SIMPLEREGION;
            clipBox_ = box;
            clipL_ = std::max(clipL_, box.left);
            clipT_ = std::max(clipT_, box.top);
            clipR_ = std::min(clipR_, box.right);
            clipB_ = std::min(clipB_, box.bottom);
        }
    }

    IPoint dev(Point l) const
    {
        Point d = st_.map.toDevice(l);
        return {d.x, d.y};
    }
    // A logical point as the centre of its device pixel.
    FPoint devCentre(Point l) const
    {
        Point d = st_.map.toDevice(l);
        return {d.x + 0.5, d.y + 0.5};
    }
    Rect devRect(const Rect& r) const
    {
        Point a = st_.map.toDevice({r.left, r.top});
        Point b = st_.map.toDevice({r.right, r.bottom});
        return Rect{a.x, a.y, b.x, b.y}.Normalized();
    }

    int penWidth() const
    {
        // Width 0 is one pixel at any scale; other widths are logical units
        // and grow and shrink with the mapping, never below one pixel.
        const Pen& p = *st_.pen;
        if (p.width() <= 0)
            return 1;
        return std::clamp(st_.map.widthToDevice(p.width()), 1, 1 << 20);
    }
    bool hasPen() const { return st_.pen && !st_.pen->isNull(); }
    // Work done outside the painter's own loops (glyphs, flood fills).
    void addWork(std::uint64_t units) { work_ += units; }

    // Whether a shape's device box reaches far beyond the surface. Such
    // shapes are cut to what the pen can reach of the surface before they are
    // flattened; nearer ones keep every point of their whole flattening where
    // it can reach. Measured from the surface, never the clip, so a shape
    // draws the same inside the clip whether it is clipped or not. A path
    // keeps the margin of the pen it was built with as well: the wider of
    // the two decides.
    bool farBeyond(double l, double t, double r, double b) const
    {
        const double m = 2.0 * (s_.width() + s_.height()) + 256 + std::max(penWidth(), builtPen_);
        return l < -m || t < -m || r > s_.width() + m || b > s_.height() + m;
    }
    // Where such shapes are cut: finely flattened near the surface, to half a
    // pixel as far out as the pen can reach in from.
    scan::Cut cutBox() const
    {
        const double w = s_.width(), h = s_.height(), g = penWidth() + 4.0;
        return {{-4, -4, w + 4, h + 4}, {-g, -g, w + g, h + g}};
    }
    // A thin dashed pen counts the pixels of every step, off the surface as
    // well, to keep its dashes in phase: it gets every point.
    bool needsEveryPoint() const
    {
        return hasPen() && penWidth() <= 1 && !DashPattern(st_.pen->style()).empty();
    }
    // Whether the outline of a shape drawn on its own in the box may come
    // within the pen's reach of the surface. One that passes by, or goes
    // round the whole of it, puts no pen pixel on it: a dashed pen then
    // needs none of its points for the dash's phase, and its fill is the
    // same from the points near the surface. Inside is what lies within
    // `inside` boxes; the margin holds the flattening's chords and the
    // points' rounding to pixels.
    bool outlineMayReach(double l, double t, double r, double b, std::initializer_list<scan::Box> inside,
                         bool elliptic) const
    {
        const scan::Box reach = cutBox().reach;
        if (std::max(l, r) < reach.left || std::min(l, r) > reach.right || std::max(t, b) < reach.top ||
            std::min(t, b) > reach.bottom)
            return false;
        const double margin = 2 + 1e-6 * std::max(std::abs(r - l), std::abs(b - t));
        for (const scan::Box& in : inside) {
            if (elliptic) {
                const double cx = (in.left + in.right) / 2, cy = (in.top + in.bottom) / 2;
                const double rx = std::abs(in.right - in.left) / 2 - margin, ry = std::abs(in.bottom - in.top) / 2 - margin;
                if (rx <= 0 || ry <= 0)
                    continue;
                bool all = true;
                for (double x : {reach.left, reach.right})
                    for (double y : {reach.top, reach.bottom})
                        all = all && ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry) < 1;
                if (all)
                    return false;
            } else if (std::min(in.left, in.right) + margin < reach.left && std::max(in.left, in.right) - margin > reach.right &&
                       std::min(in.top, in.bottom) + margin < reach.top && std::max(in.top, in.bottom) - margin > reach.bottom) {
                return false;
            }
        }
        return true;
    }
    // `alone`: the shape is drawn on its own, not as part of a path's figure,
    // whose dash goes on into what follows it.
    Figure ellipse(double l, double t, double r, double b, bool alone = false) const
    {
        if (farBeyond(l, t, r, b))
            return scan::EllipseFigureIn(cutBox(), l, t, r, b);
        if (needsEveryPoint() && !(alone && !outlineMayReach(l, t, r, b, {{l, t, r, b}}, true)))
            return scan::EllipseFigure(l, t, r, b);
        return scan::EllipseFigureNear(cutBox().reach, l, t, r, b);
    }
    Figure roundRect(double l, double t, double r, double b, double cw, double ch, bool alone = false) const
    {
        if (farBeyond(l, t, r, b))
            return scan::RoundRectFigureIn(cutBox(), l, t, r, b, cw, ch);
        // Within a rounded rectangle: the two rectangles its corners leave
        // whole (corners as large as the box at most).
        const double hx = std::min(std::abs(cw), std::abs(r - l)) / 2, hy = std::min(std::abs(ch), std::abs(b - t)) / 2;
        const double l0 = std::min(l, r), r0 = std::max(l, r), t0 = std::min(t, b), b0 = std::max(t, b);
        if (needsEveryPoint() &&
            !(alone && !outlineMayReach(l, t, r, b, {{l0, t0 + hy, r0, b0 - hy}, {l0 + hx, t0, r0 - hx, b0}}, false)))
            return scan::RoundRectFigure(l, t, r, b, cw, ch);
        return scan::RoundRectFigureNear(cutBox().reach, l, t, r, b, cw, ch);
    }
    Figure arc(const scan::Box& box, FPoint s, FPoint e, bool clockwise) const
    {
        if (farBeyond(box.left, box.top, box.right, box.bottom))
            return scan::ArcFigureIn(cutBox(), box.left, box.top, box.right, box.bottom, s, e, clockwise);
        if (needsEveryPoint())
            return scan::ArcFigure(box.left, box.top, box.right, box.bottom, s, e, clockwise);
        return scan::ArcFigureNear(cutBox().reach, box.left, box.top, box.right, box.bottom, s, e, clockwise);
    }
    void appendBezier(Figure& out, FPoint p0, FPoint p1, FPoint p2, FPoint p3) const
    {
        const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
        const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
        if (farBeyond(l, t, r, b))
            scan::AppendBezierIn(cutBox(), out, p0, p1, p2, p3);
        else if (needsEveryPoint())
            scan::AppendBezier(out, p0, p1, p2, p3);
        else
            scan::AppendBezierNear(cutBox().reach, out, p0, p1, p2, p3);
    }
    // A path's figure flattened for the pen and surface of the call that
    // draws it.
    Figure flatten(const scan::PathFigure& pieces)
    {
        using Kind = scan::PathPiece::Kind;
        Figure f;
        for (const scan::PathPiece& piece : pieces) {
            builtPen_ = piece.builtPen;
            switch (piece.kind) {
            case Kind::Point: f.push_back(piece.a); break;
            case Kind::Bezier:
                if (f.empty())
                    f.push_back(piece.a);
                appendBezier(f, f.back(), piece.a, piece.b, piece.c);
                break;
            case Kind::Ellipse: {
                Figure e = ellipse(piece.box.left, piece.box.top, piece.box.right, piece.box.bottom);
                f.insert(f.end(), e.begin(), e.end());
                break;
            }
            case Kind::RoundRect: {
                Figure e = roundRect(piece.box.left, piece.box.top, piece.box.right, piece.box.bottom, piece.cw, piece.ch);
                f.insert(f.end(), e.begin(), e.end());
                break;
            }
            case Kind::Arc: {
                Figure e = arc(piece.box, piece.a, piece.b, piece.clockwise);
                f.insert(f.end(), e.begin(), e.end());
                break;
            }
            }
        }
        builtPen_ = 0;
        return f;
    }
    bool hasBrush() const { return st_.brush && !st_.brush->isNull(); }

    // --- mask over the shape's bounding box -----------------------------------
    void beginMask(int l, int t, int r, int b)
    {
        mx0_ = std::max(l, clipL_);
        my0_ = std::max(t, clipT_);
        mx1_ = std::min(r, clipR_);
        my1_ = std::min(b, clipB_);
        // Compared before subtracted: a clip far off the surface leaves its
        // left edge a whole int away from a shape's right one. Once ordered,
        // both lie on the surface.
        mw_ = mx1_ > mx0_ ? mx1_ - mx0_ : 0;
        const int mh = my1_ > my0_ ? my1_ - my0_ : 0;
        mask_.assign(static_cast<std::size_t>(mw_) * static_cast<std::size_t>(mh), kNone);
        work_ += mask_.size() / 8 + 1;
        penRuns_.clear();
        dashIndex_ = 0;
        dashLeft_ = -1;
    }
    void beginMaskFor(const std::vector<Figure>& figures)
    {
        scan::Box box{1e18, 1e18, -1e18, -1e18};
        for (const Figure& f : figures)
            box = Bounds(f, box);
        const double l = box.left, t = box.top, r = box.right, b = box.bottom;
        if (l > r) {
            beginMask(0, 0, 0, 0);
            return;
        }
        int grow = penWidth() / 2 + 2;
        auto clampI = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        beginMask(clampI(std::floor(l)) - grow, clampI(std::floor(t)) - grow, clampI(std::ceil(r)) + grow,
                  clampI(std::ceil(b)) + grow);
    }
    std::uint8_t* maskAt(int x, int y)
    {
        if (x < mx0_ || x >= mx1_ || y < my0_ || y >= my1_)
            return nullptr;
        return &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_) + static_cast<std::size_t>(x - mx0_)];
    }

    void fillFigures(const std::vector<Figure>& figures, int fillMode)
    {
        commitPen();
        if (!hasBrush() || mask_.empty())
            return;
        countFill(figures);
        scan::Fill(figures, fillMode, mx0_, my0_, mx1_, my1_, [&](int y, int x0, int x1) {
            std::uint8_t* row = maskAt(x0, y);
            for (int x = x0; x < x1; ++x, ++row)
                if (*row == kNone)
                    *row = kFill;
        });
    }

    void penPixel(int x, int y, std::uint8_t v)
    {
        if (std::uint8_t* m = maskAt(x, y))
            *m = v;
    }

    // A thin pen's pixel, dashed as its pattern says.
    void stamp(int cx, int cy) { penPixel(cx, cy, currentDash()); }

    // A run of pen pixels of row y, joined to the row's last run where they
    // meet, which along a stroke they mostly do.
    void addPenRun(int y, int x0, int x1)
    {
        if (y < my0_ || y >= my1_)
            return;
        x0 = std::max(x0, mx0_);
        x1 = std::min(x1, mx1_);
        if (x0 >= x1)
            return;
        if (penRuns_.empty())
            penRuns_.resize(static_cast<std::size_t>(my1_ - my0_));
        std::vector<PenRun>& row = penRuns_[static_cast<std::size_t>(y - my0_)];
        if (!row.empty() && x0 <= row.back().x1 && x1 >= row.back().x0) {
            row.back().x0 = std::min(row.back().x0, x0);
            row.back().x1 = std::max(row.back().x1, x1);
            return;
        }
        row.push_back({x0, x1});
    }

    // Writes the kept pen runs into the mask, each pixel once.
    void commitPen()
    {
        if (penRuns_.empty())
            return;
        for (std::size_t i = 0; i < penRuns_.size(); ++i) {
            std::vector<PenRun>& row = penRuns_[i];
            if (row.empty())
                continue;
            std::sort(row.begin(), row.end(), [](const PenRun& a, const PenRun& b) { return a.x0 < b.x0; });
            const int y = my0_ + static_cast<int>(i);
            int done = mx0_;
            for (const PenRun& run : row) {
                const int from = std::max(run.x0, done);
                if (from < run.x1)
                    std::fill(maskAt(from, y), maskAt(from, y) + (run.x1 - from), std::uint8_t(kPenOn));
                done = std::max(done, run.x1);
            }
            work_ += row.size();
        }
        penRuns_.clear();
    }

    // Scanning costs the rows of the mask it visits and the edges it sorts.
    void countFill(const std::vector<Figure>& figures)
    {
        std::uint64_t edges = 0;
        double top = my1_, bottom = my0_;
        for (const Figure& f : figures) {
            edges += f.size();
            for (const FPoint& q : f) {
                top = std::min(top, q.y);
                bottom = std::max(bottom, q.y);
            }
        }
        const double rows = std::max(0.0, std::min<double>(bottom, my1_) - std::max<double>(top, my0_)) + 1;
        work_ += edges * 4 + static_cast<std::uint64_t>(rows);
    }

    bool nearMask(double l, double t, double r, double b) const
    {
        return !mask_.empty() && r >= mx0_ - 1 && l <= mx1_ + 1 && b >= my0_ - 1 && t <= my1_ + 1;
    }

    // An edge as scan::Fill takes it, from its upper end down; level edges
    // and those not at a number cross no row and are left out.
    struct ScanEdge {
        double yTop, yBottom, xAtTop, slope;
        double xAt(double y) const { return xAtTop + (y - yTop) * slope; }
    };
    static bool ScanEdgeOf(FPoint a, FPoint b, ScanEdge* e)
    {
        if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(b.x))
            return false;
        if (a.y > b.y)
            std::swap(a, b);
        *e = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
        return true;
    }

    // The mask rows whose centres lie between top and bottom, as scan::Fill
    // takes them, counted as work with `edges` more.
    void scanRows(double top, double bottom, std::uint64_t edges, int* y0, int* y1)
    {
        const double firstRow = std::ceil(top - 0.5), lastRow = std::ceil(bottom - 0.5) - 1;
        *y0 = static_cast<int>(std::max<double>(firstRow, my0_));
        *y1 = static_cast<int>(std::min<double>(lastRow, my1_ - 1.0));
        work_ += edges + static_cast<std::uint64_t>(std::max(0, *y1 - *y0 + 1));
    }

    // The pen pixels of row y whose centres lie between the crossings x0
    // and x1, rounded as scan::Fill rounds them.
    void addCrossingRun(int y, double x0, double x1)
    {
        const double xa = std::max<double>(std::ceil(std::min(x0, x1) - 0.5), mx0_);
        const double xb = std::min<double>(std::ceil(std::max(x0, x1) - 0.5), mx1_);
        if (xa < xb)
            addPenRun(y, static_cast<int>(xa), static_cast<int>(xb));
    }

    // The pen pixels inside scan::DiscFigure(cx, cy, r), for the corners of
    // a wide stroke whose outline alone does not hold them. A stroke has many
    // such corners of one radius: the disc's edges around (0, 0) are sorted
    // once, going down its left side and up its right, and each corner's
    // rows walk down both, a run between them per row.
    void markDisc(double cx, double cy, double r)
    {
        if (mask_.empty())
            return;
        if (discRadius_ != r) {
            discRadius_ = r;
            discDown_.clear();
            discUp_.clear();
            discTop_ = 1e300;
            discBottom_ = -1e300;
            const Figure disc = scan::DiscFigure(0, 0, r);
            const std::size_t n = disc.size();
            for (std::size_t i = 0; i < n; ++i) {
                const FPoint a = disc[i], b = disc[(i + 1) % n];
                ScanEdge e;
                if (!ScanEdgeOf(a, b, &e))
                    continue;
                (a.y < b.y ? discDown_ : discUp_).push_back(e);
                discTop_ = std::min(discTop_, e.yTop);
                discBottom_ = std::max(discBottom_, e.yBottom);
            }
            auto byTop = [](const ScanEdge& x, const ScanEdge& y) { return x.yTop < y.yTop; };
            std::sort(discDown_.begin(), discDown_.end(), byTop);
            std::sort(discUp_.begin(), discUp_.end(), byTop);
        }
        if (discDown_.empty() || discUp_.empty())
            return;
        int y0, y1;
        scanRows(cy + discTop_, cy + discBottom_, discDown_.size() + discUp_.size(), &y0, &y1);
        std::size_t i = 0, j = 0;
        for (int y = y0; y <= y1; ++y) {
            const double yc = y + 0.5 - cy;
            while (i < discDown_.size() && discDown_[i].yBottom <= yc)
                ++i;
            while (j < discUp_.size() && discUp_[j].yBottom <= yc)
                ++j;
            if (i == discDown_.size() || j == discUp_.size() || discDown_[i].yTop > yc || discUp_[j].yTop > yc)
                continue;
            addCrossingRun(y, cx + discDown_[i].xAt(yc), cx + discUp_[j].xAt(yc));
        }
    }

    std::uint8_t currentDash()
    {
        const std::vector<int>& pat = DashPattern(st_.pen->style());
        if (pat.empty())
            return kPenOn;
        if (dashLeft_ < 0)
            dashLeft_ = pat[0];
        while (dashLeft_ == 0) {
            dashIndex_ = (dashIndex_ + 1) % pat.size();
            dashLeft_ = pat[dashIndex_];
        }
        --dashLeft_;
        return (dashIndex_ % 2 == 0) ? kPenOn : kPenGap;
    }

    // The dash as after `steps` calls of currentDash, worked out in one pass
    // over the pattern: the many short pieces of a curve off the surface each
    // move the dash on.
    void skipDash(long long steps)
    {
        const std::vector<int>& pat = DashPattern(st_.pen->style());
        if (pat.empty() || steps <= 0)
            return;
        long long period = 0;
        for (int len : pat)
            period += len;
        if (period <= 0)
            return;
        if (dashLeft_ < 0)
            dashLeft_ = pat[0];
        long long n = steps % period;
        // currentDash moves to the next dash once the current one is used up,
        // before it takes a pixel of it: a dash used up to its end stays
        // current until the next call.
        while (n > 0) {
            while (dashLeft_ == 0) {
                dashIndex_ = (dashIndex_ + 1) % pat.size();
                dashLeft_ = pat[dashIndex_];
            }
            const long long take = std::min<long long>(n, dashLeft_);
            dashLeft_ -= static_cast<int>(take);
            n -= take;
        }
    }

    // One segment, leaving out its last pixel.
    void segment(IPoint a, IPoint b)
    {
        long long dx = std::llabs(static_cast<long long>(b.x) - a.x), dy = std::llabs(static_cast<long long>(b.y) - a.y);
        int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        // Segments far outside the surface are not walked pixel by pixel.
        const long long limit = longSegment();
        if (dx > limit || dy > limit) {
            clipSegment(a, b);
            return;
        }
        // A segment wholly off the mask (the many short pieces of a huge
        // rounded outline) only moves the dash on by the pixels it would step.
        if (!nearMask(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) {
            skipDash(std::max(dx, dy));
            return;
        }
        work_ += static_cast<std::uint64_t>(std::max(dx, dy));
        long long err = dx - dy;
        int x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            stamp(x, y);
            long long e2 = 2 * err;
            if (e2 > -dy) { err -= dy; x += sx; }
            if (e2 < dx) { err += dx; y += sy; }
        }
    }

    // A long segment is cut to the part near the surface first.
    void clipSegment(IPoint a, IPoint b)
    {
        FPoint c, e;
        if (!cutNearSurface({double(a.x), double(a.y)}, {double(b.x), double(b.y)}, &c, &e))
            return;
        // What is left lies within the pen's width of the surface: a thin pen
        // walks a few pixels past it.
        segment({static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))},
                {static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))});
    }

    // Segments longer than this are cut to the surface before they are
    // stroked: walked or scanned whole they would cost their length.
    long long longSegment() const { return 4LL * (s_.width() + s_.height()) + 4LL * penWidth() + 64; }

    // The part of a long segment near the surface that a pen of this width
    // can reach it from, unrounded: none when it passes by.
    bool cutNearSurface(FPoint a, FPoint b, FPoint* c, FPoint* e) const
    {
        const double m = penWidth() + 2.0;
        const double lo[2] = {-m, -m}, hi[2] = {s_.width() + m, s_.height() + m};
        const double d[2] = {b.x - a.x, b.y - a.y}, p0[2] = {a.x, a.y};
        double t0 = 0, t1 = 1;
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0) {
                if (p0[k] < lo[k] || p0[k] > hi[k])
                    return false;
                continue;
            }
            double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 >= t1)
            return false;
        *c = {a.x + d[0] * t0, a.y + d[1] * t0};
        *e = {a.x + d[0] * t1, a.y + d[1] * t1};
        return true;
    }

    // A wide pen: the outline of its stroke along the figure's own points
    // filled once, in time of the rows and edges it has on the mask rather
    // than a disc at every step. Long segments are cut to the surface as thin
    // pens cut them; the stroke is then outlined in runs between them.
    void strokeWide(const Figure& f, bool closed)
    {
        std::vector<FPoint> pts;
        pts.reserve(f.size());
        for (const FPoint& q : f) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y))
                continue;
            if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y)
                pts.push_back(q);
        }
        if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
            pts.pop_back();
        const std::size_t n = pts.size();
        if (!hasPen() || n == 0 || mask_.empty())
            return;
        const std::size_t sides = closed && n > 1 ? n : n - 1;
        const double limit = static_cast<double>(longSegment());
        auto isLong = [&](FPoint a, FPoint b) { return std::abs(b.x - a.x) > limit || std::abs(b.y - a.y) > limit; };
        std::size_t start = 0;
        bool anyLong = false;
        for (std::size_t i = 0; i < sides && !anyLong; ++i)
            if (isLong(pts[i], pts[(i + 1) % n])) {
                anyLong = true;
                start = closed ? (i + 1) % n : 0;
            }
        if (!anyLong) {
            outlineRun(pts, closed);
            return;
        }
        std::vector<FPoint> run{pts[start]};
        for (std::size_t j = 0; j < sides; ++j) {
            const std::size_t i = (start + j) % n;
            const FPoint a = pts[i], b = pts[(i + 1) % n];
            const bool last = closed && j + 1 == sides;
            if (!isLong(a, b)) {
                if (!last)
                    run.push_back(b);
                continue;
            }
            outlineRun(run, false);
            run.clear();
            FPoint c, e;
            if (cutNearSurface(a, b, &c, &e)) {
                std::vector<FPoint> cut{c};
                if (e.x != c.x || e.y != c.y)
                    cut.push_back(e);
                outlineRun(cut, false);
            }
            if (!last)
                run.push_back(b);
        }
        outlineRun(run, false);
    }

    void outlineRun(const std::vector<FPoint>& run, bool closed)
    {
        if (run.empty())
            return;
        work_ += run.size();
        const double r = penWidth() / 2.0;
        const scan::Box box = Bounds(run);
        if (!nearMask(box.left - r, box.top - r, box.right + r, box.bottom + r))
            return;
        const scan::WideOutline o = scan::OutlineOfStroke(run, closed, r);
        if (!o.figures.empty()) {
            // One fill's runs do not overlap: each is written once, straight
            // into the mask. The corners' discs below overlap; they are kept
            // as runs and written once at the end.
            countFill(o.figures);
            scan::Fill(o.figures, o.fillMode, mx0_, my0_, mx1_, my1_, [&](int y, int x0, int x1) {
                std::uint8_t* row = maskAt(x0, y);
                std::fill(row, row + (x1 - x0), std::uint8_t(kPenOn));
            });
        }
        for (std::size_t k : o.discs)
            markDisc(run[k].x, run[k].y, r);
    }

    void strokePoints(const std::vector<IPoint>& pts, bool closed, bool includeLast)
    {
        if (!hasPen() || pts.empty() || mask_.empty())
            return;
        work_ += pts.size();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            segment(pts[i], pts[i + 1]);
        if (closed && pts.size() > 1)
            segment(pts.back(), pts.front());
        else if (includeLast || pts.size() == 1)
            stamp(pts.back().x, pts.back().y);
    }

    void strokeFigure(const Figure& f, bool closed, bool includeLast)
    {
        if (hasPen() && penWidth() > 1) {
            strokeWide(f, closed);
            return;
        }
        std::vector<IPoint> pts;
        pts.reserve(f.size());
        for (const FPoint& p : f) {
            IPoint q = Floor(p);
            if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y)
                pts.push_back(q);
        }
        if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
            pts.pop_back();
        strokePoints(pts, closed, includeLast);
    }

    // --- writing the mask -------------------------------------------------------
    std::uint32_t brushColorAt(const Brush& b, int x, int y, bool* draw) const
    {
        *draw = true;
        switch (b.style()) {
        case BS_HATCHED: {
            // The origin comes from callers and files as any int: offsets in 64 bits.
            int ux = static_cast<int>((static_cast<long long>(x) - st_.brushOrg.x) & 7);
            int uy = static_cast<int>((static_cast<long long>(y) - st_.brushOrg.y) & 7);
            if (HatchOn(b.hatch(), ux, uy))
                return RasterSurface::toNative(b.color());
            if (st_.bkMode == OPAQUE)
                return RasterSurface::toNative(st_.bkColor);
            *draw = false;
            return 0;
        }
        case BS_PATTERN:
        case BS_DIBPATTERN: {
            int pw = b.patternWidth(), ph = b.patternHeight();
            if (pw <= 0 || ph <= 0)
                return 0;
            int ux = static_cast<int>(((static_cast<long long>(x) - st_.brushOrg.x) % pw + pw) % pw);
            int uy = static_cast<int>(((static_cast<long long>(y) - st_.brushOrg.y) % ph + ph) % ph);
            return RasterSurface::toNative(b.patternPixels()[static_cast<std::size_t>(uy * pw + ux)]);
        }
        case BS_NULL:
            *draw = false;
            return 0;
        default:
            return RasterSurface::toNative(b.color());
        }
    }

    bool clipped(int x, int y) const
    {
        if (!st_.clip)
            return false;
        // A single rectangle, the usual region of a paint, is its box: no
        // search through the region's bands for every pixel.
        if (clipIsBox_)
            return x < clipBox_.left || x >= clipBox_.right || y < clipBox_.top || y >= clipBox_.bottom;
        return !st_.clip->PtInRegion(x, y);
    }
    // Hands fn(x0, x1) each run of columns l .. r - 1 of row y that the clip
    // lets through: a fill through a region of many bands searches once a
    // row, not once a pixel. Every run handed on lies on the surface and is
    // not empty, whatever row and columns the caller asks for: a shape wholly
    // off one edge asks for a row or columns the surface does not have.
    template <class Fn>
    void forEachClipRun(int y, int l, int r, Fn&& fn) const
    {
        // clipL_ .. clipB_ are the surface cut to the clip's box.
        if (y < clipT_ || y >= clipB_)
            return;
        l = std::max(l, clipL_);
        r = std::min(r, clipR_);
        if (l >= r)
            return;
        if (!st_.clip || clipIsBox_) {
            fn(l, r);
            return;
        }
        const std::vector<Region::Band>& bands = st_.clip->bands();
        auto band = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Region::Band& b) { return v < b.y1; });
        if (band == bands.end() || band->y0 > y)
            return;
        auto span = std::upper_bound(band->spans.begin(), band->spans.end(), l,
                                     [](int v, const Region::Span& s) { return v < s.x1; });
        for (; span != band->spans.end() && span->x0 < r; ++span) {
            const int x0 = std::max(l, span->x0), x1 = std::min(r, span->x1);
            if (x0 < x1)
                fn(x0, x1);
        }
    }

    // fn(y, x0, x1) for each run of the device rectangle r (normalised) the
    // clip lets through, row by row; only rows of the surface are visited.
    template <class Fn>
    void forEachClipRun(const Rect& r, Fn&& fn) const
    {
        const int t = std::max(r.top, clipT_), b = std::min(r.bottom, clipB_);
        // Compared before subtracted, as in beginMask: a clip far off the
        // surface leaves its left edge a whole int away from r's right one.
        const int l = std::max(r.left, clipL_), rr = std::min(r.right, clipR_);
        if (t < b)
            work_ += static_cast<std::uint64_t>(b - t) * (1 + static_cast<std::uint64_t>(rr > l ? rr - l : 0) / 8);
        for (int y = t; y < b; ++y)
            forEachClipRun(y, r.left, r.right, [&](int x0, int x1) { fn(y, x0, x1); });
    }

    void flushMask()
    {
        commitPen();
        if (mask_.empty())
            return;
        std::uint32_t pen = hasPen() ? RasterSurface::toNative(st_.pen->color()) : 0;
        std::uint32_t bk = RasterSurface::toNative(st_.bkColor);
        // The usual case, copied colours and a brush of one colour, by a
        // table of what each mask value writes: a shape filling a printed
        // page costs a pass over it, not a branchy call per pixel.
        const int brushStyle = hasBrush() ? st_.brush->style() : BS_NULL;
        if (st_.rop2 == R2_COPYPEN && brushStyle != BS_HATCHED && brushStyle != BS_PATTERN &&
            brushStyle != BS_DIBPATTERN) {
            std::uint32_t colour[4] = {0, 0, Rop2(R2_COPYPEN, pen, 0), Rop2(R2_COPYPEN, bk, 0)};
            bool writes[4] = {false, false, true, st_.bkMode == OPAQUE};
            if (brushStyle != BS_NULL) {
                bool draw;
                colour[kFill] = Rop2(R2_COPYPEN, brushColorAt(*st_.brush, 0, 0, &draw), 0);
                writes[kFill] = draw;
            }
            forEachClipRun(Rect{mx0_, my0_, mx1_, my1_}, [&](int y, int x0, int x1) {
                std::uint32_t* row = s_.row(y);
                const std::uint8_t* mrow = &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_)];
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t m = mrow[x - mx0_];
                    if (writes[m])
                        row[x] = colour[m];
                }
            });
            mask_.clear();
            return;
        }
        // Pattern and hatched brushes by the row, not by the pixel.
        std::optional<BrushRows> rows;
        if (brushStyle == BS_HATCHED || brushStyle == BS_PATTERN || brushStyle == BS_DIBPATTERN)
            rows.emplace(*st_.brush, st_.brushOrg, st_.bkMode == OPAQUE, st_.bkColor);
        if (rows && st_.rop2 == R2_COPYPEN) {
            // Copied colours, as the table above: the brush's row is the
            // fill's colour of each column.
            const std::uint32_t penColour = Rop2(R2_COPYPEN, pen, 0), gapColour = Rop2(R2_COPYPEN, bk, 0);
            const bool gapDraws = st_.bkMode == OPAQUE;
            forEachClipRun(Rect{mx0_, my0_, mx1_, my1_}, [&](int y, int x0, int x1) {
                std::uint32_t* row = s_.row(y);
                const std::uint8_t* mrow = &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_)];
                brushRow(*rows, y, x0, x1);
                const std::uint32_t* colour = rowColour_.data();
                const std::uint8_t* draws = rowDraws_.data();
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t m = mrow[x - mx0_];
                    const std::size_t i = static_cast<std::size_t>(x - x0);
                    if (m == kFill) {
                        if (draws[i])
                            row[x] = colour[i];
                    } else if (m == kPenOn) {
                        row[x] = penColour;
                    } else if (m == kPenGap && gapDraws) {
                        row[x] = gapColour;
                    }
                }
            });
            mask_.clear();
            return;
        }
        forEachClipRun(Rect{mx0_, my0_, mx1_, my1_}, [&](int y, int x0, int x1) {
            std::uint32_t* row = s_.row(y);
            const std::uint8_t* mrow = &mask_[static_cast<std::size_t>(y - my0_) * static_cast<std::size_t>(mw_)];
            if (rows)
                brushRow(*rows, y, x0, x1);
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t m = mrow[x - mx0_];
                if (m == kNone)
                    continue;
                std::uint32_t c;
                if (m == kPenOn) {
                    c = pen;
                } else if (m == kPenGap) {
                    if (st_.bkMode != OPAQUE)
                        continue;
                    c = bk;
                } else if (rows) {
                    if (!rowDraws_[static_cast<std::size_t>(x - x0)])
                        continue;
                    c = rowColour_[static_cast<std::size_t>(x - x0)];
                } else {
                    bool draw;
                    c = brushColorAt(*st_.brush, x, y, &draw);
                    if (!draw)
                        continue;
                }
                row[x] = Rop2(st_.rop2, c, row[x]);
            }
        });
        mask_.clear();
    }

    // The brush's colours of columns x0 .. x1 − 1 of row y into rowColour_
    // and rowDraws_ (from index 0).
    void brushRow(const BrushRows& rows, int y, int x0, int x1)
    {
        const std::size_t n = static_cast<std::size_t>(x1 - x0);
        if (rowColour_.size() < n) {
            rowColour_.resize(n);
            rowDraws_.resize(n);
        }
        rows.row(y, x0, x1 - x0, rowColour_.data(), rowDraws_.data());
    }

    // Columns x0 .. x1 − 1 of row y painted as the fill of a shape paints
    // them: the brush under the mix mode.
    void paintBrushRun(int y, int x0, int x1)
    {
        if (!hasBrush() || x0 >= x1)
            return;
        BrushRows rows(*st_.brush, st_.brushOrg, st_.bkMode == OPAQUE, st_.bkColor);
        brushRow(rows, y, x0, x1);
        std::uint32_t* row = s_.row(y);
        for (int x = x0; x < x1; ++x)
            if (rowDraws_[static_cast<std::size_t>(x - x0)])
                row[x] = Rop2(st_.rop2, rowColour_[static_cast<std::size_t>(x - x0)], row[x]);
    }

    const Region* clipRegionBeyondBox() const { return st_.clip && !clipIsBox_ ? &*st_.clip : nullptr; }
    Rect clipBox() const { return {clipL_, clipT_, clipR_, clipB_}; }

    // A device rectangle filled with a brush, raster operation given as a
    // ternary code (pattern, destination).
    void blitRect(const Rect& r, const Brush* brush, DWORD rop)
    {
        // The common case, a solid fill, by runs of a row.
        const bool solid = brush && brush->style() == BS_SOLID && rop == PATCOPY;
        const std::uint32_t colour = solid ? RasterSurface::toNative(brush->color()) : 0;
        // Raster operations that ignore the pattern (DSTINVERT, BLACKNESS …)
        // work whatever brush is selected, a null brush included: in the
        // operation's index the pattern is the high nibble.
        const unsigned index = (rop >> 16) & 0xFF;
        const bool usesPattern = ((index >> 4) & 0x0F) != (index & 0x0F);
        std::optional<BrushRows> rows;
        if (brush && usesPattern &&
            (brush->style() == BS_HATCHED || brush->style() == BS_PATTERN || brush->style() == BS_DIBPATTERN))
            rows.emplace(*brush, st_.brushOrg, st_.bkMode == OPAQUE, st_.bkColor);
        forEachClipRun(r, [&](int y, int x0, int x1) {
            std::uint32_t* row = s_.row(y);
            if (solid) {
                std::fill(row + x0, row + x1, colour);
                return;
            }
            if (rows && rop == PATCOPY && rows->drawsAll()) {
                rows->row(y, x0, x1 - x0, row + x0, nullptr);
                return;
            }
            if (rows) {
                brushRow(*rows, y, x0, x1);
                for (int x = x0; x < x1; ++x)
                    if (rowDraws_[static_cast<std::size_t>(x - x0)])
                        row[x] = Rop3(rop, rowColour_[static_cast<std::size_t>(x - x0)], 0, row[x]);
                return;
            }
            for (int x = x0; x < x1; ++x) {
                bool draw = true;
                std::uint32_t p = brush && usesPattern ? brushColorAt(*brush, x, y, &draw) : 0;
                if (!draw)
                    continue;
                row[x] = Rop3(rop, p, 0, row[x]);
            }
        });
    }

    // --- shapes -------------------------------------------------------------------
    // The outline of a box runs through the centres of its edge pixels, so
    // outline and fill together cover left .. right − 1; the fill alone, as
    // with a null pen, one pixel less.
    void frameBox(const Rect& logical, double* l, double* t, double* r, double* b)
    {
        Rect d = devRect(logical);
        double inset = 0.5;
        if (hasPen() && st_.pen->style() == PS_INSIDEFRAME && penWidth() > 1)
            inset = penWidth() / 2.0;
        *l = d.left + inset;
        *t = d.top + inset;
        *r = d.right - inset;
        *b = d.bottom - inset;
        if (*r < *l) *r = *l;
        if (*b < *t) *b = *t;
    }

    void drawClosed(const std::vector<Figure>& figures, int fillMode, bool fill)
    {
        beginMaskFor(figures);
        for (const Figure& f : figures)
            strokeFigure(f, true, false);
        if (fill)
            fillFigures(figures, fillMode);
        flushMask();
    }

    RasterSurface& s_;
    const DcState& st_;
    std::uint64_t& work_;
    struct PenRun {
        int x0, x1;
    };
    std::vector<std::vector<PenRun>> penRuns_;  // per mask row, while a wide pen strokes
    int clipL_, clipT_, clipR_, clipB_;
    bool clipIsBox_ = false;
    Rect clipBox_{};
    int mx0_ = 0, my0_ = 0, mx1_ = 0, my1_ = 0, mw_ = 0;
    std::vector<std::uint8_t> mask_;
    std::vector<std::uint32_t> rowColour_;  // a brush's row, see brushRow
    std::vector<std::uint8_t> rowDraws_;
    std::size_t dashIndex_ = 0;
    int dashLeft_ = -1;
    double discRadius_ = -1;  // of the disc whose edges follow
    std::vector<ScanEdge> discDown_, discUp_;
    double discTop_ = 0, discBottom_ = 0;
    int builtPen_ = 0;  // the width of the pen a path was built with, while it is flattened
};

}  // namespace

RasterBackend::RasterBackend(RasterSurface& surface, int pixelsPerInch)
    : surface_(surface), ppi_(pixelsPerInch), impl_(std::make_unique<Impl>())
{
}

RasterBackend::~RasterBackend() = default;

Size RasterBackend::deviceSize() const { return {surface_.width(), surface_.height()}; }

void RasterBackend::restored(const DcState&, int) {}

namespace {

// The arc's ellipse box and the points on its start and end rays.
scan::PathPiece ArcPiece(Painter& p, const DrawCall& c, bool clockwise)
{
    scan::PathPiece piece;
    piece.kind = scan::PathPiece::Kind::Arc;
    piece.builtPen = p.penWidth();
    p.frameBox(c.rect, &piece.box.left, &piece.box.top, &piece.box.right, &piece.box.bottom);
    piece.a = p.devCentre(c.points[0]);
    piece.b = p.devCentre(c.points[1]);
    piece.clockwise = clockwise;
    return piece;
}

Figure ArcOf(Painter& p, const DrawCall& c, bool clockwise)
{
    const scan::PathPiece piece = ArcPiece(p, c, clockwise);
    return p.arc(piece.box, piece.a, piece.b, piece.clockwise);
}

// The frame of text turned by the font's escapement (tenths of a degree,
// counterclockwise) about the reference point.
TurnedFrame TextFrame(int refX, int refY, int escapement)
{
    double a = (escapement % 3600) * 3.14159265358979323846 / 1800;
    return TurnedFrame{double(refX), double(refY), std::cos(a), std::sin(a)};
}

// Text along a baseline turned by the font's escapement (tenths of a
// degree, counterclockwise) about the reference point; `startX` and
// `baselineY` place the unturned text relative to that point.
template <class Put>
void DrawTurnedText(fonts::RealFont& font, const std::string& text, const std::vector<int>& pos, int refX, int refY,
                    int startX, int baselineY, int escapement, const Rect& clip, Put&& put)
{
    const TurnedFrame f = TextFrame(refX, refY, escapement);
    const fonts::Metrics& m = font.metrics();
    int reach = m.maxCharWidth + m.height();
    for (std::size_t i = 0; i < text.size(); ++i) {
        double penX = double(startX) + pos[i];
        Rect box;
        // Glyphs wholly outside the clip are not rendered at all.
        if (!f.deviceBox(penX - reach, double(baselineY) - reach, double(startX) + pos[i + 1] + reach,
                         double(baselineY) + reach, clip, &box))
            continue;
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        const Rect gb = font.glyphBox(ch);
        if (static_cast<long long>(gb.right - gb.left) * (gb.top - gb.bottom) <= fonts::RealFont::kKeptGlyphArea) {
            const fonts::Glyph& g = font.glyph(ch);
            DrawTurnedGlyph(g, penX + g.left, double(baselineY) - g.top, f, clip, put);
            continue;
        }
        // A large glyph is rendered, unturned, only where the turned clip
        // box meets it, and not kept.
        double lx[4], ly[4];
        f.toLocal(box.left, box.top, &lx[0], &ly[0]);
        f.toLocal(box.right, box.top, &lx[1], &ly[1]);
        f.toLocal(box.left, box.bottom, &lx[2], &ly[2]);
        f.toLocal(box.right, box.bottom, &lx[3], &ly[3]);
        const int pen = static_cast<int>(std::lround(penX));
        const Rect local{std::max(static_cast<int>(std::floor(*std::min_element(lx, lx + 4))) - 1, pen + gb.left),
                         std::max(static_cast<int>(std::floor(*std::min_element(ly, ly + 4))) - 1, baselineY - gb.top),
                         std::min(static_cast<int>(std::ceil(*std::max_element(lx, lx + 4))) + 1, pen + gb.right),
                         std::min(static_cast<int>(std::ceil(*std::max_element(ly, ly + 4))) + 1, baselineY - gb.bottom)};
        if (local.left >= local.right || local.top >= local.bottom)
            continue;
        fonts::GlyphMask mask;
        mask.reset(local);
        font.addTo(mask, ch, pen, baselineY);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                double qx, qy;
                f.toLocal(x + 0.5, y + 0.5, &qx, &qy);
                const int mx = static_cast<int>(std::floor(qx)), my = static_cast<int>(std::floor(qy));
                if (mx >= local.left && mx < local.right && my >= local.top && my < local.bottom && mask.at(mx, my))
                    put(x, y);
            }
    }
}

void DrawText(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c,
              std::set<std::pair<std::vector<std::uint8_t>, int>>& fontsUsed)
{
    const LOGFONT& lf = st.font->logFont();
    auto font = fonts::RealizeFor(lf, st.map);
    if (fontsUsed.insert({lf.ToBytes(), font->metrics().height()}).second)
        p.addWork(cost::kNewFont);
    const fonts::Metrics& m = font->metrics();
    const std::string& text = c.text;

    // Pen positions of the characters, device pixels from the start.
    std::vector<int> pos(text.size() + 1, 0);
    if (!c.dx.empty()) {
        long long sum = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            sum += i < c.dx.size() ? c.dx[i] : 0;
            pos[i + 1] = st.map.widthToDevice(static_cast<int>(std::clamp<long long>(sum, -(1 << 28), 1 << 28)));
        }
    } else {
        // Held at the limit of the advances above: a long text at the largest
        // size would pass int.
        for (std::size_t i = 0; i < text.size(); ++i)
            pos[i + 1] = std::min(pos[i] + font->advance(static_cast<unsigned char>(text[i])), 1 << 28);
    }
    int width = pos.back();
    IPoint ref = p.dev(c.points[0]);
    int x = ref.x;
    unsigned hAlign = st.textAlign & TA_CENTER;
    if (hAlign == TA_CENTER)
        x -= width / 2;
    else if (hAlign == TA_RIGHT)
        x -= width;
    int top = ref.y;
    unsigned vAlign = st.textAlign & TA_BASELINE;
    if (vAlign == TA_BASELINE)
        top -= m.ascent;
    else if (vAlign == TA_BOTTOM)
        top -= m.height();
    int baseline = top + m.ascent;

    Rect clip{0, 0, surface.width(), surface.height()};
    auto intersect = [&](const Rect& r) {
        clip.left = std::max(clip.left, r.left);
        clip.top = std::max(clip.top, r.top);
        clip.right = std::min(clip.right, r.right);
        clip.bottom = std::min(clip.bottom, r.bottom);
    };
    Rect optRect = p.devRect(c.rect);
    if (c.options & ETO_CLIPPED)
        intersect(optRect);
    // Runs of the clip inside the device box l .. r, t .. b (any longs).
    auto clipped = [&](long long l, long long t, long long r, long long b) {
        return Rect{static_cast<int>(std::max<long long>(l, clip.left)), static_cast<int>(std::max<long long>(t, clip.top)),
                    static_cast<int>(std::min<long long>(r, clip.right)),
                    static_cast<int>(std::min<long long>(b, clip.bottom))};
    };
    auto fill = [&](const Rect& r, std::uint32_t color) {
        if (r.left < r.right && r.top < r.bottom)
            p.forEachClipRun(r, [&](int y, int x0, int x1) { std::fill(surface.row(y) + x0, surface.row(y) + x1, color); });
    };
    std::uint32_t bk = RasterSurface::toNative(st.bkColor);
    if (c.options & ETO_OPAQUE) {
        p.forEachClipRun(optRect, [&](int y, int x0, int x1) {
            std::fill(surface.row(y) + x0, surface.row(y) + x1, bk);
        });
    }
    const bool turned = lf.lfEscapement % 3600 != 0;
    std::uint32_t fg = RasterSurface::toNative(st.textColor);
    if (turned) {
        // The background box and the lines are the unturned ones, turned
        // about the reference point as the glyphs are.
        const TurnedFrame f = TextFrame(ref.x, ref.y, lf.lfEscapement);
        const double startX = double(x) - ref.x, baselineY = double(baseline) - ref.y;
        auto fillTurned = [&](double t, double h, std::uint32_t color) {
            if (width <= 0 || h <= 0)
                return;
            Figure quad(4);
            f.toDevice(startX, t, &quad[0].x, &quad[0].y);
            f.toDevice(startX + width, t, &quad[1].x, &quad[1].y);
            f.toDevice(startX + width, t + h, &quad[2].x, &quad[2].y);
            f.toDevice(startX, t + h, &quad[3].x, &quad[3].y);
            // Only the rows and columns of the clip's box the quadrilateral
            // reaches are scanned: a huge font costs what it covers.
            const scan::Box spans = Bounds(quad);
            const double x0 = spans.left, y0 = spans.top, x1 = spans.right, y1 = spans.bottom;
            const int rowTop = static_cast<int>(std::max<double>(std::floor(y0), clip.top));
            const int rowEnd = static_cast<int>(std::min<double>(std::ceil(y1), clip.bottom));
            const int colLeft = static_cast<int>(std::max<double>(std::floor(x0), clip.left));
            const int colEnd = static_cast<int>(std::min<double>(std::ceil(x1), clip.right));
            if (rowTop >= rowEnd || colLeft >= colEnd)
                return;
            p.addWork(static_cast<std::uint64_t>(rowEnd - rowTop));
            scan::Fill(std::span<const Figure>(&quad, 1), WINDING, colLeft, rowTop, colEnd, rowEnd,
                       [&](int y, int r0, int r1) {
                           p.addWork(static_cast<std::uint64_t>(r1 - r0) / 8);
                           p.forEachClipRun(y, r0, r1, [&](int a, int b) {
                               std::fill(surface.row(y) + a, surface.row(y) + b, color);
                           });
                       });
        };
        if (st.bkMode == OPAQUE)
            fillTurned(baselineY - m.ascent, m.height(), bk);
        p.addWork(text.size());
        DrawTurnedText(*font, text, pos, ref.x, ref.y, x - ref.x, baseline - ref.y, lf.lfEscapement, clip,
                       [&](int px, int py) {
                           if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom && !p.clipped(px, py))
                               surface.row(py)[px] = fg;
                       });
        if (lf.lfUnderline)
            fillTurned(baselineY + m.underlinePos, m.underlineThickness, fg);
        if (lf.lfStrikeOut)
            fillTurned(baselineY - m.strikePos, m.strikeThickness, fg);
        return;
    }
    if (st.bkMode == OPAQUE)
        fill(clipped(x, top, static_cast<long long>(x) + width, static_cast<long long>(top) + m.height()), bk);
    // The glyphs are marked in a mask of the part of the clip they cover,
    // each rendered only where it meets it, and the mask is painted once.
    fonts::GlyphMask mask;
    p.addWork(fonts::MaskText(*font, text, pos, x, baseline, clip, mask));
    if (!mask.bits.empty())
        p.forEachClipRun(mask.box, [&](int y, int x0, int x1) {
            std::uint32_t* row = surface.row(y);
            const std::uint8_t* bits = &mask.bits[static_cast<std::size_t>(y - mask.box.top) * static_cast<std::size_t>(mask.pitch)];
            for (int xx = x0; xx < x1; ++xx) {
                const int cx = xx - mask.box.left;
                if (bits[cx / 8] == 0) {
                    xx += 7 - cx % 8;  // the rest of an empty byte
                    continue;
                }
                if ((bits[cx / 8] >> (7 - cx % 8)) & 1)
                    row[xx] = fg;
            }
        });
    auto line = [&](int y0, int thickness) {
        fill(clipped(x, y0, static_cast<long long>(x) + width, static_cast<long long>(y0) + thickness), fg);
    };
    if (lf.lfUnderline)
        line(baseline + m.underlinePos, m.underlineThickness);
    if (lf.lfStrikeOut)
        line(baseline - m.strikePos, m.strikeThickness);
}

// A picture into a parallelogram (three corners given): every device pixel
// of the clip inside it takes the source pixel under its centre.
void DrawDibInParallelogram(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c)
{
    const Dib& dib = *c.dib;
    IPoint q0 = p.dev(c.points[0]), q1 = p.dev(c.points[1]), q2 = p.dev(c.points[2]);
    ParallelogramMap map;
    if (!map.init(q0.x, q0.y, q1.x, q1.y, q2.x, q2.y, c.source))
        return;
    long long xs[4] = {q0.x, q1.x, q2.x, static_cast<long long>(q1.x) + q2.x - q0.x};
    long long ys[4] = {q0.y, q1.y, q2.y, static_cast<long long>(q1.y) + q2.y - q0.y};
    auto clampInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
    Rect box{clampInt(*std::min_element(xs, xs + 4)), clampInt(*std::min_element(ys, ys + 4)),
             clampInt(*std::max_element(xs, xs + 4)), clampInt(*std::max_element(ys, ys + 4))};
    bool alpha = dib.hasAlpha();
    std::uint32_t pat = st.brush && st.brush->style() == BS_SOLID ? RasterSurface::toNative(st.brush->color()) : 0;
    p.forEachClipRun(box, [&](int y, int r0, int r1) {
        std::uint32_t* row = surface.row(y);
        for (int x = r0; x < r1; ++x) {
            long long sx, sy;
            if (!map.sourceAt(x + 0.5, y + 0.5, &sx, &sy) || sx < 0 || sy < 0 || sx >= dib.width() ||
                sy >= dib.height())
                continue;
            if (alpha && dib.alpha(static_cast<int>(sx), static_cast<int>(sy)) < 128)
                continue;
            std::uint32_t sp = dib.pixel(static_cast<int>(sx), static_cast<int>(sy));
            row[x] = Rop3(c.rop, pat, sp & 0x00FFFFFF, row[x]);
        }
    });
}

void DrawDib(RasterSurface& surface, Painter& p, const DcState& st, const DrawCall& c)
{
    if (!c.dib || c.dib->isNull())
        return;
    const Dib& dib = *c.dib;
    if (c.points.size() == 3) {
        DrawDibInParallelogram(surface, p, st, c);
        return;
    }
    IPoint a = p.dev({c.rect.left, c.rect.top});
    IPoint b = p.dev({c.rect.right, c.rect.bottom});
    int dw = std::abs(b.x - a.x), dh = std::abs(b.y - a.y);
    long long sw = std::llabs(static_cast<long long>(c.source.right) - c.source.left);
    long long sh = std::llabs(static_cast<long long>(c.source.bottom) - c.source.top);
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    bool flipX = (b.x < a.x) != (c.source.right < c.source.left);
    bool flipY = (b.y < a.y) != (c.source.bottom < c.source.top);
    int sx0 = std::min(c.source.left, c.source.right), sy0 = std::min(c.source.top, c.source.bottom);
    int dx0 = std::min(a.x, b.x), dy0 = std::min(a.y, b.y);
    // Only the source pixels that land somewhere are read, so a huge
    // picture drawn small costs no more than its destination.
    bool alpha = dib.hasAlpha();
    std::uint32_t pat = 0;
    if (st.brush && st.brush->style() == BS_SOLID)
        pat = RasterSurface::toNative(st.brush->color());
    // dx0 + dw and dy0 + dh are the larger device edges, inside int.
    p.forEachClipRun(Rect{dx0, dy0, dx0 + dw, dy0 + dh}, [&](int y, int r0, int r1) {
        long long vy = flipY ? (dh - 1 - (y - dy0)) : (y - dy0);
        long long sy = sy0 + (vy * sh) / dh;
        if (sy < 0 || sy >= dib.height())
            return;
        p.addWork(cost::Blend(static_cast<std::uint64_t>(r1 - r0)));
        std::uint32_t* row = surface.row(y);
        for (int x = r0; x < r1; ++x) {
            long long vx = flipX ? (dw - 1 - (x - dx0)) : (x - dx0);
            long long sx = sx0 + (vx * sw) / dw;
            if (sx < 0 || sx >= dib.width())
                continue;
            // Aliased transparency: a pixel is drawn or it is not.
            if (alpha && dib.alpha(static_cast<int>(sx), static_cast<int>(sy)) < 128)
                continue;
            std::uint32_t sp = dib.pixel(static_cast<int>(sx), static_cast<int>(sy));
            row[x] = Rop3(c.rop, pat, sp & 0x00FFFFFF, row[x]);
        }
    });
}

// A flood fill finds its area first and paints it after, so the brush
// colour cannot change what counts as inside; it costs the pixels it looks
// at, not the surface.
void Flood(RasterSurface& surface, Painter& p, const DrawCall& c)
{
    const IPoint start = p.dev(c.points[0]);
    const FloodArea area = FindFloodArea(surface, start.x, start.y, RasterSurface::toNative(c.color),
                                         c.mode == FLOODFILLBORDER, p.clipBox(), p.clipRegionBeyondBox());
    p.addWork(cost::Flood(area.spans.size() + 1, area.visits));
    for (const FloodSpan& sp : area.spans)
        p.paintBrushRun(sp.y, sp.x0, sp.x1);
}

}  // namespace

void RasterBackend::draw(const DcState& st, const DrawCall& c)
{
    Impl& im = *impl_;
    Painter p(surface_, st, work_);
    const bool clockwise = st.arcDirection == AD_CLOCKWISE;

    // Inside a path, shapes add figures instead of drawing.
    using Piece = scan::PathPiece;
    auto pointPiece = [&](FPoint a) {
        Piece piece;
        piece.a = a;
        piece.builtPen = p.penWidth();
        return piece;
    };
    auto addFigure = [&](scan::PathFigure f, bool closed) {
        im.path.push_back({std::move(f), closed});
        im.figureOpen = !closed;
    };
    auto currentFigure = [&](Point from) -> scan::PathFigure& {
        if (!im.figureOpen) {
            im.path.push_back({{pointPiece(p.devCentre(from))}, false});
            im.figureOpen = true;
        }
        return im.path.back().pieces;
    };
    // A path's points and curves as pieces, kept until the path is drawn.
    auto pointPieces = [&](const std::vector<Point>& pts, std::size_t from, std::size_t count) {
        scan::PathFigure f;
        for (std::size_t i = from; i < from + count && i < pts.size(); ++i)
            f.push_back(pointPiece(p.devCentre(pts[i])));
        return f;
    };
    auto bezierPieces = [&](scan::PathFigure& f, const std::vector<Point>& pts, std::size_t first) {
        for (std::size_t i = first; i + 2 < pts.size(); i += 3) {
            Piece piece = pointPiece({});
            piece.kind = Piece::Kind::Bezier;
            piece.a = p.devCentre(pts[i]);
            piece.b = p.devCentre(pts[i + 1]);
            piece.c = p.devCentre(pts[i + 2]);
            f.push_back(piece);
        }
    };
    auto boxPiece = [&](Piece::Kind kind) {
        Piece piece = pointPiece({});
        piece.kind = kind;
        p.frameBox(c.rect, &piece.box.left, &piece.box.top, &piece.box.right, &piece.box.bottom);
        return piece;
    };

    auto centres = [&](const std::vector<Point>& pts, std::size_t from, std::size_t count) {
        Figure f;
        f.reserve(count);
        for (std::size_t i = from; i < from + count && i < pts.size(); ++i)
            f.push_back(p.devCentre(pts[i]));
        return f;
    };
    auto bezier = [&](Figure f, const std::vector<Point>& pts, std::size_t first) {
        for (std::size_t i = first; i + 2 < pts.size(); i += 3)
            p.appendBezier(f, f.back(), p.devCentre(pts[i]), p.devCentre(pts[i + 1]), p.devCentre(pts[i + 2]));
        return f;
    };

    switch (c.op) {
    case DrawOp::BeginPath:
        im.inPath = true;
        im.path.clear();
        im.figureOpen = false;
        return;
    case DrawOp::EndPath:
        im.inPath = false;
        return;
    case DrawOp::AbortPath:
        im.inPath = false;
        im.path.clear();
        im.figureOpen = false;
        return;
    case DrawOp::CloseFigure:
        if (!im.path.empty() && im.figureOpen)
            im.path.back().closed = true;
        im.figureOpen = false;
        return;
    case DrawOp::StrokePath:
    case DrawOp::FillPath:
    case DrawOp::StrokeAndFillPath: {
        // Flattened now, for the pen and mapping of this call.
        std::vector<Figure> figs;
        for (const auto& f : im.path)
            figs.push_back(p.flatten(f.pieces));
        p.beginMaskFor(figs);
        if (c.op != DrawOp::FillPath)
            for (std::size_t i = 0; i < figs.size(); ++i)
                p.strokeFigure(figs[i], im.path[i].closed, true);
        if (c.op != DrawOp::StrokePath)
            p.fillFigures(figs, st.polyFillMode);
        p.flushMask();
        im.path.clear();
        im.figureOpen = false;
        return;
    }
    default:
        break;
    }

    if (im.inPath) {
        switch (c.op) {
        case DrawOp::MoveTo:
            im.figureOpen = false;
            im.path.push_back({{pointPiece(p.devCentre(c.points[0]))}, false});
            im.figureOpen = true;
            return;
        case DrawOp::LineTo:
            currentFigure(c.from).push_back(pointPiece(p.devCentre(c.points[0])));
            return;
        case DrawOp::Polyline:
            addFigure(pointPieces(c.points, 0, c.points.size()), false);
            return;
        case DrawOp::Polygon:
            addFigure(pointPieces(c.points, 0, c.points.size()), true);
            return;
        case DrawOp::PolyPolygon: {
            std::size_t at = 0;
            for (int n : c.counts) {
                addFigure(pointPieces(c.points, at, static_cast<std::size_t>(n)), true);
                at += static_cast<std::size_t>(n);
            }
            return;
        }
        case DrawOp::PolyBezier: {
            scan::PathFigure f = pointPieces(c.points, 0, 1);
            bezierPieces(f, c.points, 1);
            addFigure(std::move(f), false);
            return;
        }
        case DrawOp::PolyBezierTo:
            bezierPieces(currentFigure(c.from), c.points, 0);
            return;
        case DrawOp::Rectangle: {
            double l, t, r, b;
            p.frameBox(c.rect, &l, &t, &r, &b);
            addFigure({pointPiece({l, t}), pointPiece({r, t}), pointPiece({r, b}), pointPiece({l, b})}, true);
            return;
        }
        case DrawOp::Ellipse:
            addFigure({boxPiece(Piece::Kind::Ellipse)}, true);
            return;
        case DrawOp::RoundRect: {
            Piece piece = boxPiece(Piece::Kind::RoundRect);
            piece.cw = st.map.widthToDevice(c.corner.cx);
            piece.ch = st.map.heightToDevice(c.corner.cy);
            addFigure({piece}, true);
            return;
        }
        case DrawOp::Arc:
            addFigure({ArcPiece(p, c, clockwise)}, false);
            return;
        case DrawOp::Chord:
            addFigure({ArcPiece(p, c, clockwise)}, true);
            return;
        case DrawOp::Pie: {
            const Piece arc = ArcPiece(p, c, clockwise);
            addFigure({arc, pointPiece({(arc.box.left + arc.box.right) / 2, (arc.box.top + arc.box.bottom) / 2})}, true);
            return;
        }
        default:
            break;  // fills, blits, pixels and text draw directly
        }
    }

    switch (c.op) {
    case DrawOp::Rectangle: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        p.drawClosed({{{l, t}, {r, t}, {r, b}, {l, b}}}, ALTERNATE, true);
        break;
    }
    case DrawOp::RoundRect: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        double cw = st.map.widthToDevice(c.corner.cx), ch = st.map.heightToDevice(c.corner.cy);
        p.drawClosed({p.roundRect(l, t, r, b, cw, ch, true)}, ALTERNATE, true);
        break;
    }
    case DrawOp::Ellipse: {
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        p.drawClosed({p.ellipse(l, t, r, b, true)}, ALTERNATE, true);
        break;
    }
    case DrawOp::Arc: {
        Figure f = ArcOf(p, c, clockwise);
        p.beginMaskFor({f});
        p.strokeFigure(f, false, true);
        p.flushMask();
        break;
    }
    case DrawOp::Chord:
        p.drawClosed({ArcOf(p, c, clockwise)}, ALTERNATE, true);
        break;
    case DrawOp::Pie: {
        Figure f = ArcOf(p, c, clockwise);
        double l, t, r, b;
        p.frameBox(c.rect, &l, &t, &r, &b);
        f.push_back({(l + r) / 2, (t + b) / 2});
        p.drawClosed({f}, ALTERNATE, true);
        break;
    }
    case DrawOp::MoveTo:
        break;
    case DrawOp::LineTo: {
        Figure f{p.devCentre(c.from), p.devCentre(c.points[0])};
        p.beginMaskFor({f});
        p.strokeFigure(f, false, false);
        p.flushMask();
        break;
    }
    case DrawOp::Polyline:
    case DrawOp::PolyBezier:
    case DrawOp::PolyBezierTo: {
        Figure f;
        if (c.op == DrawOp::Polyline)
            f = centres(c.points, 0, c.points.size());
        else if (c.op == DrawOp::PolyBezier)
            f = bezier(centres(c.points, 0, 1), c.points, 1);
        else
            f = bezier({p.devCentre(c.from)}, c.points, 0);
        p.beginMaskFor({f});
        p.strokeFigure(f, false, false);
        p.flushMask();
        break;
    }
    case DrawOp::Polygon:
        p.drawClosed({centres(c.points, 0, c.points.size())}, st.polyFillMode, true);
        break;
    case DrawOp::PolyPolygon: {
        std::vector<Figure> figs;
        std::size_t at = 0;
        for (int n : c.counts) {
            figs.push_back(centres(c.points, at, static_cast<std::size_t>(n)));
            at += static_cast<std::size_t>(n);
        }
        p.drawClosed(figs, st.polyFillMode, true);
        break;
    }
    case DrawOp::FillRect:
        if (c.brush)
            p.blitRect(p.devRect(c.rect), c.brush.get(), PATCOPY);
        break;
    case DrawOp::FrameRect: {
        if (!c.brush)
            break;
        Rect d = p.devRect(c.rect);
        if (d.IsRectEmpty())
            break;
        p.blitRect({d.left, d.top, d.right, d.top + 1}, c.brush.get(), PATCOPY);
        p.blitRect({d.left, d.bottom - 1, d.right, d.bottom}, c.brush.get(), PATCOPY);
        p.blitRect({d.left, d.top + 1, d.left + 1, d.bottom - 1}, c.brush.get(), PATCOPY);
        p.blitRect({d.right - 1, d.top + 1, d.right, d.bottom - 1}, c.brush.get(), PATCOPY);
        break;
    }
    case DrawOp::InvertRect:
        p.blitRect(p.devRect(c.rect), nullptr, DSTINVERT);
        break;
    case DrawOp::PatBlt:
        p.blitRect(p.devRect(c.rect), st.brush.get(), c.rop);
        break;
    case DrawOp::FillRegion:
        if (c.region && c.brush)
            for (const auto& band : c.region->bands())
                for (const auto& span : band.spans)
                    p.blitRect(p.devRect({span.x0, band.y0, span.x1, band.y1}), c.brush.get(), PATCOPY);
        break;
    case DrawOp::SetPixel: {
        p.addWork(1);
        IPoint d = p.dev(c.points[0]);
        if (!p.clipped(d.x, d.y))
            surface_.setPixel(d.x, d.y, c.color);
        break;
    }
    case DrawOp::FloodFill:
        Flood(surface_, p, c);
        break;
    case DrawOp::TextOut:
        DrawText(surface_, p, st, c, im.fontsUsed);
        break;
    case DrawOp::StretchDib:
        DrawDib(surface_, p, st, c);
        break;
    default:
        break;
    }
}

}  // namespace vesk::gfx
