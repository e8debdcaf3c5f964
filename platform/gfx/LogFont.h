#pragma once
// The 60-byte logical-font record that files and dialogs carry.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace vesk::gfx {

struct LOGFONT {
    // Logical units. Negative: the character height (em size); positive: the
    // cell height (ascent + descent); 0: a default size.
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    // Windows-1252 bytes, at most 31 (the record keeps room for a terminator).
    std::string lfFaceName;

    static constexpr std::size_t kRecordSize = 60;
    static constexpr std::size_t kFaceNameBytes = 32;

    // Reads the record from its first 60 bytes. A face name without a
    // terminator is cut at 31 bytes rather than read past its field.
    static Result<LOGFONT> FromBytes(std::span<const std::uint8_t> bytes);
    // The 60 bytes, little-endian, face name zero-padded.
    std::vector<std::uint8_t> ToBytes() const;

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

}  // namespace vesk::gfx
