// Links: vesk_gfx
// An enhanced metafile loaded as a picture and played into a small bitmap,
// into a rectangle and through the picture's part-of-the-source rendering,
// then played once more mirrored on both axes, where turned arcs and
// bitmaps change direction. Seeds hold every record kind the player plays,
// world transforms with turn and shear among them.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

using namespace vesk::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    auto emf = Emf::fromBytes(bytes);
    if (!emf.ok())
        return 0;
    (void)emf->records();
    auto picture = Picture::load(bytes);
    if (!picture.ok())
        return 0;
    (void)picture->pixelSize();
    RasterSurface surface(48, 32);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    (void)picture->Draw(dc, Rect{2, 2, 46, 30});
    const Size hm = picture->himetricSize();
    if (hm.cx != 0 && hm.cy != 0)
        (void)picture->Render(dc, 0, 32, 48, -32, 0, hm.cy, hm.cx, -hm.cy);
    (void)PlayEnhMetaFile(dc, *emf, Rect{46, 30, 2, 2});
    return 0;
}
