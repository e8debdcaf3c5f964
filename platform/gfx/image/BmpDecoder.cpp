#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/ImageDecoders.h"

namespace vesk::gfx {

Result<Dib> DecodeBmp(std::span<const uint8_t> data) {
    // The 14-byte file header: "BM", file size, two reserved words, offset of the bits.
    ByteReader r(data);
    uint16_t type = r.u16();
    r.u32();  // file size: often wrong in files written by other programs, so unused
    r.u32();  // reserved
    uint32_t offBits = r.u32();
    if (r.failed())
        return Error::endOfData("bitmap file header truncated");
    if (type != 0x4D42)
        return Error::badFormat("not a bitmap file");
    auto packed = data.subspan(14);
    // The bits offset must point behind the info header; otherwise the bits
    // are taken to follow the colour table directly.
    ByteReader h(packed);
    uint32_t headerSize = h.u32();
    if (h.failed())
        return Error::endOfData("bitmap header missing");
    if (offBits >= 14 && uint64_t(offBits) - 14 >= headerSize && offBits <= data.size())
        return Dib::fromInfoAndBits(packed.first(offBits - 14), data.subspan(offBits));
    return Dib::fromPacked(packed);
}

}  // namespace vesk::gfx
