// Pictures of shapes far larger than the surface they are played onto, and
// of wide pens: what a picture costs must follow what it shows. Each kind at
// 4, 16 and 64 KB, onto a cell (80 x 60) and a printed page (1000 x 1000).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr int kFrame = 1000;  // the picture's frame in logical units (and device pixels)
constexpr int32_t kHuge = 1 << 30;

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

void record(std::vector<uint8_t>& out, uint32_t type, std::initializer_list<int32_t> params) {
    put32(out, type);
    put32(out, uint32_t(8 + 4 * params.size()));
    for (int32_t v : params)
        put32(out, uint32_t(v));
}

std::vector<uint8_t> withHeader(const std::vector<uint8_t>& body, int records) {
    std::vector<uint8_t> header;
    for (int v : {0, 0, kFrame - 1, kFrame - 1, 0, 0, kFrame * 100, kFrame * 100})
        put32(header, uint32_t(v));
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, uint32_t(88 + body.size() + 20));
    put32(header, uint32_t(records + 2));
    put32(header, 4);
    for (int i = 0; i < 3; ++i)
        put32(header, 0);
    for (int v : {100, 100, 100, 100})
        put32(header, uint32_t(v));
    std::vector<uint8_t> out;
    put32(out, 1);
    put32(out, uint32_t(8 + header.size()));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    record(out, EMR_EOF, {0, 16, 20});
    return out;
}

enum Kind {
    kRoundRects,
    kEllipses,
    kArcs,
    kBezierFill,
    kBezierStroke,
    kAnisotropic,
    kWidePen,
    kDashedBezierStroke,
    kDashedEllipses,
    kNearBezierFill,
    kNearBezierStroke,
};

// About `bytes` of records of the kind. Every shape has an edge across the
// frame, so none can be left out as a whole.
std::vector<uint8_t> picture(Kind kind, size_t bytes) {
    std::vector<uint8_t> body;
    int records = 0;
    uint32_t seed = 12345;
    auto rnd = [&](int32_t lo, int32_t hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int32_t((seed >> 8) % uint32_t(hi - lo + 1));
    };
    // A blue brush, a pen of the kind's width.
    record(body, EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0});
    record(body, EMR_SELECTOBJECT, {1});
    const bool dashed = kind == kDashedBezierStroke || kind == kDashedEllipses;
    record(body, EMR_CREATEPEN, {2, dashed ? PS_DASH : PS_SOLID, kind == kWidePen ? 200 : 1, 0, 0x0000FF});
    record(body, EMR_SELECTOBJECT, {2});
    records += 4;
    if (kind == kAnisotropic) {
        record(body, EMR_SETMAPMODE, {MM_ANISOTROPIC});
        record(body, EMR_SETWINDOWEXTEX, {1, 1});
        record(body, EMR_SETVIEWPORTEXTEX, {kHuge, 1});
        records += 3;
    }
    while (body.size() < bytes) {
        int32_t x = rnd(0, kFrame), y = rnd(0, kFrame);
        switch (kind) {
        case kRoundRects:
            record(body, EMR_ROUNDRECT, {-kHuge + x, -kHuge + y, x, y, kHuge, kHuge});
            break;
        case kEllipses:
            record(body, EMR_ELLIPSE, {x - kHuge, y - kHuge / 2, x, y + kHuge / 2});
            break;
        case kArcs:
            record(body, EMR_ARC, {x - kHuge, y - kHuge / 2, x, y + kHuge / 2, x, y - 10, x, y + 10});
            break;
        case kBezierFill:
        case kBezierStroke:
        case kDashedBezierStroke:
        case kNearBezierFill:
        case kNearBezierStroke: {
            // A path of 85 curves, control points anywhere within ±32,768.
            record(body, EMR_BEGINPATH, {});
            std::vector<uint8_t> pts;
            constexpr int kCount = 1 + 3 * 85;
            for (int i = 0; i < kCount; ++i) {
                // Near curves reach some six times the frame beyond it: on
                // a cell, within the margin where curves were flattened whole.
                const bool nearby = kind == kNearBezierFill || kind == kNearBezierStroke;
                const int32_t lo = nearby ? -6 * kFrame : -32768, hi = nearby ? 7 * kFrame : 32767;
                int32_t px = rnd(lo, hi), py = rnd(lo, hi);
                pts.push_back(uint8_t(px));
                pts.push_back(uint8_t(px >> 8));
                pts.push_back(uint8_t(py));
                pts.push_back(uint8_t(py >> 8));
            }
            put32(body, EMR_POLYBEZIER16);
            put32(body, uint32_t(8 + 16 + 4 + pts.size()));
            for (int v : {-32768, -32768, 32767, 32767, kCount})
                put32(body, uint32_t(v));
            body.insert(body.end(), pts.begin(), pts.end());
            record(body, EMR_ENDPATH, {});
            const bool fill = kind == kBezierFill || kind == kNearBezierFill;
            record(body, fill ? EMR_FILLPATH : EMR_STROKEPATH, {-32768, -32768, 32767, 32767});
            records += 3;
            break;
        }
        case kAnisotropic:
            record(body, EMR_ELLIPSE, {-2, y, 3, y + rnd(1, 40)});
            break;
        case kWidePen:
            record(body, EMR_ELLIPSE, {x / 2, y / 2, x / 2 + rnd(50, 500), y / 2 + rnd(50, 500)});
            break;
        case kDashedEllipses: {
            // Across the frame and up to three times its size beyond it:
            // on a cell, just inside the margin within which curves were
            // flattened whole.
            const int32_t r = rnd(2 * kFrame, 3 * kFrame);
            record(body, EMR_ELLIPSE, {x - r, y - r, x + r, y + r});
            break;
        }
        }
        ++records;
    }
    return withHeader(body, records);
}

void play(benchmark::State& state, Kind kind, int w, int h) {
    auto emf = Emf::fromBytes(picture(kind, size_t(state.range(0)) * 1024)).value();
    RasterSurface surface(w, h);
    bool whole = true;
    for (auto _ : state) {
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        whole = PlayEnhMetaFile(dc, emf, {0, 0, w, h}).ok() && whole;
    }
    // 0 where the player stopped at its bound: the time is then not that of the whole picture.
    state.counters["whole"] = whole ? 1 : 0;
}

#define SHAPE_BENCH(name, kind)                                                                       \
    void BM_##name##Cell(benchmark::State& s) { play(s, kind, 80, 60); }                              \
    void BM_##name##Page(benchmark::State& s) { play(s, kind, 1000, 1000); }                          \
    BENCHMARK(BM_##name##Cell)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(0.05); \
    BENCHMARK(BM_##name##Page)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(0.05);

SHAPE_BENCH(HugeRoundRects, kRoundRects)
SHAPE_BENCH(HugeEllipses, kEllipses)
SHAPE_BENCH(HugeArcs, kArcs)
SHAPE_BENCH(BezierPathFill, kBezierFill)
SHAPE_BENCH(BezierPathStroke, kBezierStroke)
SHAPE_BENCH(AnisotropicEllipses, kAnisotropic)
SHAPE_BENCH(WidePenEllipses, kWidePen)
SHAPE_BENCH(DashedBezierPathStroke, kDashedBezierStroke)
SHAPE_BENCH(DashedEllipses, kDashedEllipses)
SHAPE_BENCH(NearBezierPathFill, kNearBezierFill)
SHAPE_BENCH(NearBezierPathStroke, kNearBezierStroke)

}  // namespace
