#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/tests/MetafileFixtures.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk::gfx;
using namespace vesk::gfx::testing;

namespace {

// Pixels where the clipped drawing is not the unclipped one inside the clip,
// or not the start colour outside it.
int WrongPixels(const RasterSurface& clipped, const RasterSurface& full, const Region& clip)
{
    int wrong = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            wrong += clipped.getPixel(x, y) != (clip.PtInRegion(x, y) ? full.getPixel(x, y) : kWhite);
    return wrong;
}

// Pixels that are no longer the start colour.
int Drawn(const RasterSurface& s)
{
    int drawn = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            drawn += s.getPixel(x, y) != kWhite;
    return drawn;
}

// Boxes (device units, on a 20 x 20 surface) wholly off each edge and across
// each edge.
struct EdgeBox {
    const char* where;
    Rect box;
};
const EdgeBox kEdgeBoxes[] = {
    {"wholly left", {-28, 2, -22, 6}},    {"wholly right", {30, 2, 36, 6}},
    {"wholly above", {2, -28, 6, -22}},   {"wholly below", {2, 30, 6, 36}},
    {"across the left", {-4, 2, 6, 15}},  {"across the right", {14, 2, 26, 15}},
    {"across the top", {2, -6, 15, 6}},   {"across the bottom", {2, 14, 15, 26}},
};

// A clip of several rectangles in each band, reaching 30 pixels past every
// edge of the surface: four corner blocks and a middle one.
Region ClipPastEveryEdge()
{
    const std::vector<Rect> pieces{
        {-30, -30, 8, 8}, {12, -30, 50, 8}, {-30, 12, 8, 50}, {12, 12, 50, 50}, {9, 9, 11, 11}};
    return Region::FromRects(pieces);
}

enum class Call { OpaqueText, Picture };

RasterSurface Draw(Call call, const Rect& box, const Region* clip)
{
    RasterSurface s(20, 20, kWhite);
    RasterBackend b(s);
    DeviceContext dc(b);
    if (clip)
        dc.SelectClipRgn(clip);
    if (call == Call::OpaqueText) {
        dc.SetBkColor(RGB(0, 128, 255));
        dc.SetTextColor(RGB(200, 0, 0));
        dc.ExtTextOut(box.left, box.top, ETO_OPAQUE, &box, "W");
    } else {
        Dib picture = Dib::create(3, 2, 24).value();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                picture.setPixel(x, y, RGB(80 * x, 120 * y, 40));
        dc.StretchDIBits(box.left, box.top, box.Width(), box.Height(), 0, 0, 3, 2, picture);
    }
    return s;
}

}  // namespace

// An opaque text box or a picture wholly off the surface, or across one of
// its edges, drawn through a clip of several rectangles that reaches past
// that edge: inside the clip the pixels of the unclipped drawing, outside it
// nothing.
TEST(RasterClipRun, ShapesOffAndAcrossTheEdgesKeepToTheSurfaceAndTheClip)
{
    const Region clip = ClipPastEveryEdge();
    ASSERT_EQ(clip.Kind(), COMPLEXREGION);
    for (const EdgeBox& e : kEdgeBoxes)
        for (Call call : {Call::OpaqueText, Call::Picture}) {
            const RasterSurface full = Draw(call, e.box, nullptr);
            const RasterSurface part = Draw(call, e.box, &clip);
            EXPECT_EQ(WrongPixels(part, full, clip), 0)
                << e.where << (call == Call::OpaqueText ? ", opaque text" : ", picture");
        }
}

// The picture of a sheet cell that ended the editor: a 20 x 20 frame whose
// clip is two rectangles, {-30, 0, 10, 10} and {0, 12, 4, 14}, and one
// letter in an opaque box {-28, 2, -22, 6} wholly left of the frame. Nothing
// of it lies on the surface.
TEST(RasterClipRun, OpaqueTextBoxLeftOfTheFrameUnderAClipOfTwoRectanglesDrawsNothing)
{
    Bytes region;
    region.u32(32).u32(1).u32(2).u32(32).longs({-30, 0, 10, 14});
    region.longs({-30, 0, 10, 10}).longs({0, 12, 4, 14});
    Bytes clip;
    clip.u32(uint32_t(region.v.size())).u32(RGN_COPY).raw(region.v);
    Bytes text;
    text.longs({0, 0, -1, -1}).u32(1).u32(0).u32(0);  // bounds, compatible graphics mode, scales
    // Reference point, one character at byte 76 of the record, no advances.
    text.longs({-28, 2}).u32(1).u32(76).u32(ETO_OPAQUE).longs({-28, 2, -22, 6}).u32(0);
    text.u16('A').u16(0);
    EmfWriter w(20, 20, 1);
    w.rec(EMR_EXTSELECTCLIPRGN, clip.v).rec(EMR_EXTTEXTOUTW, text.v);
    const std::vector<uint8_t> bytes = w.bytes();
    ASSERT_EQ(bytes.size(), 268u);
    auto emf = Emf::fromBytes(bytes);
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    // At its own size and stretched, as a cell shows it.
    for (const Rect& dest : {Rect{0, 0, 20, 20}, Rect{2, 2, 46, 30}}) {
        RasterSurface surface(48, 32, kWhite);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        ASSERT_TRUE(PlayEnhMetaFile(dc, *emf, dest).ok());
        EXPECT_EQ(Drawn(surface), 0) << dest.right;
    }
}

// A clip at an end of int, a whole int away from shapes off the other side
// of the picture: nothing of them is drawn, and no edge is subtracted from
// another that far away.
TEST(RasterClipRun, ClipAtAnEndOfIntLeavesThePictureAsItWas)
{
    const Rect farOff[] = {{INT_MAX - 1, 0, INT_MAX, 10},
                           {INT_MIN, 0, INT_MIN + 1, 10},
                           {0, INT_MAX - 1, 10, INT_MAX},
                           {0, INT_MIN, 10, INT_MIN + 1}};
    for (const Rect& far : farOff) {
        const Region clip = Region::FromRect(far);
        RasterSurface s(20, 20, kWhite);
        RasterBackend b(s);
        DeviceContext dc(b);
        dc.SelectClipRgn(&clip);
        dc.SelectObject(CreateSolidBrush(RGB(255, 0, 0)));
        dc.Rectangle(-40, 2, -14, 6);
        dc.Rectangle(30, 2, 50, 6);
        dc.Ellipse(2, -40, 8, -14);
        dc.Ellipse(2, 30, 8, 50);
        dc.Rectangle(2, 2, 10, 10);
        dc.PatBlt(-40, 2, 26, 4, PATCOPY);
        dc.PatBlt(2, -40, 6, 26, PATCOPY);
        EXPECT_EQ(Drawn(s), 0) << far.left << ", " << far.top;
    }
}
