#pragma once
// A Windows metafile held in memory: plain, or behind the 22-byte placeable
// header. Parsing checks the header and frames every record (its size against
// the bytes left), so a file whose records overrun is refused before any of
// it is played.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {

struct PlaceableHeader {
    static constexpr uint32_t kKey = 0x9AC6CDD7;
    static constexpr size_t kSize = 22;
    // The picture's box in metafile units and the units per inch.
    Rect bounds{};
    uint16_t inch = 0;
    uint16_t checksum = 0;
    // Other programs do not always fill the checksum in, so a wrong one is
    // reported here rather than refused.
    bool checksumValid = false;
};

struct WmfRecord {
    uint16_t function = 0;
    // The record's parameters (after its 6-byte size and function).
    std::span<const uint8_t> params;
};

class Wmf {
public:
    static constexpr size_t kHeaderSize = 18;

    // Accepts both forms; the placeable header, when there, is kept apart.
    static Result<Wmf> fromBytes(std::span<const uint8_t> data);

    const std::optional<PlaceableHeader>& placeable() const { return placeable_; }
    // The metafile itself without the placeable header (as it is stored).
    const std::vector<uint8_t>& bits() const { return bits_; }
    int objectCount() const { return objects_; }
    // The metafile's own coordinates that make up the picture: the placeable
    // box, or else the first window origin and extent it sets.
    Rect window() const;
    // Natural size in hundredths of a millimetre: the box by its units per
    // inch (twips when it gives none); a plain metafile's units count as
    // pixels at 96 per inch.
    Size himetricSize() const;
    // Every record up to (not including) the end record.
    std::vector<WmfRecord> records() const;

private:
    std::optional<PlaceableHeader> placeable_;
    std::vector<uint8_t> bits_;
    int objects_ = 0;
    struct Frame {
        size_t offset;
        size_t size;
        uint16_t function;
    };
    std::vector<Frame> frames_;
};

// The XOR of the placeable header's first ten 16-bit words.
uint16_t PlaceableChecksum(std::span<const uint8_t> header22);

}  // namespace vesk::gfx
