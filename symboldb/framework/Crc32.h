#pragma once
// The library's CRC-32: the reflected table-driven CRC with polynomial
// 0xEDB88320, but starting at 0 and without the final complement, so it is not
// zlib's crc32 ("abc" gives 0xCA6598D0). Container files depend on it.

#include <cstdint>
#include <string_view>

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

// Continues from crc; a length below 1 returns crc unchanged.
std::uint32_t UpdateCRC32(std::uint32_t crc, const void* buffer, std::int64_t length);
inline std::uint32_t UpdateCRC32(std::uint32_t crc, std::string_view bytes)
{
    return UpdateCRC32(crc, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
// From the stream's position to its end, starting at 0.
std::uint32_t StreamCRC32(TStream& stream);

}  // namespace vesk::glarvin
