#pragma once
// A picture drawn into a parallelogram of the device (a picture under a
// turned or sheared world transform): which source pixel lies under each
// device pixel's centre, nearest neighbour, without smoothing.

#include <cmath>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

class ParallelogramMap {
public:
    // Device corners of the source rectangle's top-left, top-right and
    // bottom-left corners; the source rectangle may be mirrored. False
    // when the parallelogram has no area.
    bool init(double x0, double y0, double x1, double y1, double x2, double y2, const Rect& source)
    {
        ox_ = x0;
        oy_ = y0;
        double ux = x1 - x0, uy = y1 - y0, vx = x2 - x0, vy = y2 - y0;
        double det = ux * vy - uy * vx;
        if (!std::isfinite(det) || std::fabs(det) < 1e-9)
            return false;
        // Rows of the inverse matrix.
        iux_ = vy / det;
        iuy_ = -vx / det;
        ivx_ = -uy / det;
        ivy_ = ux / det;
        source_ = source;
        return true;
    }

    // The source pixel under the device point (x, y); false outside.
    bool sourceAt(double x, double y, long long* sx, long long* sy) const
    {
        double dx = x - ox_, dy = y - oy_;
        double u = iux_ * dx + iuy_ * dy, v = ivx_ * dx + ivy_ * dy;
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1))
            return false;
        *sx = along(source_.left, source_.right, u);
        *sy = along(source_.top, source_.bottom, v);
        return true;
    }

private:
    // Pixel index at fraction t from `from` to `to`; a mirrored run counts down.
    static long long along(int from, int to, double t)
    {
        double s = from + t * (double(to) - from);
        return to >= from ? static_cast<long long>(std::floor(s)) : static_cast<long long>(std::ceil(s)) - 1;
    }

    double ox_ = 0, oy_ = 0, iux_ = 0, iuy_ = 0, ivx_ = 0, ivy_ = 0;
    Rect source_{};
};

}  // namespace vesk::gfx
