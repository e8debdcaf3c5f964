#pragma once
// A glyph of the sign-language glyph database: vector elements in a 256 × 256
// grid with a reference point that lands in the centre of the target, and the
// glyph code that names it (base 9 bits, variant 6, subclass 3, class above).

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/kinds/glyphs/GlyphElements.h"

namespace vesk::glarvin {

using TElementList = std::vector<std::unique_ptr<TDrawElement>>;

std::uint32_t MakeGlyphCode(int base, int variant, int subclass, int klass);
inline int GlyphBase(std::uint32_t code) { return static_cast<int>(code & 0x1FF); }
inline int GlyphVariant(std::uint32_t code) { return static_cast<int>((code >> 9) & 0x3F); }
inline int GlyphSubclass(std::uint32_t code) { return static_cast<int>((code >> 15) & 0x7); }
inline int GlyphClass(std::uint32_t code) { return static_cast<int>(code >> 18); }

class TGlyph {
public:
    virtual ~TGlyph() = default;

    virtual void GetBounds(int& left, int& top, int& right, int& bottom) const;
    virtual void GetDrawBounds(std::uint8_t direction, TPoint centre, float scale, int offset, int& left, int& top,
                               int& right, int& bottom) const;
    // Scales the grid into the rectangle and draws the elements: polygons
    // first (beneath), then the rest, unless the element order is kept.
    void Draw(TCanvas& canvas, const TRect& rect, int centreMode, std::uint8_t direction, const TPenRecord& pen,
              int penWidth, bool keepOrder, const TModifiers* modifiers);
    TPoint GetCenter(int centreMode) const;
    static void GetScale(const TRect& rect, bool square, float& scaleX, float& scaleY);

    TPoint RefPoint;
    std::uint8_t AttrPoints[8] = {};
    TElementList Elements;
    std::uint8_t Kind = 0;
    std::uint32_t Code = 0;
};

class TGlyphList {
public:
    std::vector<std::unique_ptr<TGlyph>> Items;

    // Searches from the last glyph.
    int IndexOfCode(std::uint32_t code) const;
    TGlyph* FindByCode(std::uint32_t code) const;
    // -1 (and the glyph left with the caller) when its code is already there.
    int AddUnique(std::unique_ptr<TGlyph>& glyph);
};

}  // namespace vesk::glarvin
