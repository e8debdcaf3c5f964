// Damaged metafiles: every variant of a valid file with a few bytes changed
// must be refused or played without reading outside its records.

#include <gtest/gtest.h>

#include <random>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

// Takes every call and draws nothing, so that only parsing and playback are exercised.
class NullBackend : public DcBackend {
public:
    // Matches the 100 x 100 target rectangle that the enhanced metafile test plays into.
    Size deviceSize() const override { return {100, 100}; }
    void draw(const DcState&, const DrawCall&) override { ++calls; }
    int calls = 0;
};

// Draws through a DeviceContext onto an EmfRecorder, so the base is the recorder's own output
// rather than bytes spelt out by hand.
std::vector<uint8_t> recordedScene() {
    EmfRecorder rec(40, 30, CString("scene"));
    DeviceContext dc(rec);
    auto dib = Dib::create(3, 2, 8).value();
    dib.palette()[1] = RgbQuad::fromRgb(0xFF0000);
    dib.setPixel(1, 1, 1);
    dc.SetMapMode(MM_ANISOTROPIC);
    // Ten logical units make one pixel and y grows upwards, so negative y values land inside the
    // 40 x 30 picture: the rectangle from (10, -10) to (200, -100) covers (1, 1) to (20, 10).
    dc.SetWindowExt(400, -300);
    dc.SetViewportExt(40, 30);
    dc.SelectObject(CreatePen(PS_DOT, 3, RGB(1, 2, 3)));
    dc.SelectObject(Brush::Pattern(2, 2, {0, 0xFFFFFF, 0xFFFFFF, 0}));
    dc.Rectangle(10, -10, 200, -100);
    Point pts[4] = {{0, 0}, {100, -50}, {200, 0}, {300, -50}};
    dc.PolyBezier(pts, 4);
    dc.SelectObject(CreateFont(-12, 0, false, false, false, "Arial"));
    dc.TextOut(20, -200, CString("Abc"));
    // The negative height follows the upward y axis: -200 to -240 is pixel rows 20 to 24.
    dc.StretchDIBits(300, -200, 60, -40, 0, 0, 3, 2, dib);
    dc.IntersectClipRect(0, 0, 200, -200);
    dc.Pie(0, 0, 100, -100, 100, -50, 0, -50);
    return rec.bytes();
}

// New objects take the lowest free slot, so the pen is 0 and the brush 1 in the select and delete
// records. The polygon and text records carry their own counts, which damage can raise beyond what
// the record holds.
std::vector<uint8_t> wmfScene() {
    WmfWriter w(3);
    w.rec(0x020C, {100, 100})
        .rec(0x02FA, {0, 2, 0, 0x00FF, 0})
        .rec(0x02FC, {2, 0xFF00, 0, 3})
        .rec(0x012D, {0})
        .rec(0x012D, {1})
        .rec(0x0324, {3, 1, 1, 50, 90, 90, 10})
        .rec(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30})
        .rec(0x0817, {0, 50, 0, 50, 90, 90, 10, 10})
        .rec(0x0521, {3, 0x6261, 0x63, 40, 40})
        .rec(0x01F0, {1});
    return w.bytes();
}

// The fixed seed gives the same variants on every run, and each round damages a fresh copy, so
// changes do not pile up. The offset from must be less than the size of base, or the modulo
// divides by zero.
template <class Play>
void mutateAndPlay(const std::vector<uint8_t>& base, Play play, size_t from) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> v = base;
        int changes = 1 + int(rng() % 4);
        for (int i = 0; i < changes; ++i) {
            size_t at = from + rng() % (v.size() - from);
            // 0xFF in the top byte of a little-endian size turns 0x00000010 into 0xFF000010; zero
            // can empty a count or size.
            switch (rng() % 3) {
            case 0: v[at] = uint8_t(rng()); break;
            case 1: v[at] = 0xFF; break;
            default: v[at] = 0; break;
            }
        }
        // About one variant in five is also cut short, always by at least one byte. This comes
        // last because the changes index the full length.
        if (rng() % 5 == 0)
            v.resize(from + rng() % (v.size() - from));
        play(v);
    }
}

}  // namespace

TEST(MalformedMetafiles, DamagedEnhancedMetafilesNeverReadOutside) {
    auto base = recordedScene();
    // If the undamaged scene were refused, refusals of its variants would say nothing about the
    // damage.
    ASSERT_TRUE(Emf::fromBytes(base).ok());
    int played = 0;
    // Damage anywhere but the signature, so that most variants reach the player.
    mutateAndPlay(
        base,
        [&](const std::vector<uint8_t>& v) {
            auto emf = Emf::fromBytes(v);
            if (!emf.ok())
                return;
            NullBackend b;
            DeviceContext dc(b);
            (void)PlayEnhMetaFile(dc, *emf, {0, 0, 100, 100});
            // Playback may fail midway, yet every saved state must be unwound by then.
            EXPECT_EQ(dc.SaveDepth(), 0);
            ++played;
        },
        0);
    // Guards against a parser that refuses every variant, which would leave the check in the
    // lambda unrun.
    EXPECT_GT(played, 0);
}

TEST(MalformedMetafiles, DamagedWindowsMetafilesNeverReadOutside) {
    auto base = wmfScene();
    ASSERT_TRUE(Wmf::fromBytes(base).ok());
    int played = 0;
    mutateAndPlay(
        base,
        [&](const std::vector<uint8_t>& v) {
            auto wmf = Wmf::fromBytes(v);
            if (!wmf.ok())
                return;
            // A new backend and context for each variant keep state left by one playback out of
            // the next.
            NullBackend b;
            DeviceContext dc(b);
            (void)PlayMetaFile(dc, *wmf);
            EXPECT_EQ(dc.SaveDepth(), 0);
            ++played;
        },
        0);
    EXPECT_GT(played, 0);
}
