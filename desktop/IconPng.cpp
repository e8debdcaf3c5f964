#include "desktop/IconPng.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace vesk::desktop {

namespace {

void PutU32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char type[4], const std::string& data)
{
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The covered length of source cell [i, i + 1) by the target cell's span
// [from, to), both in source units.
double Overlap(int i, double from, double to) { return std::max(0.0, std::min<double>(i + 1, to) - std::max<double>(i, from)); }

}  // namespace

RasterImage ScaleIcon(const RasterImage& image, int size)
{
    if (image.width <= 0 || image.height <= 0 || size <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw std::invalid_argument("ScaleIcon: empty or short image");
    RasterImage out{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * static_cast<size_t>(size))};
    const double sx = static_cast<double>(image.width) / size;
    const double sy = static_cast<double>(image.height) / size;
    for (int y = 0; y < size; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            std::array<double, 4> sum{};
            double weight = 0;
            for (int j = static_cast<int>(y0); j < std::min<int>(image.height, static_cast<int>(y1) + 1); ++j) {
                const double wy = Overlap(j, y0, y1);
                for (int i = static_cast<int>(x0); i < std::min<int>(image.width, static_cast<int>(x1) + 1); ++i) {
                    const double w = wy * Overlap(i, x0, x1);
                    if (w <= 0)
                        continue;
                    const std::uint32_t p = image.pixels[static_cast<size_t>(j) * static_cast<size_t>(image.width) + static_cast<size_t>(i)];
                    for (int c = 0; c < 4; ++c)
                        sum[static_cast<size_t>(c)] += w * ((p >> (24 - 8 * c)) & 0xFF);
                    weight += w;
                }
            }
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= static_cast<std::uint32_t>(sum[static_cast<size_t>(c)] / weight + 0.5) << (24 - 8 * c);
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = p;
        }
    }
    return out;
}

std::string EncodePng(const RasterImage& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw std::invalid_argument("EncodePng: empty or short image");
    // Each row: filter type 0, then R, G, B, A.
    std::string raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + 4 * static_cast<size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
            for (int shift : {16, 8, 0, 24})
                raw.push_back(static_cast<char>((p >> shift) & 0xFF));
        }
    }
    uLongf packedSize = ::compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (::compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                    static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("EncodePng: compression failed");
    packed.resize(packedSize);

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::string out("\x89PNG\r\n\x1a\n", 8);
    PutChunk(out, "IHDR", header);
    // A chunk's length field holds at most 2^31 - 1: the data goes in pieces,
    // which readers join, so that no image size writes a wrong length.
    constexpr size_t kPiece = size_t{1} << 16;
    for (size_t at = 0; at < packed.size(); at += kPiece)
        PutChunk(out, "IDAT", packed.substr(at, kPiece));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace vesk::desktop
