// Links: vesk_gfx
#include "platform/gfx/image/ImageDecoders.h"

// Decodes the input from memory and converts the picture only if decoding succeeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto dib = vesk::gfx::DecodePng(std::span<const uint8_t>(data, size)); dib.ok())
        (void)dib->toArgb32();
    return 0;
}
