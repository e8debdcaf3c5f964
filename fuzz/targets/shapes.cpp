// Links: vesk_gfx
// Pictures of shapes that may be far larger than the surface they are played
// onto: the bytes are a program of enhanced-metafile records (rounded
// rectangles, ellipses, arcs, chords, pies, Bezier paths filled and stroked,
// pens up to very wide, stretching mappings), made into a picture and played
// onto a cell (80 x 60) and a printed page (1000 x 1000). What it costs must
// follow what it shows: an input that takes long is a finding.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr std::size_t kMaxInput = 1024;

class Program {
public:
    explicit Program(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    uint8_t u8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    int32_t i32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // A coordinate: near the frame, within ±32,768, or at the far places.
    int32_t coord()
    {
        static constexpr std::array<int32_t, 8> kFar{1 << 30, -(1 << 30), 1 << 28, -(1 << 28),
                                                     INT32_MAX, INT32_MIN, 1 << 20, -(1 << 20)};
        const uint8_t how = u8();
        switch (how % 4) {
        case 0: return static_cast<int32_t>(u8()) * 4 - 100;
        case 1: return static_cast<int16_t>(i32());
        case 2: {
            // Near a far place, kept inside int.
            const int64_t v = int64_t{kFar[(how / 4) % kFar.size()]} + static_cast<int8_t>(u8());
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        }
        default: return i32();
        }
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

void record(std::vector<uint8_t>& out, uint32_t type, std::initializer_list<int32_t> params)
{
    put32(out, type);
    put32(out, static_cast<uint32_t>(8 + 4 * params.size()));
    for (int32_t v : params)
        put32(out, static_cast<uint32_t>(v));
}

std::vector<uint8_t> Picture(Program& p)
{
    std::vector<uint8_t> body;
    int records = 0;
    while (!p.done()) {
        ++records;
        const uint8_t op = p.u8();
        switch (op % 14) {
        case 0: {
            static constexpr std::array<int32_t, 8> kWidths{0, 1, 3, 40, 200, 300, 5000, 1 << 22};
            const uint8_t w = p.u8();
            record(body, EMR_CREATEPEN, {1, w % 2 ? PS_SOLID : PS_DASH + (w / 2) % 5, kWidths[(w / 8) % 8], 0,
                                         static_cast<int32_t>(p.i32() & 0xFFFFFF)});
            record(body, EMR_SELECTOBJECT, {1});
            ++records;
            break;
        }
        case 1:
            record(body, EMR_CREATEBRUSHINDIRECT,
                   {2, p.u8() % 2 ? BS_SOLID : BS_HATCHED, static_cast<int32_t>(p.i32() & 0xFFFFFF), p.u8() % 6});
            record(body, EMR_SELECTOBJECT, {2});
            ++records;
            break;
        case 2: {
            // A stretching mapping: window 1 : viewport up to 2^30 or down.
            static constexpr std::array<int32_t, 6> kExt{1, 7, 1 << 10, 1 << 20, 1 << 30, -(1 << 30)};
            record(body, EMR_SETMAPMODE, {MM_ANISOTROPIC});
            record(body, EMR_SETWINDOWEXTEX, {kExt[p.u8() % 2], kExt[p.u8() % 3]});
            record(body, EMR_SETVIEWPORTEXTEX, {kExt[p.u8() % kExt.size()], kExt[p.u8() % kExt.size()]});
            records += 2;
            break;
        }
        case 3: record(body, EMR_ELLIPSE, {p.coord(), p.coord(), p.coord(), p.coord()}); break;
        case 4: record(body, EMR_ROUNDRECT, {p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord()}); break;
        case 5:
        case 6:
        case 7:
        case 8: {
            static constexpr std::array<uint32_t, 4> kArcs{EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARC};
            record(body, kArcs[op % 14 - 5],
                   {p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord(), p.coord()});
            break;
        }
        case 9:
        case 10: {
            // A path of Beziers with control points within ±32,768, or a
            // curve drawn on its own.
            const bool path = op % 14 == 9;
            const int curves = 1 + p.u8() % 8;
            if (path)
                record(body, EMR_BEGINPATH, {});
            std::vector<uint8_t> pts;
            for (int i = 0; i < 1 + 3 * curves; ++i) {
                const int32_t x = p.coord(), y = p.coord();
                for (int32_t v : {x, y}) {
                    pts.push_back(static_cast<uint8_t>(v));
                    pts.push_back(static_cast<uint8_t>(v >> 8));
                }
            }
            put32(body, EMR_POLYBEZIER16);
            put32(body, static_cast<uint32_t>(8 + 16 + 4 + pts.size()));
            for (int32_t v : {-32768, -32768, 32767, 32767, 1 + 3 * curves})
                put32(body, static_cast<uint32_t>(v));
            body.insert(body.end(), pts.begin(), pts.end());
            if (path) {
                record(body, EMR_CLOSEFIGURE, {});
                record(body, EMR_ENDPATH, {});
                static constexpr std::array<uint32_t, 3> kUse{EMR_FILLPATH, EMR_STROKEPATH, EMR_STROKEANDFILLPATH};
                record(body, kUse[p.u8() % 3], {-32768, -32768, 32767, 32767});
                records += 4;
            }
            break;
        }
        case 11: record(body, EMR_SETPOLYFILLMODE, {p.u8() % 2 ? WINDING : ALTERNATE}); break;
        case 12: record(body, EMR_SETARCDIRECTION, {p.u8() % 2 ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE}); break;
        default: record(body, EMR_SETROP2, {p.u8() % 2 ? R2_XORPEN : R2_COPYPEN}); break;
        }
    }
    // Header: bounds, frame of 1000 x 1000 pixels at a pixel a millimetre,
    // signature, version, size, records, handles, reserved, description,
    // palette, device size in pixels and millimetres; then the end record.
    std::vector<uint8_t> out;
    put32(out, EMR_HEADER);
    put32(out, 88);
    for (int32_t v : {0, 0, 999, 999, 0, 0, 100000, 100000})
        put32(out, static_cast<uint32_t>(v));
    put32(out, 0x464D4520);
    put32(out, 0x10000);
    put32(out, static_cast<uint32_t>(88 + body.size() + 20));
    put32(out, static_cast<uint32_t>(records + 2));
    put32(out, 3);
    for (int i = 0; i < 3; ++i)
        put32(out, 0);
    for (int32_t v : {100, 100, 100, 100})
        put32(out, static_cast<uint32_t>(v));
    out.insert(out.end(), body.begin(), body.end());
    record(out, EMR_EOF, {0, 16, 20});
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    Program program(std::span<const uint8_t>(data, size));
    auto emf = Emf::fromBytes(Picture(program));
    if (!emf.ok())
        return 0;
    for (const Size s : {Size{80, 60}, Size{1000, 1000}}) {
        RasterSurface surface(s.cx, s.cy);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        (void)PlayEnhMetaFile(dc, *emf, {0, 0, s.cx, s.cy});
    }
    return 0;
}
