#pragma once
// The Bliss stroke font (BLISS.FNT): a text file of glyphs made of line, arc
// and dot strokes, parsed into a 1650-entry stroke table and a 256-entry
// glyph index, and drawn glyph by glyph.
//
// Grammar: lines of tokens separated by ';'. "#65" or "'A" opens the glyph
// of a character; a stroke is a letter with numbers separated by ',':
// L x1,y1,x2,y2 (line), A x,y,start,end,r (arc), E x,y,start,end,rx,ry
// (elliptic arc), C n or C'c (another glyph), T y (two dots), D x,y (dot),
// P y, Q y, R y (small strokes).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vesk::gfx {
class DeviceContext;
}

namespace bliss {

class BlissPainter;

class StrokeFont {
public:
    static constexpr int kEntries = 1650;
    // A glyph that draws other glyphs may nest this deep; deeper references
    // (a glyph that refers back to itself) are left out.
    static constexpr int kMaxGlyphDepth = 8;

    // Parses the text; false (and nothing loaded) when it breaks the grammar
    // or needs 1650 entries or more.
    bool Parse(std::string_view text);
    bool LoadFile(const std::filesystem::path& path);
    void Clear();
    bool Loaded() const { return loaded_; }

    // 1-based, as the glyph index counts.
    std::int32_t Entry(int position) const { return position >= 1 && position <= kEntries ? table_[position] : 0; }
    int GlyphStart(int code) const { return code >= 0 && code < 256 ? glyphIndex_[code] : 0; }

    // Draws the character's glyph with its origin at (x, y), in symbol units.
    void DrawGlyph(BlissPainter& painter, int code, int x, int y, int depth = 0) const;

private:
    std::array<std::int32_t, kEntries + 1> table_{};
    std::array<std::uint16_t, 256> glyphIndex_{};
    bool loaded_ = false;
};

// Code page 850 (the data files' words) to Windows-1252.
unsigned char Cp850ToCp1252(unsigned char c);

}  // namespace bliss
