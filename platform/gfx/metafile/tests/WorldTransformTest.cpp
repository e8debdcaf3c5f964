// Pictures under a world transform with wtRotation and shear, and the records
// that draw arcs from the current position, point lists, regions and
// widened paths, each against an exact model of the figure or against the
// same figure drawn through the device context.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

constexpr double kWtPi = 3.14159265358979323846;
constexpr int kWtSize = 100;
constexpr int kWtNullPen = int(0x80000000u | NULL_PEN);
constexpr int kWtBlackBrush = int(0x80000000u | BLACK_BRUSH);

uint32_t wtBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

struct WtXf {
    double a, b, c, d, e, f;
    void apply(double x, double y, double* ox, double* oy) const {
        *ox = a * x + c * y + e;
        *oy = b * x + d * y + f;
    }
    void invert(double x, double y, double* ox, double* oy) const {
        double det = a * d - b * c;
        x -= e;
        y -= f;
        *ox = (d * x - c * y) / det;
        *oy = (-b * x + a * y) / det;
    }
};

std::vector<uint8_t> wtTransform(const WtXf& m, int mode = -1) {
    Bytes b;
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        b.u32(wtBits(float(v)));
    if (mode >= 0)
        b.u32(uint32_t(mode));
    return b.v;
}

WtXf wtRotation(double degrees, double shear, double ex, double ey) {
    double t = degrees * kWtPi / 180;
    // The shear adds x by y before turning.
    return {std::cos(t), std::sin(t), std::cos(t) * shear - std::sin(t), std::sin(t) * shear + std::cos(t), ex, ey};
}

struct WtPlayed {
    RasterSurface surface{kWtSize, kWtSize};
    Status status;
};

std::unique_ptr<WtPlayed> wtPlay(const EmfWriter& w) {
    auto out = std::make_unique<WtPlayed>();
    auto emf = Emf::fromBytes(w.bytes());
    EXPECT_TRUE(emf.ok());
    if (!emf.ok())
        return out;
    RasterBackend backend(out->surface);
    DeviceContext dc(backend);
    out->status = PlayEnhMetaFile(dc, *emf, {0, 0, kWtSize, kWtSize});
    return out;
}

// Pixels whose centre lies 1.5 px or more inside the figure must be painted,
// those 1.5 px or more outside must not; the ring between is not judged. The
// figure is given by an inside test in device coordinates; the ring by 24
// points around the centre.
struct WtModel {
    int missing = 0;  // surely inside, not painted
    int extra = 0;    // surely outside, painted
    int inside = 0;
};

WtModel wtCompare(const RasterSurface& s, const std::function<bool(double, double)>& inside, uint32_t ink) {
    WtModel r;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            bool all = inside(cx, cy), none = !all;
            for (int k = 0; k < 24 && (all || none); ++k) {
                double t = 2 * kWtPi * k / 24;
                bool in = inside(cx + 1.5 * std::cos(t), cy + 1.5 * std::sin(t));
                all = all && in;
                none = none && !in;
            }
            bool painted = rgbAt(s, x, y) == ink;
            if (all) {
                ++r.inside;
                r.missing += !painted;
            }
            if (none)
                r.extra += painted;
        }
    return r;
}

// Distance from a point to a polyline.
double wtDistanceTo(const std::vector<std::pair<double, double>>& line, double x, double y) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        auto [x0, y0] = line[i];
        auto [x1, y1] = line[i + 1];
        double dx = x1 - x0, dy = y1 - y0, len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)));
    }
    return best;
}

// A stroke `halfWidth` either side of a polyline, with round ends: judged by
// the distance of each pixel centre from the line.
WtModel wtCompareStroke(const RasterSurface& s, const std::vector<std::pair<double, double>>& line, double halfWidth,
                          uint32_t ink) {
    WtModel r;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            double d = wtDistanceTo(line, x + 0.5, y + 0.5);
            bool painted = rgbAt(s, x, y) == ink;
            if (d <= halfWidth - 1.5) {
                ++r.inside;
                r.missing += !painted;
            } else if (d >= halfWidth + 1.5) {
                r.extra += painted;
            }
        }
    return r;
}

}  // namespace

// The figure of a shape turned or sheared by the world transform is the
// shape's own figure carried through the transform, not a box around it.
TEST(EmfWorldTransform, TurnedAndShearedShapesAreTheExactFigure) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<int> params;
        WtXf m;
        std::function<bool(double, double)> inWorld;
    };
    auto ellipse = [](double l, double t, double r, double b) {
        return [=](double x, double y) {
            double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
            double u = (x - cx) / rx, v = (y - cy) / ry;
            return u * u + v * v < 1;
        };
    };
    auto box = [](double l, double t, double r, double b) {
        return [=](double x, double y) { return x > l && x < r && y > t && y < b; };
    };
    std::vector<Case> cases = {
        // 60 x 12 turned by 30 degrees: long and thin, not near-circular.
        {"ellipse turned", EMR_ELLIPSE, {-30, -6, 30, 6}, wtRotation(30, 0, 50, 50), ellipse(-30, -6, 30, 6)},
        {"ellipse sheared", EMR_ELLIPSE, {-30, -10, 30, 10}, wtRotation(0, 0.8, 50, 50), ellipse(-30, -10, 30, 10)},
        {"ellipse turned and sheared", EMR_ELLIPSE, {-35, -8, 35, 8}, wtRotation(-50, 0.5, 50, 50),
         ellipse(-35, -8, 35, 8)},
        {"rectangle turned", EMR_RECTANGLE, {-30, -10, 30, 10}, wtRotation(30, 0, 50, 50), box(-30, -10, 30, 10)},
        {"rectangle sheared", EMR_RECTANGLE, {-25, -15, 25, 15}, wtRotation(10, -0.7, 50, 50), box(-25, -15, 25, 15)},
        // Corners of 20 x 20 on a 60 x 30 box.
        {"round rectangle turned", EMR_ROUNDRECT, {-30, -15, 30, 15, 20, 20}, wtRotation(40, 0, 50, 50),
         [](double x, double y) {
             if (std::fabs(x) >= 30 || std::fabs(y) >= 15)
                 return false;
             double ux = std::fabs(x) - 20, uy = std::fabs(y) - 5;
             return ux <= 0 || uy <= 0 || (ux * ux + uy * uy) / 100 < 1;
         }},
        // A pie from the radial to the right round counterclockwise (on the
        // device) to the radial straight down: three quarters, the
        // quarter between right and down left out.
        {"pie turned", EMR_PIE, {-30, -20, 30, 20, 40, 0, 0, 40}, wtRotation(25, 0, 50, 50),
         [](double x, double y) {
             double u = x / 30, v = y / 20;
             return u * u + v * v < 1 && !(x > 0 && y > 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_SELECTOBJECT, {kWtNullPen})
            .rec(EMR_SELECTOBJECT, {kWtBlackBrush})
            .rec(EMR_SETWORLDTRANSFORM, wtTransform(c.m));
        Bytes p;
        for (int v : c.params)
            p.i32(v);
        w.rec(c.type, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        WtModel r = wtCompare(
            out->surface,
            [&](double x, double y) {
                double wx, wy;
                c.m.invert(x, y, &wx, &wy);
                return c.inWorld(wx, wy);
            },
            0x000000);
        EXPECT_GT(r.inside, 100);
        EXPECT_EQ(r.missing, 0);
        EXPECT_EQ(r.extra, 0);
    }
}

// An arc is stroked along the turned ellipse; MODIFYWORLDTRANSFORM puts the
// turn after a translation that was set first.
TEST(EmfWorldTransform, TurnedArcIsStrokedAlongTheTurnedEllipse) {
    WtXf turn = wtRotation(-35, 0, 0, 0);
    WtXf total = wtRotation(-35, 0, 0, 0);
    // First the translation, then the turn applied after it.
    total.apply(50, 50, &total.e, &total.f);
    EmfWriter w(kWtSize, kWtSize, 3);
    w.rec(EMR_CREATEPEN, {1, PS_SOLID, 7, 0, 0x000000})
        .rec(EMR_SELECTOBJECT, {1})
        .rec(EMR_SETWORLDTRANSFORM, wtTransform({1, 0, 0, 1, 50, 50}))
        .rec(EMR_MODIFYWORLDTRANSFORM, wtTransform(turn, 3))
        .rec(EMR_ARC, {-40, -15, 40, 15, 50, 0, 0, 50});
    auto out = wtPlay(w);
    ASSERT_TRUE(out->status.ok());
    // Counterclockwise on the device from the right to the bottom radial:
    // through the top and the left, three quarters of the ellipse.
    std::vector<std::pair<double, double>> line;
    for (int i = 0; i <= 600; ++i) {
        double t = -1.5 * kWtPi * i / 600;
        double x, y;
        total.apply(40 * std::cos(t), 15 * std::sin(t), &x, &y);
        line.push_back({x, y});
    }
    WtModel r = wtCompareStroke(out->surface, line, 3.5, 0x000000);
    EXPECT_GT(r.inside, 100);
    EXPECT_EQ(r.missing, 0);
    EXPECT_EQ(r.extra, 0);
}

// Region records fill rectangles in world units; turned, each is a parallelogram.
TEST(EmfRegionRecords, FillPaintAndFrameRegions) {
    auto region = [](const std::vector<Rect>& rects) {
        Bytes d;
        d.u32(32).u32(1).u32(uint32_t(rects.size())).u32(uint32_t(rects.size() * 16));
        d.longs({0, 0, 0, 0});
        for (const Rect& r : rects)
            d.longs({r.left, r.top, r.right, r.bottom});
        return d.v;
    };
    std::vector<Rect> rects = {{10, 10, 40, 30}, {50, 60, 90, 70}};
    // FILLRGN with its own brush, PAINTRGN with the selected one.
    for (uint32_t type : {uint32_t(EMR_FILLRGN), uint32_t(EMR_PAINTRGN)}) {
        SCOPED_TRACE(type);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0});
        w.rec(EMR_SELECTOBJECT, {1});
        Bytes p;
        p.longs({0, 0, 0, 0}).u32(uint32_t(region(rects).size()));
        if (type == EMR_FILLRGN)
            p.u32(1);
        p.raw(region(rects));
        w.rec(type, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        RasterSurface direct(kWtSize, kWtSize);
        {
            RasterBackend backend(direct);
            DeviceContext dc(backend);
            dc.FillRgn(Region::FromRects(rects), CreateSolidBrush(RGB(255, 0, 0)));
        }
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x)
                ASSERT_EQ(rgbAt(out->surface, x, y), rgbAt(direct, x, y)) << x << "," << y;
        EXPECT_EQ(rgbAt(out->surface, 10, 10), 0xFF0000u);
    }
    // A frame 3 wide and 2 high inside (10, 10)-(40, 30).
    {
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x00FF00, 0});
        Bytes p;
        p.longs({0, 0, 0, 0}).u32(uint32_t(region({rects[0]}).size())).u32(1).u32(3).u32(2);
        p.raw(region({rects[0]}));
        w.rec(EMR_FRAMERGN, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x) {
                bool in = x >= 10 && x < 40 && y >= 10 && y < 30;
                bool frame = in && (x < 13 || x >= 37 || y < 12 || y >= 28);
                ASSERT_EQ(rgbAt(out->surface, x, y), frame ? 0x00FF00u : 0xFFFFFFu) << x << "," << y;
            }
    }
    // Turned by 30 degrees about (50, 50): the rectangle (-30, -10)-(30, 10) is a parallelogram.
    {
        WtXf m = wtRotation(30, 0, 50, 50);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_SETWORLDTRANSFORM, wtTransform(m));
        Bytes p;
        auto data = region({{-30, -10, 30, 10}});
        p.longs({0, 0, 0, 0}).u32(uint32_t(data.size())).u32(uint32_t(kWtBlackBrush)).raw(data);
        w.rec(EMR_FILLRGN, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        WtModel r = wtCompare(
            out->surface,
            [&](double x, double y) {
                double wx, wy;
                m.invert(x, y, &wx, &wy);
                return std::fabs(wx) < 30 && std::fabs(wy) < 10;
            },
            0x000000);
        EXPECT_GT(r.inside, 500);
        EXPECT_EQ(r.missing, 0);
        EXPECT_EQ(r.extra, 0);
    }
}

// Arcs that continue the current figure: ANGLEARC draws a line to the
// circle, then along it; ARCTO a line to the arc's start, then the arc.
// Both leave the current position at the arc's end.
TEST(EmfArcRecords, AngleArcAndArcToContinueTheFigure) {
    auto angleArc = [](int x, int y, int r, float start, float sweep) {
        Bytes b;
        b.i32(x).i32(y).u32(uint32_t(r)).u32(wtBits(start)).u32(wtBits(sweep));
        return b.v;
    };
    struct Case {
        const char* name;
        std::function<void(EmfWriter&)> records;
        std::vector<std::pair<double, double>> model;
    };
    std::vector<std::pair<double, double>> angleModel = {{10, 50}, {80, 50}};
    // Counterclockwise on the device from the right of the circle to its top.
    for (int i = 0; i <= 200; ++i) {
        double t = kWtPi / 2 * i / 200;
        angleModel.push_back({50 + 30 * std::cos(t), 50 - 30 * std::sin(t)});
    }
    angleModel.push_back({50, 5});
    std::vector<std::pair<double, double>> arcToModel = {{5, 95}, {80, 50}};
    // Box (20, 30)-(80, 70) from the right radial counterclockwise to the left one: the upper half.
    for (int i = 0; i <= 200; ++i) {
        double t = kWtPi * i / 200;
        arcToModel.push_back({50 + 30 * std::cos(t), 50 - 20 * std::sin(t)});
    }
    arcToModel.push_back({20, 95});
    std::vector<Case> cases = {
        {"angle arc",
         [&](EmfWriter& w) {
             w.rec(EMR_MOVETOEX, {10, 50}).rec(EMR_ANGLEARC, angleArc(50, 50, 30, 0.0f, 90.0f)).rec(EMR_LINETO, {50, 5});
         },
         angleModel},
        {"arc to",
         [&](EmfWriter& w) {
             w.rec(EMR_MOVETOEX, {5, 95}).rec(EMR_ARCTO, {20, 30, 80, 70, 90, 50, 0, 50}).rec(EMR_LINETO, {20, 95});
         },
         arcToModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEPEN, {1, PS_SOLID, 5, 0, 0x000000}).rec(EMR_SELECTOBJECT, {1});
        c.records(w);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        WtModel r = wtCompareStroke(out->surface, c.model, 2.5, 0x000000);
        EXPECT_GT(r.inside, 50);
        EXPECT_EQ(r.missing, 0);
        EXPECT_EQ(r.extra, 0);
    }
}

// POLYDRAW plays its points as the moves, lines and curves they are marked;
// a closing mark draws back to the figure's start; an unknown mark ends it.
TEST(EmfPolyDraw, PointsPlayAsMovesLinesAndCurves) {
    std::vector<Point> pts = {{10, 10}, {80, 10}, {90, 40}, {60, 90}, {20, 60}, {40, 40}, {70, 70}, {30, 80}};
    std::vector<uint8_t> types = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE,
                                  PT_MOVETO, PT_LINETO, 0x55};
    for (bool small : {false, true}) {
        SCOPED_TRACE(small);
        Bytes p;
        p.longs({0, 0, 0, 0}).u32(uint32_t(pts.size()));
        for (Point q : pts) {
            if (small)
                p.i16(int16_t(q.x)).i16(int16_t(q.y));
            else
                p.i32(q.x).i32(q.y);
        }
        for (uint8_t t : types)
            p.u8(t);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEPEN, {1, PS_SOLID, 3, 0, 0x000000}).rec(EMR_SELECTOBJECT, {1});
        w.rec(small ? EMR_POLYDRAW16 : EMR_POLYDRAW, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        RasterSurface direct(kWtSize, kWtSize);
        {
            RasterBackend backend(direct);
            DeviceContext dc(backend);
            dc.SelectObject(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
            dc.MoveTo(10, 10);
            dc.LineTo(80, 10);
            dc.PolyBezierTo(pts.data() + 2, 3);
            dc.LineTo(10, 10);
            dc.MoveTo(40, 40);
            dc.LineTo(70, 70);
        }
        int differ = 0;
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x)
                differ += rgbAt(out->surface, x, y) != rgbAt(direct, x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(rgbAt(out->surface, 45, 10), 0x000000u);
        EXPECT_EQ(rgbAt(out->surface, 55, 55), 0x000000u);
    }
    // A count larger than the record holds stops the playback.
    EmfWriter w(kWtSize, kWtSize, 3);
    w.rec(EMR_POLYDRAW, {0, 0, 0, 0, 1000, 1, 1});
    EXPECT_FALSE(wtPlay(w)->status.ok());
}

// A widened path filled covers what stroking it with the pen covers, in the
// brush's colour; flattening a path changes nothing that shows.
TEST(EmfPathRecords, WidenedPathFillsTheStrokeAndFlatteningKeepsTheFigure) {
    auto curve = [](EmfWriter& w) {
        w.rec(EMR_BEGINPATH, {})
            .rec(EMR_MOVETOEX, {10, 80})
            .rec(EMR_POLYBEZIERTO, {0, 0, 0, 0, 3, 30, 0, 70, 100, 90, 20})
            .rec(EMR_ENDPATH, {});
    };
    // Widened with a 9-wide pen, filled blue.
    {
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEPEN, {1, PS_SOLID, 9, 0, 0x000000}).rec(EMR_SELECTOBJECT, {1});
        w.rec(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0xFF0000, 0}).rec(EMR_SELECTOBJECT, {2});
        curve(w);
        w.rec(EMR_WIDENPATH, {}).rec(EMR_FILLPATH, {0, 0, 0, 0});
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        RasterSurface direct(kWtSize, kWtSize);
        {
            RasterBackend backend(direct);
            DeviceContext dc(backend);
            dc.SelectObject(CreatePen(PS_SOLID, 9, RGB(0, 0, 255)));
            dc.BeginPath();
            dc.MoveTo(10, 80);
            Point c[3] = {{30, 0}, {70, 100}, {90, 20}};
            dc.PolyBezierTo(c, 3);
            dc.EndPath();
            dc.StrokePath();
        }
        int blue = 0, differ = 0;
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x) {
                differ += rgbAt(out->surface, x, y) != rgbAt(direct, x, y);
                blue += rgbAt(out->surface, x, y) == 0x0000FFu;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(blue, 500);
    }
    // Flattened or not, the stroke is the same.
    RasterSurface plain(kWtSize, kWtSize);
    for (bool flatten : {false, true}) {
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_CREATEPEN, {1, PS_SOLID, 3, 0, 0x000000}).rec(EMR_SELECTOBJECT, {1});
        curve(w);
        if (flatten)
            w.rec(EMR_FLATTENPATH, {});
        w.rec(EMR_STROKEPATH, {0, 0, 0, 0});
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        if (!flatten) {
            plain = out->surface;
            continue;
        }
        int differ = 0, ink = 0;
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x) {
                differ += rgbAt(out->surface, x, y) != rgbAt(plain, x, y);
                ink += rgbAt(out->surface, x, y) == 0;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(ink, 100);
    }
}

// A bitmap under a turned world transform fills the turned rectangle, each
// device pixel taking the source pixel under its centre: a 20 x 10 bitmap,
// its left half red and its right half blue, into (-30, -15)-(30, 15).
TEST(EmfWorldTransform, TurnedBitmapFillsTheTurnedRectangle) {
    constexpr int kW = 20, kH = 10;
    Bytes bits;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (x < kW / 2)
                bits.u8(0).u8(0).u8(255);  // blue, green, red
            else
                bits.u8(255).u8(0).u8(0);
        }
    Bytes p;
    p.longs({0, 0, -1, -1});                         // bounds
    p.longs({-30, -15, 0, 0, kW, kH});               // destination, source
    p.u32(80).u32(40).u32(120).u32(uint32_t(bits.v.size()));
    p.u32(0).u32(SRCCOPY).i32(60).i32(30);           // usage, rop, destination size
    p.u32(40).i32(kW).i32(kH).u16(1).u16(24).u32(0).u32(uint32_t(bits.v.size())).longs({0, 0, 0, 0});
    p.raw(bits.v);
    for (double degrees : {30.0, -65.0}) {
        SCOPED_TRACE(degrees);
        WtXf m = wtRotation(degrees, 0.3, 50, 50);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_SETWORLDTRANSFORM, wtTransform(m)).rec(EMR_STRETCHDIBITS, p.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        auto half = [&](bool left) {
            return [&m, left](double x, double y) {
                double wx, wy;
                m.invert(x, y, &wx, &wy);
                return std::fabs(wy) < 15 && (left ? wx > -30 && wx < 0 : wx > 0 && wx < 30);
            };
        };
        WtModel red = wtCompare(out->surface, half(true), 0xFF0000);
        WtModel blue = wtCompare(out->surface, half(false), 0x0000FF);
        EXPECT_GT(red.inside, 300);
        EXPECT_GT(blue.inside, 300);
        EXPECT_EQ(red.missing, 0);
        EXPECT_EQ(blue.missing, 0);
        EXPECT_EQ(red.extra, 0);
        EXPECT_EQ(blue.extra, 0);
    }
}

// Text under a turned world transform runs along the turned x axis, its
// glyphs turned with it: every glyph pixel lands in the turned box of the
// text line, none where the unturned line would lie outside it.
TEST(EmfWorldTransform, TurnedTextFollowsTheTurnedBaseline) {
    Bytes font;
    font.u32(1).i32(-20).i32(0).i32(0).i32(0).i32(400).u32(0).u32(0);
    const char* face = "Arial";
    for (int i = 0; i < 32; ++i)
        font.u16(uint16_t(i < 5 ? face[i] : 0));
    const std::string s = "HHHH";
    Bytes text;
    text.longs({0, 0, -1, -1}).u32(1).u32(wtBits(1.0f)).u32(wtBits(1.0f));
    text.i32(-30).i32(0).u32(uint32_t(s.size())).u32(76).u32(0).longs({0, 0, -1, -1}).u32(0);
    for (char ch : s)
        text.u16(uint16_t(ch));
    for (double degrees : {30.0, -40.0}) {
        SCOPED_TRACE(degrees);
        WtXf m = wtRotation(degrees, 0, 50, 50);
        EmfWriter w(kWtSize, kWtSize, 3);
        w.rec(EMR_EXTCREATEFONTINDIRECTW, font.v)
            .rec(EMR_SELECTOBJECT, {1})
            .rec(EMR_SETBKMODE, {TRANSPARENT})
            .rec(EMR_SETWORLDTRANSFORM, wtTransform(m))
            .rec(EMR_EXTTEXTOUTW, text.v);
        auto out = wtPlay(w);
        ASSERT_TRUE(out->status.ok());
        int ink = 0, outside = 0;
        for (int y = 0; y < kWtSize; ++y)
            for (int x = 0; x < kWtSize; ++x) {
                if (rgbAt(out->surface, x, y) != 0x000000)
                    continue;
                ++ink;
                // Four capitals of 20-pixel text from the reference point
                // (-30, 0): at most 70 wide, 26 high below it, with the ring.
                double wx, wy;
                m.invert(x + 0.5, y + 0.5, &wx, &wy);
                outside += !(wx > -31.5 && wx < 41.5 && wy > -1.5 && wy < 27.5);
            }
        EXPECT_GT(ink, 80);
        EXPECT_EQ(outside, 0);
    }
}
