/*
 * Builds outlines as flat lists of cubic Bezier control points in double precision. Each builder
 * writes a start point, and AppendArc and AppendLine then add three points per curve, continuing
 * from the last one, so a list that is not empty holds 3n + 1 points. The step passed around is
 * the upper limit on one curve's angle, the quantity ArcStep derives from a radius in pixels.
 */
#include "platform/gfx/metafile/WorldFigures.h"

#include <algorithm>
#include <cmath>

namespace vesk::gfx::world {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

}  // namespace

double ArcStep(double deviceRadius)
{
    // A quarter turn as one curve is off by 2.7e-4 of the radius; the error
    // goes with the sixth power of the angle.
    double step = kPi / 2;
    // The quarter turn is kept up to a radius of about 185 pixels. At 1000 pixels its error would
    // be 0.27, so the step shrinks by (0.05 / 0.27)^(1/6), about 0.755, to some 68 degrees.
    if (std::isfinite(deviceRadius) && deviceRadius * 2.7e-4 > 0.05)
        step *= std::pow(0.05 / (deviceRadius * 2.7e-4), 1.0 / 6.0);
    // A whole turn never takes more than 512 curves.
    return std::max(step, kTwoPi / 512);
}

void AppendArc(Curves& out, double cx, double cy, double rx, double ry, double from, double sweep, double step)
{
    // The 1e-9 keeps rounding from adding a curve when the sweep is an exact multiple of the step;
    // at least one curve keeps the division below defined for a zero sweep.
    int n = std::max(1, int(std::ceil(std::fabs(sweep) / step - 1e-9)));
    double d = sweep / n;
    // Takes the sign of d, so the handles turn round with a decreasing arc. For a quarter turn it
    // is about 0.5523.
    double k = 4.0 / 3.0 * std::tan(d / 4);
    auto at = [&](double a) { return DPoint{cx + rx * std::cos(a), cy + ry * std::sin(a)}; };
    auto tangent = [&](double a) { return DPoint{-rx * std::sin(a), ry * std::cos(a)}; };
    for (int i = 0; i < n; ++i) {
        double a0 = from + d * i, a1 = from + d * (i + 1);
        DPoint p0 = at(a0), p3 = at(a1), t0 = tangent(a0), t1 = tangent(a1);
        // The arc's own start is not written: out must already end at the point for `from`.
        out.push_back({p0.x + k * t0.x, p0.y + k * t0.y});
        out.push_back({p3.x - k * t1.x, p3.y - k * t1.y});
        out.push_back(p3);
    }
}

void AppendLine(Curves& out, DPoint to)
{
    // The list must not be empty here.
    DPoint from = out.back();
    out.push_back(from);
    out.push_back(to);
    out.push_back(to);
}

Curves Ellipse(double l, double t, double r, double b, double step)
{
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
    Curves out{{cx + rx, cy}};
    AppendArc(out, cx, cy, rx, ry, 0, kTwoPi, step);
    return out;
}

Curves Rectangle(double l, double t, double r, double b)
{
    Curves out{{l, t}};
    AppendLine(out, {r, t});
    AppendLine(out, {r, b});
    AppendLine(out, {l, b});
    AppendLine(out, {l, t});
    return out;
}

Curves RoundRect(double l, double t, double r, double b, double cw, double ch, double step)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // Needs the sorted corners above, or the widths would be negative.
    double rx = std::min(std::fabs(cw), r - l) / 2, ry = std::min(std::fabs(ch), b - t) / 2;
    if (rx <= 0 || ry <= 0)
        return Rectangle(l, t, r, b);
    // Starts at the top side's right end and goes round with growing angles; each line must end
    // exactly where the next arc begins.
    Curves out{{r - rx, t}};
    AppendArc(out, r - rx, t + ry, rx, ry, -kPi / 2, kPi / 2, step);
    AppendLine(out, {r, b - ry});
    AppendArc(out, r - rx, b - ry, rx, ry, 0, kPi / 2, step);
    AppendLine(out, {l + rx, b});
    AppendArc(out, l + rx, b - ry, rx, ry, kPi / 2, kPi / 2, step);
    AppendLine(out, {l, t + ry});
    AppendArc(out, l + rx, t + ry, rx, ry, kPi, kPi / 2, step);
    AppendLine(out, {r - rx, t});
    return out;
}

Curves ArcOfBox(double l, double t, double r, double b, DPoint start, DPoint end, bool increasing, double step)
{
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
    if (rx <= 0 || ry <= 0)
        return {};
    // Radial angles on the ellipse's own circle.
    double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return {};
    // With start at 10 degrees and end at -10, an increasing arc gets -20, which wraps to 340; a
    // decreasing one gets 20.
    double sweep = increasing ? a1 - a0 : a0 - a1;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    if (sweep < 1e-12)
        sweep = kTwoPi;
    Curves out{{cx + rx * std::cos(a0), cy + ry * std::sin(a0)}};
    AppendArc(out, cx, cy, rx, ry, a0, increasing ? sweep : -sweep, step);
    return out;
}

}  // namespace vesk::gfx::world
