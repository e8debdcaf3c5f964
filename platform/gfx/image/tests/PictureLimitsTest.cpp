// Pictures whose headers promise more than their bytes hold: each is refused
// with its error before anything of the promised size is allocated, and the
// sizes of extreme metafile frames and blits are computed without wrapping.

#include <gtest/gtest.h>

#include <climits>
#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/ImageDecoders.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "testing/AllocationProbe.h"

using namespace vesk;
using namespace vesk::gfx;
using vesk::sim::AllocationProbe;

namespace {

std::vector<uint8_t> le(std::initializer_list<std::pair<uint32_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

std::vector<uint8_t> bmpFileWithBitsAt(const std::vector<uint8_t>& packed, uint32_t bitsOffset) {
    std::vector<uint8_t> f = {'B', 'M'};
    putU32(f, uint32_t(14 + packed.size()));
    putU32(f, 0);
    putU32(f, bitsOffset);
    f.insert(f.end(), packed.begin(), packed.end());
    return f;
}

// A 40-byte info header.
std::vector<uint8_t> info(int width, int height, int bitCount, uint32_t compression, uint32_t colours) {
    return le({{40, 4}, {uint32_t(width), 4}, {uint32_t(height), 4}, {1, 2}, {uint32_t(bitCount), 2},
               {compression, 4}, {0, 4}, {0, 4}, {0, 4}, {colours, 4}, {0, 4}});
}

// An 8-bit run-length bitmap: its header, two colours, then the runs.
std::vector<uint8_t> rle8(int width, int height, const std::vector<uint8_t>& runs) {
    auto p = info(width, height, 8, 1, 2);
    p.insert(p.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    p.insert(p.end(), runs.begin(), runs.end());
    return bmpFileWithBitsAt(p, 14 + 40 + 8);
}

// A GIF screen with a 2-colour table and one image descriptor (of the
// screen's size unless given); `data` follows it.
std::vector<uint8_t> gif(int width, int height, const std::vector<uint8_t>& data, int frameWidth = 0,
                         int frameHeight = 0) {
    std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
    auto screen = le({{uint32_t(width), 2}, {uint32_t(height), 2}, {0x80, 1}, {0, 1}, {0, 1}});
    f.insert(f.end(), screen.begin(), screen.end());
    f.insert(f.end(), {0, 0, 0, 255, 255, 255, ','});
    auto desc = le({{0, 2}, {0, 2}, {uint32_t(frameWidth ? frameWidth : width), 2},
                    {uint32_t(frameHeight ? frameHeight : height), 2}, {0, 1}});
    f.insert(f.end(), desc.begin(), desc.end());
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

// A PNG of its header chunk (8-bit grey), four bytes of image data and its end chunk.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&f](const char* type, const std::vector<uint8_t>& body) {
        auto be32 = [&f](uint32_t v) {
            for (int i = 3; i >= 0; --i)
                f.push_back(uint8_t(v >> (8 * i)));
        };
        be32(uint32_t(body.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        f.insert(f.end(), typed.begin(), typed.end());
        be32(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    };
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i)
            ihdr.push_back(uint8_t(v >> (8 * i)));
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8 bits, grey, deflate, no filter, not interlaced
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x9C, 0x63, 0x00});  // the start of a deflate stream
    chunk("IEND", {});
    return f;
}

// An 8 x 8 grey JPEG whose frame header then claims width x height.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(8, 128);
    while (c.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> f(mem, mem + size);
    std::free(mem);
    // The baseline frame header: FF C0, length, precision, height, width (big-endian).
    for (size_t i = 0; i + 9 < f.size(); ++i)
        if (f[i] == 0xFF && f[i + 1] == 0xC0) {
            f[i + 5] = uint8_t(height >> 8), f[i + 6] = uint8_t(height);
            f[i + 7] = uint8_t(width >> 8), f[i + 8] = uint8_t(width);
            break;
        }
    return f;
}

}  // namespace

TEST(PictureLimits, HeadersThatPromiseMoreThanTheirBytesAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        ErrorKind kind;
    };
    const Case cases[] = {
        // giflib leaves no error code when the file ends right after the image
        // header; its text for code 0 is a null pointer.
        {"GIF cut off after its image header", gif(4, 4, {}), ErrorKind::EndOfData},
        {"GIF frame of 16000 x 16000 in 35 bytes", gif(16000, 16000, {2, 2, 0x44, 0x01, 0, 0x3B}),
         ErrorKind::BadFormat},
        {"GIF frame of 4000 x 4000 from 6 bytes of data", gif(4000, 4000, {2, 2, 0x44, 0x01, 0, 0x3B}),
         ErrorKind::EndOfData},
        {"GIF screen of 16384 x 4096 around a frame of 2 x 2", gif(16384, 4096, {2, 2, 0x44, 0x01, 0, 0x3B}, 2, 2),
         ErrorKind::EndOfData},
        {"run-length bitmap of 16384 x 16384 in 68 bytes", rle8(16384, 16384, {255, 1, 0, 0, 0, 1}),
         ErrorKind::EndOfData},
        {"plain bitmap of 9000 x 9000 without its bits", bmpFileWithBitsAt(info(9000, 9000, 24, 0, 0), 54),
         ErrorKind::EndOfData},
        {"plain bitmap one row short", bmpFileWithBitsAt([] {
             auto p = info(4, 3, 24, 0, 0);
             p.resize(p.size() + 2 * 12);
             return p;
         }(), 54),
         ErrorKind::EndOfData},
        {"PNG of 8000 x 8000 from four bytes of image data", pngHeaderOnly(8000, 8000), ErrorKind::EndOfData},
        {"JPEG of 8000 x 8000 in a few hundred bytes", jpegClaiming(8000, 8000), ErrorKind::EndOfData},
        {"bitmap past the size cap", bmpFileWithBitsAt(info(16385, 1, 1, 0, 0), 54), ErrorKind::BadFormat},
    };
    for (const Case& c : cases) {
        AllocationProbe probe;
        auto decoded = DecodeImage(c.file);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded.error().kind, c.kind) << c.name << ": " << decoded.error().describe();
        // A picture that cannot be decoded draws nothing: loading it fails the same way.
        EXPECT_FALSE(Picture::load(c.file).ok()) << c.name;
        EXPECT_LT(probe.largest(), size_t(1) << 20) << c.name;
    }
}

TEST(PictureLimits, RunLengthBitmapsThatTheirDataCanFillStillDecode) {
    // 1000 x 10 of one colour: four runs and an end of line a row, 100 pixels a byte.
    std::vector<uint8_t> runs;
    for (int y = 0; y < 10; ++y) {
        runs.insert(runs.end(), {255, 1, 255, 1, 255, 1, 235, 1});
        runs.insert(runs.end(), {0, 0});
    }
    runs.insert(runs.end(), {0, 1});
    auto d = DecodeBmp(rle8(1000, 10, runs));
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(d->pixel(999, 9), 0xFFFFFFu);
}

TEST(PictureLimits, ExtremeEnhancedMetafileCoordinatesDoNotWrap) {
    EmfRecorder rec(8, 8);
    {
        DeviceContext dc(rec);
        auto dib = Dib::create(2, 2, 24).value();
        dib.setPixel(0, 0, 0xFF0000);
        dc.StretchDIBits(0, 0, 8, 8, 0, 0, 2, 2, dib, SRCCOPY);
    }
    const std::vector<uint8_t> base = rec.bytes();
    // Finds the first record of a type; the bitmap record is the recorder's only one.
    auto recordAt = [&](uint32_t type) {
        size_t at = 0;
        while (at + 8 <= base.size()) {
            ByteReader r(std::span<const uint8_t>(base).subspan(at));
            uint32_t t = r.u32(), size = r.u32();
            if (t == type)
                return at;
            at += size;
        }
        ADD_FAILURE() << "no record of type " << type;
        return size_t(0);
    };
    auto put32 = [](std::vector<uint8_t>& v, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            v[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    constexpr uint32_t kStretchDibits = 81;
    const size_t blit = recordAt(kStretchDibits);

    std::vector<uint8_t> frame = base;
    // The frame (hundredths of a millimetre) is the header's second rectangle.
    put32(frame, 24, INT_MIN);
    put32(frame, 28, INT_MIN);
    put32(frame, 32, INT_MAX);
    put32(frame, 36, INT_MAX);
    auto p = Picture::load(frame);
    ASSERT_TRUE(p.ok()) << p.error().describe();
    EXPECT_EQ(p->himetricSize(), (Size{INT_MAX, INT_MAX}));

    std::vector<uint8_t> source = base;
    // Source x, y, width and height, each as large as a file can make them.
    for (size_t field = 32; field <= 44; field += 4)
        put32(source, blit + field, INT_MAX);
    std::vector<uint8_t> destination = base;
    put32(destination, blit + 24, INT_MIN);
    put32(destination, blit + 28, INT_MAX);
    put32(destination, blit + 72, INT_MAX);
    put32(destination, blit + 76, INT_MIN);

    for (const auto& file : {frame, source, destination}) {
        auto picture = Picture::load(file);
        ASSERT_TRUE(picture.ok()) << picture.error().describe();
        RasterSurface surface(16, 16);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        (void)picture->Draw(dc, {0, 0, 16, 16});
        (void)picture->Render(dc, 0, 16, 16, -16, 0, 300, 300, -300);
    }
}

TEST(PictureLimits, DestinationsFromACallerAtTheEndsOfIntDoNotWrap) {
    // A red bitmap stretched over rows 0..7 and the whole width, either way round.
    auto red = Dib::create(1, 1, 24).value();
    red.setPixel(0, 0, 0xFF0000);
    const Picture bitmap = Picture::fromDib(std::move(red));
    for (const Rect& dest : {Rect{INT_MIN, 0, INT_MAX, 8}, Rect{INT_MAX, 8, INT_MIN, 0}}) {
        RasterSurface surface(16, 16);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        ASSERT_TRUE(bitmap.Draw(dc, dest).ok());
        EXPECT_EQ(RasterSurface::toNative(surface.getPixel(0, 0)), 0xFF0000u) << dest.left;
        EXPECT_EQ(RasterSurface::toNative(surface.getPixel(15, 7)), 0xFF0000u) << dest.left;
        EXPECT_EQ(RasterSurface::toNative(surface.getPixel(8, 8)), 0xFFFFFFu) << dest.left;
    }

    // A red metafile placed where its far edge lies beyond int: nothing of it
    // is on the surface.
    EmfRecorder rec(8, 8);
    {
        DeviceContext dc(rec);
        dc.FillSolidRect({0, 0, 8, 8}, RGB(255, 0, 0));
    }
    auto emf = Picture::load(rec.bytes());
    ASSERT_TRUE(emf.ok()) << emf.error().describe();
    const Size hm = emf->himetricSize();
    struct Case {
        int x, y, cx, cy;
    };
    const Case cases[] = {{INT_MAX, 0, INT_MAX, 16}, {0, INT_MIN, 16, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        RasterSurface surface(16, 16);
        RasterBackend backend(surface);
        DeviceContext dc(backend);
        (void)emf->Render(dc, c.x, c.y, c.cx, c.cy, 0, hm.cy, hm.cx, -hm.cy);
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += RasterSurface::toNative(surface.getPixel(x, y)) != 0xFFFFFFu;
        EXPECT_EQ(painted, 0) << c.x << "," << c.y;
    }
}
