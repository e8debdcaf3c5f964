#pragma once
// Enhanced metafiles made to cost much and show little: one kind of record
// repeated until the picture reaches a size. The benchmarks time them; tests
// may play them to check that a kind stays within its bound.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/metafile/EmfPlayer.h"

namespace vesk::gfx::hostile {

// The picture's frame in logical units; played 1:1 onto a 1000 x 1000 page.
constexpr int kFrame = 1000;
constexpr int32_t kHuge = 1 << 30;

enum class Kind {
    HugeShapes,        // ellipses and round rectangles far larger than the surface
    PathStrokedLater,  // a path built with a thin pen, stroked with a wide one
    Beziers,           // stroked paths of curves with far control points
    DashedCurves,      // dashed ellipses around the surface
    Text,              // fonts of every orientation near the size cap, and text without advances
    FloodFill,         // fills of the whole surface, colour after colour
    WidePens,          // ellipses with a 200-unit pen
    PatternBrushes,    // hatched rectangles over the whole frame
    WorldTransform,    // rotated and sheared shapes and text
    ArcsAndRegions,    // angle arcs, arcs to, point lists and region fills
};

inline void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

inline void putFloat(std::vector<uint8_t>& v, float f)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof f);
    __builtin_memcpy(&bits, &f, sizeof bits);
    put32(v, bits);
}

// A record of 32-bit parameters.
inline void record(std::vector<uint8_t>& out, uint32_t type, std::initializer_list<int32_t> params)
{
    put32(out, type);
    put32(out, uint32_t(8 + 4 * params.size()));
    for (int32_t v : params)
        put32(out, uint32_t(v));
}

// A record whose body is already laid out; its size is filled in.
inline void rawRecord(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& body)
{
    put32(out, type);
    put32(out, uint32_t(8 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

inline void worldTransform(std::vector<uint8_t>& out, uint32_t type, double a, double b, double c, double d, double e,
                           double f, int mode = 4)
{
    std::vector<uint8_t> body;
    for (double v : {a, b, c, d, e, f})
        putFloat(body, float(v));
    if (type == EMR_MODIFYWORLDTRANSFORM)
        put32(body, uint32_t(mode));
    rawRecord(out, type, body);
}

// A font record: height, escapement and orientation in tenths of a degree.
inline void font(std::vector<uint8_t>& out, int index, int height, int escapement, std::string_view face = "Arial")
{
    std::vector<uint8_t> body;
    put32(body, uint32_t(index));
    for (int v : {height, 0, escapement, escapement, 400})
        put32(body, uint32_t(v));
    for (int i = 0; i < 8; ++i)
        body.push_back(0);
    for (size_t i = 0; i < 32; ++i) {
        char ch = i < face.size() ? face[i] : 0;
        body.push_back(uint8_t(ch));
        body.push_back(0);
    }
    rawRecord(out, EMR_EXTCREATEFONTINDIRECTW, body);
}

// EXTTEXTOUTW at (x, y); advances when `advances` is not empty.
inline void text(std::vector<uint8_t>& out, int x, int y, std::string_view s, const std::vector<int>& advances = {})
{
    std::vector<uint8_t> body;
    for (int v : {0, 0, -1, -1})
        put32(body, uint32_t(v));  // bounds
    put32(body, 1);                // graphics mode
    putFloat(body, 1.0f);
    putFloat(body, 1.0f);
    put32(body, uint32_t(x));
    put32(body, uint32_t(y));
    put32(body, uint32_t(s.size()));
    const uint32_t offString = 8 + 28 + 40;  // header, bounds and scales, then the text block
    size_t strBytes = (s.size() * 2 + 3) & ~size_t(3);
    put32(body, offString);
    put32(body, 0);  // options
    for (int v : {0, 0, -1, -1})
        put32(body, uint32_t(v));
    put32(body, advances.empty() ? 0 : uint32_t(offString + strBytes));
    for (size_t i = 0; i < strBytes / 2; ++i) {
        char ch = i < s.size() ? s[i] : 0;
        body.push_back(uint8_t(ch));
        body.push_back(0);
    }
    for (int a : advances)
        put32(body, uint32_t(a));
    rawRecord(out, EMR_EXTTEXTOUTW, body);
}

// Region data of rectangles, as FILLRGN, PAINTRGN and FRAMERGN carry it.
inline std::vector<uint8_t> regionData(const std::vector<Rect>& rects)
{
    std::vector<uint8_t> d;
    Rect b = rects.empty() ? Rect{} : rects.front();
    for (const Rect& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    for (uint32_t v : {32u, 1u, uint32_t(rects.size()), uint32_t(rects.size() * 16)})
        put32(d, v);
    for (int v : {b.left, b.top, b.right, b.bottom})
        put32(d, uint32_t(v));
    for (const Rect& r : rects)
        for (int v : {r.left, r.top, r.right, r.bottom})
            put32(d, uint32_t(v));
    return d;
}

// FILLRGN (brush index), PAINTRGN (no brush) or FRAMERGN (brush index, width, height).
inline void regionRecord(std::vector<uint8_t>& out, uint32_t type, const std::vector<Rect>& rects, int brush = 0,
                         int w = 1, int h = 1)
{
    std::vector<uint8_t> data = regionData(rects);
    std::vector<uint8_t> body;
    for (int v : {0, 0, -1, -1})
        put32(body, uint32_t(v));  // bounds
    put32(body, uint32_t(data.size()));
    if (type != EMR_PAINTRGN)
        put32(body, uint32_t(brush));
    if (type == EMR_FRAMERGN) {
        put32(body, uint32_t(w));
        put32(body, uint32_t(h));
    }
    body.insert(body.end(), data.begin(), data.end());
    rawRecord(out, type, body);
}

// POLYDRAW: points then one type byte each, padded to four bytes.
inline void polyDraw(std::vector<uint8_t>& out, const std::vector<Point>& pts, const std::vector<uint8_t>& types)
{
    std::vector<uint8_t> body;
    for (int v : {0, 0, -1, -1})
        put32(body, uint32_t(v));
    put32(body, uint32_t(pts.size()));
    for (Point p : pts) {
        put32(body, uint32_t(p.x));
        put32(body, uint32_t(p.y));
    }
    body.insert(body.end(), types.begin(), types.end());
    while (body.size() % 4)
        body.push_back(0);
    rawRecord(out, EMR_POLYDRAW, body);
}

// The header (a frame of kFrame units at 100 dpmm-ish of the reference
// device, so one unit is one pixel) and the end record around a body.
inline std::vector<uint8_t> withHeader(const std::vector<uint8_t>& body, int records, int frame = kFrame)
{
    std::vector<uint8_t> header;
    for (int v : {0, 0, frame - 1, frame - 1, 0, 0, frame * 100, frame * 100})
        put32(header, uint32_t(v));
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, uint32_t(88 + body.size() + 20));
    put32(header, uint32_t(records + 2));
    put32(header, 16);
    for (int i = 0; i < 3; ++i)
        put32(header, 0);
    for (int v : {100, 100, 100, 100})
        put32(header, uint32_t(v));
    std::vector<uint8_t> out;
    put32(out, EMR_HEADER);
    put32(out, uint32_t(8 + header.size()));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    record(out, EMR_EOF, {0, 16, 20});
    return out;
}

// About `bytes` of records of one kind; every figure meets the frame.
inline std::vector<uint8_t> picture(Kind kind, size_t bytes)
{
    std::vector<uint8_t> body;
    int records = 0;
    uint32_t seed = 12345;
    auto rnd = [&](int32_t lo, int32_t hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int32_t((seed >> 8) % uint32_t(int64_t(hi) - lo + 1));
    };
    auto add = [&](uint32_t type, std::initializer_list<int32_t> params) {
        record(body, type, params);
        ++records;
    };
    add(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0});
    add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x00FF00, 0});
    add(EMR_SELECTOBJECT, {1});
    int penStyle = kind == Kind::DashedCurves ? PS_DASH : PS_SOLID;
    add(EMR_CREATEPEN, {3, penStyle, kind == Kind::WidePens ? 200 : 1, 0, 0x0000FF});
    add(EMR_CREATEPEN, {4, PS_SOLID, 1941, 0, 0x00FFFF});
    add(EMR_SELECTOBJECT, {3});
    constexpr double kPi = 3.14159265358979323846;
    int step = 0;
    while (body.size() < bytes) {
        int32_t x = rnd(0, kFrame), y = rnd(0, kFrame);
        switch (kind) {
        case Kind::HugeShapes:
            if (step % 2)
                add(EMR_ELLIPSE, {x - kHuge, y - kHuge / 2, x, y + kHuge / 2});
            else
                add(EMR_ROUNDRECT, {-kHuge + x, -kHuge + y, x, y, kHuge, kHuge});
            break;
        case Kind::PathStrokedLater:
            add(EMR_SELECTOBJECT, {3});
            add(EMR_BEGINPATH, {});
            add(EMR_ELLIPSE, {-651210927, -10545 + y, 1496272721, 251599 + y});
            add(EMR_ENDPATH, {});
            add(EMR_SELECTOBJECT, {4});
            add(EMR_STROKEPATH, {0, 0, -1, -1});
            break;
        case Kind::Beziers: {
            add(EMR_BEGINPATH, {});
            std::vector<uint8_t> pts;
            constexpr int kCount = 1 + 3 * 85;
            put32(pts, 0);
            put32(pts, 0);
            put32(pts, uint32_t(-1));
            put32(pts, uint32_t(-1));
            put32(pts, kCount);
            for (int i = 0; i < kCount; ++i) {
                int32_t px = rnd(-32768, 32767), py = rnd(-32768, 32767);
                pts.push_back(uint8_t(px));
                pts.push_back(uint8_t(px >> 8));
                pts.push_back(uint8_t(py));
                pts.push_back(uint8_t(py >> 8));
            }
            rawRecord(body, EMR_POLYBEZIER16, pts);
            ++records;
            add(EMR_ENDPATH, {});
            add(EMR_STROKEPATH, {0, 0, -1, -1});
            break;
        }
        case Kind::DashedCurves: {
            int32_t r = rnd(kFrame, 3 * kFrame);
            add(EMR_ELLIPSE, {x - r, y - r, x + r, y + r});
            break;
        }
        case Kind::Text:
            if (step % 2 == 0) {
                font(body, 5, -rnd(1500, 2048), (step * 37) % 3600);
                ++records;
                add(EMR_SELECTOBJECT, {5});
                text(body, x, y, "Wg");
                ++records;
                add(EMR_SELECTOBJECT, {int32_t(0x80000000u | SYSTEM_FONT)});
                add(EMR_DELETEOBJECT, {5});
            } else {
                // Many characters on one spot.
                std::string s(200, 'M');
                text(body, x, y, s, std::vector<int>(s.size(), 0));
                ++records;
            }
            break;
        case Kind::FloodFill:
            if (step == 0) {
                add(EMR_SELECTOBJECT, {1});
                add(EMR_RECTANGLE, {-1, -1, kFrame + 1, kFrame + 1});
            }
            // Fill where the last fill's colour is, with the other brush.
            add(EMR_SELECTOBJECT, {step % 2 ? 1 : 2});
            add(EMR_EXTFLOODFILL, {x, y, step % 2 ? 0x00FF00 : 0xFF0000, FLOODFILLSURFACE});
            break;
        case Kind::WidePens:
            add(EMR_ELLIPSE, {x / 2, y / 2, x / 2 + rnd(50, 500), y / 2 + rnd(50, 500)});
            break;
        case Kind::PatternBrushes:
            add(EMR_CREATEBRUSHINDIRECT, {6, BS_HATCHED, 0x804020, step % 6});
            add(EMR_SELECTOBJECT, {6});
            add(EMR_RECTANGLE, {-1, -1, kFrame + 1, kFrame + 1});
            add(EMR_SELECTOBJECT, {1});
            add(EMR_DELETEOBJECT, {6});
            break;
        case Kind::WorldTransform: {
            double t = rnd(0, 359) * kPi / 180;
            double shear = rnd(-100, 100) / 100.0;
            worldTransform(body, EMR_SETWORLDTRANSFORM, std::cos(t), std::sin(t), -std::sin(t) + shear, std::cos(t),
                           x, y);
            ++records;
            int32_t w = rnd(10, 4000), h = rnd(10, 4000);
            switch (step % 4) {
            case 0: add(EMR_ELLIPSE, {-w, -h, w, h}); break;
            case 1: add(EMR_ROUNDRECT, {-w, -h, w, h, w / 2, h / 2}); break;
            case 2: add(EMR_PIE, {-w, -h, w, h, w, 0, 0, h}); break;
            default:
                text(body, 0, 0, "Wg");
                ++records;
                break;
            }
            break;
        }
        case Kind::ArcsAndRegions:
            switch (step % 4) {
            case 0: {
                std::vector<uint8_t> b;
                put32(b, uint32_t(x));
                put32(b, uint32_t(y));
                put32(b, uint32_t(rnd(1, 3000)));
                putFloat(b, float(rnd(0, 359)));
                putFloat(b, float(rnd(-720, 720)));
                rawRecord(body, EMR_ANGLEARC, b);
                ++records;
                break;
            }
            case 1: add(EMR_ARCTO, {x - 2000, y - 1000, x + 2000, y + 1000, x, y - 5, x + 5, y}); break;
            case 2:
                polyDraw(body, {{x, y}, {x + 900, y - 3000}, {x - 900, y + 3000}, {x, y + 40}, {x + 50, y + 50}},
                         {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO, PT_LINETO | PT_CLOSEFIGURE});
                ++records;
                break;
            default:
                regionRecord(body, EMR_FRAMERGN, {{x - 2000, y - 2000, x + 30, y + 30}, {x - 500, y + 30, x, y + 90}},
                             2, 3, 3);
                ++records;
                break;
            }
            break;
        }
        ++step;
    }
    return withHeader(body, records);
}

}  // namespace vesk::gfx::hostile
