#include "platform/gfx/WideStroke.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx::scan {

namespace outline {
namespace {

constexpr double kHalfTurn = 3.14159265358979323846;

struct Side {
    FPoint d;    // unit direction
    FPoint n;    // d turned a quarter towards increasing angle
    double len;
};

FPoint Offset(FPoint c, FPoint u, double r) { return {c.x + u.x * r, c.y + u.y * r}; }
FPoint Neg(FPoint u) { return {-u.x, -u.y}; }

// As many corners as DiscFigure gives a disc of radius r.
int CornersFor(double r)
{
    const double v = std::ceil(2 * kHalfTurn * r / 1.5);
    return !(v > 8) ? 8 : v > 256 ? 256 : static_cast<int>(v);
}

// The arc around c of radius r from direction u turning by sweep (at most a
// half turn either way), in equal steps no longer than the disc's corners
// are apart: the points between, then the end, c + r·to. The start is the
// caller's. A smooth curve's small turns need no point between.
void AppendArc(Figure& f, FPoint c, FPoint u, double sweep, FPoint to, double r, int corners)
{
    const double steps = std::ceil(std::abs(sweep) * corners / (2 * kHalfTurn) - 1e-9);
    const int m = steps > 1 ? static_cast<int>(std::min(steps, double(corners))) : 1;
    for (int j = 1; j < m; ++j) {
        const double a = sweep * j / m, ca = std::cos(a), sa = std::sin(a);
        f.push_back(Offset(c, {u.x * ca - u.y * sa, u.x * sa + u.y * ca}, r));
    }
    f.push_back(Offset(c, to, r));
}

// The turn from one side to the next: its sine and cosine, and its angle
// in (−π, π] where an arc needs points between its ends (worked out only
// there: a smooth curve's turns are mostly smaller).
struct Bend {
    double sin = 0, cos = 1, sweep = 0;
};

Bend BendOf(const Side& a, const Side& b, double cosStep)
{
    Bend t{a.d.x * b.d.y - a.d.y * b.d.x, a.d.x * b.d.x + a.d.y * b.d.y, 0};
    if (t.cos < cosStep)
        t.sweep = std::atan2(t.sin, t.cos);
    return t;
}

// A half-plane {x : x·m ≥ c}, m a unit normal.
struct HalfPlane {
    FPoint m;
    double c;
};

bool SameWay(FPoint a, FPoint b) { return std::abs(a.x * b.y - a.y * b.x) < 1e-12 && a.x * b.x + a.y * b.y > 0; }

bool Meet(const HalfPlane& a, const HalfPlane& b, FPoint* at)
{
    const double det = a.m.x * b.m.y - a.m.y * b.m.x;
    if (std::abs(det) < 1e-12)
        return false;
    *at = {(a.c * b.m.y - a.m.y * b.c) / det, (a.m.x * b.c - a.c * b.m.x) / det};
    return true;
}

bool Holds(const HalfPlane& h, FPoint p) { return p.x * h.m.x + p.y * h.m.y >= h.c - 1e-12 * (1 + std::abs(h.c)); }

// The intersection of half-planes whose normals go once around
// anticlockwise, each less than a half turn on from the one before: bounded,
// or empty. The usual sweep with a double-ended queue, in time linear in
// them; it may start at any of them.
Figure Intersection(std::vector<HalfPlane> hs)
{
    // Same directions: the one further in holds the other.
    std::vector<HalfPlane> lines;
    for (const HalfPlane& h : hs) {
        if (!lines.empty() && SameWay(lines.back().m, h.m)) {
            if (h.c > lines.back().c)
                lines.back() = h;
            continue;
        }
        lines.push_back(h);
    }
    if (lines.size() >= 2 && SameWay(lines.front().m, lines.back().m)) {
        if (lines.back().c > lines.front().c)
            lines.front() = lines.back();
        lines.pop_back();
    }
    if (lines.size() < 3)
        return {};
    std::deque<HalfPlane> q;
    std::deque<FPoint> corner;  // corner[i]: where q[i] meets q[i + 1]
    for (const HalfPlane& h : lines) {
        while (!corner.empty() && !Holds(h, corner.back())) {
            q.pop_back();
            corner.pop_back();
        }
        while (!corner.empty() && !Holds(h, corner.front())) {
            q.pop_front();
            corner.pop_front();
        }
        if (!q.empty()) {
            FPoint at;
            // Less than a half turn apart, or nothing is left between them.
            const HalfPlane& b = q.back();
            if (b.m.x * h.m.y - b.m.y * h.m.x <= 0 || !Meet(b, h, &at))
                return {};
            corner.push_back(at);
        }
        q.push_back(h);
    }
    while (corner.size() >= 2 && !Holds(q.front(), corner.back())) {
        q.pop_back();
        corner.pop_back();
    }
    while (corner.size() >= 2 && !Holds(q.back(), corner.front())) {
        q.pop_front();
        corner.pop_front();
    }
    if (q.size() < 3)
        return {};
    FPoint last;
    const HalfPlane& b = q.back();
    const HalfPlane& f = q.front();
    if (b.m.x * f.m.y - b.m.y * f.m.x <= 0 || !Meet(b, f, &last))
        return {};
    Figure out(corner.begin(), corner.end());
    out.push_back(last);
    return out;
}

}  // namespace
}  // namespace outline

WideOutline OutlineOfStroke(std::span<const FPoint> p, bool closed, double r)
{
    using namespace outline;
    WideOutline out;
    out.fillMode = WINDING;
    const std::size_t n = p.size();
    if (n < 2 || (closed && n < 3)) {
        if (n == 2 && closed)
            return OutlineOfStroke(p, false, r);
        for (std::size_t i = 0; i < n; ++i)
            out.discs.push_back(i);
        return out;
    }
    const int corners = CornersFor(r);
    const std::size_t sides = closed ? n : n - 1;
    std::vector<Side> s(sides);
    for (std::size_t i = 0; i < sides; ++i) {
        const FPoint a = p[i], b = p[(i + 1) % n];
        const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        const FPoint d{(b.x - a.x) / len, (b.y - a.y) / len};
        s[i] = {d, {-d.y, d.x}, len};
    }
    // turn[k]: at point k, from the side before it to the side after it.
    const double cosStep = std::cos(2 * kHalfTurn / corners);
    std::vector<Bend> turn(n);
    const std::size_t firstInner = closed ? 0 : 1, lastInner = closed ? n : n - 1;
    for (std::size_t k = firstInner; k < lastInner; ++k)
        turn[k] = BendOf(s[(k + sides - 1) % sides], s[k % sides], cosStep);

    if (closed) {
        // Convex: every turn the same way and less than a half turn, and the
        // sides' direction once around: it passes the direction of +x once.
        bool left = true, right = true;
        for (const Bend& t : turn) {
            const bool back = t.cos < 0 && std::abs(t.sin) < 1e-12;
            left = left && t.sin > -1e-12 && !back;
            right = right && t.sin < 1e-12 && !back;
        }
        int passes = 0;
        for (std::size_t k = 0; k < n && (left || right); ++k) {
            const double from = s[(k + sides - 1) % sides].d.y, to = s[k].d.y;
            passes += left ? (from < 0 && to >= 0) : (from >= 0 && to < 0);
        }
        if ((left || right) && passes == 1) {
            const double in = left ? 1.0 : -1.0;  // the inside is on the n side when turning that way
            Figure outer;
            outer.reserve(2 * sides);
            std::vector<HalfPlane> hs;
            hs.reserve(sides);
            // Around each corner, from the offset of the side before it to
            // that of the side after it. A turn small enough for the chord
            // between the two to stay as near as the disc's own corners (an
            // angle of 0.7 of theirs: cos² of its half is at least the
            // cos of theirs) is one point halfway, otherwise an arc.
            const double cosSmall = std::cos(0.7 * 2 * kHalfTurn / corners);
            for (std::size_t k = 0; k < n; ++k) {
                const Side& before = s[(k + sides - 1) % sides];
                const FPoint from{-in * before.n.x, -in * before.n.y}, to{-in * s[k].n.x, -in * s[k].n.y};
                const FPoint a = Offset(p[k], from, r), b = Offset(p[k], to, r);
                if (turn[k].cos >= cosSmall) {
                    outer.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
                } else {
                    outer.push_back(a);
                    AppendArc(outer, p[k], from, turn[k].sweep, to, r, corners);
                }
                const FPoint m = Neg(to);
                hs.push_back({m, p[k].x * m.x + p[k].y * m.y + r});
            }
            // The normals turn as the sides do: anticlockwise read backwards
            // when the outline turns the other way.
            if (in < 0)
                std::reverse(hs.begin(), hs.end());
            out.figures.push_back(std::move(outer));
            Figure hole = Intersection(std::move(hs));
            if (!hole.empty())
                out.figures.push_back(std::move(hole));
            out.fillMode = ALTERNATE;
            return out;
        }
    }

    // The offset outline: along the n side forwards and back along the
    // other, turning around each point by its turn and around the ends by a
    // half turn away from the line.
    auto side = [&](std::size_t i) -> const Side& { return s[i % sides]; };
    Figure f;
    for (std::size_t i = 0; i < sides; ++i) {
        if (i == 0)
            f.push_back(Offset(p[0], s[0].n, r));
        const std::size_t k = (i + 1) % n;
        f.push_back(Offset(p[k], s[i].n, r));
        if (closed || k + 1 < n)
            AppendArc(f, p[k], s[i].n, turn[k].sweep, side(i + 1).n, r, corners);
    }
    if (closed) {
        f.pop_back();  // back at the start
        out.figures.push_back(std::move(f));
        f.clear();
    } else {
        AppendArc(f, p[n - 1], s[sides - 1].n, -kHalfTurn, Neg(s[sides - 1].n), r, corners);
    }
    for (std::size_t j = sides; j-- > 0;) {
        // Side j backwards, from point j + 1 to point j.
        const std::size_t k = j;
        if (closed && j + 1 == sides)
            f.push_back(Offset(p[(j + 1) % n], Neg(s[j].n), r));
        f.push_back(Offset(p[k], Neg(s[j].n), r));
        if (closed || k > 0)
            AppendArc(f, p[k], Neg(s[j].n), -turn[k].sweep, Neg(side(j + sides - 1).n), r, corners);
    }
    if (!closed)
        AppendArc(f, p[0], Neg(s[0].n), -kHalfTurn, s[0].n, r, corners);
    f.pop_back();  // back at the start
    out.figures.push_back(std::move(f));

    // Where the sides next to a turn are shorter than the pen reaches past
    // the turn's corner on its inner side, the outline's winding there can
    // cancel out: those corners get their disc. Around a closed outline one
    // corner always does, so that the cancelling cannot go all the way round.
    for (std::size_t k = firstInner; k < lastInner; ++k) {
        const double reach = r * (turn[k].cos >= 0 ? std::abs(turn[k].sin) : 1.0);
        const double before = s[(k + sides - 1) % sides].len, after = s[k % sides].len;
        if (before < reach || after < reach || (closed && k == 0))
            out.discs.push_back(k);
    }
    return out;
}

}  // namespace vesk::gfx::scan
