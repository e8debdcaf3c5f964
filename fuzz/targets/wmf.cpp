// Links: vesk_gfx
// A metafile loaded as a picture and played into a small bitmap, stretched so
// that coordinates are scaled on the way.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/metafile/Wmf.h"

using namespace vesk::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    auto wmf = Wmf::fromBytes(bytes);
    if (!wmf.ok())
        return 0;
    (void)wmf->window();
    (void)wmf->himetricSize();
    auto picture = Picture::load(bytes);
    if (!picture.ok())
        return 0;
    (void)picture->pixelSize();
    RasterSurface surface(48, 32);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    (void)picture->Draw(dc, Rect{2, 2, 46, 30});
    return 0;
}
