/*
 * Draws a symbol by drawing its elements in list order, and finds symbols by a linear search over
 * the ids.
 */
#include "symboldb/kinds/blisselements/BlissSymbol.h"

#include "platform/components/Canvas.h"

namespace vesk::glarvin {

bool TBlissSymbol::Draw(TCanvas& canvas, const TRect& rect, double f, int dx, int dy, int highlight)
{
    const TBlissDrawTarget target{canvas, rect, f, dx, dy};
    for (size_t i = 0; i < Elements.size(); ++i) {
        // Saved anew for each element, so a colour that one element sets does not reach the next.
        // A highlight of -1 matches no index and marks nothing.
        const TColor pen = canvas.Pen.Color;
        const TColor brush = canvas.Brush.Color;
        const TColor font = canvas.Font.Color;
        if (static_cast<int>(i) == highlight || highlight == kBlissHighlightAll) {
            canvas.Pen.Color = kBlissHighlightColor;
            canvas.Font.Color = kBlissHighlightColor;
        }
        Elements[i]->Draw(target);
        canvas.Pen.Color = pen;
        canvas.Brush.Color = brush;
        canvas.Font.Color = font;
    }
    return true;
}

// With duplicate ids the first in the list is found, and Find follows the same rule.
int TBlissSymbolList::IndexOf(std::int32_t id) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Id == id)
            return static_cast<int>(i);
    return -1;
}

TBlissSymbol* TBlissSymbolList::Find(std::int32_t id) const
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : Items[static_cast<size_t>(i)].get();
}

}  // namespace vesk::glarvin
