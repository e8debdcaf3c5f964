#include "CDllZip.h"

#include <algorithm>

#include <zlib.h>

namespace {

// One deflate run into out; the stream's length, or -1 when it did not fit.
// zlib's own level 9 (memory level 8, as compress2 uses): the larger hash of
// memory level 9 cost time on sheet images and gained nothing.
long deflateWith(const std::uint8_t* src, std::uint32_t length, std::uint8_t* out, std::size_t capacity, int strategy)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS, 8, strategy) != Z_OK)
        return -1;
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = length;
    z.next_out = out;
    // zlib counts in 32 bits; a destination beyond that is not needed.
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(capacity, 0xFFFFFFFFu));
    const int r = deflate(&z, Z_FINISH);
    const long produced = r == Z_STREAM_END ? static_cast<long>(z.total_out) : -1;
    deflateEnd(&z);
    return produced;
}

}  // namespace

int CDllZip::Compress(const std::uint8_t* source, std::uint32_t length, std::uint8_t* destination,
                      std::size_t capacity, bool flag)
{
    error_.clear();
    const std::size_t header = HeaderLength(flag);
    if ((!source && length) || !destination) {
        error_ = "Geen gegevens om in te pakken.";
        return -1;
    }
    if (capacity < header) {
        error_ = "De buffer voor de ingepakte gegevens is te klein.";
        return -1;
    }
    destination[0] = kMagic0;
    destination[1] = kMagic1;
    for (int i = 0; i < 4; ++i)
        destination[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    if (flag) {
        destination[6] = static_cast<std::uint8_t>(kFormatNumber & 0xFF);
        destination[7] = static_cast<std::uint8_t>(kFormatNumber >> 8);
    }
    std::uint8_t* body = destination + header;
    const std::size_t room = capacity - header;

    // Level 9 with the default strategy: on sheet images (flat areas, lines,
    // text) the run-length, filtered and Huffman-only strategies all came out
    // larger (see the transfer benchmark), and a second run would only cost time.
    const long best = deflateWith(source, length, body, room, Z_DEFAULT_STRATEGY);
    if (best < 0 || best > 0x7FFFFFFF) {
        error_ = "De ingepakte gegevens passen niet in de buffer.";
        return -1;
    }
    return static_cast<int>(best);
}
