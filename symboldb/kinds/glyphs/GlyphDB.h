#pragma once
// TGlyphDB: the database of sign-language glyphs, kept in one binary glyph
// file (a checked 66-byte header and 32-byte records, or, in older files, no
// header and 16-byte records). The sign kinds draw its glyphs by code.

#include <cstdint>

#include "symboldb/framework/Database.h"
#include "symboldb/kinds/glyphs/Glyph.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TGlyphDB : public TDatabase {
public:
    static constexpr std::uint32_t kMagic = 0x474C5944;  // "DYLG" on disk
    static constexpr int kHeaderSize = 66;

    TGlyphDB() { TGlyphDB::InitIOHandlers(); }

    void InitIOHandlers() override;
    // Whether the section's "DBFileName" names an existing file.
    static bool DataFileExists(TGlarvinIniFile& ini, const CString& section);

    // True when at least one glyph was read whole.
    bool ReadGlyphFile(TStream& file);
    bool WriteGlyphFile(TStream& file);

    // A glyph, or the glyphs of a composite code, into the rectangle.
    void DrawGlyph(std::uint32_t code, TCanvas& canvas, const TRect& rect, int centreMode, std::uint8_t direction,
                   const TPenRecord& pen, int penWidth, const TModifiers* modifiers);
    TGlyph* FindGlyph(std::uint32_t code) const { return Glyphs.FindByCode(code); }
    bool HasGlyph(std::uint32_t code) const { return Glyphs.IndexOfCode(code) >= 0; }
    std::uint32_t NextVariant(std::uint32_t code);
    std::uint32_t PrevVariant(std::uint32_t code);
    int MaxVariant(std::uint32_t code) const;

    TGlyphList Glyphs;
    std::uint32_t FormatVersion = 0;
    bool KeepElementOrder = false;
};

// Makes "TGlyphDB" known to the registry of database kinds.
void RegisterGlyphDB();

}  // namespace vesk::glarvin
