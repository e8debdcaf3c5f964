#pragma once
// The programs' icons as the desktop's icon theme wants them: scaled to the
// sizes it asks for and stored as PNG files.

#include <string>

#include "platform/ui/Resources.h"

namespace vesk::desktop {

// The image at size x size: each new pixel the average of the old pixels it
// covers, weighted by how much of each it covers, so that a whole-number
// enlargement keeps every pixel's colour and a reduction blends them.
RasterImage ScaleIcon(const RasterImage& image, int size);

// A PNG file (8-bit RGBA, not interlaced) of the image.
std::string EncodePng(const RasterImage& image);

}  // namespace vesk::desktop
