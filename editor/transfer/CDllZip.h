#pragma once
// CDllZip: the compressor of the sheet images and data blocks sent to the
// device. The stream it writes is described in CompressedStream.md beside
// this file: a short header with the uncompressed length, then one zlib
// stream. Output that would not fit the destination is refused, never
// written past its end.

#include <cstddef>
#include <cstdint>
#include <string>

class CDllZip {
public:
    static constexpr std::uint8_t kMagic0 = 0x56;  // 'V'
    static constexpr std::uint8_t kMagic1 = 0x5A;  // 'Z'
    static constexpr std::size_t kShortHeader = 6;
    static constexpr std::size_t kLongHeader = 8;
    static constexpr std::uint16_t kFormatNumber = 1;

    CDllZip() = default;

    // Compresses length bytes of source into destination (capacity bytes).
    // flag selects the 8-byte header (with the format number) over the
    // 6-byte one. Returns the length of the zlib stream after the header, or
    // -1 when it failed (LastError() then says why in Dutch).
    int Compress(const std::uint8_t* source, std::uint32_t length, std::uint8_t* destination, std::size_t capacity,
                 bool flag);

    static std::size_t HeaderLength(bool flag) { return flag ? kLongHeader : kShortHeader; }
    const std::string& LastError() const { return error_; }

private:
    std::string error_;
};
