#pragma once
// A Bliss symbol as an ordered list of shape elements, and the list of symbols
// of a store, found by id.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/kinds/blisselements/BlissElements.h"

namespace vesk::glarvin {

using TBlissElementList = std::vector<std::unique_ptr<TBlissElement>>;

// Drawing one element in red marks it; this highlight marks them all.
inline constexpr int kBlissHighlightAll = 100;
inline constexpr TColor kBlissHighlightColor = 0x0000FF;

class TBlissSymbol {
public:
    TBlissElementList Elements;
    std::int32_t Id = -1;

    // Draws the elements in order; element `highlight` (or all, for
    // kBlissHighlightAll) in red. Canvas colours are put back after each.
    bool Draw(TCanvas& canvas, const TRect& rect, double f, int dx, int dy, int highlight);
};

class TBlissSymbolList {
public:
    std::vector<std::unique_ptr<TBlissSymbol>> Items;

    int IndexOf(std::int32_t id) const;
    TBlissSymbol* Find(std::int32_t id) const;
};

}  // namespace vesk::glarvin
