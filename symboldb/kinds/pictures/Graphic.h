#pragma once
// TGraphic: a picture that a picture kind hands out and draws: a bitmap, a
// metafile, a JPEG image or a GIF image, told apart by its first bytes.

#include <memory>

#include "platform/gfx/image/Picture.h"
#include "symboldb/framework/HelperFactory.h"
#include "symboldb/framework/IntObjList.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TGraphic : public TListObject {
public:
    TGraphic(TGraphicKind kind, gfx::Picture picture) : Kind(kind), Picture(std::move(picture)) {}

    // Pixels at 96 dpi; a metafile's frame in those pixels.
    int Width() const { return Picture.pixelSize().cx; }
    int Height() const { return Picture.pixelSize().cy; }
    bool IsMetafile() const { return Kind == TGraphicKind::Metafile; }
    // The data kind the vocabularies answer: 2 bitmap, 3 metafile, 4 JPEG, 5 GIF.
    std::uint8_t DataKind() const;
    // A bitmap drawn opaque, whatever alpha its pixels carry.
    void SetTransparent(bool transparent);

    TGraphicKind Kind;
    gfx::Picture Picture;
    bool Transparent = true;
};

// The graphic made from the stream's bytes from position 0; none when no kind fits or the bytes are broken.
std::unique_ptr<TGraphic> CreateGraphic(TStream& stream);

}  // namespace vesk::glarvin
