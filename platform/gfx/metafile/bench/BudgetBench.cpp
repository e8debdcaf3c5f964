// The drawing budget against what pictures cost. BM_BudgetHeadroom plays
// every picture of the enhanced and plain metafile corpora and the sample
// clip art onto a small cell (48 x 32), a cell (80 x 60), a printed page
// (1000 x 1000) and a page at 300 dpi (2550 x 3300), and reports the largest
// share of its bound an ordinary picture uses (max_share) and how many were
// stopped. BM_HostileKind plays 64 KB of one costly record kind and reports
// whether the budget stopped it and what time a unit of work took.
// VESK_SOURCE_DIR names the source tree when it is not where this was built.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/tests/TextPictures.h"

using namespace vesk;
using namespace vesk::gfx;
namespace fs = std::filesystem;

namespace {

fs::path SourceDir()
{
    if (const char* d = std::getenv("VESK_SOURCE_DIR"))
        return d;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path();
}

std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample set's vector pictures: shapes with a 3-unit pen on 100 x 100.
std::vector<std::vector<uint8_t>> ClipArt()
{
    std::vector<std::vector<uint8_t>> out;
    for (int shape = 0; shape < 8; ++shape) {
        EmfRecorder rec(100, 100);
        {
            DeviceContext dc(rec);
            dc.SelectObject(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
            dc.SelectObject(CreateSolidBrush(RGB(200, 40, 40)));
            switch (shape) {
            case 0: dc.Ellipse(10, 10, 90, 90); break;
            case 1: dc.Rectangle(15, 15, 85, 85); break;
            case 2: {
                const Point p[] = {{50, 8}, {92, 88}, {8, 88}};
                dc.Polygon(p, 3);
                break;
            }
            case 3: {
                const Point p[] = {{50, 8}, {61, 35}, {90, 37}, {67, 56}, {75, 84}, {50, 68}, {25, 84}, {33, 56}, {10, 37}, {39, 35}};
                dc.Polygon(p, 10);
                break;
            }
            case 4: {
                const Point roof[] = {{10, 45}, {50, 10}, {90, 45}};
                dc.Polygon(roof, 3);
                dc.Rectangle(20, 45, 80, 90);
                break;
            }
            case 5: {
                const Point p[] = {{50, 5}, {95, 50}, {50, 95}, {5, 50}};
                dc.Polygon(p, 4);
                break;
            }
            case 6:
                dc.Ellipse(10, 10, 90, 90);
                dc.SelectObject(CreateSolidBrush(RGB(0, 0, 0)));
                dc.Ellipse(32, 32, 42, 42);
                dc.Ellipse(58, 32, 68, 42);
                dc.MoveTo(30, 62);
                dc.LineTo(50, 72);
                dc.LineTo(70, 62);
                break;
            default:
                dc.Rectangle(38, 10, 62, 90);
                dc.Rectangle(10, 38, 90, 62);
                break;
            }
        }
        out.push_back(rec.bytes());
    }
    return out;
}

struct Play {
    bool stopped = false;
    uint64_t used = 0, bound = 0;
    double seconds = 0;
};

Play PlayOnto(const std::vector<uint8_t>& bytes, bool enhanced, int w, int h)
{
    Play out;
    RasterSurface s(w, h);
    RasterBackend backend(s);
    DeviceContext dc(backend);
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t before = dc.DrawWork();
    Status st;
    if (enhanced) {
        auto emf = Emf::fromBytes(bytes);
        if (!emf.ok())
            return out;
        out.bound = DrawBudget::boundFor(emf->bits().size(), {w, h});
        st = PlayEnhMetaFile(dc, *emf, {0, 0, w, h});
    } else {
        auto wmf = Wmf::fromBytes(bytes);
        if (!wmf.ok())
            return out;
        size_t n = 0;
        for (const WmfRecord& r : wmf->records())
            n += 6 + r.params.size();
        out.bound = DrawBudget::boundFor(n, {w, h});
        // Its window onto the surface, as a sheet plays it into a cell.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportExt(w, h);
        st = PlayMetaFile(dc, *wmf);
    }
    out.used = dc.DrawWork() - before;
    out.stopped = !st.ok() && DrawBudget::isError(st.error());
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

struct Picture {
    std::string name;
    std::vector<uint8_t> bytes;
    bool enhanced;
};

std::vector<Picture> Ordinary()
{
    std::vector<Picture> all;
    const fs::path root = SourceDir();
    for (const char* kind : {"emf", "wmf"}) {
        const fs::path dir = root / "fuzz" / "corpus" / kind;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& e : fs::directory_iterator(dir))
            all.push_back({std::string(kind) + "/" + e.path().filename().string(), ReadAll(e.path()), kind[0] == 'e'});
    }
    int i = 0;
    for (auto& b : ClipArt())
        all.push_back({"clipart/" + std::to_string(i++), std::move(b), true});
    return all;
}

void BM_BudgetHeadroom(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::vector<Picture> pictures = Ordinary();
    const char* csv = std::getenv("VESK_BUDGET_CSV");
    std::ofstream out;
    if (csv)
        out.open(std::string(csv) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".csv");
    double share = 0, slowest = 0;
    int stopped = 0;
    std::string worst;
    for (auto _ : state) {
        for (const Picture& p : pictures) {
            const Play r = PlayOnto(p.bytes, p.enhanced, w, h);
            if (r.bound == 0)
                continue;
            const double s = double(r.used) / double(r.bound);
            if (s > share) {
                share = s;
                worst = p.name;
            }
            slowest = std::max(slowest, r.seconds);
            stopped += r.stopped ? 1 : 0;
            if (csv)
                out << p.name << ',' << p.bytes.size() << ',' << r.used << ',' << r.bound << ',' << r.seconds << ','
                    << r.stopped << '\n';
        }
    }
    state.counters["pictures"] = double(pictures.size());
    state.counters["max_share"] = share;
    state.counters["stopped"] = stopped;
    state.counters["slowest_ms"] = slowest * 1000;
    state.SetLabel(worst);
}
BENCHMARK(BM_BudgetHeadroom)->Args({48, 32})->Args({80, 60})->Args({1000, 1000})->Args({2550, 3300})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

enum Hostile { kRects, kFonts, kSteppedText, kBitmaps, kFloods, kPixels, kWidePens };

std::vector<uint8_t> HostilePicture(Hostile kind, int w, int h, size_t bytes)
{
    if (kind == kFonts)
        return testing::ManyFontsEmf(w, h, bytes);
    if (kind == kSteppedText)
        return testing::ZeroAdvanceTextEmf(w, h, bytes, 1);
    testing::TextEmf e(w, h);
    e.rec(39 /* CREATEBRUSHINDIRECT */, {1, 0 /* solid */, 0x0000FF, 0});
    e.rec(39, {2, 0, 0xFFFFFF, 0});
    if (kind == kWidePens) {
        e.rec(38 /* CREATEPEN */, {3, 0, 200, 0, 0x00FF00});
        e.select(3);
    }
    for (int i = 0; e.size() < bytes; ++i) {
        switch (kind) {
        case kRects:
            e.select(1 + i % 2);
            e.rec(43 /* RECTANGLE */, {-1, -1, w + 1, h + 1});
            break;
        case kWidePens:
            e.rec(42 /* ELLIPSE */, {-w / 4, -h / 4, w + w / 4, h + h / 4});
            break;
        case kBitmaps: {
            // A 2 x 2 bitmap of 24 bits stretched over the whole frame.
            std::vector<int32_t> p = {0, 0, -1, -1, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, w, h};
            for (int32_t v : {40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0})
                p.push_back(v);
            for (int32_t v : {int32_t(0xFF00FF00u), 0x00FF, int32_t(0x00FF00FFu), int32_t(0xFF00u)})
                p.push_back(v + i);
            e.rec(81 /* STRETCHDIBITS */, p);
            break;
        }
        case kFloods:
            // Each fill turns the whole surface from one colour to the other.
            e.select(1 + i % 2);
            e.rec(53 /* EXTFLOODFILL */, {w / 2, h / 2, i % 2 ? 0x0000FF : 0xFFFFFF, 1 /* surface */});
            break;
        case kPixels:
            e.rec(15 /* SETPIXELV */, {i % w, (i / w) % h, i});
            break;
        default:
            break;
        }
    }
    return e.bytes();
}

void BM_HostileKind(benchmark::State& state)
{
    const Hostile kind = Hostile(state.range(0));
    const size_t bytes = size_t(state.range(1)) * 1024;
    const int w = int(state.range(2)), h = int(state.range(3));
    const std::vector<uint8_t> file = HostilePicture(kind, w, h, bytes);
    Play r;
    for (auto _ : state) {
        RasterSurface s(w, h);
        s.reset(w, h, RGB(255, 255, 255));
        RasterBackend backend(s);
        DeviceContext dc(backend);
        auto emf = Emf::fromBytes(file).value();
        const uint64_t before = dc.DrawWork();
        const Status st = PlayEnhMetaFile(dc, emf, {0, 0, w, h});
        r.used = dc.DrawWork() - before;
        r.bound = DrawBudget::boundFor(emf.bits().size(), {w, h});
        r.stopped = !st.ok() && DrawBudget::isError(st.error());
    }
    state.counters["stopped"] = r.stopped ? 1 : 0;
    state.counters["work_share"] = double(r.used) / double(r.bound);
    state.counters["units"] = double(r.used);
}
void HostileArgs(benchmark::internal::Benchmark* b)
{
    for (int kind : {kRects, kFonts, kSteppedText, kBitmaps, kFloods, kPixels, kWidePens})
        for (auto [w, h] : {std::pair{80, 60}, std::pair{1000, 1000}})
            b->Args({kind, 64, w, h});
    b->ArgNames({"kind", "KB", "w", "h"});
}
BENCHMARK(BM_HostileKind)->Apply(HostileArgs)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
