// Links: vesk_gfx
// A BMP file as the picture loader gets it, and the same bytes as a packed
// bitmap (clipboard data, metafile records).
#include "platform/gfx/image/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    if (auto dib = vesk::gfx::DecodeBmp(bytes); dib.ok())
        (void)dib->toArgb32();
    if (auto dib = vesk::gfx::Dib::fromPacked(bytes); dib.ok())
        (void)dib->toPacked();
    return 0;
}
