/*
 * Checks font selection, text metrics and text drawing on a small white canvas. A test draws
 * through the canvas's device context, then judges the result by returned measures, by the box
 * around the non-white pixels, or pixel by pixel against a second canvas drawn another way. Since
 * a canvas starts with the same font and transparent background, two of them differ only by what
 * the test does to them. Expected sizes and file names rely on the Liberation fonts being
 * installed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/tests/TestColours.h"

using namespace vesk::gfx;
using vesk::CString;

namespace {

LOGFONT Face(const char* name, int height, int weight = FW_NORMAL, bool italic = false)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfFaceName = name;
    return lf;
}

// The members are built in the order declared: the backend refers to the surface and the context
// to the backend, so they must not be reordered. With the transparent background only the strokes
// of the text count as ink.
struct TextCanvas {
    RasterSurface surface{120, 60, kWhite};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    TextCanvas()
    {
        dc.SelectObject(CreateFontIndirect(Face("Arial", -20)));
        dc.SetBkMode(TRANSPARENT);
    }
    // Gives the half-open box, in device pixels, around everything that is not white, including an
    // opaque text background. A blank canvas gives an empty Rect.
    Rect inked() const
    {
        // The box starts inside out, so the first inked pixel sets all four edges: (7, 9) gives
        // {7, 9, 8, 10}. Right stays at -1 only when nothing was inked.
        Rect box{1000, 1000, -1, -1};
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.getPixel(x, y) != kWhite) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.right < 0 ? Rect{} : box;
    }
};

}  // namespace

TEST(Fonts, FaceNamesMapToInstalledStandIns)
{
    struct Case { LOGFONT lf; const char* file; };
    const Case cases[] = {
        {Face("Arial", -12), "LiberationSans-Regular.ttf"},
        {Face("MS Sans Serif", -12), "LiberationSans-Regular.ttf"},
        {Face("Tahoma", -12), "LiberationSans-Regular.ttf"},
        {Face("Arial", -12, FW_BOLD), "LiberationSans-Bold.ttf"},
        {Face("Arial", -12, FW_NORMAL, true), "LiberationSans-Italic.ttf"},
        {Face("Times New Roman", -12), "LiberationSerif-Regular.ttf"},
        {Face("Courier New", -12), "LiberationMono-Regular.ttf"},
    };
    for (const auto& c : cases) {
        std::string file = ResolvedFontFile(c.lf);
        // The name is searched for within the path, so the directory the fonts are installed in
        // does not matter.
        EXPECT_NE(file.find(c.file), std::string::npos) << c.lf.lfFaceName << " -> " << file;
    }
}

TEST(Fonts, HeightSignChoosesCharacterOrCellHeight)
{
    TextCanvas c;
    TEXTMETRIC em{}, cell{};
    c.dc.SelectObject(CreateFontIndirect(Face("Arial", -40)));
    ASSERT_TRUE(c.dc.GetTextMetrics(&em));
    c.dc.SelectObject(CreateFontIndirect(Face("Arial", 40)));
    ASSERT_TRUE(c.dc.GetTextMetrics(&cell));
    // Negative: the character height; the cell adds the internal leading.
    EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 40);
    EXPECT_GT(em.tmHeight, 40);
    // Positive: the cell height itself.
    EXPECT_EQ(cell.tmHeight, 40);
    EXPECT_EQ(cell.tmAscent + cell.tmDescent, 40);
    // Fitting the whole cell into 40 leaves less than 40 for the characters, so the same face
    // comes out narrower.
    EXPECT_LT(cell.tmAveCharWidth, em.tmAveCharWidth);
    // In a mapping of 2 logical units per pixel the metrics come back logical.
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(2, -2);
    c.dc.SetViewportExt(1, 1);
    TEXTMETRIC scaled{};
    ASSERT_TRUE(c.dc.GetTextMetrics(&scaled));
    // The cell of 40 logical units is 20 pixels here and is scaled back by 2, so rounding to whole
    // pixels may cost a unit.
    EXPECT_NEAR(scaled.tmHeight, 40, 1);
    EXPECT_EQ(c.dc.GetTextExtent("").cx, 0);
}

TEST(Text, AmpersandUnderlinesTheNextCharacterAndIsNotDrawn)
{
    TextCanvas plain, prefixed;
    plain.dc.TextOut(4, 4, "Ab");
    Rect r{4, 4, 110, 50};
    prefixed.dc.DrawText("&Ab", &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    int advanceA = plain.dc.GetTextExtent("A").cx;
    TEXTMETRIC tm{};
    plain.dc.GetTextMetrics(&tm);
    int baseline = 4 + tm.tmAscent;
    int extraUnderA = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            bool p = plain.surface.getPixel(x, y) != kWhite;
            bool q = prefixed.surface.getPixel(x, y) != kWhite;
            // The plain text must be wholly contained in the prefixed one; whatever is left over
            // is the underline, which the checks below confine to its place.
            EXPECT_FALSE(p && !q) << "glyph pixel lost at " << x << "," << y;
            if (q && !p) {
                // Extra ink only below the baseline, under the 'A'.
                EXPECT_GT(y, baseline - 1) << x << "," << y;
                EXPECT_LT(x, 4 + advanceA) << x << "," << y;
                ++extraUnderA;
            }
        }
    EXPECT_GT(extraUnderA, advanceA / 2);
}

TEST(Text, DoubleAmpersandAndNoPrefix)
{
    struct Case { const char* drawText; unsigned format; const char* same; };
    const Case cases[] = {
        {"a&&b", 0, "a&b"},
        {"a&b", DT_NOPREFIX, "a&b"},
        {"ab&", 0, "ab"},   // a trailing '&' marks nothing and is not shown
    };
    for (const auto& c : cases) {
        // TextOut gives '&' no special meaning, so it draws the expected picture from the same
        // corner.
        TextCanvas want, got;
        want.dc.TextOut(2, 2, c.same);
        Rect r{2, 2, 118, 58};
        got.dc.DrawText(c.drawText, &r, c.format | DT_SINGLELINE);
        EXPECT_EQ(got.surface.pixels(), want.surface.pixels()) << c.drawText;
    }
}

TEST(Text, CalcRectInAYUpMappingMeasuresDownward)
{
    TextCanvas c;
    c.dc.SetMapMode(MM_ANISOTROPIC);
    // 640 units on 120 pixels and 480 on 90 are both 5.33 units a pixel, so the font of 60 is
    // about 11 pixels high. The window origin puts logical (-320, 240) at the top left of the
    // surface.
    c.dc.SetWindowExt(640, -480);
    c.dc.SetViewportExt(120, 90);
    c.dc.SetWindowOrg(-320, 240);
    c.dc.SelectObject(CreateFontIndirect(Face("Arial", 60)));
    Rect one{-310, -230, 310, 230};
    int h = c.dc.DrawText("Kort", &one, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(h, 0);
    EXPECT_EQ(one.top - one.bottom, h);   // the bottom lies below the top
    EXPECT_EQ(one.top, -230);
    Rect two{-310, -230, -100, 230};
    int h2 = c.dc.DrawText("een twee drie vier", &two, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(h2, 2 * h);   // narrow: the words wrap onto more lines
    // One unit of slack allows for rounding between pixels and logical units.
    EXPECT_LE(two.right, -100 + 1);

    // Drawn from the top edge of the y-up rectangle, lines go down the device.
    Rect box{-310, 230, 310, -230};
    c.dc.DrawText("een twee drie vier vijf zes zeven acht", &box, DT_WORDBREAK);
    Rect ink = c.inked();
    EXPECT_LE(ink.top, 4);
    EXPECT_GT(ink.bottom - ink.top, 12);   // more than one 11-pixel line
}

TEST(Text, CentredSingleLineSitsInTheMiddle)
{
    TextCanvas c;
    Rect r{0, 0, 120, 60};
    c.dc.DrawText("HH", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rect ink = c.inked();
    // The blank margins beside the letters are not ink, so the middle of the ink may be slightly
    // off the middle of the cell.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
    TextCanvas right;
    right.dc.DrawText("HH", &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    Rect rink = right.inked();
    EXPECT_GE(rink.right, 115);
    EXPECT_GT(rink.top, ink.top);
}

TEST(Text, ClippedToTheRectangleUnlessNoClip)
{
    TextCanvas c;
    Rect r{0, 0, 20, 60};
    c.dc.DrawText("WWWWWW", &r, DT_SINGLELINE);
    EXPECT_LE(c.inked().right, 20);
    TextCanvas n;
    n.dc.DrawText("WWWWWW", &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(n.inked().right, 40);
}

TEST(Text, OpaqueBackgroundAndAlignment)
{
    TextCanvas c;
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(RGB(0, 0, 255));
    c.dc.SetTextColor(RGB(255, 0, 0));
    Size ext = c.dc.GetTextExtent("Hi");
    c.dc.TextOut(10, 10, "Hi");
    EXPECT_EQ(c.surface.getPixel(10, 10), RGB(0, 0, 255));   // cell background
    // The background counts as ink, so the box must equal the measured extent exactly, starting at
    // the reference point.
    EXPECT_EQ(c.inked(), (Rect{10, 10, 10 + ext.cx, 10 + ext.cy}));

    TextCanvas b;
    b.dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    b.dc.TextOut(100, 50, "Hi");
    Rect ink = b.inked();
    EXPECT_LE(ink.right, 100);
    EXPECT_LE(ink.bottom, 50);
    EXPECT_GT(ink.right, 90);
}

TEST(Text, UpdateCurrentPositionMovesAlong)
{
    TextCanvas c;
    c.dc.SetTextAlign(TA_UPDATECP);
    c.dc.MoveTo(5, 5);
    // With TA_UPDATECP the text starts at the current position and the point passed here is
    // ignored, hence 5 and not 0 in the sum below.
    c.dc.TextOut(0, 0, "ab");
    EXPECT_EQ(c.dc.GetCurrentPosition().x, 5 + c.dc.GetTextExtent("ab").cx);
}

TEST(Text, SumsOfAdvancesStopAtTheEndsOfInt)
{
    // The current position moved past int stays at its end.
    struct Case {
        int start;
        int dx;  // 0: measured advances
        int expected;
    };
    // In the last case -5 plus three advances of 1000000000 is 2999999995, beyond INT_MAX at
    // 2147483647. In the first only 10 units are left, less than the width of "abc".
    const Case cases[] = {{INT_MAX - 10, 0, INT_MAX}, {0, INT_MAX, INT_MAX}, {-5, 1000000000, INT_MAX}};
    for (const Case& k : cases) {
        TextCanvas c;
        c.dc.SetTextAlign(TA_UPDATECP);
        c.dc.MoveTo(k.start, 5);
        const int dx[] = {k.dx, k.dx, k.dx};
        c.dc.ExtTextOut(0, 0, 0, nullptr, "abc", k.dx ? dx : nullptr);
        EXPECT_EQ(c.dc.GetCurrentPosition().x, k.expected) << k.start << " + " << k.dx;
    }

    // Five million spaces at the largest size are wider than int: they wrap
    // as two do, to an empty line and the word after it.
    TextCanvas c;
    // Five million advances pass INT_MAX as soon as a space is 430 pixels wide, which it is at
    // this size.
    c.dc.SelectObject(CreateFontIndirect(Face("Arial", -2048)));
    Rect many{0, 0, 120, 60}, few = many;
    const int heightMany = c.dc.DrawText(CString(std::string(5000000, ' ') + "W"), &many, DT_WORDBREAK);
    const int heightFew = c.dc.DrawText(CString("  W"), &few, DT_WORDBREAK);
    EXPECT_EQ(heightMany, heightFew);
    EXPECT_GT(heightFew, 0);
}

TEST(Text, GlyphsStayUprightInAYUpMapping)
{
    // The same 'T' drawn with y down and with y up: identical pixels, the
    // bar at the top.
    TextCanvas down, up;
    down.dc.TextOut(10, 10, "T");
    // The scale is one to one with y reversed, device row = 60 - y, so no rounding can make the
    // two pictures differ.
    up.dc.SetMapMode(MM_ANISOTROPIC);
    up.dc.SetWindowExt(120, -60);
    up.dc.SetViewportExt(120, 60);
    up.dc.SetWindowOrg(0, 60);
    up.dc.TextOut(10, 50, "T");   // logical y 50 is device row 10
    EXPECT_EQ(up.surface.pixels(), down.surface.pixels());
    Rect ink = down.inked();
    // The bar of the 'T' inks more of its row than the stem does, so an upside-down glyph would
    // reverse the two counts.
    int topRow = 0, bottomRow = 0;
    for (int x = ink.left; x < ink.right; ++x) {
        topRow += down.surface.getPixel(x, ink.top) != kWhite;
        bottomRow += down.surface.getPixel(x, ink.bottom - 1) != kWhite;
    }
    EXPECT_GT(topRow, bottomRow);
}

TEST(Fonts, HeightsFromBrokenRecordsAreBounded)
{
    for (int height : {INT_MIN, -1000000, 1000000, INT_MAX}) {
        TextCanvas c;
        LOGFONT lf = Face("Arial", height);
        c.dc.SelectObject(CreateFontIndirect(lf));
        TEXTMETRIC tm{};
        ASSERT_TRUE(c.dc.GetTextMetrics(&tm)) << height;
        EXPECT_GT(tm.tmHeight, 0) << height;
        // The bound is above 2048, the largest size used in these tests, because the cell of a
        // negative height adds the internal leading.
        EXPECT_LE(tm.tmHeight, 3000) << height;
        // No pixels are compared; drawing at such a height only has to finish.
        c.dc.TextOut(0, 0, "Wj");
    }
}
