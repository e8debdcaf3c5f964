#pragma once
// Converts a Windows metafile to an enhanced one by playing it into the
// recorder: the metafile's picture (its box or first window) becomes the
// enhanced metafile's frame at 96 pixels per inch.

#include "platform/base/Result.h"

namespace vesk::gfx {

class Emf;
class Wmf;

Result<Emf> ConvertWmfToEmf(const Wmf& wmf);

}  // namespace vesk::gfx
