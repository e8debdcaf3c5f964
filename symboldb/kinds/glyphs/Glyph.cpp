/*
 * Packs glyph codes, measures and draws glyphs, and finds them by code. Draw works out one set of
 * arguments, with the scale and offset that place the grid in the target rectangle, and hands it
 * to the elements, which do the drawing themselves. The list is searched from its end, so of two
 * glyphs with one code the later is found.
 */
#include "symboldb/kinds/glyphs/Glyph.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vesk::glarvin {

// Base 5, variant 2, subclass 3 and class 1 give ((1 * 8 | 3) * 64 | 2) * 512 | 5 = 361477. The
// values are not cut to the width of their fields, so one that is too large spills into the field
// above.
std::uint32_t MakeGlyphCode(int base, int variant, int subclass, int klass)
{
    const std::uint32_t cls = static_cast<std::uint8_t>(klass);
    const std::uint32_t b = static_cast<std::uint16_t>(base);
    const std::uint32_t v = static_cast<std::uint16_t>(variant);
    return ((((cls * 8) | static_cast<std::uint32_t>(subclass)) << 6 | v) << 9) | b;
}

void TGlyph::GetBounds(int& left, int& top, int& right, int& bottom) const
{
    // The limits start inverted so that the first element replaces them. A glyph without elements
    // therefore answers with left above right, which a caller has to expect.
    left = top = INT_MAX;
    right = bottom = -INT_MAX;
    for (const auto& e : Elements) {
        int l, t, r, b;
        e->GetBounds(l, t, r, b);
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
}

void TGlyph::GetDrawBounds(std::uint8_t direction, TPoint centre, float scale, int offset, int& left, int& top,
                           int& right, int& bottom) const
{
    left = top = INT_MAX;
    right = bottom = -INT_MAX;
    for (const auto& e : Elements) {
        int l, t, r, b;
        e->GetDrawBounds(direction, centre, scale, offset, l, t, r, b);
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
}

TPoint TGlyph::GetCenter(int centreMode) const
{
    if (centreMode == 0)
        return RefPoint;
    // The midpoint between two of the stored points, in whole numbers: 10 and 21 give 15.
    return {(AttrPoints[0] + AttrPoints[4]) / 2, (AttrPoints[1] + AttrPoints[5]) / 2};
}

void TGlyph::GetScale(const TRect& rect, bool square, float& scaleX, float& scaleY)
{
    // Sides measured in doubles: a rectangle may be wider than an int holds.
    scaleX = static_cast<float>(static_cast<double>(rect.Right) - rect.Left) / 255.0f;
    scaleY = static_cast<float>(static_cast<double>(rect.Bottom) - rect.Top) / 255.0f;
    // The smaller scale is taken for both axes so that the grid fits in both directions.
    if (square)
        scaleX = scaleY = std::min(scaleX, scaleY);
}

void TGlyph::Draw(TCanvas& canvas, const TRect& rect, int centreMode, std::uint8_t direction, const TPenRecord& pen,
                  int penWidth, bool keepOrder, const TModifiers* modifiers)
{
    TGlyphDrawArgs args;
    // centreMode affects just this centre. The offsets below use RefPoint whatever the mode.
    args.Centre = GetCenter(centreMode);
    args.Direction = direction;
    GetScale(rect, false, args.ScaleX, args.ScaleY);
    // Rounded as a double: a rectangle at an end of the int range may put the
    // offset beyond it, and the points scaled from there come back inside.
    const double width = static_cast<double>(rect.Right) - rect.Left, height = static_cast<double>(rect.Bottom) - rect.Top;
    // Puts RefPoint in the middle of the rectangle. From 100 to 610 the scale is 2; with
    // RefPoint.x at 100 the offset is 255 - 200 + 100 = 155, and 100 * 2 + 155 = 355 is the
    // middle.
    args.OffsetX = static_cast<float>(std::nearbyint(width * 0.5 - RefPoint.x * double(args.ScaleX) + rect.Left));
    args.OffsetY = static_cast<float>(std::nearbyint(height * 0.5 - RefPoint.y * double(args.ScaleY) + rect.Top));
    args.Pen = pen;
    args.PenWidth = penWidth;
    args.Modifiers = modifiers;
    const auto isPolygon = [](const TDrawElement& e) { return dynamic_cast<const TPolygon*>(&e) != nullptr; };
    if (keepOrder) {
        for (auto& e : Elements)
            e->Draw(canvas, args);
        return;
    }
    // Two passes, so that lines are not covered by filled areas. Within each group the element
    // order stays.
    for (auto& e : Elements)
        if (isPolygon(*e))
            e->Draw(canvas, args);
    for (auto& e : Elements)
        if (!isPolygon(*e))
            e->Draw(canvas, args);
}

int TGlyphList::IndexOfCode(std::uint32_t code) const
{
    for (int i = static_cast<int>(Items.size()) - 1; i >= 0; --i)
        if (Items[static_cast<size_t>(i)]->Code == code)
            return i;
    return -1;
}

TGlyph* TGlyphList::FindByCode(std::uint32_t code) const
{
    const int i = IndexOfCode(code);
    return i < 0 ? nullptr : Items[static_cast<size_t>(i)].get();
}

int TGlyphList::AddUnique(std::unique_ptr<TGlyph>& glyph)
{
    if (IndexOfCode(glyph->Code) >= 0)
        return -1;
    Items.push_back(std::move(glyph));
    return static_cast<int>(Items.size()) - 1;
}

}  // namespace vesk::glarvin
