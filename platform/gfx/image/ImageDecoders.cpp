#include "platform/gfx/image/ImageDecoders.h"

#include <cstring>

namespace vesk::gfx {

namespace {

bool startsWith(std::span<const uint8_t> d, std::initializer_list<uint8_t> magic) {
    if (d.size() < magic.size())
        return false;
    return std::memcmp(d.data(), magic.begin(), magic.size()) == 0;
}

// Rounds half away from zero, as the platform's scaling does.
int scaleRounded(int64_t value, int64_t num, int64_t den) {
    int64_t p = value * num;
    int64_t q = (p + den / 2) / den;
    return int(q);
}

int himetric(int pixels, int pelsPerMeter) {
    // One metre is 100000 hundredths of a millimetre; an inch is 2540.
    if (pelsPerMeter > 0)
        return scaleRounded(pixels, 100000, pelsPerMeter);
    return scaleRounded(pixels, 2540, 96);
}

}  // namespace

ImageFormat DetectImageFormat(std::span<const uint8_t> d) {
    if (startsWith(d, {'B', 'M'}))
        return ImageFormat::Bmp;
    if (startsWith(d, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return ImageFormat::Png;
    if (startsWith(d, {0xFF, 0xD8, 0xFF}))
        return ImageFormat::Jpeg;
    if (startsWith(d, {'G', 'I', 'F', '8', '7', 'a'}) || startsWith(d, {'G', 'I', 'F', '8', '9', 'a'}))
        return ImageFormat::Gif;
    // The placeable metafile key 0x9AC6CDD7, little-endian.
    if (startsWith(d, {0xD7, 0xCD, 0xC6, 0x9A}))
        return ImageFormat::PlaceableWmf;
    // An enhanced metafile starts with its header record (type 1) and carries
    // the signature " EMF" at byte 40.
    if (startsWith(d, {1, 0, 0, 0}) && d.size() >= 44 && std::memcmp(d.data() + 40, " EMF", 4) == 0)
        return ImageFormat::Emf;
    // A plain metafile: type 1 (memory) or 2 (disk), header of 9 words, version 0x100 or 0x300.
    if (d.size() >= 18 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0 && d[4] == 0 &&
        (d[5] == 1 || d[5] == 3))
        return ImageFormat::Wmf;
    return ImageFormat::Unknown;
}

Result<Dib> DecodeImage(std::span<const uint8_t> data) {
    switch (DetectImageFormat(data)) {
    case ImageFormat::Bmp:
        return DecodeBmp(data);
    case ImageFormat::Png:
        return DecodePng(data);
    case ImageFormat::Jpeg:
        return DecodeJpeg(data);
    case ImageFormat::Gif:
        return DecodeGif(data);
    default:
        return Error::unsupported("not a raster picture");
    }
}

Size HimetricSize(const Dib& dib) {
    return {himetric(dib.width(), dib.xPelsPerMeter()), himetric(dib.height(), dib.yPelsPerMeter())};
}

}  // namespace vesk::gfx
