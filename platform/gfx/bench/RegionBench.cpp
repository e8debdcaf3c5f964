// Clip regions of many rectangles, each in a band of its own (the costly
// shape): combining them, clipping a context to them, a metafile whose
// clip record holds them, and a metafile of as many clip edits after it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr int kWidth = 64;

// One small rectangle per row, staggered across the width; `shift` moves them right.
std::vector<Rect> staggered(int n, int shift) {
    std::vector<Rect> rects;
    rects.reserve(size_t(n));
    for (int y = 0; y < n; ++y) {
        int x = (y * 13) % (kWidth - 12) + shift;
        rects.push_back({x, y, x + 8, y + 1});
    }
    return rects;
}

void BM_RegionFromRects(benchmark::State& state) {
    auto rects = staggered(int(state.range(0)), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromRects(rects));
}
BENCHMARK(BM_RegionFromRects)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void combine(benchmark::State& state, int mode) {
    int n = int(state.range(0));
    auto a = staggered(n, 0), b = staggered(n, 4);
    Region ra = Region::FromRects(a), rb = Region::FromRects(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::Combine(ra, rb, mode));
}
void BM_RegionUnion(benchmark::State& state) { combine(state, RGN_OR); }
void BM_RegionIntersect(benchmark::State& state) { combine(state, RGN_AND); }
BENCHMARK(BM_RegionUnion)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegionIntersect)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_IntersectClipRect(benchmark::State& state) {
    int n = int(state.range(0));
    auto rects = staggered(n, 0);
    Region clip = Region::FromRects(rects);
    RasterSurface surface(4, 4);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    for (auto _ : state) {
        dc.SelectClipRgn(&clip);
        benchmark::DoNotOptimize(dc.IntersectClipRect(2, n / 4, kWidth - 2, n / 4 * 3));
    }
}
BENCHMARK(BM_IntersectClipRect)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

void putRecord(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& params) {
    put32(out, type);
    put32(out, uint32_t(8 + params.size()));
    out.insert(out.end(), params.begin(), params.end());
}

// A kWidth x n picture: a blue brush, the clip record, a rectangle over all.
std::vector<uint8_t> clippedPicture(int n) {
    auto rects = staggered(n, 0);
    std::vector<uint8_t> clip;
    put32(clip, uint32_t(32 + 16 * n));
    put32(clip, RGN_COPY);
    for (uint32_t v : {32u, 1u, uint32_t(n), uint32_t(16 * n), 0u, 0u, uint32_t(kWidth), uint32_t(n)})
        put32(clip, v);
    for (const Rect& r : rects)
        for (int v : {r.left, r.top, r.right, r.bottom})
            put32(clip, uint32_t(v));
    std::vector<uint8_t> body;
    putRecord(body, EMR_CREATEBRUSHINDIRECT, {1, 0, 0, 0, BS_SOLID, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
    putRecord(body, EMR_SELECTOBJECT, {1, 0, 0, 0});
    putRecord(body, EMR_SELECTOBJECT, {NULL_PEN, 0, 0, 0x80});
    putRecord(body, EMR_EXTSELECTCLIPRGN, clip);
    std::vector<uint8_t> rect;
    for (int v : {-1, -1, kWidth + 1, n + 1})
        put32(rect, uint32_t(v));
    putRecord(body, EMR_RECTANGLE, rect);

    std::vector<uint8_t> out;
    // Header: bounds, frame (hundredths of a millimetre at a pixel a millimetre),
    // signature, version, size, records, handles, reserved, description,
    // palette, device size in pixels and in millimetres.
    std::vector<uint8_t> header;
    for (int v : {0, 0, kWidth - 1, n - 1, 0, 0, kWidth * 100, n * 100})
        put32(header, uint32_t(v));
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, uint32_t(88 + body.size() + 20));
    put32(header, 7);
    put32(header, 2);  // two handles, nothing reserved
    for (int i = 0; i < 3; ++i)
        put32(header, 0);
    for (int v : {100, 100, 100, 100})
        put32(header, uint32_t(v));
    putRecord(out, 1, header);
    out.insert(out.end(), body.begin(), body.end());
    putRecord(out, 14, {0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0});
    return out;
}

// Plays the picture onto the surface once per turn; false when a play failed.
bool playEach(benchmark::State& state, const std::vector<uint8_t>& bytes, RasterSurface& surface) {
    auto emf = Emf::fromBytes(bytes).value();
    bool ok = true;
    for (auto _ : state) {
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        ok = PlayEnhMetaFile(dc, emf, {0, 0, surface.width(), surface.height()}).ok() && ok;
    }
    return ok;
}

void BM_PlayClipRecord(benchmark::State& state) {
    int n = int(state.range(0));
    RasterSurface surface(kWidth, n);
    bool ok = playEach(state, clippedPicture(n), surface);
    // The clip must have let the fill through its rectangles only.
    long long blue = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < kWidth; ++x)
            blue += RasterSurface::toNative(surface.getPixel(x, y)) == 0x0000FF;
    if (!ok || blue != 8LL * n)
        state.SkipWithError("the picture did not play as clipped");
}
BENCHMARK(BM_PlayClipRecord)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The picture of BM_PlayClipRecord with n exclusions or intersections
// between its clip record and its fill, in turn outside the clip, at its
// edge and inside it.
std::vector<uint8_t> clipEditsPicture(int n, uint32_t editType) {
    std::vector<uint8_t> edits;
    for (int k = 0; k < n; ++k) {
        const int y = k, x = (y * 13) % (kWidth - 12), j = k / 3;
        std::vector<int> r;
        if (editType == EMR_EXCLUDECLIPRECT) {
            switch (k % 3) {
            case 0: r = {kWidth + 4, y, kWidth + 20, y + 2}; break;  // right of the clip
            case 1: r = {x + 6, y, x + 20, y + 1}; break;            // the row's end and past it
            default: r = {x + 2, y, x + 4, y + 1}; break;            // a hole in the row
            }
        } else {
            switch (k % 3) {
            case 0: r = {-10, -10, kWidth + 10, n + 10}; break;      // around the clip
            case 1: r = {0, 0, kWidth, n}; break;                    // at its edge
            default: r = {1, j, kWidth - 1, n - j}; break;           // inside it
            }
        }
        std::vector<uint8_t> params;
        for (int v : r)
            put32(params, uint32_t(v));
        putRecord(edits, editType, params);
    }
    std::vector<uint8_t> picture = clippedPicture(n);
    // In before the fill, the last record but the end: 20 bytes of end record
    // and 24 of rectangle.
    picture.insert(picture.end() - 44, edits.begin(), edits.end());
    // The header's size and record count.
    auto set32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            picture[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    set32(48, uint32_t(picture.size()));
    set32(52, uint32_t(7 + n));
    return picture;
}

void playClipEdits(benchmark::State& state, uint32_t editType) {
    int n = int(state.range(0));
    auto bytes = clipEditsPicture(n, editType);
    RasterSurface surface(kWidth, n);
    const bool ok = playEach(state, bytes, surface);
    state.counters["bytes"] = double(bytes.size());
    if (!ok)
        state.SkipWithError("the picture did not play");
}
void BM_PlayExcludeClipRecords(benchmark::State& state) { playClipEdits(state, EMR_EXCLUDECLIPRECT); }
void BM_PlayIntersectClipRecords(benchmark::State& state) { playClipEdits(state, EMR_INTERSECTCLIPRECT); }
BENCHMARK(BM_PlayExcludeClipRecords)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayIntersectClipRecords)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
