/*
 * Turns the text of the stroke font into a flat table of integers and draws glyphs from it. Parse
 * feeds the lines to Parser, which stores each stroke of a glyph as a code followed by its
 * numbers, closes each glyph with a 0 and records in the index where it starts. DrawGlyph reads
 * that layout back, so NumbersOf, StrideOf and the switch in DrawGlyph must agree on codes and
 * lengths. A failed parse leaves the font empty.
 */
#include "bliss/core/StrokeFont.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bliss/core/BlissPainter.h"
#include "platform/base/FileSystem.h"

namespace bliss {

namespace {

// High half of code page 850 in Windows-1252; box-drawing characters become
// the nearest plain ones.
constexpr unsigned char kCp850High[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xA4,
    0x5F, 0x5F, 0x5F, 0xA6, 0xA6, 0xC1, 0xC2, 0xC0, 0xA9, 0xA6, 0xA6, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0xB4, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0x5F, 0x5F, 0xA6, 0xCC, 0x5F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xDE, 0xFE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x5F, 0x5F,
};

// Stroke codes with the count of numbers that follow them in the file.
int NumbersOf(char letter, int* code)
{
    switch (letter) {
    case 'L': *code = 1; return 4;
    case 'A': *code = 2; return 5;
    case 'E': *code = 3; return 6;
    case 'C': *code = 4; return 1;
    case 'T': *code = 5; return 1;
    case 'D': *code = 6; return 2;
    case 'P': *code = 7; return 1;
    case 'Q': *code = 8; return 1;
    case 'R': *code = 9; return 1;
    default: return -1;
    }
}

// Entries a stroke takes in the table, its code included.
int StrideOf(int code)
{
    // One more than the count NumbersOf gives: A has code 2 and five numbers, so 6. The 0 for an
    // unknown code tells DrawGlyph to stop, as it could not step forward.
    switch (code) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 6: return 3;
    case 4: case 5: case 7: case 8: case 9: return 2;
    default: return 0;
    }
}

// A signed decimal integer and nothing else (blanks around it allowed).
bool ReadInt(std::string_view s, long* out)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    // Eleven characters are enough for any 32-bit value, such as -2147483648.
    if (s.empty() || s.size() > 11)
        return false;
    // strtol needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string text(s);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Rejects text without digits as well as trailing characters, so "12x" is not read as 12.
    if (end == text.c_str() || *end != '\0')
        return false;
    *out = v;
    return true;
}

class Parser {
public:
    Parser(std::array<std::int32_t, StrokeFont::kEntries + 1>& table, std::array<std::uint16_t, 256>& index)
        : table_(table), index_(index)
    {
    }

    // Once false it stays false; Append, Stroke and Line stop on it, and Parse then clears the
    // font.
    bool ok = true;

    // The table is checked before every write: a full table stops the parse.
    void Append(std::int32_t v)
    {
        if (!ok)
            return;
        if (pos_ > StrokeFont::kEntries) {
            ok = false;
            return;
        }
        table_[static_cast<std::size_t>(pos_)] = v;
        ++pos_;
        // Filling the last slot already counts as full: entry 1650 moves pos_ to 1651. A font that
        // loads therefore uses at most 1649 entries, the closing 0 included.
        if (pos_ > StrokeFont::kEntries)
            ok = false;
    }

    void OpenGlyph(int code)
    {
        // The 0 ends the previous glyph; without it DrawGlyph would run on into this one.
        if (open_)
            Append(0);
        if (!ok)
            return;
        open_ = true;
        // Taken after the closing 0, so it points at the glyph's first stroke code. A second
        // header for the same character replaces the first.
        index_[static_cast<std::size_t>(code & 0xFF)] = static_cast<std::uint16_t>(pos_);
    }

    void Stroke(std::string_view token)
    {
        int code = 0;
        const int want = NumbersOf(token[0], &code);
        if (want < 0) {
            ok = false;
            return;
        }
        // Numbers that come before the first glyph header are stored without a code; they use up
        // entries, but no index entry leads to them.
        if (open_)
            Append(code);
        std::string_view rest = token.substr(1);
        int read = 0;
        while (ok) {
            const std::size_t comma = rest.find(',');
            std::string_view number = rest.substr(0, comma);
            // Only a number followed by a comma is cut, so "123456," reads as 12345; the last
            // number of a stroke is passed to ReadInt whole.
            if (comma != std::string_view::npos && number.size() > 5)
                number = number.substr(0, 5);
            long v = 0;
            if (!ReadInt(number, &v)) {
                ok = false;
                return;
            }
            Append(static_cast<std::int32_t>(v));
            ++read;
            if (comma == std::string_view::npos)
                break;
            rest = rest.substr(comma + 1);
        }
        // A wrong count fails the whole font, because DrawGlyph steps by a fixed stride and would
        // take a number for a stroke code.
        if (read != want)
            ok = false;
    }

    // The token must not be empty; Line checks that before the call.
    void Token(std::string_view token)
    {
        switch (token[0]) {
        case '#': {
            long v = 0;
            if (!ReadInt(token.substr(1), &v)) {
                ok = false;
                return;
            }
            // Only the low byte counts, so #321 opens glyph 65. Unlike the literal form, the
            // number is not converted from code page 850.
            OpenGlyph(static_cast<int>(v & 0xFF));
            return;
        }
        case 'L': case 'A': case 'E': case 'T': case 'D': case 'P': case 'Q': case 'R': case 'C':
            Stroke(token);
            return;
        default:
            ok = false;
            return;
        }
    }

    // One line: tokens cut at ';'. The literal forms "'c" (glyph header) and
    // "C'c" (glyph reference) are taken from the line itself, so that the
    // literal character may be ';'.
    void Line(std::string_view line)
    {
        // A single leftover character ends the line quietly, so a second ';' at the very end is
        // accepted, while an empty token earlier in the line fails the parse.
        while (ok && line.size() > 1) {
            if (line[0] == '\'') {
                OpenGlyph(Cp850ToCp1252(static_cast<unsigned char>(line[1])));
                line = DropLiteral(line, 2);
                continue;
            }
            if (line[0] == 'C' && line[1] == '\'' && line.size() >= 3) {
                // The same code that Stroke stores for "C n", so DrawGlyph treats both forms
                // alike.
                if (open_)
                    Append(4);
                Append(static_cast<unsigned char>(line[2]));
                line = DropLiteral(line, 3);
                continue;
            }
            const std::size_t semi = line.find(';');
            std::string_view token = line.substr(0, semi);
            line = semi == std::string_view::npos ? std::string_view() : line.substr(semi + 1);
            if (token.size() > 64)
                token = token.substr(0, 64);
            if (token.empty()) {
                ok = false;
                return;
            }
            Token(token);
        }
    }

    // Closes the last glyph. An empty text yields just this 0 and still counts as loaded, with no
    // glyphs.
    void Finish() { Append(0); }

private:
    static std::string_view DropLiteral(std::string_view line, std::size_t n)
    {
        line.remove_prefix(n);
        // The separator after a literal is optional: "'AL0,0,32,128" opens the glyph and goes
        // straight on to its first stroke.
        if (!line.empty() && line.front() == ';')
            line.remove_prefix(1);
        return line;
    }

    std::array<std::int32_t, StrokeFont::kEntries + 1>& table_;
    std::array<std::uint16_t, 256>& index_;
    // Starts at 1 because an index entry of 0 means that the character has no glyph.
    int pos_ = 1;
    bool open_ = false;
};

}  // namespace

unsigned char Cp850ToCp1252(unsigned char c) { return c < 128 ? c : kCp850High[c - 128]; }

void StrokeFont::Clear()
{
    table_.fill(0);
    glyphIndex_.fill(0);
    loaded_ = false;
}

bool StrokeFont::Parse(std::string_view text)
{
    // The parser writes straight into the members, so the strokes and index of an earlier font
    // must go first.
    Clear();
    Parser parser(table_, glyphIndex_);
    while (parser.ok && !text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > 255)
            line = line.substr(0, 255);
        parser.Line(line);
    }
    parser.Finish();
    if (!parser.ok) {
        Clear();
        return false;
    }
    loaded_ = true;
    return true;
}

bool StrokeFont::LoadFile(const std::filesystem::path& path)
{
    auto text = vesk::ReadWholeFile(path);
    if (!text.ok()) {
        Clear();
        return false;
    }
    return Parse(*text);
}

void StrokeFont::DrawGlyph(BlissPainter& p, int code, int ox, int oy, int depth) const
{
    if (!loaded_ || depth > kMaxGlyphDepth)
        return;
    int pos = GlyphStart(code);
    if (pos <= 0)
        return;
    // The range test guards the read of table_[pos]; the 0 is the glyph's end mark.
    while (pos >= 1 && pos <= kEntries && table_[pos] != 0) {
        const int stroke = table_[pos] & 0xFF;
        const int stride = StrideOf(stroke);
        // An unknown code, or a stroke cut off by the table's end, ends the glyph.
        if (stride == 0 || pos + stride - 1 > kEntries)
            return;
        const std::int32_t* v = &table_[static_cast<std::size_t>(pos) + 1];
        switch (stroke) {
        case 1:
            p.Line(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            break;
        case 2:
        case 3: {
            const int cx = ox + v[0], cy = oy + v[1];
            const int rx = v[4];
            const int ry = stroke == 2 ? v[4] : v[5];
            // At 0 and 360 degrees both end points would coincide, so exactly this pair is drawn
            // as a closed ellipse.
            if (v[2] == 0 && v[3] == 360) {
                p.Ellipse(cx - rx, cy + ry, cx + rx, cy - ry);
            } else {
                // Angles run counter-clockwise from the right with y upwards. With the origin at
                // 0, "A32,64,0,90,32" gives s = (64, 64) and e = (32, 96).
                constexpr double kDeg = 3.14159265358979323846 / 180.0;
                const vesk::gfx::Point s{cx + RoundEven(std::cos(v[2] * kDeg) * rx),
                                         cy + RoundEven(std::sin(v[2] * kDeg) * ry)};
                const vesk::gfx::Point e{cx + RoundEven(std::cos(v[3] * kDeg) * rx),
                                         cy + RoundEven(std::sin(v[3] * kDeg) * ry)};
                p.Arc(cx - rx, cy + ry, cx + rx, cy - ry, s, e);
            }
            break;
        }
        case 4:
            // The other glyph is laid over this one at the same origin; the increased depth ends a
            // chain of references that comes back to itself.
            DrawGlyph(p, v[0] & 0xFF, ox, oy, depth + 1);
            break;
        case 5:
            p.Dot(ox + 16, oy + v[0], 12);
            p.Dot(ox + 48, oy + v[0], 12);
            break;
        case 6:
            p.Dot(ox + v[0], oy + v[1], 12);
            break;
        case 7:
            p.Line(ox + 16, oy + v[0] + 8, ox + 32, oy + v[0] - 8);
            break;
        case 8:
            p.Line(ox + 16, oy + v[0] - 8, ox + 32, oy + v[0] + 8);
            // Continues from the current position, so the preceding line must leave it at its end.
            // With y = 200 the stroke runs from (16, 192) up to (32, 208) and down to (48, 192).
            p.dc().LineTo(ox + 48, oy + v[0] - 8);
            break;
        case 9:
            p.Line(ox + 48, oy + v[0] + 8, ox + 32, oy + v[0] - 8);
            break;
        default:
            return;
        }
        pos += stride;
    }
}

}  // namespace bliss
