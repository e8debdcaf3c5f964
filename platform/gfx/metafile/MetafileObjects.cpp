/*
 * Keeps the objects a metafile creates, bounds the work of playing it, and converts its stored
 * data. A creation record fills a slot of the table, later records find it by index, and a
 * deletion gives the slot back. The two budgets note the context's work counters when they are
 * built, so they have to be built before the first record is played; exceeded() then holds the
 * growth since then against a bound taken from the picture's size. The other functions turn
 * bitmaps, UTF-16 text and raw fields into the drawing layer's types.
 */
#include "platform/gfx/metafile/MetafileObjects.h"

#include <algorithm>
#include <limits>

#include "platform/gfx/image/ByteReader.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/Dib.h"

namespace vesk::gfx {

MetaObjectTable::MetaObjectTable(size_t slots) : slots_(slots) {
    // Ascending order is already a heap.
    std::vector<uint32_t> all(slots);
    for (size_t i = 0; i < slots; ++i)
        all[i] = uint32_t(i);
    free_ = decltype(free_)(std::greater<>(), std::move(all));
}

const MetaObject* MetaObjectTable::get(uint32_t index) const {
    if (index >= slots_.size() || slots_[index].kind == MetaObject::Kind::Empty)
        return nullptr;
    return &slots_[index];
}

// Slots filled by put() stay queued, and one that is filled and then removed is queued twice.
// Popping until a slot is really empty copes with both: the first copy takes the slot, the second
// finds it occupied and is dropped.
Status MetaObjectTable::addFirstFree(MetaObject object) {
    while (!free_.empty()) {
        uint32_t i = free_.top();
        free_.pop();
        if (slots_[i].kind == MetaObject::Kind::Empty) {
            slots_[i] = std::move(object);
            return {};
        }
    }
    return Error::badFormat("metafile object table full");
}

Status MetaObjectTable::put(uint32_t index, MetaObject object) {
    if (index == 0 || index >= slots_.size())
        return Error::badFormat("metafile object index out of range");
    // An occupied slot is simply replaced. The queue keeps its entry for this index, which
    // addFirstFree() tests before use.
    slots_[index] = std::move(object);
    return {};
}

Status MetaObjectTable::remove(uint32_t index) {
    if (index >= slots_.size() || slots_[index].kind == MetaObject::Kind::Empty)
        return Error::badFormat("metafile deletes an object that does not exist");
    slots_[index] = MetaObject{};
    free_.push(index);
    return {};
}

BrushPtr BrushFromDib(const Dib& dib) {
    std::vector<COLORREF> px;
    px.reserve(size_t(dib.width()) * size_t(dib.height()));
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            px.push_back(ColorRefFromRgb(dib.pixel(x, y)));
    return Brush::Pattern(dib.width(), dib.height(), std::move(px));
}

ClipBudget::ClipBudget(const DeviceContext& dc, size_t pictureBytes)
    : dc_(dc), start_(dc.ClipWork()), bound_(kFixedRects + kRectsPerByte * uint64_t(pictureBytes)) {}

// Work the context had done before the budget was built is subtracted, so drawing by the caller
// does not count against the picture.
bool ClipBudget::exceeded() const { return dc_.ClipWork() - start_ + own_ > bound_; }

namespace {
constexpr const char* kBudgetDetail = "metafile clipping costs more than its size allows; drawn as far as it got";
}

Error ClipBudget::error() { return Error::unsupported(kBudgetDetail); }

// The detail text is compared as well as the kind, so another Unsupported error, the drawing
// budget's included, is not taken for this one.
bool ClipBudget::isError(const Error& e) { return e.kind == ErrorKind::Unsupported && e.detail == kBudgetDetail; }

bool DrawBudget::exceeded() const { return dc_.DrawWork() - start_ > bound_; }

DrawBudget::DrawBudget(DeviceContext& dc, size_t pictureBytes) : dc_(dc), start_(dc.DrawWork()) {
    const Size size = dc.backend().deviceSize();
    // A negative size has to become 0 before the cast, which would turn it into a huge unsigned
    // number.
    const uint64_t area = uint64_t(std::max(size.cx, 0)) * uint64_t(std::max(size.cy, 0));
    const uint64_t perByte = kWorkPerByte + (area >> kAreaPerByteShift);
    // A surface claimed at the ends of int allows more than 64 bits hold.
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    // Dividing first tests for overflow without causing it. For 1000 bytes on an 800 × 600
    // surface, perByte is 1024 + 480000 / 4 = 121024 and the bound 4194304 + 121024000 =
    // 125218304.
    bound_ = uint64_t(pictureBytes) > (most - kFixedWork) / perByte ? most
                                                                    : kFixedWork + uint64_t(pictureBytes) * perByte;
}

namespace {
constexpr const char* kDrawBudgetDetail = "metafile drawing costs more than its size allows; drawn as far as it got";
}

Error DrawBudget::error() { return Error::unsupported(kDrawBudgetDetail); }

bool DrawBudget::isError(const Error& e) {
    return e.kind == ErrorKind::Unsupported && e.detail == kDrawBudgetDetail;
}

CString Utf16ToCp1252(std::span<const uint8_t> u) {
    std::string utf8;
    // An odd byte at the end is no whole code unit and is left out.
    for (size_t i = 0; i + 1 < u.size(); i += 2) {
        uint32_t c = uint32_t(u[i] | (u[i + 1] << 8));
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < u.size()) {
            uint32_t lo = uint32_t(u[i + 2] | (u[i + 3] << 8));
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600. The extra step of 2 passes over the low half, which would otherwise
                // be encoded again.
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return CString::FromUtf8(utf8);
}

Rect ReadRectL(ByteReader& r)
{
    Rect rc;
    rc.left = r.i32();
    rc.top = r.i32();
    rc.right = r.i32();
    rc.bottom = r.i32();
    return rc;
}

void ReadFontFlags(ByteReader& r, LOGFONT& lf)
{
    lf.lfItalic = r.u8();
    lf.lfUnderline = r.u8();
    lf.lfStrikeOut = r.u8();
    lf.lfCharSet = r.u8();
    lf.lfOutPrecision = r.u8();
    lf.lfClipPrecision = r.u8();
    lf.lfQuality = r.u8();
    lf.lfPitchAndFamily = r.u8();
}

}  // namespace vesk::gfx
