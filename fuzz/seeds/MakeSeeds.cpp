// Writes the seed inputs of the fuzz targets, each made by the suite's own
// writers where it has one (sheets, library sheets, bitmaps, enhanced
// metafiles, settings) and by the picture libraries' encoders or by hand for
// the rest. Usage: fuzz_make_seeds <corpus folder>; writes <folder>/<target>/seed-*.

#include <gif_lib.h>
#include <png.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SymbolObjectFactory.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/settings/Hive.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegBranchFile.h"

using namespace vesk;
using namespace vesk::gfx;
using Bytes = std::vector<uint8_t>;

namespace {

// Target folders are made under this root. main sets it before the first seed function runs, since
// put() reads it at each call.
std::filesystem::path g_root;

// Writes one seed as <root>/<target>/seed-<name>. The target folder is made on first use, and a
// seed of the same name is replaced, so a second run over the same corpus folder leaves one copy
// of each.
void put(const std::string& target, const std::string& name, std::span<const uint8_t> bytes)
{
    const auto dir = g_root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a whole file back, so that seeds made by writers that only save to disk can go through
// put(). A file that cannot be opened yields an empty vector, not an error.
Bytes readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Appends the low 16 bits of v, low byte first, whatever the host's byte order: 0x1234 becomes 34
// 12. Higher bits are dropped, which lets the metafile writers pass masked negative coordinates.
void u16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Low half first, so the four bytes come out little-endian as well: 0x00CC0020 becomes 20 00 CC
// 00.
void u32(Bytes& b, uint32_t v)
{
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

// A small bitmap with a few colours in every depth the decoder reads.
Dib sampleDib(int bitCount)
{
    Dib d = Dib::create(5, 3, bitCount).value();
    if (bitCount <= 8)
        for (size_t i = 0; i < d.palette().size(); ++i)
            d.palette()[i] = RgbQuad::fromRgb(uint32_t(i * 0x3F1F0F));
    // Indexed depths get x + y modulo the colours in use: 2 at one bit, 16 at four and eight bits,
    // so an index stays within the smallest palette of its depth. Deeper bitmaps get a direct
    // colour; at x = 4, y = 2 it is 0xCC4488, so no channel carries into the next.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            d.setPixel(x, y, bitCount <= 8 ? uint32_t((x + y) % (1 << std::min(bitCount, 4))) : uint32_t(x * 0x331100 + y * 0x44));
    // 3780 pixels a metre is about 96 dots an inch (96 / 0.0254 = 3779.5).
    d.setPelsPerMeter(3780, 3780);
    return d;
}

// Puts the 14-byte file header before a packed bitmap (info header, palette, pixels). bitsOffset
// counts from the start of the file, so it includes these 14 bytes; the total size field does too.
Bytes bmpFile(std::span<const uint8_t> packed, uint32_t bitsOffset)
{
    Bytes f = {'B', 'M'};
    u32(f, uint32_t(14 + packed.size()));
    u32(f, 0);
    u32(f, bitsOffset);
    f.insert(f.end(), packed.begin(), packed.end());
    return f;
}

Bytes bmpOf(const Dib& d)
{
    const Bytes packed = d.toPacked();
    // A palette entry takes four bytes, and only depths up to 8 bits have a palette. With 16
    // entries the pixels start at 14 + 40 + 64 = 118; without a palette they start at 54. The sum
    // counts on a 40-byte info header with nothing but the palette after it.
    const uint32_t palette = d.bitCount() <= 8 ? uint32_t(d.palette().size() * 4) : 0;
    return bmpFile(packed, 14 + 40 + palette);
}

// An 8-bit run-length bitmap of 4 x 2: a run, an end of line, a literal run, the end.
Bytes rle8Bmp()
{
    Bytes p;
    // The info header: 40 bytes long, 4 wide, 2 high, one plane, 8 bits, compression 1
    // (run-length), image size and resolution left at zero, and two palette entries used.
    u32(p, 40), u32(p, 4), u32(p, 2), u16(p, 1), u16(p, 8), u32(p, 1), u32(p, 0), u32(p, 0), u32(p, 0), u32(p, 2),
        u32(p, 0);
    // Palette entries are stored blue, green, red, reserved, so these little-endian values are
    // blue for index 0 and red for index 1.
    u32(p, 0x000000FF), u32(p, 0x00FF0000);
    // 4,1 is four pixels of index 1; 0,0 ends the row; 0,4 announces four literal pixels 0,1,1,0;
    // 0,1 ends the bitmap. Literal runs are padded to an even number of bytes, and four needs no
    // padding. A positive height means the first row stored is the bottom one.
    const uint8_t runs[] = {4, 1, 0, 0, 0, 4, 0, 1, 1, 0, 0, 1};
    p.insert(p.end(), std::begin(runs), std::end(runs));
    return bmpFile(p, 14 + 40 + 8);
}

// libpng hands over the encoded file in pieces through this callback; the io pointer is the Bytes
// that pngOf registered, and each piece is appended to it.
void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

Bytes pngOf(int colorType, int interlace)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where both structures are freed and an empty
    // result is returned. It must be set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, nullptr);
    const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    png_set_IHDR(png, info, 4, 3, 8, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // An indexed image needs its palette before the header is written. The transparency table has
    // one entry, so index 0 (red) is fully transparent and index 1 (blue), having no entry, stays
    // opaque.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 2);
        png_byte alpha[1] = {0};
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Four pixels at 8 bits a channel: 4 bytes for grey or palette, 12 for RGB, 16 for RGBA.
    // Palette rows alternate between indices 0 and 1, the only two defined; in the other rows
    // values past 255 wrap round.
    std::vector<png_byte> row(size_t(4 * channels));
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = colorType == PNG_COLOR_TYPE_PALETTE ? png_byte(i & 1) : png_byte(i * 40);
    // Seven passes for Adam7, otherwise one. libpng picks the pixels that belong to each pass
    // itself, so every pass is given all three full rows.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < 3; ++y)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Encodes a tiny JPEG in memory. The standard error manager ends the process on a fatal error, so
// there is no failure result to check for.
Bytes jpegOf(bool grey, bool progressive)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // The library allocates and grows this buffer, and the caller owns it. mem and size are final
    // only after jpeg_finish_compress, so the copy and the free come after that.
    jpeg_mem_dest(&c, &mem, &size);
    // Neither side is a multiple of 8, so the encoder has to fill out incomplete blocks at the
    // right and bottom edges.
    c.image_width = 9;
    c.image_height = 7;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // other parameters, so quality, progression and density have to follow.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    c.density_unit = 1;
    c.X_density = 96;
    c.Y_density = 96;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(9 * c.input_components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = JSAMPLE(i * 25 + c.next_scanline * 30);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(mem, mem + size);
    std::free(mem);
    return out;
}

// giflib's output callback: UserData is the first argument given to EGifOpen. Returning n reports
// that everything was written; a smaller count would be taken as a write error.
int gifWrite(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// Makes a 6 x 4 GIF whose image begins at column `left` and runs to the right edge of the screen.
// With left = 2 the image is 4 wide and leaves columns 0 and 1 uncovered, so a decoder has to
// place it within the screen.
Bytes gifOf(bool interlace, bool transparent, int left)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &err);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 6, 4, 2, 0, map);
    // A graphics control block applies to the image that follows it, so it is written before the
    // image descriptor. Index 2, green, becomes the transparent colour; the delay and disposal
    // fields stay zero.
    if (transparent) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = 2;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    EGifPutImageDesc(gif, left, 0, 6 - left, 4, interlace, nullptr);
    std::vector<GifPixelType> line(size_t(6 - left));
    for (int y = 0; y < 4; ++y) {
        for (size_t x = 0; x < line.size(); ++x)
            line[x] = GifPixelType((x + size_t(y)) % 4);
        EGifPutLine(gif, line.data(), int(line.size()));
    }
    // Closing writes the trailer and frees gif. giflib keeps its own copy of the colour map, so
    // ours is freed separately.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Windows metafile records by hand: the suite only reads them.
struct WmfWriter {
    // Records so far, without the file header: finish() can write that only once the total size
    // and the largest record are known.
    Bytes records;
    unsigned maxRecord = 0;
    // A record's size is counted in 16-bit words and includes its own size field (two words) and
    // function number (one). Selecting an object, with one parameter, is therefore 4 words.
    // Parameters are stored in the order given, which for most drawing calls is the reverse of the
    // call's own.
    void record(unsigned function, std::initializer_list<int> words)
    {
        const unsigned size = 3 + unsigned(words.size());
        u32(records, size);
        u16(records, function);
        for (int w : words)
            u16(records, unsigned(w) & 0xFFFF);
        maxRecord = std::max(maxRecord, size);
    }
    // For parameters that are not all words, such as text and bitmaps. An odd byte count is
    // rounded up and a zero byte added, so 5 bytes become 3 words and the record measures 6.
    void recordBytes(unsigned function, const Bytes& params)
    {
        const unsigned size = 3 + unsigned((params.size() + 1) / 2);
        u32(records, size);
        u16(records, function);
        records.insert(records.end(), params.begin(), params.end());
        if (params.size() % 2)
            records.push_back(0);
        maxRecord = std::max(maxRecord, size);
    }
    // Appends the closing record, then puts the 18-byte header in front. sizeSlack, in words, is
    // added to the size field alone, to make it disagree with the real length. Each call adds
    // another closing record to `records`, so call it once for each writer.
    Bytes finish(unsigned objects, int sizeSlack = 0)
    {
        record(0, {});
        Bytes f;
        u16(f, 1), u16(f, 9), u16(f, 0x300);
        // The size field counts words and covers both the header and the closing record.
        u32(f, uint32_t((18 + records.size()) / 2 + unsigned(sizeSlack)));
        u16(f, objects), u32(f, maxRecord), u16(f, 0);
        f.insert(f.end(), records.begin(), records.end());
        return f;
    }
};

// Prepends the 22-byte placeable header: key, handle, bounding box from 0,0 to right,bottom, 1440
// units an inch, a reserved field and a checksum. The metafile itself is copied unchanged.
Bytes placeable(const Bytes& wmf, int right, int bottom)
{
    Bytes h;
    u32(h, 0x9AC6CDD7), u16(h, 0), u16(h, 0), u16(h, 0), u16(h, unsigned(right)), u16(h, unsigned(bottom)),
        u16(h, 1440), u32(h, 0);
    uint16_t sum = 0;
    // The checksum is the exclusive or of the ten words before it, so h must hold exactly those 20
    // bytes at this point.
    for (size_t i = 0; i < 20; i += 2)
        sum ^= uint16_t(h[i] | (h[i + 1] << 8));
    u16(h, sum);
    h.insert(h.end(), wmf.begin(), wmf.end());
    return h;
}

// Builds a picture of 300 x 200 units that uses two objects. Each created object takes the lowest
// free slot, pen 0 and brush 1, and the select records name these slots; callers pass 2 to
// finish(). The closing record is still missing, so that the caller can choose the size slack.
WmfWriter drawingWmf()
{
    WmfWriter w;
    w.record(0x020B, {0, 0});        // window origin
    w.record(0x020C, {200, 300});    // window extent
    w.record(0x02FA, {0, 3, 0, 0x00FF, 0});  // pen: solid, 3 wide, red
    w.record(0x012D, {0});           // select it
    w.record(0x02FC, {0, 0xFF00, 0x0000, 0});  // brush: solid green
    w.record(0x012D, {1});
    w.record(0x041B, {150, 250, 10, 10});  // rectangle bottom, right, top, left
    w.record(0x0418, {190, 290, 100, 100});  // ellipse
    w.record(0x0324, {3, 10, 10, 100, 10, 50, 90});  // polygon
    Bytes text;
    // Character count, the characters, then y and x. Four characters fill whole words; an odd
    // count would need a padding byte before the position.
    u16(text, 4);
    text.insert(text.end(), {'V', 'e', 's', 'k'});
    u16(text, 20), u16(text, 30);
    w.recordBytes(0x0521, text);
    Bytes blit;  // a 2 x 2 bitmap stretched over the picture
    // The operation (plain copy) and colour use, then the source height, width, y and x, then the
    // same four for the destination. Two by two pixels of the 5 x 3 sample are stretched to 100 x
    // 100 at 50,50.
    u32(blit, 0x00CC0020), u16(blit, 0), u16(blit, 2), u16(blit, 2), u16(blit, 0), u16(blit, 0);
    u16(blit, 100), u16(blit, 100), u16(blit, 50), u16(blit, 50);
    const Bytes dib = sampleDib(24).toPacked();
    blit.insert(blit.end(), dib.begin(), dib.end());
    w.recordBytes(0x0F43, blit);
    // The pen in slot 0 is still the selected one here, so a reader also meets the deletion of an
    // object in use.
    w.record(0x01F0, {0});  // delete the pen
    return w;
}

Bytes emfOf(bool withBitmap)
{
    // The description holds two strings separated by a NUL, so the length is given explicitly: 4 +
    // 1 + 4 = 9. Without it the text would end after the first.
    EmfRecorder rec(40, 30, CString("Vesk\0zaad", 9));
    {
        // The inner scope ends the context before the recorder's bytes are taken, so whatever its
        // end adds to the recording is included.
        DeviceContext dc(rec);
        dc.SelectObject(CreatePen(PS_SOLID, 2, RGB(255, 0, 0)));
        dc.SelectObject(CreateSolidBrush(RGB(0, 128, 255)));
        dc.Rectangle(2, 2, 20, 15);
        dc.Ellipse(10, 10, 38, 28);
        const Point tri[3] = {{1, 29}, {20, 20}, {39, 29}};
        dc.Polygon(tri, 3);
        dc.TextOut(3, 3, "Vesk");
        if (withBitmap) {
            const Dib d = sampleDib(8);
            dc.StretchDIBits(0, 0, 40, 30, 0, 0, d.width(), d.height(), d, SRCCOPY);
        }
    }
    return rec.bytes();
}

// Clip rectangle of row y: 8 pixels from 13 (y mod 4), each row a band of its own.
int clipLeft(int y) { return 13 * (y % 4); }

// The edit of row y against that clip: a hole inside, a rectangle outside,
// the row's end past the clip's edge, or an intersection around the clip or
// at its box.
void clipEdit(int y, bool& exclude, int (&r)[4])
{
    // Row 0 has its clip at 0 to 8 and loses 2 to 4, which splits it. Row 1 excludes 70 to 90,
    // which misses its clip. Row 2 has 26 to 34 and loses 32 to 46, leaving 26 to 32. Row 3
    // intersects with 0 to 47, the region's own box, and row 7 with a far larger rectangle.
    const int x = clipLeft(y);
    exclude = y % 4 != 3;
    const int edits[4][4] = {{x + 2, y, x + 4, y + 1},
                             {70, y, 90, y + 1},
                             {x + 6, y, x + 20, y + 1},
                             {y % 8 == 3 ? -1000 : 0, y % 8 == 3 ? -1000 : 0, y % 8 == 3 ? 1000 : 47, 10000}};
    std::copy(std::begin(edits[y % 4]), std::end(edits[y % 4]), std::begin(r));
}

// An enhanced metafile by hand (the recorder writes no clip edits): a clip
// region of one rectangle per row, an edit per row, a fill over all.
Bytes clipRecordsEmf(int rows)
{
    Bytes body;
    uint32_t count = 0;
    // Adds one record: type, size in bytes including these two fields, and parameters. The count
    // goes into the file header later, so every record before the closing one must be added
    // through here.
    auto record = [&](uint32_t type, const Bytes& params) {
        u32(body, type), u32(body, uint32_t(8 + params.size()));
        body.insert(body.end(), params.begin(), params.end());
        ++count;
    };
    auto longs = [](std::initializer_list<int> v) {
        Bytes b;
        for (int x : v)
            u32(b, uint32_t(x));
        return b;
    };
    record(39, longs({1, 0, 0xFF0000, 0}));      // blue solid brush into slot 1
    record(37, longs({1}));                      // select it
    record(37, longs({int(0x80000008)}));        // the stock null pen
    // The region header: 32 bytes long, type 1 for rectangles, their number, their size at 16
    // bytes each, and the bounding box. The right edge 47 is the furthest clip, 13 * 3 + 8, so the
    // box is exact from four rows up.
    Bytes rgn = longs({32, 1, rows, 16 * rows, 0, 0, 47, rows});
    for (int y = 0; y < rows; ++y) {
        const Bytes r = longs({clipLeft(y), y, clipLeft(y) + 8, y + 1});
        rgn.insert(rgn.end(), r.begin(), r.end());
    }
    Bytes sel = longs({int(rgn.size()), 5});    // RGN_COPY
    sel.insert(sel.end(), rgn.begin(), rgn.end());
    record(75, sel);
    for (int y = 0; y < rows; ++y) {
        bool exclude = false;
        int r[4];
        clipEdit(y, exclude, r);
        // Record 29 excludes a rectangle from the clip and 30 intersects with it. An intersection
        // acts on the whole clip and not just on row y, so its rectangles reach down to 10000 to
        // keep the later rows.
        record(exclude ? 29 : 30, longs({r[0], r[1], r[2], r[3]}));
    }
    record(43, longs({-1, -1, 65, rows + 1}));  // rectangle over all
    // The header is put together last because it holds the total size (88 bytes of header, the
    // body, 20 for the closing record) and the record count, to which the header and the closing
    // record add two. The handle count is 2 because slot 0 is reserved and the brush sits in slot
    // 1.
    Bytes f;
    // Header: bounds, frame (a pixel a millimetre), signature, version, size,
    // records, handles, reserved, description, palette, device in pixels and millimetres.
    const Bytes h = longs({0, 0, 63, rows - 1, 0, 0, 6400, rows * 100, 0x464D4520, 0x10000,
                           int(88 + body.size() + 20), int(count + 2), 2, 0, 0, 0, 100, 100, 100, 100});
    u32(f, 1), u32(f, 88);
    f.insert(f.end(), h.begin(), h.end());
    f.insert(f.end(), body.begin(), body.end());
    const Bytes eof = longs({14, 20, 0, 16, 20});
    f.insert(f.end(), eof.begin(), eof.end());
    return f;
}

// The same in a plain metafile, which cannot select a region: two exclusions
// a row cut the clip out of the picture, then the edits, then the fill.
Bytes clipRecordsWmf(int rows)
{
    // Exclusions are the only means here, so each row is cut down from both sides. Row 1 loses 0
    // to 13 and 21 to 64, which leaves 13 to 21, the same clip as in the enhanced version.
    WmfWriter w;
    w.record(0x020C, {rows, 64});  // window extent
    for (int y = 0; y < rows; ++y) {
        w.record(0x0415, {y + 1, clipLeft(y), y, 0});  // bottom, right, top, left
        w.record(0x0415, {y + 1, 64, y, clipLeft(y) + 8});
    }
    for (int y = 0; y < rows; ++y) {
        bool exclude = false;
        int r[4];
        clipEdit(y, exclude, r);
        // The parameters go in reverse, bottom, right, top, left, while r holds left, top, right,
        // bottom.
        w.record(exclude ? 0x0415 : 0x0416, {r[3], r[2], r[1], r[0]});
    }
    w.record(0x02FC, {0, 0x0000, 0x00FF, 0});  // blue brush
    w.record(0x012D, {0});
    // One unit larger than the window on every side, so the outline of the default pen falls
    // outside it and only the fill shows.
    w.record(0x041B, {rows + 1, 65, -1, -1});
    return w.finish(1);
}

// Makes a picture object from encoded bytes; `kind` names their format. The result is a bare
// pointer, meant to go straight to add().
CDrawFiguur* picture(const Bytes& bytes, const char* kind)
{
    auto* pic = new CDrawFiguur(CDrawObj::Rect{-250, -180, 250, 180});
    pic->m_figuur.LoadBytes(bytes, kind);
    pic->m_secondText = "zaad";
    pic->m_nTextPlace = 0x40;
    return pic;
}

// Links the object to its document before appending it to the cell's list. `cell` counts from 0
// and must lie within the document's cells.
void add(CVeskDoc& doc, int cell, CDrawObj* obj)
{
    obj->m_pDocument = &doc;
    doc.m_objects[size_t(cell)].AddTail(obj);
}

void sheetSeeds()
{
    // These stand in for the running application while documents are made and saved. They are
    // declared before the documents, so they are also destroyed after them.
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    ScriptedMessageBoxes boxes;
    RegisterSymbolObjectClasses();

    const Bytes wmf = drawingWmf().finish(2);
    struct Pic {
        const char* name;
        Bytes bytes;
        const char* kind;
    };
    const Pic pictures[] = {
        {"bmp", bmpOf(sampleDib(4)), "BMP"},  {"wmf", wmf, "WMF"},
        {"amf", placeable(wmf, 300, 200), "WMF"}, {"emf", emfOf(false), "EMF"},
        {"png", pngOf(PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE), "PNG"},
        {"gif", gifOf(false, true, 1), "GIF"},  {"jpg", jpegOf(true, false), "JPG"},
    };
    // One sheet of texts and shapes, and one sheet per picture kind.
    auto save = [&](CVeskDoc& doc, const std::string& name) {
        // Every sheet is saved under this one scratch name and read back at once, before the next
        // save replaces it. A failed save aborts the run, so that stale bytes are not stored as a
        // new seed.
        const auto path = fuzz::Scratch() / "zaad.K01";
        if (!doc.OnSaveDocument(CString(path.string()).c_str()))
            std::abort();
        const Bytes bytes = readAll(path);
        put("sheet", name, bytes);
        put("library", name, bytes);
    };
    {
        CVeskDoc doc;
        doc.OnNewDocument();
        doc.m_blad.columns = 3;
        doc.m_blad.rows = 2;
        doc.m_blad.displayType = 2;
        doc.m_blad.displayRows = 1;
        add(doc, 0, doc.MakeText("Hallo", 0x40).release());
        auto* rect = new CDrawRect(CDrawObj::Rect{-250, -180, 250, 180});
        rect->m_nShape = CDrawRect::roundRectangle;
        rect->m_text = "Rond";
        add(doc, 1, rect);
        doc.SetVakSpecial(0, 1, 0x20, "Hallo");
        doc.SetVakSpecial(16, 10, 2, "");
        save(doc, "shapes");

        // The first cell's objects as a copy through memory carries them.
        CMemFile mem;
        {
            // The archive is closed and destroyed before Detach() takes the memory, so no bytes
            // are left waiting in its buffer.
            CArchive ar(&mem, CArchive::store);
            ar.SetFileVersion(7);
            doc.m_objects[0].Serialize(ar);
            doc.m_objects[1].Serialize(ar);
            ar.Close();
        }
        const std::string s = mem.Detach();
        Bytes rec = {6};
        rec.insert(rec.end(), s.begin(), s.end());
        put("archive", "cells", rec);
    }
    for (const Pic& p : pictures) {
        // A fresh document for each kind, so that each seed holds a single picture and exercises
        // one picture format.
        CVeskDoc doc;
        doc.OnNewDocument();
        doc.m_blad.columns = 2;
        doc.m_blad.rows = 1;
        add(doc, 0, picture(p.bytes, p.kind));
        save(doc, std::string("picture-") + p.name);
    }
}

// Bare picture files, one corpus folder for each format. The variants are chosen to take different
// decoder paths: every colour depth, interlacing, transparency, progressive coding and long runs
// of clip records.
void pictureSeeds()
{
    for (int bc : {1, 4, 8, 16, 24, 32})
        put("bmp", "depth" + std::to_string(bc), bmpOf(sampleDib(bc)));
    put("bmp", "rle8", rle8Bmp());
    put("png", "palette", pngOf(PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE));
    put("png", "rgba-interlaced", pngOf(PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7));
    put("png", "grey", pngOf(PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE));
    put("jpeg", "colour", jpegOf(false, false));
    put("jpeg", "grey-progressive", jpegOf(true, true));
    put("gif", "plain", gifOf(false, false, 0));
    put("gif", "interlaced-transparent", gifOf(true, true, 2));
    const Bytes wmf = drawingWmf().finish(2);
    put("wmf", "plain", wmf);
    put("wmf", "placeable", placeable(wmf, 300, 200));
    // The size field counting the placeable header too, as some drawing programs write it.
    put("wmf", "placeable-size-with-header", placeable(drawingWmf().finish(2, 11), 300, 200));
    put("emf", "shapes", emfOf(false));
    put("emf", "bitmap", emfOf(true));
    // 300 rows give 300 rectangles in one region record of more than 4800 bytes, followed by 300
    // clip edits.
    put("emf", "clip-records", clipRecordsEmf(300));
    put("wmf", "clip-records", clipRecordsWmf(300));
}

// Makes the registry, branch export and ini seeds by writing through the settings classes and
// reading the files back. Each writer lives in a block of its own that ends before its file is
// read.
void settingsSeeds()
{
    ScriptedMessageBoxes boxes;
    const auto hiveFile = fuzz::Scratch() / "seed-hive.reg";
    {
        Hive hive(hiveFile, "HKEY_CURRENT_USER");
        (void)hive.modify([](RegNode& tree) -> Result<bool> {
            RegNode& vesk = tree.findOrAddSub("Software").findOrAddSub("Vesk");
            vesk.setValue(RegValue::String("", "standaard"));
            // Backslashes and quotes have to be escaped in the file, so this value covers the
            // reader's unescaping.
            vesk.setValue(RegValue::String("Map", "C:\\Vesk\\bladen \"nieuw\""));
            vesk.setValue(RegValue::Dword("Aantal", 42));
            vesk.setValue(RegValue::Binary("Blok", std::string("\x01\x02\xFF", 3)));
            // A list of strings, each ended by a NUL, with one more NUL to close the list: a, 0,
            // b, 0, 0. The length 5 is given because the text contains NULs.
            RegValue multi{"Lijst", RegMultiString, std::string("a\0b\0\0", 5)};
            vesk.setValue(multi);
            vesk.findOrAddSub("Fuzz").setValue(RegValue::String("Taal", "Nederlands"));
            vesk.findOrAddSub("Fuzz").findOrAddSub("Dieper").setValue(RegValue::Dword("x", 1));
            return true;
        });
    }
    put("hive", "written", readAll(hiveFile));
    // The hive above is the settings home's now: export its branch.
    const auto branchFile = fuzz::Scratch() / "branch.reg";
    {
        auto user = Hive::For(RegRoot::CurrentUser);
        (void)user->modify([](RegNode& tree) -> Result<bool> {
            RegNode& f = tree.findOrAddSub("Software").findOrAddSub("Vesk").findOrAddSub("Fuzz");
            f.setValue(RegValue::String("Taal", "Nederlands"));
            f.setValue(RegValue::Dword("Aantal", 7));
            f.findOrAddSub("Sub").setValue(RegValue::Binary("b", "\x10\x20"));
            return true;
        });
    }
    // Without a successful export there is no file worth reading, so this seed is then left out
    // and the run goes on.
    if (ExportBranch(RegRoot::CurrentUser, "Software\\Vesk\\Fuzz", branchFile).ok())
        put("reg", "exported", readAll(branchFile));

    const auto iniFile = fuzz::Scratch() / "seed.ini";
    {
        IniFile ini(iniFile);
        (void)ini.WriteString("Algemeen", "Taal", "NL");
        (void)ini.WriteInt("Algemeen", "Aantal", 12);
        (void)ini.WriteString("Map", "Pad", "\"C:\\Vesk\\bib\"");
        (void)ini.WriteString("Leeg", "Sleutel", "");
    }
    put("ini", "written", readAll(iniFile));
}

}  // namespace

// Defined in other source files, which cannot see g_root in the unnamed namespace above; the root
// is therefore passed to them.
void smallLibrarySeeds(const std::filesystem::path& root);
void partsSeeds(const std::filesystem::path& root);
void symbolDbSeeds(const std::filesystem::path& root);

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s <map>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // Must come before any seed function: it points the settings home and temporary directory at a
    // private folder and picks the offscreen platform before the settings and document classes are
    // used.
    fuzz::SetUpEnvironment();
    pictureSeeds();
    sheetSeeds();
    settingsSeeds();
    smallLibrarySeeds(g_root);
    partsSeeds(g_root);
    symbolDbSeeds(g_root);
    return 0;
}
