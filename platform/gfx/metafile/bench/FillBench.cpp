// Pictures of flood fills, wide pens and pattern and hatched brushes: what
// each record costs must follow the area it paints. Each kind at 4, 16 and
// 64 KB, onto a cell (80 x 60) and a printed page (1000 x 1000).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

// Named apart from the other benches: a unity build joins them.
namespace fillbench {
namespace {

constexpr int kFrame = 1000;  // the picture's frame in logical units (and device pixels)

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

// An 8 x 8 pattern brush of 24-bit colours in object slot `index`.
void patternBrush(std::vector<uint8_t>& out, int index) {
    constexpr uint32_t kBmi = 40, kBits = 8 * 24;
    put32(out, EMR_CREATEDIBPATTERNBRUSHPT);
    put32(out, 32 + kBmi + kBits);
    for (uint32_t v : {uint32_t(index), 0u, 32u, kBmi, 32 + kBmi, kBits})
        put32(out, v);
    for (uint32_t v : {kBmi, 8u, 8u})
        put32(out, v);
    out.push_back(1);
    out.push_back(0);
    out.push_back(24);
    out.push_back(0);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            out.push_back(uint8_t(x * 32));
            out.push_back(uint8_t(y * 32));
            out.push_back(uint8_t((x ^ y) * 32));
        }
}

enum Kind { kFlood, kWideEllipses, kWidePolylines, kPatternRects, kHatchRects, kSolidRects };

std::vector<uint8_t> picture(Kind kind, size_t bytes) {
    std::vector<uint8_t> body;
    int records = 0;
    uint32_t seed = 12345;
    auto rnd = [&](int32_t lo, int32_t hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int32_t((seed >> 8) % uint32_t(hi - lo + 1));
    };
    const bool wide = kind == kWideEllipses || kind == kWidePolylines;
    if (kind == kPatternRects)
        patternBrush(body, 1);
    else if (kind == kHatchRects)
        record(body, EMR_CREATEBRUSHINDIRECT, {1, BS_HATCHED, 0xFF0000, HS_DIAGCROSS});
    else
        record(body, EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, 0xFF0000, 0});
    record(body, EMR_SELECTOBJECT, {1});
    record(body, EMR_CREATEPEN, {2, PS_SOLID, wide ? 200 : 1, 0, 0x000000});
    record(body, EMR_SELECTOBJECT, {2});
    records += 4;
    if (kind == kFlood) {
        // A few walls across the frame, then fills up to them from anywhere,
        // in two brushes by turns so every fill paints its whole area again.
        record(body, EMR_CREATEBRUSHINDIRECT, {3, BS_SOLID, 0x00FF00, 0});
        records += 1;
        for (int i = 0; i < 6; ++i) {
            record(body, EMR_MOVETOEX, {rnd(0, kFrame), 0});
            record(body, EMR_LINETO, {rnd(0, kFrame), kFrame});
            record(body, EMR_MOVETOEX, {0, rnd(0, kFrame)});
            record(body, EMR_LINETO, {kFrame, rnd(0, kFrame)});
            records += 4;
        }
    }
    while (body.size() < bytes) {
        int32_t x = rnd(0, kFrame), y = rnd(0, kFrame);
        switch (kind) {
        case kFlood:
            record(body, EMR_SELECTOBJECT, {records % 2 ? 1 : 3});
            record(body, EMR_EXTFLOODFILL, {x, y, 0x000000, FLOODFILLBORDER});
            ++records;
            break;
        case kWideEllipses:
            record(body, EMR_ELLIPSE, {x / 2, y / 2, x / 2 + rnd(50, 500), y / 2 + rnd(50, 500)});
            break;
        case kWidePolylines: {
            // A zigzag of 16 points across the frame.
            put32(body, EMR_POLYLINE);
            put32(body, 8 + 16 + 4 + 16 * 8);
            for (int v : {0, 0, kFrame, kFrame, 16})
                put32(body, uint32_t(v));
            for (int i = 0; i < 16; ++i) {
                put32(body, uint32_t(rnd(0, kFrame)));
                put32(body, uint32_t(rnd(0, kFrame)));
            }
            break;
        }
        case kPatternRects:
        case kHatchRects:
        case kSolidRects:
            // The whole frame and a little beyond, with a null-width pen.
            record(body, EMR_RECTANGLE, {-rnd(0, 8), -rnd(0, 8), kFrame + rnd(0, 8), kFrame + rnd(0, 8)});
            break;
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
        surface.fill(RGB(255, 255, 255));
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        whole = PlayEnhMetaFile(dc, emf, {0, 0, w, h}).ok() && whole;
    }
    // 0 where the player stopped at its bound: the time is then not that of the whole picture.
    state.counters["whole"] = whole ? 1 : 0;
}

#define FILL_BENCH(name, kind)                                                                        \
    void BM_##name##Cell(benchmark::State& s) { play(s, kind, 80, 60); }                              \
    void BM_##name##Page(benchmark::State& s) { play(s, kind, 1000, 1000); }                          \
    BENCHMARK(BM_##name##Cell)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(0.05); \
    BENCHMARK(BM_##name##Page)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(0.05);

FILL_BENCH(FloodFills, kFlood)
FILL_BENCH(WidePenEllipses200, kWideEllipses)
FILL_BENCH(WidePenPolylines200, kWidePolylines)
FILL_BENCH(PatternRects, kPatternRects)
FILL_BENCH(HatchRects, kHatchRects)
FILL_BENCH(SolidRects, kSolidRects)

}  // namespace
}  // namespace fillbench
