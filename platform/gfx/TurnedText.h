#pragma once
// Glyphs of a font whose escapement turns the baseline: each glyph's bitmap
// is placed along the turned baseline and turned with it, every device pixel
// taking the glyph pixel under its centre (no smoothing, as unturned text).

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

// The text's own frame (x along the baseline, y down from it) turned by an
// angle counterclockwise on a y-down device about a reference point.
struct TurnedFrame {
    double refX = 0, refY = 0;
    double cosA = 1, sinA = 0;

    void toDevice(double lx, double ly, double* x, double* y) const
    {
        *x = refX + lx * cosA + ly * sinA;
        *y = refY - lx * sinA + ly * cosA;
    }
    void toLocal(double x, double y, double* lx, double* ly) const
    {
        double dx = x - refX, dy = y - refY;
        *lx = dx * cosA - dy * sinA;
        *ly = dx * sinA + dy * cosA;
    }
    // The device box (inclusive-exclusive, clamped to `clip`) around a
    // rectangle of the text's frame; false when it misses the clip.
    bool deviceBox(double l, double t, double r, double b, const Rect& clip, Rect* out) const
    {
        double xs[4], ys[4];
        toDevice(l, t, &xs[0], &ys[0]);
        toDevice(r, t, &xs[1], &ys[1]);
        toDevice(l, b, &xs[2], &ys[2]);
        toDevice(r, b, &xs[3], &ys[3]);
        double x0 = std::max<double>(*std::min_element(xs, xs + 4) - 1, clip.left);
        double y0 = std::max<double>(*std::min_element(ys, ys + 4) - 1, clip.top);
        double x1 = std::min<double>(*std::max_element(xs, xs + 4) + 1, clip.right);
        double y1 = std::min<double>(*std::max_element(ys, ys + 4) + 1, clip.bottom);
        if (!(x0 < x1 && y0 < y1))
            return false;
        *out = {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))};
        return true;
    }
};

// Puts every device pixel inside `clip` whose centre falls on a set pixel
// of the glyph, whose bitmap's top-left lies at (left, top) of the frame.
template <class Put>
void DrawTurnedGlyph(const fonts::Glyph& g, double left, double top, const TurnedFrame& f, const Rect& clip, Put&& put)
{
    Rect box;
    if (g.width <= 0 || g.rows <= 0 || !f.deviceBox(left, top, left + g.width, top + g.rows, clip, &box))
        return;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            double lx, ly;
            f.toLocal(x + 0.5, y + 0.5, &lx, &ly);
            double gx = std::floor(lx - left), gy = std::floor(ly - top);
            if (gx >= 0 && gy >= 0 && gx < g.width && gy < g.rows && g.at(int(gx), int(gy)))
                put(x, y);
        }
}

}  // namespace vesk::gfx
