#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image/ImageDecoders.h"

namespace vesk::gfx {

namespace {

// Everything the decoder changes after setjmp lives on the heap, so that a
// long jump back from libpng finds it intact.
struct PngContext {
    std::span<const uint8_t> data;
    size_t pos = 0;
    std::string error;
    Dib dib;
    std::vector<png_bytep> rows;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    if (length > ctx->data.size() - ctx->pos) {
        png_error(png, "truncated");  // does not return
    }
    std::memcpy(out, ctx->data.data() + ctx->pos, length);
    ctx->pos += length;
}

void pngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    if (ctx->error.empty())
        ctx->error = message ? message : "error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

Result<Dib> DecodePng(std::span<const uint8_t> data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        return Error::badFormat("not a PNG file");
    auto ctx = std::make_unique<PngContext>();
    ctx->data = data;
    PngHandles h;
    h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx.get(), pngError, onWarning);
    if (!h.png)
        return Error::os("png_create_read_struct", ENOMEM);
    h.info = png_create_info_struct(h.png);
    if (!h.info)
        return Error::os("png_create_info_struct", ENOMEM);

    if (setjmp(png_jmpbuf(h.png))) {
        if (ctx->error == "truncated")
            return Error::endOfData("PNG file truncated");
        return Error::badFormat("PNG: " + ctx->error);
    }
    png_set_read_fn(h.png, ctx.get(), pngRead);
    // Sizes beyond what a bitmap may hold are refused before any allocation.
    png_set_user_limits(h.png, Dib::kMaxSide, Dib::kMaxSide);
    png_read_info(h.png, h.info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(h.png, h.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(h.png, h.info, PNG_INFO_tRNS);
    // Deflate gives at most 1032 bytes for one, so the stored rows (a filter
    // byte each) cannot be more than 1032 times the file: a header asking for
    // more is refused before the bitmap is allocated.
    const uint64_t storedRow = (uint64_t(width) * uint64_t(depth) * png_get_channels(h.png, h.info) + 7) / 8 + 1;
    if (storedRow * height > uint64_t(data.size()) * 1032)
        return Error::endOfData("PNG file truncated");

    // Whatever the stored form, deliver 8-bit BGRA rows.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(h.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(h.png);
    if (png_get_valid(h.png, h.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(h.png);
    if (depth == 16)
        png_set_strip_16(h.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(h.png);
    png_set_filler(h.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(h.png);
    png_set_interlace_handling(h.png);
    png_read_update_info(h.png, h.info);
    if (png_get_rowbytes(h.png, h.info) != size_t(width) * 4)
        return Error::unsupported("PNG row layout");
    {
        // Scoped so that no object with a destructor is alive when libpng jumps.
        auto made = Dib::create(int(width), int(height), 32, RowOrder::TopDown);
        if (!made.ok())
            return Error::badFormat("PNG: " + made.error().detail);
        ctx->dib = std::move(made).value();
    }
    ctx->dib.setHasAlpha(alpha);
    ctx->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        ctx->rows[y] = ctx->dib.row(int(y)).data();
    png_read_image(h.png, ctx->rows.data());
    png_read_end(h.png, nullptr);

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(h.png, h.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX <= INT32_MAX &&
        resY <= INT32_MAX)
        ctx->dib.setPelsPerMeter(int(resX), int(resY));
    return std::move(ctx->dib);
}

}  // namespace vesk::gfx
