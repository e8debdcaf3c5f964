/*
 * Turns 0xAARRGGBB rasters into square icons and into PNG files held in memory. Scaling and
 * encoding are separate entry points that first pass the same size check. Scaling goes through a
 * QImage laid over the caller's pixels; encoding reorders them into RGBA bytes and hands row
 * pointers to libpng, whose callbacks append to a string. A libpng fault comes back as a jump,
 * then a false result, and leaves the encoder as an exception.
 */
#include "desktop/IconPng.h"

#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <png.h>
#include <zlib.h>

#include <QImage>

namespace vesk::desktop {

namespace {

void CheckImage(const RasterImage& image, const char* what)
{
    // The signs are tested first, since a negative size would turn into a huge size_t; the product
    // is taken in size_t so that it cannot overflow int. The count must match exactly: 4 x 4 with
    // 15 pixels is refused, and so is 17.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw std::invalid_argument(std::string(what) + ": empty or short image");
}

void AppendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports a fault by a jump; the jump leaves through the frame that
// called setjmp, which owns nothing that needs a destructor.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// On false, out may already hold the start of a file, and error stays empty if libpng gave no
// message.
bool Write(const std::vector<png_bytep>& rows, int width, int height, std::string& out, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; a later fault lands here again with 1, and both structs are
    // freed. info is set before setjmp and not reassigned after it, so its value still holds after
    // the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows packed as tightly as zlib packs them, in IDAT chunks of
    // 64 KiB: the files the suite has always installed.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_compression_buffer_size(png, size_t{1} << 16);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

RasterImage ScaleIcon(const RasterImage& image, int size)
{
    CheckImage(image, "ScaleIcon");
    if (size <= 0)
        throw std::invalid_argument("ScaleIcon: no size");
    // The pixels are 0xAARRGGBB words, which is the toolkit's ARGB32.
    const QImage source(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                        image.width * 4, QImage::Format_ARGB32);
    // Smooth scaling may deliver premultiplied pixels; converting back restores plain ARGB words.
    const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    RasterImage out{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * static_cast<size_t>(size))};
    for (int y = 0; y < size; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(scaled.constScanLine(y));
        std::copy(line, line + size, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * size);
    }
    return out;
}

std::string EncodePng(const RasterImage& image)
{
    CheckImage(image, "EncodePng");
    // Each row as R, G, B, A bytes.
    const size_t stride = 4 * static_cast<size_t>(image.width);
    std::vector<png_byte> bytes(stride * static_cast<size_t>(image.height));
    // Shifts make the byte order independent of the machine: 0x80FF0000 becomes FF 00 00 80.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        bytes[4 * i] = static_cast<png_byte>(p >> 16);
        bytes[4 * i + 1] = static_cast<png_byte>(p >> 8);
        bytes[4 * i + 2] = static_cast<png_byte>(p);
        bytes[4 * i + 3] = static_cast<png_byte>(p >> 24);
    }
    // The row pointers point into bytes, which must not be resized before Write returns.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = bytes.data() + y * stride;
    std::string out, error;
    if (!Write(rows, image.width, image.height, out, error))
        throw std::runtime_error("EncodePng: " + (error.empty() ? std::string("out of memory") : error));
    return out;
}

}  // namespace vesk::desktop
