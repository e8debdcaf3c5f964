/*
 * Checks bitmap parsing, pixel access and writing back, using packed bitmaps built byte by byte so
 * that an expected colour can be traced to the bytes in the test. Where infoHeader starts the
 * data, the test appends any masks or colour table next and the pixel rows last, and that order
 * must be kept. Colours are stored blue first but compared as 0xRRGGBB, and y counts down from the
 * top row however the rows are stored.
 */
#include "platform/gfx/image/Dib.h"

#include <gtest/gtest.h>

#include "platform/gfx/image/ByteReader.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

// A 40-byte info header; the caller appends masks, colour table and bits.
std::vector<uint8_t> infoHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0,
                                uint32_t clrUsed = 0, uint32_t sizeImage = 0) {
    // The fields go out in the order the format fixes, which is not the parameter order: clrUsed
    // comes before sizeImage in the call but after it in the header.
    std::vector<uint8_t> v;
    putU32(v, 40);
    putI32(v, w);
    putI32(v, h);
    putU16(v, 1);
    putU16(v, bits);
    putU32(v, compression);
    putU32(v, sizeImage);
    // 3780 pixels per metre is 96 dpi (96 / 0.0254 = 3779.5).
    putI32(v, 3780);
    putI32(v, 3780);
    putU32(v, clrUsed);
    putU32(v, 0);
    return v;
}

void append(std::vector<uint8_t>& v, std::initializer_list<uint8_t> b) { v.insert(v.end(), b); }

}  // namespace

TEST(Dib, Parses24BitBottomUpWithPaddedRows) {
    // 3x2 pixels, rows of 9 bytes padded to 12; the first stored row is the bottom one.
    auto v = infoHeader(3, 2, 24);
    append(v, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});            // bottom: red green blue
    append(v, {255, 255, 255, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0});   // top: white black 0x123456
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->width(), 3);
    EXPECT_EQ(d->height(), 2);
    EXPECT_EQ(d->stride(), 12u);
    EXPECT_FALSE(d->topDown());
    // The first stored row answers to y = 1 because a positive height means bottom-up rows.
    EXPECT_EQ(d->pixel(0, 1), 0xFF0000u);
    EXPECT_EQ(d->pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(d->pixel(2, 1), 0x0000FFu);
    EXPECT_EQ(d->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(d->pixel(2, 0), 0x123456u);
    auto argb = d->toArgb32();
    ASSERT_EQ(argb.size(), 6u);
    // The array runs from the top row down whatever the stored order, so with a width of 3 element
    // 2 ends the top row and element 3 starts the bottom one. A 24-bit bitmap has no alpha, so the
    // high byte is 0xFF.
    EXPECT_EQ(argb[2], 0xFF123456u);
    EXPECT_EQ(argb[3], 0xFFFF0000u);
}

TEST(Dib, PalettedDepthsAndTopDown) {
    // 1 bit, top-down, two colours.
    auto v = infoHeader(9, -1, 1);
    append(v, {0, 0, 0, 0, 255, 255, 255, 0});
    // The highest bit is the leftmost pixel: 0xA0 gives 1, 0, 1 and then zeros, and the ninth
    // pixel is the top bit of 0x80. Two zero bytes pad the row to four.
    append(v, {0xA0, 0x80, 0, 0});
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_TRUE(d->topDown());
    EXPECT_EQ(d->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(d->pixel(1, 0), 0u);
    EXPECT_EQ(d->pixel(2, 0), 0xFFFFFFu);
    EXPECT_EQ(d->pixel(8, 0), 0xFFFFFFu);

    // 4 bits with a short colour table (clrUsed = 2): index 3 is past it and reads black.
    v = infoHeader(3, 1, 4, 0, 2);
    append(v, {0, 0, 255, 0, 0, 255, 0, 0});
    // The high nibble comes first, so the indexes are 0, 1 and 3. The row starts right after the
    // two table entries, so clrUsed also decides where the bits are found.
    append(v, {0x01, 0x30, 0, 0});
    d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(d->pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(d->pixel(2, 0), 0u);
}

TEST(Dib, SixteenBitDefaultAndBitfieldMasks) {
    auto v = infoHeader(2, 1, 16);
    // Each five-bit channel must widen to the full range: 31 becomes 255, not 248.
    putU16(v, 0x7C00);  // full red in 5-5-5
    putU16(v, 0x001F);
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(d->pixel(1, 0), 0x0000FFu);

    // Compression 3 means that three 32-bit channel masks stand between the header and the bits.
    // With six green bits, 0x07E0 is pure green; read as 5-5-5 it would give a red part too.
    v = infoHeader(1, 1, 16, 3);
    putU32(v, 0xF800);
    putU32(v, 0x07E0);
    putU32(v, 0x001F);
    putU16(v, 0x07E0);  // full green in 5-6-5
    putU16(v, 0);
    d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->pixel(0, 0), 0x00FF00u);
    // Written back with its masks and read again, the colour survives.
    auto again = Dib::fromPacked(d->toPacked());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(again->greenMask(), 0x07E0u);
}

TEST(Dib, CoreHeaderWithTripletPalette) {
    // The 12-byte header has 16-bit sides and three-byte table entries without a reserved byte.
    // Entry i is blue i, so a pixel's colour equals its index, and a parser stepping by four bytes
    // would give other colours.
    std::vector<uint8_t> v;
    putU32(v, 12);
    putU16(v, 2);
    putU16(v, 1);
    putU16(v, 1);
    putU16(v, 8);
    for (int i = 0; i < 256; ++i)
        append(v, {uint8_t(i), 0, 0});
    append(v, {7, 200, 0, 0});
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->pixel(0, 0), 7u);
    EXPECT_EQ(d->pixel(1, 0), 200u);
}

TEST(Dib, RunLengthExpands) {
    // RLE8 2x2: bottom row a run of two index 1, end of line, top row literal 2,1... padded.
    auto v = infoHeader(4, 2, 8, 1, 3);
    append(v, {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    // In order: a run of two, a move by (2, 0), end of line, three literal indexes with a zero
    // byte that keeps the stream on an even length, and end of bitmap.
    append(v, {2, 1, 0, 2, 2, 0, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->index(0, 1), 1);
    EXPECT_EQ(d->index(1, 1), 1);
    // Pixels that a move skips are never written and must read as index 0.
    EXPECT_EQ(d->index(2, 1), 0);
    // After a delta of (2, 0) and end of line, the top row holds the literal 2,1,2.
    EXPECT_EQ(d->index(0, 0), 2);
    EXPECT_EQ(d->index(1, 0), 1);
    EXPECT_EQ(d->index(2, 0), 2);

    // RLE4: a run of 3 alternating nibbles 1,2,1.
    v = infoHeader(3, 1, 4, 2, 3);
    append(v, {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    append(v, {3, 0x12, 0, 1});
    d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->index(0, 0), 1);
    EXPECT_EQ(d->index(1, 0), 2);
    EXPECT_EQ(d->index(2, 0), 1);
}

TEST(Dib, RunsThatLeaveTheBitmapAreClipped) {
    // A delta far outside and a run longer than the row write nothing outside.
    auto v = infoHeader(2, 1, 8, 1);
    // clrUsed is 0, which at 8 bits stands for a full table of 256 four-byte entries.
    v.resize(v.size() + 256 * 4, 0);
    // The run of 255 fills both pixels and must stop at the row's end. The move by (255, 255) then
    // leaves the bitmap, so the run of 200 has nowhere to land.
    append(v, {255, 9, 0, 2, 255, 255, 200, 9, 0, 1});
    auto d = Dib::fromPacked(v);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->index(0, 0), 9);
    EXPECT_EQ(d->index(1, 0), 9);
}

TEST(Dib, BrokenHeadersAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        ErrorKind kind;
    };
    // Four rows of 12 bytes need 48, so 47 is one byte short.
    auto truncatedBits = infoHeader(4, 4, 24);
    truncatedBits.resize(truncatedBits.size() + 47);
    // 0x40000000 entries of four bytes come to 2^32, which is 0 in 32-bit arithmetic, so the count
    // has to be refused before it is multiplied in that width.
    auto hugePalette = infoHeader(1, 1, 8, 0, 0x40000000);
    hugePalette.resize(hugePalette.size() + 64);
    auto shortTable = infoHeader(1, 1, 8);
    shortTable.resize(shortTable.size() + 100);
    // 30000 x 30000 x 4 is 3.6 billion bytes. No bits follow the header, yet BadFormat is
    // expected, so the size has to be judged before the length of the data.
    auto hugeSize = infoHeader(30000, 30000, 32);
    auto zeroWidth = infoHeader(0, 1, 24);
    auto badBits = infoHeader(1, 1, 7);
    auto rleTopDown = infoHeader(1, -1, 8, 1);
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated to get the
    // row count.
    auto minHeight = infoHeader(1, INT32_MIN, 24);
    std::vector<Case> cases = {
        {"empty", {}, ErrorKind::EndOfData},
        {"odd header size", {41, 0, 0, 0}, ErrorKind::BadFormat},
        {"header cut", {40, 0, 0, 0, 1, 0}, ErrorKind::EndOfData},
        {"bits cut", truncatedBits, ErrorKind::EndOfData},
        {"huge palette", hugePalette, ErrorKind::BadFormat},
        {"table cut", shortTable, ErrorKind::EndOfData},
        {"huge size", hugeSize, ErrorKind::BadFormat},
        {"zero width", zeroWidth, ErrorKind::BadFormat},
        {"bit count 7", badBits, ErrorKind::BadFormat},
        {"top-down RLE", rleTopDown, ErrorKind::BadFormat},
        {"most negative height", minHeight, ErrorKind::BadFormat},
    };
    for (const auto& c : cases) {
        auto d = Dib::fromPacked(c.data);
        ASSERT_FALSE(d.ok()) << c.name;
        EXPECT_EQ(d.error().kind, c.kind) << c.name << ": " << d.error().describe();
    }
}

TEST(Dib, InfoHeldApartCapsTheTableToTheBytesPresent) {
    // Header claims 256 entries but only two are present; the bits come separately.
    auto info = infoHeader(2, 1, 8);
    // Red, then blue. The bits name index 1 first, so the blue pixel comes out on the left. The
    // same shortage in a packed bitmap is an error, because there the bits are expected after the
    // whole table.
    append(info, {0, 0, 255, 0, 255, 0, 0, 0});
    std::vector<uint8_t> bits = {1, 0, 0, 0};
    auto d = Dib::fromInfoAndBits(info, bits);
    ASSERT_TRUE(d.ok()) << d.error().describe();
    EXPECT_EQ(d->pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(d->pixel(1, 0), 0xFF0000u);
}

TEST(Dib, SetPixelRoundTripsEveryDepth) {
    for (int bc : {1, 4, 8, 16, 24, 32}) {
        auto d = Dib::create(5, 3, bc);
        ASSERT_TRUE(d.ok()) << bc;
        // Up to 8 bits setPixel takes a palette index; above that it takes the colour itself.
        if (bc <= 8) {
            d->palette()[1] = RgbQuad::fromRgb(0x00FF00);
            d->setPixel(4, 2, 1);
            EXPECT_EQ(d->pixel(4, 2), 0x00FF00u) << bc;
        } else {
            d->setPixel(4, 2, 0xFF0000);
            EXPECT_EQ(d->pixel(4, 2), 0xFF0000u) << bc;
        }
        // The left neighbour must stay untouched; at 1 bit it shares a byte with the pixel just
        // set.
        EXPECT_EQ(d->pixel(3, 2), 0u) << bc;
        auto back = Dib::fromPacked(d->toPacked());
        ASSERT_TRUE(back.ok()) << bc;
        EXPECT_EQ(back->pixel(4, 2), d->pixel(4, 2)) << bc;
    }
}
