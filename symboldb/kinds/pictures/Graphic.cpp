/*
 * Tells a picture's kind from the stream before decoding it, and hands back a picture object that
 * answers a numeric data kind and can drop the alpha of its bitmap.
 */
#include "symboldb/kinds/pictures/Graphic.h"

#include "platform/components/Streams.h"

namespace vesk::glarvin {

std::uint8_t TGraphic::DataKind() const
{
    switch (Kind) {
    case TGraphicKind::Bitmap:
        return 2;
    case TGraphicKind::Metafile:
        return 3;
    case TGraphicKind::Jpeg:
        return 4;
    case TGraphicKind::Gif:
        return 5;
    case TGraphicKind::None:
        break;
    }
    return 0;
}

void TGraphic::SetTransparent(bool transparent)
{
    Transparent = transparent;
    const gfx::Dib* dib = Picture.bitmap();
    if (transparent || !dib || !dib->hasAlpha())
        return;
    // The alpha flag is cleared on a copy that then replaces the picture. There is no way back: a
    // later call with true sets the field again but not the alpha.
    gfx::Dib opaque = *dib;
    opaque.setHasAlpha(false);
    Picture = gfx::Picture::fromDib(std::move(opaque));
}

std::unique_ptr<TGraphic> CreateGraphic(TStream& stream)
{
    stream.SetPosition(0);
    const TGraphicKind kind = DetectGraphicKind(stream);
    if (kind == TGraphicKind::None)
        return nullptr;
    const std::string bytes = stream.ReadRest();
    auto picture = gfx::Picture::load(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!picture.ok())
        return nullptr;
    return std::make_unique<TGraphic>(kind, std::move(picture).value());
}

}  // namespace vesk::glarvin
