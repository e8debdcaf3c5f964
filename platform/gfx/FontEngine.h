#pragma once
// Internal to the drawing layer: logical fonts realised at a device pixel
// size through fontconfig and FreeType, glyphs rendered one bit per pixel.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/DcState.h"
#include "platform/gfx/LogFont.h"

namespace vesk::gfx::fonts {

struct Glyph {
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int pitch = 0;    // bytes per row
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> bits;  // 1 bit per pixel, most significant first
    bool at(int x, int y) const { return (bits[static_cast<std::size_t>(y * pitch + x / 8)] >> (7 - x % 8)) & 1; }
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePos = 1;        // rows below the baseline
    int underlineThickness = 1;
    int strikePos = 1;           // rows above the baseline
    int strikeThickness = 1;
    int height() const { return ascent + descent; }
};

class RealFont {
public:
    RealFont(const LOGFONT& lf, int deviceHeight);
    ~RealFont();
    RealFont(const RealFont&) = delete;
    RealFont& operator=(const RealFont&) = delete;

    const LOGFONT& logFont() const { return lf_; }
    const Metrics& metrics() const { return m_; }
    bool valid() const { return face_ != nullptr; }
    const std::string& file() const { return file_; }
    // A Windows-1252 byte's glyph; an empty glyph when the face has none.
    const Glyph& glyph(unsigned char c);
    // The advance alone, without rendering the glyph.
    int advance(unsigned char c);
    int textWidth(const char* s, std::size_t n);

private:
    LOGFONT lf_;
    Metrics m_;
    std::string file_;
    void* face_ = nullptr;  // FT_Face
    std::mutex mutex_;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
    std::array<int, 256> advances_;
    std::array<bool, 256> haveAdvance_{};
};

// The installed font file for a logical font (face name mapped to the
// Liberation families, weight and italic chosen by fontconfig).
std::string ResolveFile(const LOGFONT& lf, int* faceIndex);

// deviceHeight: the logical font's height scaled to device pixels, keeping
// the sign meaning of lfHeight. Realised fonts are cached.
std::shared_ptr<RealFont> Realize(const LOGFONT& lf, int deviceHeight);

// The most device pixels a font may be high. A height read from a file can
// be anything; beyond this the glyphs alone would take gigabytes.
constexpr int kMaxDeviceHeight = 2048;

// The logical font at the size the mapping gives it on the device.
std::shared_ptr<RealFont> RealizeFor(const LOGFONT& lf, const Mapping& map);

}  // namespace vesk::gfx::fonts
