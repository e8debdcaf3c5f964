#pragma once
// Picture decoding from memory. Every decoder refuses a truncated or broken
// file with an error and never reads past the bytes it is given.

#include <cstdint>
#include <span>

#include "platform/base/Result.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Wmf, PlaceableWmf, Emf };

// Recognises a picture by its first bytes.
ImageFormat DetectImageFormat(std::span<const uint8_t> data);

// A BMP file (file header, then a packed bitmap); the depth is kept.
Result<Dib> DecodeBmp(std::span<const uint8_t> data);
// PNG, JPEG and GIF give 32-bit top-down bitmaps; alpha is kept where the
// file has it (PNG alpha and transparency, the GIF transparent index).
Result<Dib> DecodePng(std::span<const uint8_t> data);
Result<Dib> DecodeJpeg(std::span<const uint8_t> data);
// The first frame of a GIF, placed on its logical screen.
Result<Dib> DecodeGif(std::span<const uint8_t> data);
// Any of the four raster kinds by their first bytes.
Result<Dib> DecodeImage(std::span<const uint8_t> data);

// Size in hundredths of a millimetre from the bitmap's resolution, or at
// 96 dots per inch when it has none.
Size HimetricSize(const Dib& dib);

}  // namespace vesk::gfx
