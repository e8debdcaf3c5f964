// Turned text (a font with an escapement) keeps what unturned text draws
// around its glyphs: the opaque background box and the underline and
// strike-out lines are the unturned ones turned about the reference point by
// the escapement, counter-clockwise on the screen.

#include <gtest/gtest.h>

#include <cmath>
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

constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kBack = RGB(0, 0, 180);

LOGFONT TurnedFont(int height, int escapement, bool underline, bool strikeOut)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfFaceName = "Arial";
    return lf;
}

struct Sheet {
    RasterSurface surface;
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    Sheet(int w, int h, const LOGFONT& lf) : surface(w, h, kWhite)
    {
        dc.SelectObject(CreateFontIndirect(lf));
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBack);
        dc.SetTextColor(kInk);
    }
};

// A rectangle of the unturned text's frame: along the baseline from the
// reference point, and down from it.
struct Band {
    double left, top, right, bottom;
};

// Where the centre of device pixel (x, y) lies in the unturned frame of text
// at (rx, ry) turned by `degrees`: the baseline runs along (cos, −sin) on the
// screen, the text's downward direction along (sin, cos).
void ToFrame(int x, int y, int rx, int ry, double degrees, double* along, double* down)
{
    const double a = degrees * 3.14159265358979323846 / 180;
    const double dx = x + 0.5 - rx, dy = y + 0.5 - ry;
    *along = dx * std::cos(a) - dy * std::sin(a);
    *down = dx * std::sin(a) + dy * std::cos(a);
}

// Inside the band by more than `ring` pixels, or outside it by more.
bool WellInside(const Band& b, double u, double v, double ring)
{
    return u > b.left + ring && u < b.right - ring && v > b.top + ring && v < b.bottom - ring;
}
bool WellOutside(const Band& b, double u, double v, double ring)
{
    return u < b.left - ring || u > b.right + ring || v < b.top - ring || v > b.bottom + ring;
}

}  // namespace

// Text turned at odd angles onto an opaque background, with underline and
// strike-out, through no clip, a region of two boxes and the text's own
// clipping rectangle: every pixel centre well inside the turned cell box is
// background or ink, well inside the turned lines ink, and nothing is drawn
// well outside the box or outside the clip.
TEST(TurnedText, OpaqueBoxAndLinesAreTheUnturnedOnesTurned)
{
    struct Case {
        int escapement;  // tenths of a degree
        int x, y;        // the reference point, on the surface
        enum { None, Region2, Rect } clip;
    };
    const Case cases[] = {
        {300, 60, 200, Case::None},     {300, 60, 200, Case::Region2}, {-400, 40, 60, Case::Rect},
        {1234, 330, 300, Case::None},   {-3300, 60, 200, Case::None},  {2250, 360, 150, Case::Region2},
    };
    const std::string text = "HEH";
    const int w = 420, h = 360;
    const Rect box1{90, 40, 200, 330}, box2{240, 0, 300, 360};
    const Region two = Region::Combine(Region::FromRect(box1), Region::FromRect(box2), RGN_OR);
    const Rect optClip{50, 70, 380, 250};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.escapement << " clip " << c.clip);
        const LOGFONT lf = TurnedFont(-120, c.escapement, true, true);
        Sheet s(w, h, lf);
        auto font = fonts::RealizeFor(lf, Mapping{});
        const fonts::Metrics& m = font->metrics();
        const int width = s.dc.GetTextExtent(CString(text.c_str())).cx;
        ASSERT_GT(m.underlineThickness, 3) << "lines thick enough to have an inside";
        ASSERT_GT(m.strikeThickness, 3);
        const Band cell{0, 0, double(width), double(m.height())};
        const Band under{0, double(m.ascent + m.underlinePos), double(width),
                         double(m.ascent + m.underlinePos + m.underlineThickness)};
        const Band strike{0, double(m.ascent - m.strikePos), double(width),
                          double(m.ascent - m.strikePos + m.strikeThickness)};
        if (c.clip == Case::Region2)
            s.dc.SelectClipRgn(&two);
        if (c.clip == Case::Rect)
            ASSERT_TRUE(s.dc.ExtTextOut(c.x, c.y, ETO_CLIPPED, &optClip, CString(text.c_str())));
        else
            ASSERT_TRUE(s.dc.TextOut(c.x, c.y, CString(text.c_str())));
        auto shows = [&](int x, int y) {
            if (c.clip == Case::Region2)
                return two.PtInRegion(x, y);
            if (c.clip == Case::Rect)
                return x >= optClip.left && x < optClip.right && y >= optClip.top && y < optClip.bottom;
            return true;
        };
        int boxInside = 0, notBoxColour = 0, lineInside = 0, notInk = 0, drawnOutside = 0, ink = 0, back = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double u, v;
                ToFrame(x, y, c.x, c.y, c.escapement / 10.0, &u, &v);
                const COLORREF px = s.surface.getPixel(x, y);
                ink += px == kInk;
                back += px == kBack;
                if (!shows(x, y) || WellOutside(cell, u, v, 1.5)) {
                    drawnOutside += px != kWhite;
                    continue;
                }
                if (WellInside(under, u, v, 1.5) || WellInside(strike, u, v, 1.5)) {
                    ++lineInside;
                    notInk += px != kInk;
                } else if (WellInside(cell, u, v, 1.5)) {
                    ++boxInside;
                    notBoxColour += px != kInk && px != kBack;
                }
            }
        EXPECT_GT(boxInside, 1000);
        EXPECT_GT(lineInside, 100);
        EXPECT_GT(back, 1000);
        EXPECT_GT(ink, 1000);
        EXPECT_EQ(notBoxColour, 0);
        EXPECT_EQ(notInk, 0);
        EXPECT_EQ(drawnOutside, 0);
    }
}

// At a quarter, half and three quarter turn the turned box and lines are
// whole pixels: the unturned ones with their corners turned about the
// reference point. An escapement of a whole turn is unturned text.
TEST(TurnedText, QuarterTurnsGiveTheUnturnedBoxTurnedExactly)
{
    const std::string text = "Hg";
    const int rx = 100, ry = 90;
    for (int escapement : {0, 900, 1800, 2700, -900, 3600}) {
        SCOPED_TRACE(escapement);
        const LOGFONT lf = TurnedFont(-30, escapement, true, false);
        Sheet s(200, 180, lf);
        auto font = fonts::RealizeFor(lf, Mapping{});
        const fonts::Metrics& m = font->metrics();
        const int wd = s.dc.GetTextExtent(CString(text.c_str())).cx, ht = m.height();
        const int u0 = m.ascent + m.underlinePos, u1 = u0 + m.underlineThickness;
        ASSERT_TRUE(s.dc.TextOut(rx, ry, CString(text.c_str())));
        // The cell box and the underline as device boxes: (along, down) of
        // the frame goes to (rx + along, ry + down) unturned, (rx + down,
        // ry − along) a quarter turn on, (rx − along, ry − down) half a turn
        // on, (rx − down, ry + along) three quarters on.
        Rect cell, line;
        switch (((escapement % 3600) + 3600) % 3600) {
        case 0:
            cell = {rx, ry, rx + wd, ry + ht};
            line = {rx, ry + u0, rx + wd, ry + u1};
            break;
        case 900:
            cell = {rx, ry - wd, rx + ht, ry};
            line = {rx + u0, ry - wd, rx + u1, ry};
            break;
        case 1800:
            cell = {rx - wd, ry - ht, rx, ry};
            line = {rx - wd, ry - u1, rx, ry - u0};
            break;
        default:
            cell = {rx - ht, ry, rx, ry + wd};
            line = {rx - u1, ry, rx - u0, ry + wd};
            break;
        }
        int wrong = 0, ink = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x) {
                const COLORREF px = s.surface.getPixel(x, y);
                const bool inCell = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
                const bool inLine = x >= line.left && x < line.right && y >= line.top && y < line.bottom;
                ink += px == kInk;
                if (inLine)
                    wrong += px != kInk;
                else if (inCell)
                    wrong += px != kInk && px != kBack;
                else
                    wrong += px != kWhite;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(ink, wd * m.underlineThickness + 50) << "glyphs drawn besides the line";
    }
}

// A huge font with a text far longer than any surface, turned, its box and
// line crossing the surface: only the part on the surface is scanned (the
// draw ends at once), and that part is exact.
TEST(TurnedText, HugeTurnedBoxIsExactWhereItShows)
{
    const std::string text(300, 'W');
    const std::vector<int> dx(text.size(), 1 << 20);
    for (int escapement : {450, 3590}) {
        SCOPED_TRACE(escapement);
        const LOGFONT lf = TurnedFont(-2000, escapement, true, false);
        Sheet s(200, 150, lf);
        auto font = fonts::RealizeFor(lf, Mapping{});
        const fonts::Metrics& m = font->metrics();
        // The sum of the advances stops at 2^28.
        const Band cell{0, 0, double(1 << 28), double(m.height())};
        const Band under{0, double(m.ascent + m.underlinePos), double(1 << 28),
                         double(m.ascent + m.underlinePos + m.underlineThickness)};
        // The reference point off the surface, placed so that the line
        // passes through the surface's middle 1000 pixels along.
        const double a = escapement * 3.14159265358979323846 / 1800, along = 1000, down = under.top + 2;
        const int rx = int(std::lround(100 - along * std::cos(a) - down * std::sin(a)));
        const int ry = int(std::lround(75 + along * std::sin(a) - down * std::cos(a)));
        ASSERT_TRUE(s.dc.ExtTextOut(rx, ry, 0, nullptr, CString(text.c_str()), dx.data()));
        int inLine = 0, notInk = 0, inBox = 0, notBox = 0, outside = 0, drawnOutside = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                double u, v;
                ToFrame(x, y, rx, ry, escapement / 10.0, &u, &v);
                const COLORREF px = s.surface.getPixel(x, y);
                if (WellInside(under, u, v, 1.5)) {
                    ++inLine;
                    notInk += px != kInk;
                } else if (WellInside(cell, u, v, 1.5)) {
                    ++inBox;
                    notBox += px != kInk && px != kBack;
                } else if (WellOutside(cell, u, v, 1.5)) {
                    ++outside;
                    drawnOutside += px != kWhite;
                }
            }
        EXPECT_GT(inLine, 100);
        EXPECT_GT(inBox, 1000);
        EXPECT_EQ(notInk, 0);
        EXPECT_EQ(notBox, 0);
        EXPECT_EQ(drawnOutside, 0);
    }
}
