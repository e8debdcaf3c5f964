/*
 * Sums buffers and whole streams with one shared lookup table. StreamCRC32 feeds its chunks
 * through UpdateCRC32, carrying the sum from one to the next, so the chunk size does not affect
 * the result.
 */
#include "symboldb/framework/Crc32.h"

#include <array>
#include <string>

#include "platform/components/Streams.h"

namespace vesk::glarvin {

namespace {

const std::array<std::uint32_t, 256>& crcTable()
{
    // Built once, on first use. Entry n is the sum of the single byte n, so UpdateCRC32 can take a
    // byte per step instead of a bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::uint32_t UpdateCRC32(std::uint32_t crc, const void* buffer, std::int64_t length)
{
    if (length < 1 || buffer == nullptr)
        return crc;
    const auto& table = crcTable();
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (std::int64_t i = 0; i < length; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t StreamCRC32(TStream& stream)
{
    std::uint32_t crc = 0;
    std::string chunk(32768, '\0');
    const std::int64_t size = stream.Size();
    while (stream.Position() < size) {
        const std::int64_t n = stream.Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        // A stream that yields nothing more before its stated size would otherwise loop forever.
        if (n <= 0)
            break;
        crc = UpdateCRC32(crc, chunk.data(), n);
    }
    return crc;
}

}  // namespace vesk::glarvin
