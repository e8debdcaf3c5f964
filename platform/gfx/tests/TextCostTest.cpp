// Text costs what shows: glyphs are rendered only where they meet the clip,
// yet exactly as a whole render draws them there; a text of many characters
// at one place costs its different glyphs; the realised-font cache holds
// no more memory than its bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk::gfx;
using vesk::CString;

namespace {

LOGFONT ArialOf(int height, int escapement = 0)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfFaceName = "Arial";
    return lf;
}

struct Drawn {
    RasterSurface surface;
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    Drawn(int w, int h, const LOGFONT& lf) : surface(w, h, kWhite)
    {
        dc.SelectObject(CreateFontIndirect(lf));
        dc.SetBkMode(TRANSPARENT);
    }
};

}  // namespace

// A glyph far larger than the kept size is rendered into the clip alone;
// inside the clip it must be the glyph FreeType renders whole, pixel for
// pixel, and outside it nothing. Kept (small) glyphs are held to the same.
TEST(TextCost, ClippedTextIsTheWholeRenderInsideTheClip)
{
    struct Case {
        int height;
        const char* text;
        int x, y;
    };
    const Case cases[] = {{-500, "W", 20, 10}, {-550, "g&", 5, -60}, {-24, "Wg@&%", 30, 30}};
    // Boxes that cut strokes at odd places, a sliver, a single pixel, and
    // one wholly outside the text.
    const Rect clips[] = {{101, 77, 333, 409}, {250, 3, 251, 600}, {0, 200, 300, 203}, {13, 17, 61, 59},
                          {650, 650, 700, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const LOGFONT lf = ArialOf(c.height);
        Drawn whole(700, 700, lf);
        ASSERT_TRUE(whole.dc.TextOut(c.x, c.y, CString(c.text)));
        // The whole render of a lone glyph is FreeType's bitmap of it, placed
        // by its bearings under the pen.
        if (std::string(c.text).size() == 1) {
            auto font = fonts::RealizeFor(lf, Mapping{});
            const fonts::Glyph& g = font->glyph(static_cast<unsigned char>(c.text[0]));
            const int gx = c.x + g.left, gy = c.y + font->metrics().ascent - g.top;
            ASSERT_GT(g.width * g.rows, 256 * 256) << "rendered where it shows, not kept";
            int differ = 0;
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x) {
                    const bool in = x >= gx && x < gx + g.width && y >= gy && y < gy + g.rows && g.at(x - gx, y - gy);
                    differ += in != (whole.surface.getPixel(x, y) != kWhite);
                }
            EXPECT_EQ(differ, 0);
        }
        for (const Rect& clip : clips) {
            SCOPED_TRACE(::testing::Message() << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
            // Through the text's own clipping rectangle, and through a region of two boxes.
            Drawn byRect(700, 700, lf), byRegion(700, 700, lf);
            ASSERT_TRUE(byRect.dc.ExtTextOut(c.x, c.y, ETO_CLIPPED, &clip, CString(c.text)));
            const Region two = Region::Combine(
                Region::FromRect(clip), Region::FromRect({clip.left + 300, clip.top, clip.right + 300, clip.bottom}), RGN_OR);
            byRegion.dc.SelectClipRgn(&two);
            ASSERT_TRUE(byRegion.dc.TextOut(c.x, c.y, CString(c.text)));
            int wrongRect = 0, wrongRegion = 0;
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x) {
                    const COLORREF w = whole.surface.getPixel(x, y);
                    const bool inRect = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    wrongRect += byRect.surface.getPixel(x, y) != (inRect ? w : kWhite);
                    wrongRegion += byRegion.surface.getPixel(x, y) != (two.PtInRegion(x, y) ? w : kWhite);
                }
            EXPECT_EQ(wrongRect, 0);
            EXPECT_EQ(wrongRegion, 0);
        }
    }
}

// Characters drawn again at one place draw nothing new: their cost is that
// of their different glyphs, and it is counted by what the glyphs cover.
TEST(TextCost, CharactersAtOneAdvanceCostTheirDifferentGlyphs)
{
    const LOGFONT lf = ArialOf(-2000);
    auto cost = [&](const std::string& text, std::vector<int> dx) {
        Drawn d(200, 150, lf);
        const std::uint64_t before = d.dc.DrawWork();
        d.dc.ExtTextOut(-300, -200, 0, nullptr, CString(text.c_str()), dx.data());
        return std::pair{d.dc.DrawWork() - before, d.surface};
    };
    const auto [one, oneSurface] = cost("W", {0});
    // The glyph covers the whole surface; pixels are counted, two a unit.
    EXPECT_GE(one, 200u * 150u / 2);
    const std::string many(5000, 'W');
    const auto [manyCost, manySurface] = cost(many, std::vector<int>(many.size(), 0));
    EXPECT_LE(manyCost, one + many.size() + 16);
    std::string cycle;
    for (int i = 0; i < 5000; ++i)
        cycle += "WgMi"[i % 4];
    const auto [cycleCost, cycleSurface] = cost(cycle, std::vector<int>(cycle.size(), 0));
    EXPECT_LE(cycleCost, 4 * one + cycle.size() + 64);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(manySurface.getPixel(x, y), oneSurface.getPixel(x, y)) << x << "," << y;
}

// The opaque box of turned text counts in the work what it fills of the
// surface: a row for each row it covers and a unit for each eight pixels.
// Off the surface it costs nothing, however long and large the text.
TEST(TextCost, TurnedBackgroundCostsWhatItCoversOfTheSurface)
{
    const std::string text(300, 'W');
    const std::vector<int> dx(text.size(), 1 << 20);
    struct Case {
        int x, y;
        bool covers;
    };
    // At 45 degrees the box runs up to the right: from (−2021, 782) the
    // surface's middle is 2000 pixels along and 1000 down in it, from
    // (−707714, 706475) a million along, so the box covers the whole
    // 200 x 150 surface; from the other two points it misses it.
    const Case cases[] = {
        {-2021, 782, true}, {-707714, 706475, true}, {1000000, 1000000, false}, {-1000000, -1000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto work = [&](int bkMode) {
            Drawn d(200, 150, ArialOf(-2000, 450));
            d.dc.SetBkMode(bkMode);
            d.dc.SetBkColor(RGB(0, 0, 255));
            const std::uint64_t before = d.dc.DrawWork();
            d.dc.ExtTextOut(c.x, c.y, 0, nullptr, CString(text.c_str()), dx.data());
            return std::pair{d.dc.DrawWork() - before, d.surface.getPixel(100, 75)};
        };
        const auto [transparent, pixelT] = work(TRANSPARENT);
        const auto [opaque, pixelO] = work(OPAQUE);
        ASSERT_GE(opaque, transparent);
        if (c.covers) {
            EXPECT_EQ(pixelO, RGB(0, 0, 255));
            EXPECT_GE(opaque - transparent, 150u + (200u * 150u - 8u * 150u) / 8u);
            EXPECT_LE(opaque - transparent, 150u + 200u * 150u / 8u + 16u);
        } else {
            EXPECT_EQ(pixelO, kWhite);
            EXPECT_EQ(opaque, transparent);
        }
    }
}

// A glyph near the largest size drawn onto a cell keeps no bitmap of it.
TEST(TextCost, LargeGlyphsAreNotKept)
{
    const LOGFONT lf = ArialOf(-2040, 1234);
    Drawn d(80, 60, lf);
    d.dc.TextOut(-100, -100, CString("Wg"));
    EXPECT_EQ(fonts::RealizeFor(lf, Mapping{})->glyphBytes(), 0u);
}

// Fonts near the largest size, each with another orientation, drawn one
// after another: the memory the engine holds stays under the cache's bound
// (with room for the font in use), and the cache keeps fonts from draw to
// draw instead of starting over.
TEST(FontCache, MemoryStaysUnderItsBoundAcrossManyOrientations)
{
    const LOGFONT first = ArialOf(-30);
    auto kept = fonts::RealizeFor(first, Mapping{});
    std::weak_ptr<fonts::RealFont> firstFont = kept;
    kept.reset();
    for (int i = 0; i < 150; ++i) {
        Drawn d(80, 60, ArialOf(-(2000 + i % 40), i * 10));
        d.dc.TextOut(-(i % 7) * 10, -(i % 5) * 10, CString("Wg"));
        ASSERT_LE(fonts::EngineBytes(), fonts::kCacheBytes + (std::size_t(4) << 20)) << i;
        if (i == 3) {
            // A few fonts later the first is still the one cached.
            EXPECT_EQ(fonts::RealizeFor(first, Mapping{}), firstFont.lock());
        }
    }
    EXPECT_GT(fonts::CachedFonts(), 1u);
}
