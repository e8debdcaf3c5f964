#pragma once
// Between raster surfaces and device-independent bitmaps: a drawn surface
// as a bitmap (for the clipboard, picture files and blits from memory
// contexts) and back.

#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

// A 24- or 32-bit bottom-up bitmap with the surface's pixels.
Result<Dib> SurfaceToDib(const RasterSurface& surface, int bitCount = 24);
// A surface with the bitmap's pixels (palette and masks resolved).
RasterSurface DibToSurface(const Dib& dib);

}  // namespace vesk::gfx
