#pragma once
// Dib: a device-independent bitmap as the platform stores it. Rows are
// bottom-up unless the bitmap says top-down, each row padded to 4 bytes.
// Compressed bitmaps (run-length) are expanded when parsed, so a Dib always
// holds plain rows. Colours read from a Dib are 0x00RRGGBB.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"

namespace vesk::gfx {

// One palette entry, in the byte order of the stored colour table.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    uint32_t rgb() const { return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue; }
    static RgbQuad fromRgb(uint32_t rgb) {
        return {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0};
    }
    bool operator==(const RgbQuad&) const = default;
};

enum class RowOrder { BottomUp, TopDown };

// How a colour table in a metafile's bitmap is to be read: as colours, or as
// indexes into the selected palette (we have no palettes; those become grey).
enum class DibColorUse { RgbColors = 0, PaletteIndexes = 1 };

class Dib {
public:
    // Limits that keep a hostile header from asking for gigabytes: no picture
    // the suite shows comes near them.
    static constexpr int kMaxSide = 16384;
    static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;

    // Whether a bitmap of this size and depth stays within the limits; decoders
    // ask before they allocate anything for a picture.
    static Status CheckSize(int64_t width, int64_t height, int bitCount);

    Dib() = default;

    // A zero-filled bitmap (palette of 1<<bitCount black entries for <= 8 bits).
    static Result<Dib> create(int width, int height, int bitCount, RowOrder order = RowOrder::BottomUp);

    // A packed bitmap: info header, optional masks, colour table, then the bits
    // (as clipboard data and metafile records carry it).
    static Result<Dib> fromPacked(std::span<const uint8_t> packed, DibColorUse use = DibColorUse::RgbColors);
    // Info (header + masks + colour table) and bits held apart, as metafile
    // bitmap records point to them separately.
    static Result<Dib> fromInfoAndBits(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                       DibColorUse use = DibColorUse::RgbColors);

    // A 40-byte info header, masks for 16/32 bits, colour table, bits.
    std::vector<uint8_t> toPacked() const;

    bool isNull() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bitCount_; }
    RowOrder rowOrder() const { return order_; }
    bool topDown() const { return order_ == RowOrder::TopDown; }
    size_t stride() const { return stride_; }

    // Resolution from the header (0 when the file gave none).
    int xPelsPerMeter() const { return xPelsPerMeter_; }
    int yPelsPerMeter() const { return yPelsPerMeter_; }
    void setPelsPerMeter(int x, int y) { xPelsPerMeter_ = x; yPelsPerMeter_ = y; }

    // True when the 32-bit pixels carry a meaningful alpha byte (decoded PNG,
    // GIF transparency); otherwise pixels are opaque.
    bool hasAlpha() const { return hasAlpha_; }
    void setHasAlpha(bool a) { hasAlpha_ = a; }

    // Masks for 16- and 32-bit pixels (defaults 5-5-5 and 8-8-8).
    uint32_t redMask() const { return masks_[0]; }
    uint32_t greenMask() const { return masks_[1]; }
    uint32_t blueMask() const { return masks_[2]; }

    const std::vector<RgbQuad>& palette() const { return palette_; }
    std::vector<RgbQuad>& palette() { return palette_; }

    // Stored bytes in storage order (bottom-up unless topDown()).
    std::span<const uint8_t> bits() const { return bits_; }
    std::span<uint8_t> bits() { return bits_; }

    // A row by image position: y = 0 is the top row whatever the storage order.
    std::span<const uint8_t> row(int y) const;
    std::span<uint8_t> row(int y);

    // Colour at image position (y = 0 top), 0x00RRGGBB; 0 outside the bitmap.
    uint32_t pixel(int x, int y) const;
    // Alpha at image position (255 when the bitmap has no alpha).
    uint8_t alpha(int x, int y) const;
    // Palette index at image position for <= 8 bits (0 otherwise).
    int index(int x, int y) const;
    // Writes a colour (24/32 bits) or an index (<= 8 bits) at image position.
    void setPixel(int x, int y, uint32_t rgbOrIndex);
    void setAlpha(int x, int y, uint8_t a);

    // 32-bit top-down pixels 0xAARRGGBB (alpha 255 unless hasAlpha()), for blitting.
    std::vector<uint32_t> toArgb32() const;

private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    RowOrder order_ = RowOrder::BottomUp;
    size_t stride_ = 0;
    int xPelsPerMeter_ = 0;
    int yPelsPerMeter_ = 0;
    bool hasAlpha_ = false;
    uint32_t masks_[3] = {0, 0, 0};
    std::vector<RgbQuad> palette_;
    std::vector<uint8_t> bits_;

    friend class DibParser;
};

}  // namespace vesk::gfx
