#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <string>

#include "platform/gfx/image/ImageDecoders.h"

namespace vesk::gfx {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
};

void jpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

// The library pads a file that ends early with grey and only warns; such a
// file is refused like any other truncated picture.
void onMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        err->truncated = true;
        longjmp(err->jump, 1);
    }
}

struct JpegHandles {
    jpeg_decompress_struct cinfo{};
    bool created = false;
    ~JpegHandles() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

}  // namespace

Result<Dib> DecodeJpeg(std::span<const uint8_t> data) {
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8)
        return Error::badFormat("not a JPEG file");
    // State changed after setjmp lives on the heap (see the PNG decoder).
    auto err = std::make_unique<JpegError>();
    auto h = std::make_unique<JpegHandles>();
    auto dib = std::make_unique<Dib>();
    h->cinfo.err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegError;
    err->mgr.emit_message = onMessage;
    if (setjmp(err->jump)) {
        if (err->truncated)
            return Error::endOfData("JPEG file truncated");
        return Error::badFormat(std::string("JPEG: ") + err->message);
    }
    jpeg_create_decompress(&h->cinfo);
    h->created = true;
    jpeg_mem_src(&h->cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&h->cinfo, TRUE);
    jpeg_decompress_struct& c = h->cinfo;
    if (c.image_width == 0 || c.image_height == 0 || c.image_width > unsigned(Dib::kMaxSide) ||
        c.image_height > unsigned(Dib::kMaxSide))
        return Error::badFormat("JPEG size out of range");
    // With Huffman coding every 8 x 8 block costs at least one bit (its DC
    // code), so n bytes hold at most 8n blocks; a header asking for more is
    // refused before the library or we allocate for it. Arithmetic coding
    // can go below a bit a block and is left to the size cap.
    const uint64_t blocks = ((uint64_t(c.image_width) + 7) / 8) * ((uint64_t(c.image_height) + 7) / 8);
    if (!c.arith_code && blocks > uint64_t(data.size()) * 8)
        return Error::endOfData("JPEG file truncated");
    // The library's own buffers (a progressive file keeps every coefficient)
    // stay within the picture cap too.
    c.mem->max_memory_to_use = long(Dib::kMaxBytes);
    bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    c.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&c);
    if (c.output_components != (cmyk ? 4 : 3))
        return Error::unsupported("JPEG colour layout");
    {
        auto made = Dib::create(int(c.output_width), int(c.output_height), 32, RowOrder::TopDown);
        if (!made.ok())
            return Error::badFormat("JPEG: " + made.error().detail);
        *dib = std::move(made).value();
    }
    // One scan line buffer from the library's own pool, freed with it.
    JSAMPARRAY line = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                             c.output_width * unsigned(c.output_components), 1);
    // Adobe writes CMYK inverted; the marker tells.
    bool inverted = cmyk && c.saw_Adobe_marker;
    while (c.output_scanline < c.output_height) {
        int y = int(c.output_scanline);
        if (jpeg_read_scanlines(&c, line, 1) != 1)
            return Error::endOfData("JPEG file truncated");
        auto row = dib->row(y);
        const JSAMPLE* s = line[0];
        for (unsigned x = 0; x < c.output_width; ++x) {
            uint8_t* p = &row[size_t(x) * 4];
            if (cmyk) {
                int k = inverted ? s[3] : 255 - s[3];
                auto ch = [&](int v) { return uint8_t(((inverted ? v : 255 - v) * k + 127) / 255); };
                p[0] = ch(s[2]);
                p[1] = ch(s[1]);
                p[2] = ch(s[0]);
                s += 4;
            } else {
                p[0] = s[2];
                p[1] = s[1];
                p[2] = s[0];
                s += 3;
            }
            p[3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&c);
    // Density unit 1 is dots per inch, 2 dots per centimetre.
    if (c.density_unit == 1 && c.X_density > 0 && c.Y_density > 0)
        dib->setPelsPerMeter(int((c.X_density * 10000 + 127) / 254), int((c.Y_density * 10000 + 127) / 254));
    else if (c.density_unit == 2 && c.X_density > 0 && c.Y_density > 0)
        dib->setPelsPerMeter(c.X_density * 100, c.Y_density * 100);
    return std::move(*dib);
}

}  // namespace vesk::gfx
