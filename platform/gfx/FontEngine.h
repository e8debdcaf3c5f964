#pragma once
// Internal to the drawing layer: logical fonts realised at a device pixel
// size through fontconfig and FreeType, glyphs rendered one bit per pixel.

#include <array>
#include <atomic>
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

// One bit per pixel over a device rectangle, most significant bit first;
// glyphs are rendered into it, each only where it meets the rectangle.
struct GlyphMask {
    Rect box;   // device pixels the mask covers
    int pitch = 0;
    std::vector<std::uint8_t> bits;
    void reset(const Rect& r);
    bool at(int x, int y) const
    {
        const int cx = x - box.left, cy = y - box.top;
        return (bits[static_cast<std::size_t>(cy) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(cx / 8)] >>
                (7 - cx % 8)) & 1;
    }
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
    // Adds to the mask the pixels of c drawn with its pen position at
    // (x, baseline), where they meet the mask's box; returns the pixels of
    // the box the glyph's own box covers (what drawing it costs). Large
    // glyphs are rendered into that part alone, never whole.
    std::uint64_t addTo(GlyphMask& mask, unsigned char c, int x, int baseline);
    // The box the rendered glyph fills: columns from the pen position, rows
    // up from the baseline (top is the highest, bottom one below the lowest).
    Rect glyphBox(unsigned char c);
    // Memory the font holds for its glyphs.
    std::size_t glyphBytes() const { return glyphBytes_.load(); }

    // Glyphs of more pixels than this are rendered where they show, each
    // time, and not kept.
    static constexpr long long kKeptGlyphArea = 256 * 256;

private:
    struct Box {
        bool known = false;
        int left = 0, top = 0, width = 0, rows = 0;
    };
    const Box& box(unsigned char c);  // under mutex_
    LOGFONT lf_;
    Metrics m_;
    std::string file_;
    void* face_ = nullptr;  // FT_Face
    std::mutex mutex_;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
    std::array<int, 256> advances_;
    std::array<bool, 256> haveAdvance_{};
    std::array<Box, 256> boxes_{};
    std::atomic<std::size_t> glyphBytes_{0};
};

// Sets the mask to the part of clip the glyphs of text, drawn with pen
// positions x + pos[i] on the baseline, cover, and marks them in it; returns
// the work done, about one unit per character and two pixels of glyph.
std::uint64_t MaskText(RealFont& font, const std::string& text, const std::vector<int>& pos, int x, int baseline,
                       const Rect& clip, GlyphMask& mask);

// The installed font file for a logical font (face name mapped to the
// Liberation families, weight and italic chosen by fontconfig).
std::string ResolveFile(const LOGFONT& lf, int* faceIndex);

// deviceHeight: the logical font's height scaled to device pixels, keeping
// the sign meaning of lfHeight. Realised fonts are cached, the least
// recently used given up first once the cache holds more than its bound.
std::shared_ptr<RealFont> Realize(const LOGFONT& lf, int deviceHeight);

// Memory held by the font engine: the rasteriser's faces and sizes, and the
// glyphs the cached fonts keep. The cache keeps it under kCacheBytes, fonts
// in use by callers apart.
std::size_t EngineBytes();
std::size_t CachedFonts();
constexpr std::size_t kCacheBytes = std::size_t(16) << 20;

// The most device pixels a font may be high. A height read from a file can
// be anything; beyond this the glyphs alone would take gigabytes.
constexpr int kMaxDeviceHeight = 2048;

// The logical font at the size the mapping gives it on the device.
std::shared_ptr<RealFont> RealizeFor(const LOGFONT& lf, const Mapping& map);

}  // namespace vesk::gfx::fonts
