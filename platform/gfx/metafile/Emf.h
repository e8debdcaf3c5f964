#pragma once
// An enhanced metafile held in memory. Parsing checks the header record
// (signature, sizes, description and palette inside their records) and frames
// every record, so a file whose records overrun is refused before any of it
// is played.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

struct EmfHeader {
    static constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
    Rect bounds{};          // device pixels of the reference device, inclusive
    Rect frame{};           // hundredths of a millimetre, inclusive
    uint32_t version = 0x10000;
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 1;   // object table size, slot 0 included
    Size device{};          // reference device in pixels
    Size millimeters{};     // and in millimetres
};

struct EmfRecord {
    uint32_t type = 0;
    // The whole record, its 8-byte type and size included.
    std::span<const uint8_t> bytes;
};

class Emf {
public:
    static constexpr uint32_t kHeaderRecord = 1;
    static constexpr uint32_t kEofRecord = 14;
    // An object index with this bit names a stock object, not a table slot.
    static constexpr uint32_t kStockFlag = 0x80000000;
    // More palette entries than this can only be a broken file.
    static constexpr uint32_t kMaxPaletteEntries = 65536;

    static Result<Emf> fromBytes(std::span<const uint8_t> data);

    const EmfHeader& header() const { return header_; }
    const CString& description() const { return description_; }
    const std::vector<RgbQuad>& paletteEntries() const { return palette_; }
    const std::vector<uint8_t>& bits() const { return bits_; }
    // Every record, the header first and the end record last.
    std::vector<EmfRecord> records() const;

private:
    EmfHeader header_;
    CString description_;
    std::vector<RgbQuad> palette_;
    std::vector<uint8_t> bits_;
    struct Frame {
        size_t offset;
        size_t size;
        uint32_t type;
    };
    std::vector<Frame> frames_;
};

}  // namespace vesk::gfx
