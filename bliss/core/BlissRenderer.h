#pragma once
// Draws a Bliss symbol from its chain of SYM elements into a rectangle of a
// device context: the rectangle's height sets the scale (a symbol is about
// 512 units high, y upwards), the symbol is measured for centring and for
// the width it reports.

#include "bliss/core/BlissData.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx {
class DeviceContext;
}

namespace bliss {

class BlissPainter;

// The measured box of a chain: right edge, lowest and highest y; only grows.
struct BlissBox {
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    void Grow(int x, int y);
};

// The pen widths of one library: the minimum in device pixels (0 = none),
// and the width in symbol units the last draw used.
struct BlissPens {
    int minPenWidth = 0;
    int penWidth = 16;
};

// The library's placement arguments.
struct BlissPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    int sizePercent = 100;
    bool centre = false;
    int alignV = 0;   // 0 top, 1 middle, anything else bottom
    bool guides = false;
    // Against the right edge (a mode of the symbol-database library's
    // Bliss kind); it wins over centre.
    bool right = false;
};

// How a reader of the Bliss files draws. The Bliss library takes the
// defaults; the symbol-database library's Bliss kind draws in the colour of
// the pen its caller selected, into device units.
struct BlissRenderOptions {
    // Strokes, dots and pixels in the colour of the pen selected when the
    // drawing starts, instead of black.
    bool inkOfSelectedPen = false;
    // A context in another mapping is first switched to device units, the
    // rectangle converted with it.
    bool intoDeviceUnits = false;
};

class BlissRenderer {
public:
    // Sub-symbols nest at most this deep in one drawing.
    static constexpr int kMaxDepth = 16;

    BlissRenderer(const BlissData& data, BlissPens& pens, BlissRenderOptions options = {})
        : data_(data), pens_(pens), options_(options)
    {
    }

    // Draws the symbol; the drawn width in device units, 0 when nothing was drawn.
    int Draw(vesk::gfx::DeviceContext& dc, int number, const BlissPlacement& place);

    // The size of a symbol drawn into a rectangle of the reference height,
    // with room around it; false (both 0) when the number has no symbol.
    bool MeasureItem(int number, int referenceHeight, int sizePercent, int& width, int& height) const;

    // The symbol-unit height of a rectangle at a size: round(100 / size * 656).
    static int UnitHeight(int sizePercent);
    // The pen width in symbol units for a draw of that height.
    static int PenWidthFor(int unitHeight, int deviceHeight, int minPenWidth);

    // Box of a chain (origin added to every element).
    void Measure(int firstIndex, int ox, int oy, BlissBox& box) const;
    // Draws a chain with the pen already selected.
    void DrawChain(BlissPainter& p, int firstIndex, int ox, int oy) const;
    void DrawIndicator(BlissPainter& p, int x, int y, int size, int kind) const;
    void DrawCharacter(BlissPainter& p, int code, int x, int y, double s) const;
    static void DrawGuides(BlissPainter& p, int xl, int xr, int yb, int yt, int dotSize);

private:
    struct Walk {
        int left;   // elements the walk may still visit
    };
    void drawChain(BlissPainter& p, int index, int ox, int oy, int depth, Walk& walk) const;
    void drawElement(BlissPainter& p, const std::uint8_t* rec, int ox, int oy, int depth, Walk& walk) const;
    void measureChain(int index, int ox, int oy, BlissBox& box, int depth, Walk& walk) const;
    void measureElement(const std::uint8_t* rec, int ox, int oy, BlissBox& box, int depth, Walk& walk) const;

    const BlissData& data_;
    BlissPens& pens_;
    BlissRenderOptions options_;
};

// Rotates p about c by whole degrees, counter-clockwise with y upwards.
vesk::gfx::Point RotatePoint(vesk::gfx::Point p, vesk::gfx::Point c, int degrees);

}  // namespace bliss
