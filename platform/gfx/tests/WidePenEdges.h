#pragma once
// Comparing drawings with the earlier ones where wide pens are involved. The
// earlier drawing stamped a disc at each of a stroke's points rounded to
// pixels; a wide pen is now the outline of its stroke along the figure's own
// points. The two differ at the stroke's edge, where a pixel's centre lies
// within a pixel of the boundary either way, and nowhere else.

#include <initializer_list>

#include "platform/gfx/Brush.h"
#include "platform/gfx/DcBackend.h"
#include "platform/gfx/DcState.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx::edges {

inline constexpr COLORREF kStrokedMark = RGB(1, 254, 3);
inline constexpr int kMargin = 4;

// A backend that notes whether any call it draws has a pen wider than a
// pixel on the device, and marks where such pens stroke: each call is drawn
// again by the same backend onto `marks` with only its wide pen, in
// kStrokedMark. The marks reach kMargin pixels past each side of the surface, so
// that a stroke leaving it is marked beside the pixels at its border too.
template <class Backend>
class WidePenWatch : public Backend {
public:
    explicit WidePenWatch(RasterSurface& s)
        : Backend(s), marks(s.width() + 2 * kMargin, s.height() + 2 * kMargin), marker_(marks) {}
    void draw(const DcState& st, const DrawCall& c) override
    {
        const bool wide = st.pen && !st.pen->isNull() && st.pen->width() > 0 && st.map.widthToDevice(st.pen->width()) > 1;
        sawWidePen = sawWidePen || wide;
        // Only what a wide pen strokes, and the paths it may stroke later.
        if (c.op == DrawOp::BeginPath)
            building_ = true;
        const bool pathCall = building_ || c.op == DrawOp::StrokePath || c.op == DrawOp::StrokeAndFillPath ||
                              c.op == DrawOp::FillPath || c.op == DrawOp::AbortPath;
        if (c.op == DrawOp::EndPath || c.op == DrawOp::AbortPath)
            building_ = false;
        if (Shape(c.op) && (wide || pathCall)) {
            DcState only = st;
            only.pen = wide ? CreatePen(st.pen->style(), st.pen->width(), kStrokedMark) : CreatePen(PS_NULL, 0, 0);
            only.brush = CreateBrushIndirect({BS_NULL, 0, 0});
            only.rop2 = R2_COPYPEN;
            only.map.viewportOrg.x += kMargin;
            only.map.viewportOrg.y += kMargin;
            if (only.clip)
                only.clip->Offset(kMargin, kMargin);
            marker_.draw(only, c);
        }
        Backend::draw(st, c);
    }
    bool sawWidePen = false;
    RasterSurface marks;

private:
    static bool Shape(DrawOp op)
    {
        switch (op) {
        case DrawOp::Rectangle: case DrawOp::RoundRect: case DrawOp::Ellipse: case DrawOp::Arc: case DrawOp::Chord:
        case DrawOp::Pie: case DrawOp::MoveTo: case DrawOp::LineTo: case DrawOp::Polyline: case DrawOp::Polygon:
        case DrawOp::PolyPolygon: case DrawOp::PolyBezier: case DrawOp::PolyBezierTo: case DrawOp::BeginPath:
        case DrawOp::EndPath: case DrawOp::CloseFigure: case DrawOp::AbortPath: case DrawOp::StrokePath:
        case DrawOp::FillPath: case DrawOp::StrokeAndFillPath:
            return true;
        default:
            return false;
        }
    }
    Backend marker_;
    bool building_ = false;
};

// Whether `now` differs from `before` only at or next to where a wide pen
// stroked in either (their marks as WidePenWatch makes them).
inline bool OnlyEdgesMoved(const RasterSurface& now, const RasterSurface& before, const RasterSurface& marksNow,
                           const RasterSurface& marksBefore)
{
    const int w = now.width(), h = now.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (now.getPixel(x, y) == before.getPixel(x, y))
                continue;
            bool stroked = false;
            for (int dy = -1; dy <= 1 && !stroked; ++dy)
                for (int dx = -1; dx <= 1 && !stroked; ++dx)
                    stroked = marksNow.getPixel(x + dx + kMargin, y + dy + kMargin) == kStrokedMark ||
                              marksBefore.getPixel(x + dx + kMargin, y + dy + kMargin) == kStrokedMark;
            if (!stroked)
                return false;
        }
    return true;
}

}  // namespace vesk::gfx::edges
