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

// Takes a rectangle (logical units) out of the context's clip.
void ExcludeClip(DeviceContext& dc, const Rect& logical);

// 0x00RRGGBB as files store colours (0x00BBGGRR).
inline COLORREF ColorRefFromRgb(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace vesk::gfx
