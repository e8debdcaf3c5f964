/*
 * Encodes small pictures in memory with the format libraries themselves, decodes them and compares
 * the pixels with the tables they were made from, so no sample files are needed. The lossless
 * formats must return exact colours, while JPEG is compared within a tolerance away from colour
 * edges. The same encoders feed the last two tests, which cut the files short or overwrite random
 * bytes; those inputs must first decode whole, or a refusal would prove nothing.
 */
#include "platform/gfx/image/ImageDecoders.h"

#include <gif_lib.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/gfx/image/ByteReader.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

// The test picture: 4 x 3, rows top to bottom, 0x00RRGGBB.
const uint32_t kPixels[3][4] = {
    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
    {0x000000, 0x808080, 0xFFFF00, 0x00FFFF},
    {0xFF00FF, 0x123456, 0xFEDCBA, 0x0A0B0C},
};

// libpng hands over the encoded file in pieces; the vector to append them to travels as the io
// pointer set by png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered on the way to the vector, so there is nothing to flush.
void pngFlush(png_structp) {}

// RGBA rows; alphaOf gives each pixel's alpha. pHYs in pixels per metre when given.
std::vector<uint8_t> encodePng(bool withAlpha, int interlace = PNG_INTERLACE_NONE, uint32_t ppm = 0) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an encoding error by jumping back here. The test
    // is then marked as failed and an empty file is returned.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "png encoder failed";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, 4, 3, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info, which writes out the chunks that precede the pixels.
    if (ppm)
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    std::vector<std::vector<uint8_t>> rows(3);
    std::vector<png_bytep> ptrs;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t c = kPixels[y][x];
            rows[y].insert(rows[y].end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            if (withAlpha)
                rows[y].push_back(uint8_t(x * 80));
        }
        // The pointer is taken only once the row is full, since appending may move its storage.
        // The outer vector has its final size from the start, so the rows themselves stay put.
        ptrs.push_back(rows[y].data());
    }
    // Takes the whole image at once because Adam7 goes over the rows in several passes.
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A flat 16 x 16 JPEG in four quadrant colours: flat blocks survive compression closely.
const uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// Integer division picks the quadrant: (13, 2) gives 0 * 2 + 1, green, and (2, 13) gives 1 * 2 +
// 0, blue.
uint32_t quadrant(int x, int y) { return kQuadrants[(y / 8) * 2 + (x / 8)]; }

std::vector<uint8_t> encodeJpeg(bool grey = false, int dpi = 0) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 16;
    c.image_height = 16;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so that is set above, and resets the density, so that is set below.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (dpi) {
        // Unit 1 means dots per inch.
        c.density_unit = 1;
        c.X_density = c.Y_density = uint16_t(dpi);
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(16 * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop has no step of its own.
    while (c.next_scanline < 16) {
        int y = int(c.next_scanline);
        for (int x = 0; x < 16; ++x) {
            // Grey uses two bands, rows 0 to 7 dark and 8 to 15 light. The three bytes of each
            // value are equal, so the low byte alone serves as the sample.
            uint32_t q = grey ? (y < 8 ? 0x404040 : 0xC0C0C0) : quadrant(x, y);
            if (grey)
                row[size_t(x)] = uint8_t(q);
            else {
                row[size_t(x) * 3] = uint8_t(q >> 16);
                row[size_t(x) * 3 + 1] = uint8_t(q >> 8);
                row[size_t(x) * 3 + 2] = uint8_t(q);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Completes the output and settles mem and size, so the copy must wait for it. The buffer
    // comes from malloc and is released with free once copied.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    free(mem);
    return out;
}

// giflib compares the returned count with n and takes a smaller one as a write error.
int gifWrite(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// 4 x 3 screen, a 2 x 2 frame at (1, 1) with colours 1..3 and index 0 transparent when asked.
std::vector<uint8_t> encodeGif(bool transparency, bool interlace = false) {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &err);
    GifColorType colors[4] = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // The number of colours must be a power of two, or giflib makes no map.
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    // The 0 before the map is the background index, so the background is the first colour, (10,
    // 20, 30).
    EGifPutScreenDesc(gif, 4, 3, 2, 0, map);
    // A graphics control block applies to the image that follows it, so it is written before the
    // image description.
    if (transparency) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 0;
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    EGifPutImageDesc(gif, 1, 1, 2, 2, interlace, nullptr);
    GifPixelType line0[2] = {1, 2};
    GifPixelType line1[2] = {3, 0};
    // Lines go out in stored order. For a frame two rows high the interlaced order is also row 0,
    // then row 1, so one set of expected pixels serves both forms.
    EGifPutLine(gif, line0, 2);
    EGifPutLine(gif, line1, 2);
    // Writes the trailer, so the file is complete only after this call.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Puts the 14-byte file header before a packed bitmap. The bits offset counts from the start of
// the file: 14 + 40 = 54, plus offBitsDelta.
std::vector<uint8_t> bmpFile(std::vector<uint8_t> packed, int offBitsDelta = 0) {
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, uint32_t(14 + packed.size()));
    putU32(out, 0);
    putU32(out, uint32_t(14 + 40 + offBitsDelta));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

Dib testDib24() {
    auto d = Dib::create(4, 3, 24).value();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            d.setPixel(x, y, kPixels[y][x]);
    d.setPelsPerMeter(3780, 3780);
    return d;
}

// A failed size check leaves only this helper, before any pixel outside the bitmap is asked for;
// the calling test goes on.
void expectTestPixels(const Dib& d) {
    ASSERT_EQ(d.width(), 4);
    ASSERT_EQ(d.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(d.pixel(x, y), kPixels[y][x]) << x << "," << y;
}

// Compares red, green and blue separately and ignores the top byte. With a tolerance of 4,
// 0x434040 is near 0x404040 and 0x454040 is not.
bool near(uint32_t a, uint32_t b, int tol) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tol)
            return false;
    return true;
}

}  // namespace

TEST(ImageDecoders, BmpDecodesWithItsBitsOffset) {
    auto file = bmpFile(testDib24().toPacked());
    EXPECT_EQ(DetectImageFormat(file), ImageFormat::Bmp);
    auto d = DecodeBmp(file);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    expectTestPixels(*d);
    // 3780 pixels per metre is 96 dpi: 4 pixels are 106 hundredths of a millimetre.
    EXPECT_EQ(HimetricSize(*d), (Size{106, 79}));

    // A gap between header and bits is honoured through the offset.
    auto packed = testDib24().toPacked();
    // Position 40 is the end of the info header. The bits then start at 58, and a decoder that
    // took them from right behind the header would show 0xEE bytes as the first pixel.
    packed.insert(packed.begin() + 40, {0xEE, 0xEE, 0xEE, 0xEE});
    d = DecodeImage(bmpFile(packed, 4));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    expectTestPixels(*d);
}

TEST(ImageDecoders, PngRgbRgbaAndInterlaced) {
    auto png = encodePng(false, PNG_INTERLACE_NONE, 7874);  // 200 dpi
    EXPECT_EQ(DetectImageFormat(png), ImageFormat::Png);
    auto d = DecodeImage(png);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    expectTestPixels(*d);
    EXPECT_FALSE(d->hasAlpha());
    EXPECT_EQ(d->xPelsPerMeter(), 7874);
    // 4 * 2540 / 200 = 50.8, rounded to 51.
    EXPECT_EQ(HimetricSize(*d).cx, 51);  // 4 px at 200 dpi = 0.508 mm

    d = DecodePng(encodePng(true));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    expectTestPixels(*d);
    EXPECT_TRUE(d->hasAlpha());
    EXPECT_EQ(d->alpha(0, 0), 0);
    // The encoder gives column x an alpha of x * 80, so column 3 has 240.
    EXPECT_EQ(d->alpha(3, 2), 240);
    // White stays 0xFFFFFF beside an alpha of 0xF0: the colour is not multiplied by the alpha.
    EXPECT_EQ(d->toArgb32()[3], 0xF0FFFFFFu);

    d = DecodePng(encodePng(false, PNG_INTERLACE_ADAM7));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    expectTestPixels(*d);
    EXPECT_EQ(HimetricSize(*d), (Size{106, 79}));  // no resolution: 96 dpi
}

TEST(ImageDecoders, JpegColourAndGrey) {
    auto jpg = encodeJpeg(false, 300);
    EXPECT_EQ(DetectImageFormat(jpg), ImageFormat::Jpeg);
    auto d = DecodeImage(jpg);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    ASSERT_EQ(d->width(), 16);
    ASSERT_EQ(d->height(), 16);
    // Away from the quadrant edges the colours come back within compression noise.
    for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 13}, {13, 13}})
        EXPECT_TRUE(near(d->pixel(x, y), quadrant(x, y), 12)) << x << "," << y << " " << std::hex << d->pixel(x, y);
    // 300 dots per inch / 0.0254 = 11811 per metre.
    EXPECT_EQ(d->xPelsPerMeter(), 11811);

    d = DecodeJpeg(encodeJpeg(true));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    // Grey carries no colour channels to blur, so the tolerance is tighter than for the quadrants.
    EXPECT_TRUE(near(d->pixel(4, 2), 0x404040, 4));
    EXPECT_TRUE(near(d->pixel(4, 13), 0xC0C0C0, 4));
}

TEST(ImageDecoders, GifFirstFrameOnItsScreenWithTransparency) {
    for (bool interlace : {false, true}) {
        auto d = DecodeImage(encodeGif(true, interlace));
        ASSERT_TRUE(d.ok()) << d.error().describe();
        ASSERT_EQ(d->width(), 4);
        ASSERT_EQ(d->height(), 3);
        EXPECT_TRUE(d->hasAlpha());
        // The frame sits at (1, 1), so its first pixel appears there and not at the screen's
        // corner.
        EXPECT_EQ(d->pixel(1, 1), 0xFF0000u) << interlace;
        EXPECT_EQ(d->pixel(2, 1), 0x00FF00u) << interlace;
        EXPECT_EQ(d->pixel(1, 2), 0x0000FFu) << interlace;
        EXPECT_EQ(d->alpha(1, 2), 255);
        EXPECT_EQ(d->alpha(2, 2), 0);  // index 0 is transparent
        EXPECT_EQ(d->alpha(0, 0), 0);  // outside the frame
    }
    // Without transparency the screen around the frame is the background colour.
    auto d = DecodeGif(encodeGif(false));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_FALSE(d->hasAlpha());
    EXPECT_EQ(d->pixel(0, 0), 0x0A141Eu);
    // This pixel is inside the frame, but its index 0 is the background colour as well.
    EXPECT_EQ(d->pixel(2, 2), 0x0A141Eu);
}

TEST(ImageDecoders, TruncatedAndBrokenFilesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> full;
    };
    std::vector<Case> cases = {
        {"bmp", bmpFile(testDib24().toPacked())},
        {"png", encodePng(true)},
        {"jpeg", encodeJpeg()},
        {"gif", encodeGif(true)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(DecodeImage(c.full).ok()) << c.name;
        // Cut at several points: in the header, in the middle, just before the end.
        for (size_t keep : {size_t(4), size_t(12), c.full.size() / 2, c.full.size() - 3}) {
            std::vector<uint8_t> cut(c.full.begin(), c.full.begin() + long(keep));
            auto d = DecodeImage(cut);
            EXPECT_FALSE(d.ok()) << c.name << " cut to " << keep;
        }
    }
    // A PNG whose header claims an enormous size is refused before allocation.
    auto png = encodePng(false);
    // The width follows 8 signature bytes, the 4-byte chunk length and the 4-byte chunk type. The
    // change turns 4 into 0x7F000004.
    png[16] = 0x7F;  // width's high byte (CRC now wrong as well)
    EXPECT_FALSE(DecodePng(png).ok());
    // Garbage after a valid signature.
    std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02};
    EXPECT_FALSE(DecodeJpeg(junk).ok());
    EXPECT_FALSE(DecodeImage(std::vector<uint8_t>{1, 2, 3}).ok());
}

TEST(ImageDecoders, DamagedFilesNeverReadOutside) {
    // A run-length bitmap as well, whose runs and moves come from the file.
    auto rle = Dib::create(8, 4, 8).value();
    std::vector<uint8_t> rleFile = bmpFile(rle.toPacked());
    // The compression field lies 16 bytes into the info header, after the size, both sides, the
    // planes and the bit count. It is little-endian, so setting the first byte makes it 1.
    rleFile[14 + 16] = 1;  // compression: runs of 8-bit indexes
    // Keeps both headers and the 256-entry table and drops the plain pixel rows, so that the runs
    // take their place.
    rleFile.resize(14 + 40 + 256 * 4);
    rleFile.insert(rleFile.end(), {3, 1, 0, 2, 2, 1, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1});
    ASSERT_TRUE(DecodeBmp(rleFile).ok());

    const std::vector<std::vector<uint8_t>> bases = {
        bmpFile(testDib24().toPacked()), rleFile, encodePng(true), encodeJpeg(), encodeGif(true, true)};
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 rng(4242);
    for (const auto& base : bases) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> v = base;
            // One to three bytes change in a round. An even draw writes 0xFF, which pushes lengths
            // and counts to their limits, and an odd one writes a random value.
            int changes = 1 + int(rng() % 3);
            for (int i = 0; i < changes; ++i)
                v[rng() % v.size()] = uint8_t(rng() % 2 ? rng() : 0xFF);
            auto d = DecodeImage(v);
            // Either outcome is accepted, since damage may hit a byte that does not matter. Only a
            // decoded picture is checked further.
            if (d.ok()) {
                // Whatever was decoded is whole: every row is there.
                EXPECT_EQ(d->bits().size(), d->stride() * size_t(d->height()));
            }
        }
    }
}
