/*
 * Reads device-independent bitmaps from memory, keeps them uncompressed and gives access to their
 * pixels. Both factories lead to DibParser::parse, which checks header, masks, colour table and
 * data length before Dib::create allocates, then copies the bits or expands the runs. Rows stay in
 * the order of the source, each padded to four bytes. The accessors count y from the top and leave
 * it to row() to find the stored row. Colours go through the palette up to 8 bits, through masks_
 * at 16 and 32 bits, and are plain bytes at 24.
 */
#include "platform/gfx/image/Dib.h"

#include <bit>
#include <cstring>

#include "platform/gfx/image/ByteReader.h"

namespace vesk::gfx {

namespace {

// Values of the header's compression field that parse accepts; it refuses others as unsupported.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

// Two bytes of run-length data paint at most 255 pixels (rounded up to 128 a byte).
constexpr uint64_t kRlePixelsPerByte = 128;

// Masks in the order red, green, blue, for bitmaps that bring none of their own: five bits a
// channel at 16 bits, eight at 32.
constexpr uint32_t kDefault16[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kDefault32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

bool validBitCount(int bc) {
    return bc == 1 || bc == 4 || bc == 8 || bc == 16 || bc == 24 || bc == 32;
}

// Extracts one channel by its mask and widens it to 8 bits by repeating its
// top bits, so a full 5-bit value becomes 255 rather than 248.
uint8_t channel(uint32_t px, uint32_t mask) {
    // Without this an empty mask would give a shift by 32, which is undefined for a 32-bit value.
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask >> shift);
    uint32_t v = (px & mask) >> shift;
    if (width >= 8)
        return uint8_t(v >> (width - 8));
    // Appends v to itself until at least 8 bits are filled, then keeps the top 8. For the 5-bit
    // value 22 (10110), two rounds give 726 in 10 bits, and 726 >> 2 is 181 (10110101). A 1-bit
    // channel becomes 0 or 255.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << width) | v;
        filled += width;
    }
    return uint8_t(out >> (filled - 8));
}

// The counterpart of channel(): fits 8 bits into the mask's width and moves them into place.
// Narrow masks lose the low bits, so a round trip need not be exact: 200 in five bits is stored as
// 25, which channel() widens to 206.
uint32_t packChannel(uint8_t c, uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask >> shift);
    uint32_t v = width >= 8 ? (uint32_t(c) << (width - 8)) : (uint32_t(c) >> (8 - width));
    return (v << shift) & mask;
}

}  // namespace

// Parses headers and expands run-length data; a friend of Dib.
class DibParser {
public:
    // When packed is true the bits are taken from info, behind the colour table, and the bits
    // argument is ignored.
    static Result<Dib> parse(std::span<const uint8_t> info, std::span<const uint8_t> bits, bool packed,
                             DibColorUse use);

private:
    // Expects a bitmap fresh from create: stored bottom-up and zeroed, because pixels that the
    // runs skip are left as they are.
    static void expandRle(Dib& dib, std::span<const uint8_t> src, bool fourBit);
};

Status Dib::CheckSize(int64_t width, int64_t height, int bitCount) {
    // Sizes are checked in 64 bits so that no product wraps.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Error::badArgument("bitmap size out of range");
    if (!validBitCount(bitCount))
        return Error::badArgument("unsupported bit count");
    // Bits per row rounded up to whole 32-bit words, in bytes. Five pixels of 24 bits are 120
    // bits, so 4 words or 16 bytes.
    uint64_t stride = ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4;
    if (stride * uint64_t(height) > kMaxBytes)
        return Error::badArgument("bitmap too large");
    return {};
}

// Makes a zeroed bitmap with a full-size palette of default entries for up to 8 bits. The stride
// uses the same formula as CheckSize, which has already bounded the total.
Result<Dib> Dib::create(int width, int height, int bitCount, RowOrder order) {
    VESK_TRY(CheckSize(width, height, bitCount));
    uint64_t stride = ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4;
    Dib d;
    d.width_ = width;
    d.height_ = height;
    d.bitCount_ = bitCount;
    d.order_ = order;
    d.stride_ = size_t(stride);
    if (bitCount <= 8)
        d.palette_.assign(size_t(1) << bitCount, RgbQuad{});
    // Depths other than 16 and 32 get the 32-bit masks too, but the pixel code here does not
    // consult them.
    const uint32_t* m = bitCount == 16 ? kDefault16 : kDefault32;
    std::memcpy(d.masks_, m, sizeof d.masks_);
    d.bits_.assign(d.stride_ * size_t(height), 0);
    return d;
}

Result<Dib> Dib::fromPacked(std::span<const uint8_t> packed, DibColorUse use) {
    return DibParser::parse(packed, {}, true, use);
}

Result<Dib> Dib::fromInfoAndBits(std::span<const uint8_t> info, std::span<const uint8_t> bits, DibColorUse use) {
    return DibParser::parse(info, bits, false, use);
}

// Works in a fixed order: header fields, masks, colour table size, length of the data, and only
// then allocation and copying. The reader's position matters throughout, since the table is taken
// to start where the header and any trailing masks end.
Result<Dib> DibParser::parse(std::span<const uint8_t> info, std::span<const uint8_t> bitsIn, bool packed,
                             DibColorUse use) {
    ByteReader r(info);
    uint32_t headerSize = r.u32();
    if (r.failed())
        return Error::endOfData("bitmap header missing");
    // The 12-byte header has unsigned 16-bit sizes, so it cannot mark a top-down bitmap. It also
    // has no compression field, and its colour entries are 3 bytes.
    bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return Error::badFormat("unknown bitmap header size");
    // Together with the size list above, this ensures that the fixed fields read below are
    // present.
    if (headerSize > info.size())
        return Error::endOfData("bitmap header truncated");

    int64_t width = 0, height = 0;
    int bitCount = 0;
    uint32_t compression = kBiRgb, sizeImage = 0, clrUsed = 0;
    int32_t xppm = 0, yppm = 0;
    if (core) {
        width = r.u16();
        height = r.u16();
        r.u16();  // planes
        bitCount = r.u16();
    } else {
        width = r.i32();
        height = r.i32();
        r.u16();  // planes
        bitCount = r.u16();
        compression = r.u32();
        sizeImage = r.u32();
        xppm = r.i32();
        yppm = r.i32();
        clrUsed = r.u32();
        r.u32();  // colours important
    }
    uint32_t masks[3] = {0, 0, 0};
    bool haveMasks = false;
    if (headerSize >= 52) {
        masks[0] = r.u32();
        masks[1] = r.u32();
        masks[2] = r.u32();
        haveMasks = true;
    }
    // Passes over the fields of longer headers that are not used here, so that the next read
    // starts right behind the header.
    r.seek(headerSize);
    if (!core && compression == kBiBitfields && !haveMasks) {
        // A plain 40-byte header keeps its three masks right after it.
        masks[0] = r.u32();
        masks[1] = r.u32();
        masks[2] = r.u32();
        haveMasks = true;
    }
    // The header itself is known to be complete, so a failure here means that the masks behind a
    // 40-byte header were cut short.
    if (r.failed())
        return Error::endOfData("bitmap masks truncated");

    if (!validBitCount(bitCount))
        return Error::badFormat("unsupported bit count");
    // A negative height marks rows stored from the top. It is held in 64 bits, so negating even
    // the smallest 32-bit value does not overflow.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > Dib::kMaxSide || height > Dib::kMaxSide)
        return Error::badFormat("bitmap size out of range");
    switch (compression) {
    case kBiRgb:
        break;
    case kBiRle8:
    case kBiRle4:
        if (bitCount != (compression == kBiRle8 ? 8 : 4))
            return Error::badFormat("run-length bitmap with wrong bit count");
        // Run-length data counts rows from the bottom; top-down cannot be compressed.
        if (topDown)
            return Error::badFormat("top-down run-length bitmap");
        break;
    case kBiBitfields:
        if (bitCount != 16 && bitCount != 32)
            return Error::badFormat("masks with wrong bit count");
        break;
    default:
        return Error::unsupported("bitmap compression not supported");
    }

    // The colour table: full size for <= 8 bits unless the header names fewer;
    // an optional table for deeper bitmaps that we skip. More than 256 entries
    // can only be a broken header.
    uint64_t tableCount = clrUsed;
    if (bitCount <= 8 && tableCount == 0)
        tableCount = uint64_t(1) << bitCount;
    if (tableCount > 256)
        return Error::badFormat("colour table too large");
    // Entries are 3 bytes behind a 12-byte header, 2 when they are palette indexes, otherwise 4.
    // The header size decides first, so a 12-byte header gives 3 whatever use says.
    size_t entrySize = core ? 3 : (use == DibColorUse::PaletteIndexes ? 2 : 4);
    size_t tableStart = r.position();
    uint64_t tableBytes = tableCount * entrySize;
    // Packed bits start behind the table, so the whole table must be there. This check also keeps
    // the subspan below within info.
    if (packed && tableBytes > r.remaining())
        return Error::endOfData("colour table truncated");
    // With the info held apart the table is bounded by the bytes present.
    uint64_t present = std::min<uint64_t>(tableCount, r.remaining() / entrySize);

    // Everything the bits must hold is checked before the bitmap is allocated,
    // so that a short file cannot make us reserve what it could never fill.
    if (auto sized = Dib::CheckSize(width, height, bitCount); !sized.ok())
        return Error::badFormat(sized.error().detail);
    std::span<const uint8_t> bits = bitsIn;
    if (packed)
        bits = info.subspan(tableStart + size_t(tableBytes));
    bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (rle) {
        // The stated image size bounds the compressed data when it is given.
        if (sizeImage != 0 && sizeImage < bits.size())
            bits = bits.first(sizeImage);
        // n bytes of runs cover at most 128 n pixels; a bitmap larger than
        // that is a header that lies about its data.
        if (uint64_t(width) * uint64_t(height) > kRlePixelsPerByte * uint64_t(bits.size()))
            return Error::endOfData("run-length bitmap larger than its data");
    } else {
        // This is the size create will allocate, so the copy at the end cannot read past the
        // input. Surplus bytes are ignored, but the last row needs its padding too.
        uint64_t stride = ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4;
        if (uint64_t(bits.size()) < stride * uint64_t(height))
            return Error::endOfData("bitmap bits truncated");
    }

    auto made = Dib::create(int(width), int(height), bitCount, topDown ? RowOrder::TopDown : RowOrder::BottomUp);
    if (!made.ok())
        return Error::badFormat(made.error().detail);
    Dib dib = std::move(made).value();
    dib.xPelsPerMeter_ = xppm;
    dib.yPelsPerMeter_ = yppm;
    // Masks count only when the compression field asks for them. A longer header with plain RGB
    // compression keeps the defaults set by create.
    if (haveMasks && (bitCount == 16 || bitCount == 32) && compression == kBiBitfields)
        std::memcpy(dib.masks_, masks, sizeof masks);

    // Replaces create's full palette by one of the stated length, which may be shorter than the
    // pixel values can reach; pixel() allows for that. Entries beyond those present keep their
    // default value.
    if (bitCount <= 8) {
        dib.palette_.assign(size_t(tableCount), RgbQuad{});
        for (uint64_t i = 0; i < present; ++i) {
            RgbQuad& q = dib.palette_[size_t(i)];
            if (entrySize == 2) {
                // No logical palettes here: an index becomes the grey of its value.
                uint8_t g = uint8_t(r.u16());
                q = {g, g, g, 0};
            } else {
                // Entries are stored blue first, and the 3-byte form has no reserved byte.
                q.blue = r.u8();
                q.green = r.u8();
                q.red = r.u8();
                if (entrySize == 4)
                    q.reserved = r.u8();
            }
        }
    }
    if (rle) {
        expandRle(dib, bits, compression == kBiRle4);
        return dib;
    }
    std::memcpy(dib.bits_.data(), bits.data(), dib.bits_.size());
    return dib;
}

// Reads the data in byte pairs. A non-zero first byte is a run of that many pixels; a zero makes
// the second byte a code or the length of a literal run. Truncated data ends the loop and leaves
// the remaining pixels at index 0, without an error.
void DibParser::expandRle(Dib& dib, std::span<const uint8_t> src, bool fourBit) {
    // Storage is bottom-up: storage row 0 is the bottom line, as the runs count.
    int x = 0, y = 0;
    // Writes one pixel if it lies within the bitmap, but moves x on regardless. A run that is too
    // long is therefore cut off at the right edge instead of wrapping onto the next row.
    auto put = [&](int value) {
        if (x >= 0 && x < dib.width_ && y >= 0 && y < dib.height_) {
            uint8_t* row = dib.bits_.data() + size_t(y) * dib.stride_;
            if (fourBit) {
                // Two pixels share a byte, the left one in the high half, so the other half must
                // be preserved.
                uint8_t& b = row[x / 2];
                b = (x & 1) ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | (value << 4));
            } else {
                row[x] = uint8_t(value);
            }
        }
        ++x;
    };
    ByteReader r(src);
    while (!r.failed() && r.remaining() >= 2 && y < dib.height_) {
        uint8_t count = r.u8();
        uint8_t value = r.u8();
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 5 with 0x3A paints 3, A,
            // 3, A, 3.
            for (int i = 0; i < count; ++i)
                put(fourBit ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // move by a delta
            // Moves relative to the current position, with y going up the picture. If the bytes
            // are missing they read as zero and the loop ends on failed().
            x += r.u8();
            y += r.u8();
        } else {  // a literal run, padded to a 16-bit boundary
            // At least 3 here, as 0, 1 and 2 are codes. Five 4-bit pixels take 3 bytes and one
            // byte of padding.
            int n = value;
            size_t bytes = fourBit ? size_t((n + 1) / 2) : size_t(n);
            auto lit = r.bytes(bytes);
            // Empty means that fewer bytes remain than the run needs; such a run is dropped whole.
            if (lit.empty())
                break;
            for (int i = 0; i < n; ++i)
                put(fourBit ? ((i & 1) ? (lit[size_t(i / 2)] & 0x0F) : (lit[size_t(i / 2)] >> 4)) : lit[size_t(i)]);
            if (bytes & 1)
                r.skip(1);
        }
    }
}

// Writes a 40-byte header, the masks if needed, the palette and the stored bits, a layout that
// fromPacked reads back. A bitmap that came from run-length data is written uncompressed. A null
// bitmap gives an empty vector.
std::vector<uint8_t> Dib::toPacked() const {
    std::vector<uint8_t> out;
    if (isNull())
        return out;
    // Only masks that differ from the defaults need writing, as parse assumes the defaults for
    // plain RGB compression.
    bool custom = false;
    if (bitCount_ == 16)
        custom = std::memcmp(masks_, kDefault16, sizeof masks_) != 0;
    else if (bitCount_ == 32)
        custom = std::memcmp(masks_, kDefault32, sizeof masks_) != 0;
    size_t paletteCount = bitCount_ <= 8 ? palette_.size() : 0;
    out.reserve(40 + 12 + paletteCount * 4 + bits_.size());
    putU32(out, 40);
    putI32(out, width_);
    // The sign records the row order, so the bits can be written just as they are stored.
    putI32(out, topDown() ? -height_ : height_);
    putU16(out, 1);
    putU16(out, uint16_t(bitCount_));
    putU32(out, custom ? kBiBitfields : kBiRgb);
    putU32(out, uint32_t(bits_.size()));
    putI32(out, xPelsPerMeter_);
    putI32(out, yPelsPerMeter_);
    // Giving the count explicitly lets a shortened palette come back with the same length.
    putU32(out, uint32_t(paletteCount));
    putU32(out, 0);
    if (custom)
        for (uint32_t m : masks_)
            putU32(out, m);
    for (size_t i = 0; i < paletteCount; ++i) {
        const RgbQuad& q = palette_[i];
        out.insert(out.end(), {q.blue, q.green, q.red, q.reserved});
    }
    out.insert(out.end(), bits_.begin(), bits_.end());
    return out;
}

// Row y counted from the top, padding included, as a view into bits_ and not a copy. In a
// bottom-up bitmap of 48 rows, y = 0 is stored row 47. Outside the bitmap the span is empty.
std::span<const uint8_t> Dib::row(int y) const {
    if (y < 0 || y >= height_)
        return {};
    size_t storageRow = topDown() ? size_t(y) : size_t(height_ - 1 - y);
    return std::span<const uint8_t>(bits_).subspan(storageRow * stride_, stride_);
}

std::span<uint8_t> Dib::row(int y) {
    if (y < 0 || y >= height_)
        return {};
    size_t storageRow = topDown() ? size_t(y) : size_t(height_ - 1 - y);
    return std::span<uint8_t>(bits_).subspan(storageRow * stride_, stride_);
}

// The raw palette index, or 0 outside the bitmap and for depths above 8 bits. An empty row covers
// the check on y.
int Dib::index(int x, int y) const {
    if (x < 0 || x >= width_ || bitCount_ > 8)
        return 0;
    auto r = row(y);
    if (r.empty())
        return 0;
    switch (bitCount_) {
    case 1:
        // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
        return (r[size_t(x) / 8] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (r[size_t(x) / 2] & 0x0F) : (r[size_t(x) / 2] >> 4);
    default:
        return r[size_t(x)];
    }
}

// Gives the colour as 0xRRGGBB at every depth, and black outside the bitmap. The range check comes
// first because the cases below index the row unchecked.
uint32_t Dib::pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return 0;
    auto r = row(y);
    switch (bitCount_) {
    case 1:
    case 4:
    case 8: {
        size_t i = size_t(index(x, y));
        // An index past a short colour table reads as black.
        return i < palette_.size() ? palette_[i].rgb() : 0;
    }
    case 16: {
        uint32_t px = uint32_t(r[size_t(x) * 2]) | (uint32_t(r[size_t(x) * 2 + 1]) << 8);
        return (uint32_t(channel(px, masks_[0])) << 16) | (uint32_t(channel(px, masks_[1])) << 8) |
               channel(px, masks_[2]);
    }
    case 24: {
        const uint8_t* p = &r[size_t(x) * 3];
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    default: {
        const uint8_t* p = &r[size_t(x) * 4];
        uint32_t px = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        return (uint32_t(channel(px, masks_[0])) << 16) | (uint32_t(channel(px, masks_[1])) << 8) |
               channel(px, masks_[2]);
    }
    }
}

// Opaque unless the bitmap is flagged as having alpha, so a 32-bit bitmap whose fourth byte is
// merely unused does not read as transparent.
uint8_t Dib::alpha(int x, int y) const {
    if (!hasAlpha_ || bitCount_ != 32 || x < 0 || x >= width_ || y < 0 || y >= height_)
        return 255;
    return row(y)[size_t(x) * 4 + 3];
}

// Up to 8 bits v is a palette index, of which only the low bits that fit are used; above that it
// is 0xRRGGBB. Points outside the bitmap are ignored.
void Dib::setPixel(int x, int y, uint32_t v) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return;
    auto r = row(y);
    switch (bitCount_) {
    case 1: {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        uint8_t& b = r[size_t(x) / 8];
        b = (v & 1) ? uint8_t(b | bit) : uint8_t(b & ~bit);
        break;
    }
    case 4: {
        uint8_t& b = r[size_t(x) / 2];
        b = (x & 1) ? uint8_t((b & 0xF0) | (v & 0x0F)) : uint8_t((b & 0x0F) | ((v & 0x0F) << 4));
        break;
    }
    case 8:
        r[size_t(x)] = uint8_t(v);
        break;
    case 16: {
        uint32_t px = packChannel(uint8_t(v >> 16), masks_[0]) | packChannel(uint8_t(v >> 8), masks_[1]) |
                      packChannel(uint8_t(v), masks_[2]);
        r[size_t(x) * 2] = uint8_t(px);
        r[size_t(x) * 2 + 1] = uint8_t(px >> 8);
        break;
    }
    case 24:
        r[size_t(x) * 3] = uint8_t(v);
        r[size_t(x) * 3 + 1] = uint8_t(v >> 8);
        r[size_t(x) * 3 + 2] = uint8_t(v >> 16);
        break;
    default: {
        uint8_t* p = &r[size_t(x) * 4];
        // Read before the pixel is overwritten, to be merged back below.
        uint32_t keep = uint32_t(p[3]) << 24;
        uint32_t px = packChannel(uint8_t(v >> 16), masks_[0]) | packChannel(uint8_t(v >> 8), masks_[1]) |
                      packChannel(uint8_t(v), masks_[2]);
        // Keep the alpha byte when the masks leave it free.
        uint32_t used = masks_[0] | masks_[1] | masks_[2];
        // With the default masks the whole top byte is kept. Bits that a mask claims come from the
        // new colour instead.
        px |= keep & ~used;
        p[0] = uint8_t(px);
        p[1] = uint8_t(px >> 8);
        p[2] = uint8_t(px >> 16);
        p[3] = uint8_t(px >> 24);
        break;
    }
    }
}

// Stores the byte whether or not hasAlpha_ is set, but alpha() keeps returning 255 until it is.
void Dib::setAlpha(int x, int y, uint8_t a) {
    if (bitCount_ != 32 || x < 0 || x >= width_ || y < 0 || y >= height_)
        return;
    row(y)[size_t(x) * 4 + 3] = a;
}

// Rows come out from the top and without padding, so pixel (x, y) is at y * width + x whatever the
// stored order. Colours are not multiplied by alpha.
std::vector<uint32_t> Dib::toArgb32() const {
    std::vector<uint32_t> out;
    if (isNull())
        return out;
    out.resize(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        uint32_t* dst = out.data() + size_t(y) * size_t(width_);
        // These pixels need neither masks nor palette, so they are copied directly, without the
        // checks that pixel() and alpha() repeat for each one. The alpha of 0xFF matches what
        // alpha() gives at this depth.
        if (bitCount_ == 24) {
            auto r = row(y);
            for (int x = 0; x < width_; ++x) {
                const uint8_t* p = &r[size_t(x) * 3];
                dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
            continue;
        }
        for (int x = 0; x < width_; ++x)
            dst[x] = (uint32_t(alpha(x, y)) << 24) | pixel(x, y);
    }
    return out;
}

}  // namespace vesk::gfx
