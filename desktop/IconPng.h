#pragma once
// The programs' icons as the desktop's icon theme wants them: scaled to the
// sizes it asks for and stored as PNG files.

#include <string>

#include "platform/ui/Resources.h"

namespace vesk::desktop {

// The image at size x size, scaled by the toolkit's smooth transformation:
// a reduction blends the pixels each new one covers, an enlargement
// interpolates between them; the same size changes nothing.
RasterImage ScaleIcon(const RasterImage& image, int size);

// A PNG file (8-bit RGBA, not interlaced, unfiltered rows) of the image.
std::string EncodePng(const RasterImage& image);

}  // namespace vesk::desktop
