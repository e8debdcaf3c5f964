#pragma once
// Internal to the metafile players: the object table that metafile records
// index, and conversions shared by the WMF and EMF players.

#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Pen.h"

namespace vesk::gfx {

class ByteReader;
class DeviceContext;
class Dib;

// One slot of a metafile's object table. A pen, brush or font keeps its
// logical description; the drawable object is made when it is selected
// (the EMF player scales it to the destination first).
struct MetaObject {
    enum class Kind { Empty, Pen, Brush, Font, Palette, Region, Other };
    Kind kind = Kind::Empty;
    LOGPEN pen{};
    BrushPtr brush;   // made at creation (pattern brushes need their bitmap)
    LOGFONT font{};
};

class MetaObjectTable {
public:
    explicit MetaObjectTable(size_t slots);

    size_t size() const { return slots_.size(); }
    // Valid index of an occupied slot, or null.
    const MetaObject* get(uint32_t index) const;
    // WMF objects take the lowest free slot.
    Status addFirstFree(MetaObject object);
    // EMF objects name their slot; slot 0 belongs to the metafile itself.
    Status put(uint32_t index, MetaObject object);
    Status remove(uint32_t index);

private:
    std::vector<MetaObject> slots_;
    // Slots that were free when put here, lowest first; a slot taken since
    // by put() is passed over when it comes up. Finding the lowest free slot
    // by a walk over the table made a file of many objects cost its records
    // times its table.
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> free_;
};

// A pattern brush from a bitmap, top row first.
BrushPtr BrushFromDib(const Dib& dib);

// UTF-16LE code units to Windows-1252 bytes; characters outside it become '?'.
CString Utf16ToCp1252(std::span<const uint8_t> utf16le);

// A rectangle of four 32-bit values (left, top, right, bottom).
Rect ReadRectL(ByteReader& r);
// The eight one-byte fields of a logical font, italic to pitch and family,
// laid out alike in both metafile kinds.
void ReadFontFlags(ByteReader& r, LOGFONT& lf);

// Holds what a picture's clip records cost to a bound linear in the
// picture's size. Most clip records cost their own size, but some cannot be
// bounded so (a region combined with a clip of thousands of rectangles, a
// clip read by a drawing after each edit); without a bound, a picture of a
// megabyte could keep its caller busy for minutes. Past the bound the player
// stops: what is drawn stays, and the caller goes on.
class ClipBudget {
public:
    ClipBudget(const DeviceContext& dc, size_t pictureBytes);
    // Work done by the player itself, in rectangles of regions.
    void add(uint64_t rects) { own_ += rects; }
    bool exceeded() const;
    static Error error();
    static bool isError(const Error& e);

    // Rectangles of region work allowed: a fixed part for small pictures
    // drawn through a caller's clip, and a part per byte of the picture (a
    // region record of n rectangles allows its clip to be read 256 n times).
    static constexpr uint64_t kFixedRects = uint64_t(1) << 18;
    static constexpr uint64_t kRectsPerByte = 16;

private:
    const DeviceContext& dc_;
    uint64_t start_;
    uint64_t bound_;
    uint64_t own_ = 0;
};

// Holds what a picture's drawing costs (DeviceContext::DrawWork) to a bound
// linear in the picture's size and in the surface's area: a record may fill
// the surface, but no ordinary picture draws the surface over thousands of
// times per byte. Shapes cost what they show, yet a picture of many wide
// strokes across a printed page could still keep its caller busy for
// minutes; past the bound the player stops, what is drawn stays.
class DrawBudget {
public:
    DrawBudget(DeviceContext& dc, size_t pictureBytes);
    bool exceeded() const;
    static Error error();
    static bool isError(const Error& e);

    // Work allowed (about one unit per edge, step or eight pixels): a fixed
    // part, a part per byte, and per byte a share of the surface's area.
    static constexpr uint64_t kFixedWork = uint64_t(1) << 22;
    static constexpr uint64_t kWorkPerByte = 1024;
    static constexpr uint64_t kAreaPerByteShift = 2;  // a quarter of the area per byte

private:
    const DeviceContext& dc_;
    uint64_t start_;
    uint64_t bound_;
};

// 0x00RRGGBB as files store colours (0x00BBGGRR).
inline COLORREF ColorRefFromRgb(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace vesk::gfx
