/*
 * Converts a logical font to and from its fixed little-endian record: five 32-bit integers at
 * offsets 0 to 19, eight single bytes at 20 to 27, then a 32-byte face name. The layout is purely
 * positional, so FromBytes and ToBytes must keep the same field order.
 */
#include "platform/gfx/LogFont.h"

#include <cstring>

namespace vesk::gfx {

namespace {

// Does no bounds check of its own: four bytes must exist from `at`, which FromBytes ensures with
// its one size test.
std::int32_t readI32(std::span<const std::uint8_t> b, std::size_t at)
{
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more never
    // shifts into a sign bit.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

void writeI32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

Result<LOGFONT> LOGFONT::FromBytes(std::span<const std::uint8_t> b)
{
    if (b.size() < kRecordSize)
        return Error::endOfData("logical font: fewer than 60 bytes");
    LOGFONT lf;
    lf.lfHeight = readI32(b, 0);
    lf.lfWidth = readI32(b, 4);
    lf.lfEscapement = readI32(b, 8);
    lf.lfOrientation = readI32(b, 12);
    lf.lfWeight = readI32(b, 16);
    lf.lfItalic = b[20];
    lf.lfUnderline = b[21];
    lf.lfStrikeOut = b[22];
    lf.lfCharSet = b[23];
    lf.lfOutPrecision = b[24];
    lf.lfClipPrecision = b[25];
    lf.lfQuality = b[26];
    lf.lfPitchAndFamily = b[27];
    // The name ends at its terminator; without one, its 31st byte is the last
    // we keep, as a terminated name could hold no more.
    std::size_t n = 0;
    while (n < kFaceNameBytes - 1 && b[28 + n] != 0)
        ++n;
    lf.lfFaceName.assign(reinterpret_cast<const char*>(b.data() + 28), n);
    return lf;
}

std::vector<std::uint8_t> LOGFONT::ToBytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(kRecordSize);
    writeI32(out, lfHeight);
    writeI32(out, lfWidth);
    writeI32(out, lfEscapement);
    writeI32(out, lfOrientation);
    writeI32(out, lfWeight);
    for (std::uint8_t v : {lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality,
                           lfPitchAndFamily})
        out.push_back(v);
    // Leaves at least one zero after the name: a 5-byte name is followed by 27 zeros, a 40-byte
    // one is cut to 31.
    std::size_t n = std::min(lfFaceName.size(), kFaceNameBytes - 1);
    for (std::size_t i = 0; i < kFaceNameBytes; ++i)
        out.push_back(i < n ? static_cast<std::uint8_t>(lfFaceName[i]) : 0);
    return out;
}

}  // namespace vesk::gfx
