// Picture databases: a compressed container holding a BMP, a JPEG, a GIF and a
// recorded EMF, made by class name, drawn fitted, aligned, stretched and in
// black and white into a raster, probed at pixels; the modifier marks; sizes.

#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>
#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/pictures/ImgDB.h"
#include "symboldb/kinds/pictures/PictureDrawing.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Written as 0xRRGGBB, the order Raster::at answers in. RGB() has red in the low byte, so the two
// forms can't be compared directly.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

// The pixel offset 54 is the 14-byte file header plus a 40-byte info header, which holds for the
// 24-bit bitmaps made here because they have no palette.
std::string bmpFile(const Dib& d)
{
    const auto packed = d.toPacked();
    Bytes f;
    f.raw("BM").u32(static_cast<std::uint32_t>(14 + packed.size())).u32(0).u32(54);
    f.raw(std::string(packed.begin(), packed.end()));
    return f.b;
}

// width x height: the top half red and the bottom half blue.
std::string twoToneBmp(int width, int height)
{
    auto d = Dib::create(width, height, 24).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            d.setPixel(x, y, y < height / 2 ? kRed : kBlue);
    return bmpFile(d);
}

// 8 x 16, solid green.
std::string greenJpeg()
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself. Address and size are final only after
    // jpeg_finish_compress, and the buffer is then ours to free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 8;
    c.image_height = 16;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Has to follow jpeg_set_defaults, which would put the default quality back.
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(8 * 3);
    // Sets the middle byte of each pixel, giving (0, 200, 0). The same row is written for all 16
    // lines.
    for (size_t x = 0; x < 8; ++x)
        row[x * 3 + 1] = 200;
    // The library advances next_scanline itself with each row written.
    while (c.next_scanline < 16) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char*>(mem), size);
    std::free(mem);
    return out;
}

// The write callback of giflib: appends to the string passed to EGifOpen and returns the full
// count, as a smaller one would count as a failed write.
int gifWrite(GifFileType* gif, const GifByteType* data, int n)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
    return n;
}

// 2 x 4, yellow.
std::string yellowGif()
{
    std::string out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &err);
    // Entry 0 is yellow, and the lines below hold nothing but index 0. The second entry is there
    // because a colour map's size must be a power of two.
    GifColorType colors[2] = {{255, 255, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, 2, 4, 1, 0, map);
    // No map of its own, so the image uses the one given with the screen.
    EGifPutImageDesc(gif, 0, 0, 2, 4, false, nullptr);
    GifPixelType line[2] = {0, 0};
    for (int y = 0; y < 4; ++y)
        EGifPutLine(gif, line, 2);
    // Closing writes the trailer, so the string is a complete GIF only after this call.
    EGifCloseFile(gif, &err);
    // The file keeps its own copy of the map, so this one is freed separately.
    GifFreeMapObject(map);
    return out;
}

// 100 x 200 pixels: the top half a rectangle with a solid (81, 0, 0) brush and
// a dashed red pen, the bottom half one with a (80, 80, 80) brush.
std::string recordedEmf()
{
    EmfRecorder rec(100, 200);
    {
        DeviceContext dc(rec);
        // Dashed and red on purpose: in black and white both the style and the colour must change.
        dc.SelectObject(CreatePen(PS_DASH, 1, RGB(255, 0, 0)));
        // 81 here and 80 below lie on either side of the limit at which a brush turns white.
        dc.SelectObject(CreateSolidBrush(RGB(81, 0, 0)));
        dc.Rectangle(0, 0, 100, 100);
        dc.SelectObject(CreateSolidBrush(RGB(80, 80, 80)));
        dc.Rectangle(0, 100, 100, 200);
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

// The order of the members matters: each one is built on the one before it, and they are destroyed
// in reverse.
struct Raster {
    RasterSurface surface{100, 100, RGB(255, 255, 255)};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    TCanvas canvas{dc};
    std::uint32_t at(int x, int y) const { return RasterSurface::toNative(surface.getPixel(x, y)); }
};

TModifiers mods(std::initializer_list<int> list)
{
    TModifiers m;
    for (int e : list)
        m.Include(e);
    return m;
}

// Compares channel by channel with a tolerance of 12, because JPEG does not give back exact
// colours.
bool near(std::uint32_t a, std::uint32_t b)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12)
            return false;
    return true;
}

// Codes of the test database.
enum { ccBmp = 1, ccJpeg = 2, ccGif = 3, ccEmf = 4, ccWide = 5, ccTall = 6 };

class PictureKindsTest : public ::testing::Test {
protected:
    // Fills one container file, then writes an ini file whose two sections open that same file
    // under different classes. Both drawing ways can so be tested on the same pictures.
    void SetUp() override
    {
        RegisterImgDB();
        // A new compressed container, saved once, then filled.
        {
            TDwFileIO owner;
            owner.SetFileName(dir.stored("Plaatjes.dat"));
            TCompressedDB store(owner);
            owner.SetModified(true);
            ASSERT_TRUE(store.Save());
            const std::pair<int, std::string> items[] = {
                {ccBmp, twoToneBmp(4, 2)}, {ccJpeg, greenJpeg()},           {ccGif, yellowGif()},
                {ccEmf, recordedEmf()},    {ccWide, twoToneBmp(300, 100)}, {ccTall, twoToneBmp(2, 4)},
            };
            for (const auto& [cc, bytes] : items) {
                const std::string name = "item" + std::to_string(cc);
                writeFile(dir / name, bytes);
                // Each item is the first for its code, and the tests read it back as synonym 1.
                int syn = -1;
                ASSERT_GE(store.Insert(dir.stored(name), cc, syn), 0);
            }
            ASSERT_TRUE(store.Save());
            // Comes after the second Save and before any test opens the file through the ini
            // sections.
            owner.Unlock();
        }
        writeFile(dir / "Glarvin.ini", "[Plaatjes]\r\nClass=TImgDB\r\nID=20\r\nDBFileName=" +
                                           dir.stored("Plaatjes.dat").str() +
                                           "\r\n[Symbolen]\r\nClass=TPCScDB\r\nID=21\r\nDBType=Compressed\r\nDBFileName=" +
                                           dir.stored("Plaatjes.dat").str() + "\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
    }

    std::unique_ptr<TDatabase> open(const char* section)
    {
        std::unique_ptr<TDatabase> db;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. A
        // test should check the result before relying on it.
        EXPECT_TRUE(CreateDatabaseFromIni(*ini, section, db, omRead));
        return db;
    }

    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
};

}  // namespace

TEST_F(PictureKindsTest, EveryPictureKindIsHandedOutTypedAndReleased)
{
    auto db = open("Plaatjes");
    auto* img = dynamic_cast<TImgDB*>(db.get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(FamilyOf(img), vfDrawable);
    const std::pair<int, int> kinds[] = {{ccBmp, 2}, {ccEmf, 3}, {ccJpeg, 4}, {ccGif, 5}};
    for (const auto& [cc, kind] : kinds) {
        TListObject* data = nullptr;
        ASSERT_TRUE(img->GetData(cc, 1, data)) << cc;
        // Set to 0 before each question, so that a value left from the previous answer can't pass
        // the check.
        std::uint8_t k = 0;
        EXPECT_TRUE(img->GetDataKind(data, k));
        EXPECT_EQ(k, kind) << cc;
        EXPECT_TRUE(img->ReleaseData(data));
        k = 0;
        EXPECT_TRUE(img->GetDataType(cc, k));
        EXPECT_EQ(k, kind) << cc;
    }
    // A pointer that is not null and is never followed: it shows that a failed GetData clears what
    // the caller passed in.
    TListObject* data = reinterpret_cast<TListObject*>(1);
    EXPECT_FALSE(img->GetData(99, 1, data));
    EXPECT_EQ(data, nullptr);
    TModifiers supported;
    img->GetSupportedModifiers(supported);
    // 4 and 15 are the nearest neighbours outside the range 5 to 14.
    EXPECT_TRUE(supported.Has(5) && supported.Has(14) && !supported.Has(4) && !supported.Has(15));
}

TEST_F(PictureKindsTest, PicturesAreDrawnFittedCentredAndStretched)
{
    auto db = open("Plaatjes");
    auto& img = static_cast<TImgDB&>(*db);
    const TRect cell{0, 0, 100, 100};
    {
        // 4 x 2 in a square: a band of 100 x 50 in the middle.
        Raster r;
        // The band runs from y = 25 to 75 with the colours meeting at 50. 10 and 90 therefore
        // probe the margins, 30 and 70 the two halves.
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccBmp, 1, {}, nullptr, 2));
        EXPECT_EQ(r.at(50, 10), kWhite);
        EXPECT_EQ(r.at(50, 30), kRed);
        EXPECT_EQ(r.at(50, 70), kBlue);
        EXPECT_EQ(r.at(50, 90), kWhite);
    }
    for (std::uint8_t alignment : {0, 1, 2}) {
        // A tall picture stays centred in a picture database whatever the alignment.
        Raster r;
        // 2 x 4 becomes 50 x 100, from x = 25 to 75, so both 10 and 90 must stay white. Left or
        // right alignment would colour one of them.
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccTall, 1, {}, nullptr, alignment));
        EXPECT_EQ(r.at(10, 20), kWhite) << int(alignment);
        EXPECT_EQ(r.at(50, 20), kRed) << int(alignment);
        EXPECT_EQ(r.at(90, 80), kWhite) << int(alignment);
    }
    {
        Raster r;
        // Close to both side edges, where a fitted picture would leave white.
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccTall, 1, mods({dmStretch}), nullptr, 2));
        EXPECT_EQ(r.at(2, 20), kRed);
        EXPECT_EQ(r.at(97, 80), kBlue);
    }
    {
        Raster r;
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccJpeg, 1, {}, nullptr, 2));
        // 0xC8 is the 200 that went into the JPEG.
        EXPECT_TRUE(near(r.at(50, 50), 0x00C800)) << std::hex << r.at(50, 50);
        EXPECT_EQ(r.at(10, 50), kWhite);
    }
    {
        Raster r;
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccGif, 1, {}, nullptr, 2));
        EXPECT_EQ(r.at(50, 50), 0xFFFF00u);
        EXPECT_EQ(r.at(10, 50), kWhite);
    }
    {
        Raster r;
        ASSERT_TRUE(img.Draw(r.canvas, cell, ccEmf, 1, {}, nullptr, 2));
        // The brushes come back unchanged: 0x51 is 81 and 0x50 is 80. At 100 x 200 the metafile is
        // drawn at half size, so y = 25 and 75 are the middles of its two rectangles.
        EXPECT_EQ(r.at(50, 25), 0x510000u);
        EXPECT_EQ(r.at(50, 75), 0x505050u);
        EXPECT_EQ(r.at(10, 50), kWhite);
    }
    Raster r;
    // No picture has code 99, so Draw answers false.
    EXPECT_FALSE(img.Draw(r.canvas, cell, 99, 1, {}, nullptr, 2));
}

TEST_F(PictureKindsTest, PictureSymbolsAlignLeftAndRight)
{
    auto db = open("Symbolen");
    auto* pcsc = dynamic_cast<TPCScDB*>(db.get());
    ASSERT_NE(pcsc, nullptr);
    const TRect cell{0, 0, 100, 100};
    // The picture is 50 wide in the cell: 0 to 50 for alignment 0, 50 to 100 for 1 and 25 to 75
    // for 2. Each case probes one column inside that span and one outside.
    struct Case {
        std::uint8_t alignment;
        int filledX, emptyX;
    };
    for (const Case c : {Case{0, 10, 90}, Case{1, 90, 10}, Case{2, 50, 10}}) {
        Raster r;
        ASSERT_TRUE(pcsc->Draw(r.canvas, cell, ccTall, 1, {}, nullptr, c.alignment));
        EXPECT_EQ(r.at(c.filledX, 20), kRed) << int(c.alignment);
        EXPECT_EQ(r.at(c.emptyX, 20), kWhite) << int(c.alignment);
    }
    // Stretched, alignment shows no more.
    Raster r;
    // Alignment 0 would leave x = 97 white if the picture were only fitted.
    ASSERT_TRUE(pcsc->Draw(r.canvas, cell, ccTall, 1, mods({dmStretch}), nullptr, 0));
    EXPECT_EQ(r.at(97, 20), kRed);
}

TEST_F(PictureKindsTest, BlackAndWhiteLeavesOnlyBlackAndWhitePixels)
{
    auto db = open("Symbolen");
    auto& pcsc = static_cast<TPCScDB&>(*db);
    for (int cc : {ccEmf, ccBmp, ccGif, ccJpeg}) {
        Raster r;
        ASSERT_TRUE(pcsc.Draw(r.canvas, {0, 0, 100, 100}, cc, 1, mods({dmBlackWhite}), nullptr, 2)) << cc;
        // JPEG is let off the check because it turns grey: its green comes out near 117 in each
        // channel.
        for (std::uint32_t p : r.surface.pixels())
            ASSERT_TRUE(p == kWhite || p == kBlack || cc == ccJpeg) << cc << ": " << std::hex << p;
        if (cc == ccEmf) {
            // Brush (81, 0, 0) has a part above 80 and turns white; (80, 80, 80) turns black.
            EXPECT_EQ(r.at(50, 25), kWhite);
            EXPECT_EQ(r.at(50, 75), kBlack);
            // The dashed red outline is drawn solid black: no gaps along the top edge.
            int black = 0;
            // The fitted metafile spans x = 25 to 75. Columns 26 to 73 stay clear of its corners
            // and make 48 pixels, so one gap in the line would lower the count.
            for (int x = 26; x < 74; ++x)
                black += r.at(x, 0) == kBlack;
            EXPECT_EQ(black, 48);
        }
    }
    // The shared drawer: a picture database in black and white.
    auto img = open("Plaatjes");
    Raster r;
    // This class hands the metafile straight to DrawGraphicInRect, where TPCScDB plays it itself;
    // both must give the same two colours.
    ASSERT_TRUE(static_cast<TImgDB&>(*img).Draw(r.canvas, {0, 0, 100, 100}, ccEmf, 1, mods({dmBlackWhite}), nullptr, 2));
    EXPECT_EQ(r.at(50, 25), kWhite);
    EXPECT_EQ(r.at(50, 75), kBlack);
}

TEST_F(PictureKindsTest, SizesAndScaledSizes)
{
    auto db = open("Plaatjes");
    auto& img = static_cast<TImgDB&>(*db);
    struct Case {
        int cc, target, width, height;
    };
    // With target 40 the limits are 60 wide and 40 high. 300 x 100 and 4 x 2 meet the width first,
    // 2 x 4 the height. The small ones show that pictures are enlarged as well.
    for (const Case c : {Case{ccWide, 40, 60, 20}, Case{ccTall, 40, 20, 40}, Case{ccBmp, 40, 60, 30}}) {
        TListObject* data = nullptr;
        ASSERT_TRUE(img.GetData(c.cc, 1, data));
        int w = 0, h = 0;
        EXPECT_TRUE(img.GetScaledItemSize(data, {}, c.target, w, h));
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.width, c.height)) << c.cc;
        img.ReleaseData(data);
    }
    int w = 0, h = 0;
    // The size asked by code is the picture's own, without scaling.
    EXPECT_TRUE(img.GetSizeByCC(ccWide, 1, {}, w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(300, 100));
    EXPECT_FALSE(img.GetSizeByCC(99, 1, {}, w, h));
    EXPECT_FALSE(img.GetItemSize(nullptr, {}, w, h));
}

TEST(PictureDrawingTest, FittingRefusesEmptyShapes)
{
    // Starts with values that are not zero, so that the check for an empty rectangle proves it was
    // cleared.
    TRect t{1, 2, 3, 4};
    EXPECT_FALSE(FitPictureRect({0, 0, 100, 100}, 0, 10, t));
    EXPECT_EQ(t, TRect{});
    EXPECT_FALSE(FitPictureRect({0, 0, 100, 100}, 10, -1, t));
    EXPECT_TRUE(FitPictureRect({0, 0, 100, 100}, 200, 100, t));
    // 200 x 100 shrinks to 100 x 50, which leaves 25 above and below.
    EXPECT_EQ(t, (TRect{0, 25, 100, 75}));
}

TEST(PictureDrawingTest, ModifierMarks)
{
    // Colour and number of strokes are chosen apart from each other. In {9, 13} white beats black
    // with one stroke; in {11, 14} red beats white while 14 still adds the second stroke.
    struct Case {
        std::initializer_list<int> modifiers;
        std::uint32_t rising, falling;  // colour on each diagonal; grey where none
    };
    constexpr std::uint32_t grey = 0x808080;
    const Case cases[] = {
        {{}, grey, grey},
        {{9}, kBlack, grey},
        {{10}, kBlack, kBlack},
        {{9, 13}, kWhite, grey},
        {{11, 14}, kRed, kRed},
        {{12}, kRed, kRed},
        {{14}, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        Raster r;
        // Grey differs from the three mark colours, so an untouched pixel can be told from a white
        // or black stroke.
        r.surface.fill(RGB(128, 128, 128));
        const TPen before = r.canvas.Pen;
        DrawModifierMarks(r.canvas, {0, 0, 100, 100}, mods(c.modifiers));
        // (25, 75) lies on the rising diagonal and (25, 25) on the falling one. The centre would
        // not do, as both strokes cross there.
        EXPECT_EQ(r.at(25, 75), c.rising);
        EXPECT_EQ(r.at(25, 25), c.falling);
        // The pen must come back as it was, also in the case that draws nothing.
        EXPECT_EQ(r.canvas.Pen, before);
        EXPECT_EQ(r.at(90, 50), grey);
    }
    // 5 percent of the smaller side: a 40-wide rectangle gets a pen 2 wide.
    Raster r;
    r.surface.fill(RGB(128, 128, 128));
    DrawModifierMarks(r.canvas, {0, 0, 40, 100}, mods({9}));
    int marked = 0;
    for (int x = 0; x < 40; ++x)
        marked += r.at(x, 50) == kBlack;
    EXPECT_GE(marked, 2);
    EXPECT_LE(marked, 3);
}
