// Pictures: the fit rule, loading each kind from small files made here, and
// drawing into the cell drawing space of a raster surface.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "editor/document/CFiguur.h"
#include "editor/document/tests/DrawObjTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "testing/ScopedTempDir.h"

using namespace vesk::gfx;
using vesk::CString;

namespace {

std::vector<std::uint8_t> toVector(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A metafile that maps a 100 × 100 window and fills it with a red rectangle
// (outlined by the default black pen).
std::vector<std::uint8_t> makeWmf(int type = 1)
{
    RecordBytes rec;
    auto record = [&](int function, std::initializer_list<int> words, int extraWords = 0) {
        rec.w32(3 + static_cast<int>(words.size()) + extraWords).w16(function);
        for (int w : words)
            rec.w16(w);
    };
    record(0x020B, {0, 0});          // window origin (y, x)
    record(0x020C, {100, 100});      // window extent (y, x)
    rec.w32(7).w16(0x02FC).w16(BS_SOLID).w32(RGB(255, 0, 0)).w16(0);  // solid red brush
    record(0x012D, {0});             // select it
    record(0x041B, {100, 100, 0, 0});  // rectangle (bottom, right, top, left)
    record(0x0000, {});              // end
    const int words = 9 + static_cast<int>(rec.str().size()) / 2;
    RecordBytes b;
    b.w16(type).w16(9).w16(0x300).w32(words).w16(1).w32(7).w16(0).raw(rec.str());
    return toVector(b.str());
}

std::vector<std::uint8_t> makePlaceableWmf()
{
    RecordBytes h;
    h.w32(0x9AC6CDD7).w16(0).w16(0).w16(0).w16(100).w16(100).w16(96).w32(0);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(h.str()[i]) | static_cast<std::uint8_t>(h.str()[i + 1]) << 8);
    h.w16(sum);
    auto out = toVector(h.str());
    auto wmf = makeWmf();
    out.insert(out.end(), wmf.begin(), wmf.end());
    return out;
}

// An enhanced metafile of about 100 × 100 pixels filled with red.
std::vector<std::uint8_t> makeEmf()
{
    RecordBytes rec;
    rec.w32(39).w32(24).w32(1).w32(BS_SOLID).w32(RGB(255, 0, 0)).w32(0);  // brush 1
    rec.w32(37).w32(12).w32(1);                                            // select it
    rec.w32(43).w32(24).w32(0).w32(0).w32(100).w32(100);                   // rectangle
    rec.w32(14).w32(20).w32(0).w32(16).w32(20);                            // end
    const int total = 88 + static_cast<int>(rec.str().size());
    RecordBytes b;
    b.w32(1).w32(88).w32(0).w32(0).w32(99).w32(99).w32(0).w32(0).w32(2640).w32(2640);
    b.w32(0x464D4520).w32(0x10000).w32(total).w32(5).w16(2).w16(0).w32(0).w32(0).w32(0);
    b.w32(640).w32(480).w32(169).w32(127);
    b.raw(rec.str());
    return toVector(b.str());
}

// Top half red, bottom half blue.
std::vector<std::uint8_t> makeTwoToneBmp(int size)
{
    return MakeBmp(size, size, [size](int, int y) { return y < size / 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
}

// The cell drawing space (x -320..320, y -240..240 upward) on 640 × 480 pixels.
struct CellCanvas {
    RasterSurface surface{640, 480};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    CellCanvas()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(640, -480);
        dc.SetViewportExt(640, 480);
        dc.SetWindowOrg(-320, 240);
    }
    COLORREF at(int x, int y) const { return surface.getPixel(x, y); }
};

class TempDir {
public:
    CString write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
        return CString::FromUtf8((folder_ / name).string());
    }

private:
    vesk::test::ScopedTempDir folder_{"figuur"};
};

}  // namespace

TEST(FitPicture, NeverEnlargesAndReducesByAWholeFactor)
{
    struct Case { int x, y, w, h, sw, sh, rule; int wantX, wantY, wantW, wantH; };
    const Case cases[] = {
        // Factor 2 gives 125, not smaller than 100: the rectangle is filled.
        {0, 0, 100, 100, 250, 250, 0, 0, 0, 100, 100},
        // Factor 3: 100 wide, 33 high, centred vertically.
        {0, 0, 100, 100, 300, 100, 0, 0, 33, 100, 33},
        {0, 0, 100, 100, 300, 100, 1, 0, 33, 100, 33},
        // Smaller than the rectangle: own size, centred.
        {0, 10, 100, 100, 50, 40, 0, 25, -20, 50, 40},
        {0, -50, 100, -100, 50, 40, 0, 25, -20, 50, -40},
        {0, 10, 100, -100, 50, 40, 1, 25, -20, 50, -40},
        {0, 10, 100, 100, 50, 40, 1, 25, 40, 50, 40},
        // The largest source a file can give.
        {0, 0, 100, 100, INT32_MAX, INT32_MAX, 1, 0, 0, 100, 100},
        // A rectangle one unit wide: the larger factor shrinks both sides.
        {5, 0, 1, 100, 250, 250, 0, 5, 49, 1, 1},
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        FitPicture(x, y, w, h, c.sw, c.sh, c.rule);
        EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{c.wantX, c.wantY, c.wantW, c.wantH}))
            << c.sw << "x" << c.sh << " into " << c.w << "x" << c.h << " rule " << c.rule;
    }
}

TEST(CFiguur, LoadsEachKindFromItsFile)
{
    TempDir dir;
    const auto wmf = makeWmf();
    const auto placeable = makePlaceableWmf();
    const auto emf = makeEmf();
    const auto bmp = makeTwoToneBmp(8);
    struct Case { const char* file; std::vector<std::uint8_t> bytes; const char* kind; const char* stored; Rect bounds; std::vector<std::uint8_t> data; };
    const Case cases[] = {
        {"plain.wmf", wmf, "WMF", "WMF", {}, wmf},
        // The placeable header is kept apart: the bounds remember it.
        {"placeable.wmf", placeable, "WMF", "AMF", {0, 0, 100, 100}, wmf},
        {"picture.emf", emf, "EMF", "EMF", {}, emf},
        {"picture.bmp", bmp, "BMP", "BMP", {}, bmp},
    };
    for (const auto& c : cases) {
        CFiguur fig;
        ASSERT_TRUE(fig.LoadFile(dir.write(c.file, c.bytes), c.kind)) << c.file;
        EXPECT_EQ(fig.Kind(), c.stored);
        EXPECT_EQ(fig.Bounds(), c.bounds);
        EXPECT_EQ(fig.Data(), c.data) << c.file;
        EXPECT_TRUE(fig.IsLoaded());
    }
}

TEST(CFiguur, RefusesShortOrWrongFiles)
{
    TempDir dir;
    auto wrongType = makeWmf(3);
    auto emfNotFirst = makeEmf();
    emfNotFirst[0] = 2;
    auto truncatedWmf = makeWmf();
    truncatedWmf.resize(30);
    auto truncatedBmp = makeTwoToneBmp(8);
    truncatedBmp.resize(60);
    auto hugeWmf = makeWmf();
    hugeWmf[6] = 0xFF; hugeWmf[7] = 0xFF; hugeWmf[8] = 0xFF; hugeWmf[9] = 0x7F;  // size far past the file
    auto hugePalette = makeEmf();
    hugePalette[68] = 0xFF; hugePalette[69] = 0xFF; hugePalette[70] = 0xFF; hugePalette[71] = 0x7F;  // palette entries
    struct Case { const char* file; std::vector<std::uint8_t> bytes; const char* kind; };
    const Case cases[] = {
        {"palette.emf", hugePalette, "EMF"},
        {"short.wmf", {1, 0, 9}, "WMF"},
        {"type3.wmf", wrongType, "WMF"},
        {"cut.wmf", truncatedWmf, "WMF"},
        {"huge.wmf", hugeWmf, "WMF"},
        {"notfirst.emf", emfNotFirst, "EMF"},
        {"cut.bmp", truncatedBmp, "BMP"},
        {"notapicture.jpg", {'h', 'a', 'l', 'l', 'o'}, "JPG"},
    };
    for (const auto& c : cases) {
        CFiguur fig;
        EXPECT_FALSE(fig.LoadFile(dir.write(c.file, c.bytes), c.kind)) << c.file;
        EXPECT_FALSE(fig.IsLoaded()) << c.file;
        EXPECT_TRUE(fig.Data().empty()) << c.file;
    }
    CFiguur missing;
    EXPECT_FALSE(missing.LoadFile(CString::FromUtf8("/nonexistent/figuur.bmp"), "BMP"));
}

TEST(CFiguur, PreviewLoadsAnyKindWithoutKeepingBytes)
{
    TempDir dir;
    CFiguur fig;
    ASSERT_TRUE(fig.LoadPreview(dir.write("p.wmf", makePlaceableWmf()), "WMF"));
    EXPECT_TRUE(fig.IsLoaded());
    EXPECT_TRUE(fig.Data().empty());
    CellCanvas canvas;
    fig.DrawPicture(canvas.dc, -100, 100, 100, -100);
    EXPECT_EQ(canvas.at(320, 240), kRed);
}

// An enhanced metafile loaded as an image whose frame spans every value a
// file can hold: its size is clamped, never wrapped, and it still draws.
TEST(CFiguur, EnhancedMetafileWithAnExtremeFrameAsAnImage)
{
    auto emf = makeEmf();
    for (std::size_t at : {24u, 28u})
        for (int i = 0; i < 4; ++i)
            emf[at + std::size_t(i)] = i == 3 ? 0x80 : 0x00;  // left and top: INT_MIN
    for (std::size_t at : {32u, 36u})
        for (int i = 0; i < 4; ++i)
            emf[at + std::size_t(i)] = i == 3 ? 0x7F : 0xFF;  // right and bottom: INT_MAX
    CFiguur fig;
    ASSERT_TRUE(fig.LoadBytes(emf, "PIC"));
    CellCanvas canvas;
    fig.DrawPicture(canvas.dc, -100, 100, 100, -100);
    fig.Draw(canvas.dc, -100, 100, 100, -100);
}

TEST(CFiguur, PlaceableMetafileIsFittedAndCentred)
{
    CFiguur fig;
    ASSERT_TRUE(fig.LoadBytes(makePlaceableWmf(), "WMF"));
    CellCanvas canvas;
    // 200 × 200 device pixels; the 100-unit picture keeps its size, centred:
    // pixels 270..370 by 190..290.
    fig.Draw(canvas.dc, -100, 100, 100, -100);
    EXPECT_EQ(canvas.at(320, 240), kRed);
    EXPECT_EQ(canvas.at(275, 195), kRed);
    EXPECT_EQ(canvas.at(265, 240), kWhite);
    EXPECT_EQ(canvas.at(375, 240), kWhite);
    EXPECT_EQ(canvas.at(320, 185), kWhite);
    EXPECT_EQ(canvas.at(320, 295), kWhite);
    // The context is as it was.
    EXPECT_EQ(canvas.dc.GetWindowExt(), (Size{640, -480}));
    EXPECT_EQ(canvas.dc.GetViewportOrg(), (Point{0, 0}));
}

TEST(CFiguur, PlainMetafileFillsItsRectangleInDeviceUnits)
{
    CFiguur fig;
    ASSERT_TRUE(fig.LoadBytes(makeWmf(), "WMF"));
    CellCanvas canvas;
    fig.Draw(canvas.dc, -100, 100, 100, -100);
    EXPECT_EQ(canvas.at(225, 145), kRed);
    EXPECT_EQ(canvas.at(415, 335), kRed);
    EXPECT_EQ(canvas.at(215, 145), kWhite);
    EXPECT_EQ(canvas.at(425, 335), kWhite);
}

TEST(CFiguur, EnhancedMetafileIsPlayedIntoItsRectangle)
{
    CFiguur fig;
    ASSERT_TRUE(fig.LoadBytes(makeEmf(), "EMF"));
    EXPECT_EQ(fig.PaletteEntryCount(), 0);
    CellCanvas canvas;
    fig.Draw(canvas.dc, -100, 100, 100, -100);
    EXPECT_EQ(canvas.at(320, 240), kRed);
    EXPECT_EQ(canvas.at(200, 240), kWhite);
}

TEST(CFiguur, ImageIsDrawnUprightAndAZeroWidthAsOneColumn)
{
    CFiguur fig;
    ASSERT_TRUE(fig.LoadBytes(makeTwoToneBmp(64), "BMP"));
    CellCanvas canvas;
    fig.Draw(canvas.dc, -100, 100, 100, -100);
    EXPECT_EQ(canvas.at(320, 180), kRed);
    EXPECT_EQ(canvas.at(320, 300), kBlue);
    EXPECT_EQ(canvas.at(225, 145), kRed);
    EXPECT_EQ(canvas.at(225, 335), kBlue);
    EXPECT_EQ(canvas.at(215, 240), kWhite);

    // Width 1 makes the factor so large that one pixel is left, centred.
    CellCanvas thin;
    fig.Draw(thin.dc, 0, 100, 0, -100);
    EXPECT_EQ(thin.at(320, 240), kRed);
    EXPECT_EQ(thin.at(321, 240), kWhite);
    EXPECT_EQ(thin.at(320, 180), kWhite);
}
