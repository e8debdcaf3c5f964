#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/image/ImageDecoders.h"

namespace vesk::gfx {

namespace {

struct GifSource {
    std::span<const uint8_t> data;
    size_t pos = 0;
};

// Delivers at most what remains; a short read makes giflib fail the file.
int gifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    if (length <= 0)
        return 0;
    size_t n = std::min(size_t(length), src->data.size() - src->pos);
    std::memcpy(out, src->data.data() + src->pos, n);
    src->pos += n;
    return int(n);
}

struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        if (gif) {
            int err = 0;
            DGifCloseFile(gif, &err);
        }
    }
};

// giflib has no text for some codes (0 among them, which a file cut off
// inside an image can leave behind): those get one of ours.
std::string errorText(int code) {
    const char* text = GifErrorString(code);
    return text ? std::string("GIF: ") + text : "GIF: error " + std::to_string(code);
}

Error readError(GifFileType* gif) {
    int e = gif->Error;
    if (e == D_GIF_ERR_READ_FAILED || e == D_GIF_ERR_EOF_TOO_SOON || e == 0)
        return Error::endOfData("GIF file truncated");
    return Error::badFormat(errorText(e));
}

// An LZW code is at least 3 bits and stands for at most 4096 pixels, so n bytes
// of image data give at most 4096 * 8n / 3 pixels.
uint64_t mostPixelsFrom(size_t bytes) { return (uint64_t(bytes) * 8 / 3 + 1) * 4096; }

}  // namespace

Result<Dib> DecodeGif(std::span<const uint8_t> data) {
    if (data.size() < 6 || std::memcmp(data.data(), "GIF", 3) != 0)
        return Error::badFormat("not a GIF file");
    GifSource src{data, 0};
    int err = 0;
    GifHandle h;
    h.gif = DGifOpen(&src, gifRead, &err);
    if (!h.gif)
        return Error::badFormat(errorText(err));
    // Only the first frame is read, record by record, so that its size is
    // checked before anything is allocated for it.
    int transparent = NO_TRANSPARENT_COLOR;
    bool haveFrame = false;
    while (!haveFrame) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(h.gif, &type) != GIF_OK)
            return readError(h.gif);
        if (type == TERMINATE_RECORD_TYPE)
            return Error::badFormat("GIF without a frame");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(h.gif, &code, &block) != GIF_OK)
                return readError(h.gif);
            // Graphic control: byte 1 bit 0 says whether byte 4 is the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            while (block) {
                if (DGifGetExtensionNext(h.gif, &block) != GIF_OK)
                    return readError(h.gif);
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(h.gif) != GIF_OK)
                return readError(h.gif);
            haveFrame = true;
        }
    }
    GifImageDesc d = h.gif->Image;
    if (d.Width <= 0 || d.Height <= 0 || d.Width > Dib::kMaxSide || d.Height > Dib::kMaxSide)
        return Error::badFormat("GIF frame size out of range");
    // The frame and the picture are checked against the limits and against
    // what the bytes left can give, before either is allocated.
    int width = h.gif->SWidth > 0 ? h.gif->SWidth : d.Left + d.Width;
    int height = h.gif->SHeight > 0 ? h.gif->SHeight : d.Top + d.Height;
    if (!Dib::CheckSize(d.Width, d.Height, 32).ok() || !Dib::CheckSize(width, height, 32).ok())
        return Error::badFormat("GIF too large");
    // The screen around the frame holds only the background: it is bounded by
    // the same measure, so that a few bytes cannot ask for a screen of 256 MB.
    const uint64_t most = mostPixelsFrom(data.size() - src.pos);
    if (uint64_t(d.Width) * uint64_t(d.Height) > most || uint64_t(width) * uint64_t(height) > most)
        return Error::endOfData("GIF file truncated");
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : h.gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors)
        return Error::badFormat("GIF without colours");
    std::vector<GifPixelType> raster(size_t(d.Width) * size_t(d.Height));
    if (d.Interlace) {
        // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < d.Height; y += step[pass])
                if (DGifGetLine(h.gif, raster.data() + size_t(y) * size_t(d.Width), d.Width) != GIF_OK)
                    return readError(h.gif);
    } else {
        for (int y = 0; y < d.Height; ++y)
            if (DGifGetLine(h.gif, raster.data() + size_t(y) * size_t(d.Width), d.Width) != GIF_OK)
                return readError(h.gif);
    }

    // The picture is the logical screen; a file without one is the frame's size.
    auto made = Dib::create(width, height, 32, RowOrder::TopDown);
    if (!made.ok())
        return Error::badFormat("GIF: " + made.error().detail);
    Dib dib = std::move(made).value();
    // Outside the frame: transparent when the file uses transparency, else the background colour.
    bool useAlpha = transparent != NO_TRANSPARENT_COLOR;
    uint32_t background = 0;
    if (h.gif->SColorMap && h.gif->SBackGroundColor >= 0 && h.gif->SBackGroundColor < h.gif->SColorMap->ColorCount) {
        const GifColorType& c = h.gif->SColorMap->Colors[h.gif->SBackGroundColor];
        background = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
    }
    dib.setHasAlpha(useAlpha);
    // One row is made and copied, so that a large screen around a small frame costs little.
    {
        const uint8_t px[4] = {uint8_t(background), uint8_t(background >> 8), uint8_t(background >> 16),
                               uint8_t(useAlpha ? 0 : 255)};
        std::span<uint8_t> first = dib.row(0);
        for (size_t x = 0; x < size_t(width); ++x)
            std::memcpy(first.data() + x * 4, px, 4);
        for (int y = 1; y < height; ++y)
            std::memcpy(dib.row(y).data(), first.data(), size_t(width) * 4);
    }
    for (int fy = 0; fy < d.Height; ++fy) {
        int y = d.Top + fy;
        if (y < 0 || y >= height)
            continue;
        const GifByteType* src = raster.data() + size_t(fy) * size_t(d.Width);
        for (int fx = 0; fx < d.Width; ++fx) {
            int x = d.Left + fx;
            int index = src[fx];
            if (x < 0 || x >= width || index == transparent)
                continue;
            // An index past the colour map draws black rather than reading beyond it.
            uint32_t rgb = 0;
            if (index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                rgb = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            }
            dib.setPixel(x, y, rgb);
            dib.setAlpha(x, y, 255);
        }
    }
    return dib;
}

}  // namespace vesk::gfx
