/*
 * Turns drawing-state changes and drawing calls into enhanced-metafile records that can be played
 * back later. The notification methods build records with the local Record helper and append them
 * to records_, raising recordCount_ for each one, since the header written at the end depends on
 * both. Pens, brushes and fonts are written as a create record on first use and afterwards picked
 * by handle, so the order of records is also the order in which objects come into being. bytes()
 * puts a header in front of the collected stream and an end record behind it, and toEmf() parses
 * that result. Nothing is written ahead of time: the header's sizes and counts are worked out only
 * when the bytes are asked for.
 */
#include "platform/gfx/metafile/EmfRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"

namespace vesk::gfx {

namespace {

// Length of the fixed header fields that bytes() writes before the description. It also serves as
// the description's offset, so adding or removing a header field there means changing this number
// too.
constexpr size_t kHeaderSize = 108;
// Handles are 16-bit in the header; past this the recorder reuses the last one.
constexpr uint32_t kMaxHandles = 0xFFFF;

// Decodes UTF-8 by hand into 16-bit units, two bytes each and without a terminator; callers that
// need one add it themselves.
std::vector<uint8_t> utf16(const CString& s) {
    std::vector<uint8_t> out;
    std::string u8 = s.ToUtf8();
    // Windows-1252 text only reaches the basic plane, so no surrogates are needed.
    for (size_t i = 0; i < u8.size();) {
        uint32_t c = uint8_t(u8[i]);
        // The lead byte tells how many continuation bytes follow, and the mask below strips its
        // length bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 gives E9 in
        // hexadecimal.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= 0x3F >> extra;
        ++i;
        for (int k = 0; k < extra && i < u8.size(); ++k, ++i)
            c = (c << 6) | (uint8_t(u8[i]) & 0x3F);
        // A value above FFFF would need two units, so it becomes one question mark. A sequence cut
        // off by the end of the string yields whatever bits were gathered.
        putU16(out, uint16_t(c > 0xFFFF ? '?' : c));
    }
    return out;
}

// A caller's edge kept where the distance between two of them fits an int,
// as the context saturates its own sums.
int blitEdge(int64_t v) {
    // This is 2^30 - 1, so the widest distance, from -kMax to kMax, is 2147483646 and still fits
    // an int.
    constexpr int64_t kMax = 0x3FFFFFFF;
    return int(std::clamp<int64_t>(v, -kMax, kMax));
}

void putRect(std::vector<uint8_t>& out, const Rect& r) {
    putI32(out, r.left);
    putI32(out, r.top);
    putI32(out, r.right);
    putI32(out, r.bottom);
}

void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    // Copying the bytes gives the float's bit pattern without a conversion to an integer value and
    // without breaking the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    putU32(out, bits);
}

// A record under construction; size() patches its length when taken.
class Record {
public:
    // Writes the type and a zero as placeholder for the length, so parameters start at byte 8. The
    // offsets stored inside records count from the type field, not from the parameters.
    explicit Record(uint32_t type) {
        putU32(b_, type);
        putU32(b_, 0);
    }
    std::vector<uint8_t>& body() { return b_; }
    // Pads to a multiple of four, then stores the padded length at byte 4; a record with no
    // parameters is 8 bytes. The buffer is moved out, so a record can be taken only once.
    std::vector<uint8_t> take() {
        while (b_.size() % 4)
            b_.push_back(0);
        uint32_t n = uint32_t(b_.size());
        std::memcpy(b_.data() + 4, &n, 4);
        return std::move(b_);
    }

private:
    std::vector<uint8_t> b_;
};

// Copies a brush's pattern into a 32-bit bitmap. Pixels missing from a short pattern array become
// black, and a bitmap that cannot be created gives an empty Dib.
Dib patternDib(const Brush& brush) {
    auto made = Dib::create(brush.patternWidth(), brush.patternHeight(), 32);
    if (!made.ok())
        return {};
    Dib d = std::move(made).value();
    const auto& px = brush.patternPixels();
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) {
            size_t i = size_t(y) * size_t(d.width()) + size_t(x);
            COLORREF c = i < px.size() ? px[i] : 0;
            // COLORREF keeps red in its low byte while the bitmap takes it in the third, so the
            // ends are swapped: red 0x0000FF becomes 0xFF0000.
            d.setPixel(x, y, (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c));
        }
    return d;
}

// A packed bitmap split into info (header and colour table) and bits.
struct SplitDib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
};
// Relies on the packed form ending with the pixel bits: the last bits().size() bytes are the bits,
// and what comes before them is the header with its colour table. Records need the two apart
// because they store an offset and a size for each.
SplitDib split(const Dib& dib) {
    std::vector<uint8_t> packed = dib.toPacked();
    size_t bitsSize = dib.bits().size();
    SplitDib s;
    s.info.assign(packed.begin(), packed.end() - long(bitsSize));
    s.bits.assign(packed.end() - long(bitsSize), packed.end());
    return s;
}

}  // namespace

EmfRecorder::EmfRecorder(int width, int height, const CString& description)
    : size_{std::max(1, width), std::max(1, height)}, description_(description) {}

EmfRecorder::~EmfRecorder() = default;

// Returns the handle of an object, writing its create record only the first time the object is
// seen. The given record must be complete and have a handle field at byte 8, which is overwritten
// here in a copy.
uint32_t EmfRecorder::handleFor(const std::shared_ptr<const void>& object, const std::vector<uint8_t>& create) {
    auto it = handles_.find(object.get());
    if (it != handles_.end())
        return it->second;
    // nextHandle_ stops at 0xFFFF, which makes 0xFFFE the highest handle given out and keeps the
    // handle count within the header's 16-bit field.
    uint32_t h = nextHandle_ < kMaxHandles ? nextHandle_++ : kMaxHandles - 1;
    // The create record names its handle in its first field.
    std::vector<uint8_t> rec = create;
    std::memcpy(rec.data() + 8, &h, 4);
    records_.insert(records_.end(), rec.begin(), rec.end());
    ++recordCount_;
    handles_[object.get()] = h;
    // The map is keyed by address. Holding a reference stops the address from being freed and
    // taken by a new object, which would then be found under the old object's handle.
    keepAlive_.push_back(object);
    return h;
}

namespace {

// Takes the stream and the counter by reference, so that a select can never be appended without
// being counted.
void appendSelect(std::vector<uint8_t>& out, uint32_t& count, uint32_t handle) {
    Record r(EMR_SELECTOBJECT);
    putU32(r.body(), handle);
    auto b = r.take();
    out.insert(out.end(), b.begin(), b.end());
    ++count;
}

// Compares pointers, not contents: a pen that merely looks like the black stock pen gets its own
// create record. The result is -1 for a null pointer or no match, because 0 is itself a valid
// stock index (WHITE_BRUSH).
template <class Ptr>
int stockIndex(const Ptr& p, std::initializer_list<int> indexes, Ptr (*get)(int)) {
    for (int i : indexes)
        if (p && get(i) == p)
            return i;
    return -1;
}

}  // namespace

// A stock pen is selected by its flagged index and needs no create record or handle. A null pen is
// recorded as the black stock pen.
void EmfRecorder::selectPen(const DcState& st) {
    int stock = stockIndex<PenPtr>(st.pen, {WHITE_PEN, BLACK_PEN, NULL_PEN}, &DeviceContext::GetStockPen);
    if (stock >= 0 || !st.pen) {
        appendSelect(records_, recordCount_, Emf::kStockFlag | uint32_t(stock >= 0 ? stock : BLACK_PEN));
        return;
    }
    Record r(EMR_CREATEPEN);
    putU32(r.body(), 0);  // handle, filled in
    putU32(r.body(), st.pen->logPen().lopnStyle);
    putI32(r.body(), st.pen->width());
    // The record stores the pen width as a point; this is its y half, which GDI ignores.
    putI32(r.body(), 0);
    putU32(r.body(), st.pen->color());
    // handleFor() runs while the arguments are evaluated, before appendSelect() writes anything,
    // so the create record lands in front of the select that refers to it.
    appendSelect(records_, recordCount_, handleFor(st.pen, r.take()));
}

// Takes the brush itself instead of the state, because fills also use it to select a brush for a
// moment and then put the state's own back. A null brush is recorded as the white stock brush.
void EmfRecorder::selectBrush(const BrushPtr& brush) {
    int stock = stockIndex<BrushPtr>(brush, {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH},
                                     &DeviceContext::GetStockBrush);
    if (stock >= 0 || !brush) {
        appendSelect(records_, recordCount_, Emf::kStockFlag | uint32_t(stock >= 0 ? stock : WHITE_BRUSH));
        return;
    }
    std::vector<uint8_t> create;
    if (brush->patternWidth() > 0 && brush->patternHeight() > 0) {
        Dib d = patternDib(*brush);
        SplitDib s = split(d);
        Record r(EMR_CREATEDIBPATTERNBRUSHPT);
        putU32(r.body(), 0);  // handle
        putU32(r.body(), 0);  // colours are RGB
        // Eight bytes of type and length plus six 4-byte fields make 32, where the bitmap info
        // begins. With 40 bytes of info, the bits would start at 72. Another field in front would
        // have to raise this number.
        uint32_t offBmi = 32;
        putU32(r.body(), offBmi);
        putU32(r.body(), uint32_t(s.info.size()));
        putU32(r.body(), offBmi + uint32_t(s.info.size()));
        putU32(r.body(), uint32_t(s.bits.size()));
        r.body().insert(r.body().end(), s.info.begin(), s.info.end());
        r.body().insert(r.body().end(), s.bits.begin(), s.bits.end());
        create = r.take();
    } else {
        Record r(EMR_CREATEBRUSHINDIRECT);
        putU32(r.body(), 0);  // handle
        putU32(r.body(), brush->logBrush().lbStyle);
        putU32(r.body(), brush->color());
        putU32(r.body(), uint32_t(brush->logBrush().lbHatch));
        create = r.take();
    }
    // The create record is built on each call, but handleFor() drops it when the brush already has
    // a handle, so repeated use adds only a select.
    appendSelect(records_, recordCount_, handleFor(brush, create));
}

void EmfRecorder::selectFont(const DcState& st) {
    int stock = stockIndex<FontPtr>(st.font, {SYSTEM_FONT, DEFAULT_GUI_FONT}, &DeviceContext::GetStockFont);
    if (stock >= 0 || !st.font) {
        appendSelect(records_, recordCount_, Emf::kStockFlag | uint32_t(stock >= 0 ? stock : SYSTEM_FONT));
        return;
    }
    const LOGFONT& lf = st.font->logFont();
    Record r(EMR_EXTCREATEFONTINDIRECTW);
    auto& b = r.body();
    putU32(b, 0);  // handle
    putI32(b, lf.lfHeight);
    putI32(b, lf.lfWidth);
    putI32(b, lf.lfEscapement);
    putI32(b, lf.lfOrientation);
    putI32(b, lf.lfWeight);
    b.insert(b.end(), {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                       lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily});
    std::vector<uint8_t> face = utf16(CString(lf.lfFaceName));
    // The face name field is fixed at 32 units, or 64 bytes: shorter names are filled with zeros
    // and longer ones cut.
    face.resize(64, 0);
    face[62] = face[63] = 0;  // always terminated
    b.insert(b.end(), face.begin(), face.end());
    appendSelect(records_, recordCount_, handleFor(st.font, r.take()));
}

// The mode goes first because GDI honours window and viewport extents only in the isotropic and
// anisotropic modes. Writing isotropic as anisotropic also keeps the player from adjusting the
// viewport extents a second time.
void EmfRecorder::writeMapping(const DcState& st) {
    const Mapping& m = st.map;
    auto add = [&](uint32_t type, int a, int b) {
        Record r(type);
        putI32(r.body(), a);
        putI32(r.body(), b);
        auto v = r.take();
        records_.insert(records_.end(), v.begin(), v.end());
        ++recordCount_;
    };
    // Every mode but text is written as explicit extents, so that the player
    // needs no knowledge of our device's resolution.
    bool text = m.mode == MM_TEXT;
    Record mode(EMR_SETMAPMODE);
    putU32(mode.body(), text ? MM_TEXT : MM_ANISOTROPIC);
    auto v = mode.take();
    records_.insert(records_.end(), v.begin(), v.end());
    ++recordCount_;
    // Text mode maps one unit to one pixel, so it has no extents to write; its origins can still
    // move and are written below in both cases.
    if (!text) {
        add(EMR_SETWINDOWEXTEX, m.windowExt.cx, m.windowExt.cy);
        add(EMR_SETVIEWPORTEXTEX, m.viewportExt.cx, m.viewportExt.cy);
    }
    add(EMR_SETWINDOWORGEX, m.windowOrg.x, m.windowOrg.y);
    add(EMR_SETVIEWPORTORGEX, m.viewportOrg.x, m.viewportOrg.y);
}

// Writes the new value of one state item as a record, reading it from the state passed in. The
// player applies records in order, so a change must be reported before the drawing that depends on
// it.
void EmfRecorder::stateChanged(const DcState& st, DcItem item) {
    auto one = [&](uint32_t type, uint32_t value) {
        Record r(type);
        putU32(r.body(), value);
        auto v = r.take();
        records_.insert(records_.end(), v.begin(), v.end());
        ++recordCount_;
    };
    switch (item) {
    case DcItem::Mapping: writeMapping(st); break;
    case DcItem::Pen: selectPen(st); break;
    case DcItem::Brush: selectBrush(st.brush); break;
    case DcItem::Font: selectFont(st); break;
    case DcItem::TextColor: one(EMR_SETTEXTCOLOR, st.textColor); break;
    case DcItem::BkColor: one(EMR_SETBKCOLOR, st.bkColor); break;
    case DcItem::BkMode: one(EMR_SETBKMODE, uint32_t(st.bkMode)); break;
    case DcItem::Rop2: one(EMR_SETROP2, uint32_t(st.rop2)); break;
    case DcItem::ArcDirection: one(EMR_SETARCDIRECTION, uint32_t(st.arcDirection)); break;
    case DcItem::PolyFillMode: one(EMR_SETPOLYFILLMODE, uint32_t(st.polyFillMode)); break;
    case DcItem::TextAlign: one(EMR_SETTEXTALIGN, st.textAlign); break;
    case DcItem::StretchBltMode: one(EMR_SETSTRETCHBLTMODE, uint32_t(st.stretchBltMode)); break;
    case DcItem::BrushOrg: {
        Record r(EMR_SETBRUSHORGEX);
        putI32(r.body(), st.brushOrg.x);
        putI32(r.body(), st.brushOrg.y);
        auto v = r.take();
        records_.insert(records_.end(), v.begin(), v.end());
        ++recordCount_;
        break;
    }
    case DcItem::Clip: {
        // The clip is a device region: written as its rectangles, or as no
        // region when clipping ends.
        Record r(EMR_EXTSELECTCLIPRGN);
        std::vector<Rect> rects;
        Rect bound{};
        if (st.clip) {
            // Each span of each band becomes one rectangle, and the bounding box is then grown
            // over all of them.
            for (const Region::Band& band : st.clip->bands())
                for (const Region::Span& sp : band.spans)
                    rects.push_back({sp.x0, band.y0, sp.x1, band.y1});
            if (rects.empty()) {
                // An empty clip region still clips everything away.
                rects.push_back({0, 0, 0, 0});
            }
            bound = rects.front();
            for (const Rect& rc : rects)
                bound = {std::min(bound.left, rc.left), std::min(bound.top, rc.top), std::max(bound.right, rc.right),
                         std::max(bound.bottom, rc.bottom)};
        }
        // The region data is a 32-byte header plus 16 bytes per rectangle: two rectangles give 64.
        // A size of 0 means no clip at all, which is why an empty region is written as one zero
        // rectangle, with size 48.
        uint32_t cb = st.clip ? uint32_t(32 + rects.size() * 16) : 0;
        putU32(r.body(), cb);
        putU32(r.body(), RGN_COPY);
        if (st.clip) {
            putU32(r.body(), 32);
            putU32(r.body(), 1);  // rectangles
            putU32(r.body(), uint32_t(rects.size()));
            putU32(r.body(), uint32_t(rects.size() * 16));
            putRect(r.body(), bound);
            for (const Rect& rc : rects)
                putRect(r.body(), rc);
        }
        auto v = r.take();
        records_.insert(records_.end(), v.begin(), v.end());
        ++recordCount_;
        break;
    }
    }
}

// The save level is left out, since restores are recorded relative to the current level.
void EmfRecorder::saved(const DcState&, int) {
    Record r(EMR_SAVEDC);
    auto v = r.take();
    records_.insert(records_.end(), v.begin(), v.end());
    ++recordCount_;
}

void EmfRecorder::restored(const DcState&, int levelsDropped) {
    if (levelsDropped <= 0)
        return;
    Record r(EMR_RESTOREDC);
    // RestoreDC reads a negative number as a count back from the current state: dropping two
    // levels is written as -2. Zero is not a valid argument, hence the early return above.
    putI32(r.body(), -levelsDropped);
    auto v = r.take();
    records_.insert(records_.end(), v.begin(), v.end());
    ++recordCount_;
}

// Records a blit without a source bitmap, which fills the rectangle using the selected brush, the
// destination or both, as the raster operation says. A caller that wants a particular brush must
// select it first.
void EmfRecorder::patBlt(const Rect& rc, DWORD rop) {
    Record r(EMR_BITBLT);
    auto& b = r.body();
    // The bounds are given as the whole picture instead of being computed per drawing. They
    // include their last row and column, so a 100 by 50 picture has 0, 0, 99, 49.
    putRect(b, {0, 0, size_.cx - 1, size_.cy - 1});
    // A caller's rectangle may span all of int; the record holds its size,
    // so the edges are kept where their distance fits.
    const int left = blitEdge(rc.left), top = blitEdge(rc.top);
    putI32(b, left);
    putI32(b, top);
    // Both edges are clamped before the subtraction. For a rectangle spanning all of int, the
    // width is 1073741823 - (-1073741823) = 2147483646, where the raw edges would overflow. A
    // mirrored rectangle keeps its negative size.
    putI32(b, blitEdge(rc.right) - left);
    putI32(b, blitEdge(rc.bottom) - top);
    putU32(b, rop);
    putI32(b, 0);
    putI32(b, 0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        putFloat(b, f);
    putU32(b, 0);  // source background
    putU32(b, 0);  // usage
    for (int i = 0; i < 4; ++i)
        putU32(b, 0);  // no source bitmap
    auto v = r.take();
    records_.insert(records_.end(), v.begin(), v.end());
    ++recordCount_;
}

// Translates one drawing call into one or more records. The state is needed where the call leaves
// something out, such as the position of a move, and to select the current brush again after a
// fill with another one.
void EmfRecorder::draw(const DcState& st, const DrawCall& c) {
    auto emit = [&](Record& r) {
        auto v = r.take();
        records_.insert(records_.end(), v.begin(), v.end());
        ++recordCount_;
    };
    auto simple = [&](uint32_t type) {
        Record r(type);
        emit(r);
    };
    auto withBounds = [&](uint32_t type) {
        Record r(type);
        putRect(r.body(), {0, 0, size_.cx - 1, size_.cy - 1});
        emit(r);
    };
    // Shared layout of the simple point lists: bounds, count, then 32-bit coordinates. That is 28
    // bytes plus 8 per point, so a triangle takes 52.
    auto points = [&](uint32_t type, const std::vector<Point>& pts) {
        Record r(type);
        putRect(r.body(), {0, 0, size_.cx - 1, size_.cy - 1});
        putU32(r.body(), uint32_t(pts.size()));
        for (const Point& p : pts) {
            putI32(r.body(), p.x);
            putI32(r.body(), p.y);
        }
        emit(r);
    };
    auto arc = [&](uint32_t type) {
        Record r(type);
        putRect(r.body(), c.rect);
        // The record has room for exactly two points, the start and end of the arc; a missing one
        // is written as 0, 0 so that the size stays the same.
        for (size_t i = 0; i < 2; ++i) {
            Point p = i < c.points.size() ? c.points[i] : Point{};
            putI32(r.body(), p.x);
            putI32(r.body(), p.y);
        }
        emit(r);
    };
    switch (c.op) {
    case DrawOp::Rectangle:
    case DrawOp::Ellipse: {
        Record r(c.op == DrawOp::Rectangle ? EMR_RECTANGLE : EMR_ELLIPSE);
        putRect(r.body(), c.rect);
        emit(r);
        break;
    }
    case DrawOp::RoundRect: {
        Record r(EMR_ROUNDRECT);
        putRect(r.body(), c.rect);
        putI32(r.body(), c.corner.cx);
        putI32(r.body(), c.corner.cy);
        emit(r);
        break;
    }
    case DrawOp::Arc: arc(EMR_ARC); break;
    case DrawOp::Chord: arc(EMR_CHORD); break;
    case DrawOp::Pie: arc(EMR_PIE); break;
    case DrawOp::MoveTo:
    case DrawOp::LineTo: {
        Record r(c.op == DrawOp::MoveTo ? EMR_MOVETOEX : EMR_LINETO);
        Point p = c.points.empty() ? st.currentPos : c.points[0];
        putI32(r.body(), p.x);
        putI32(r.body(), p.y);
        emit(r);
        break;
    }
    case DrawOp::Polyline: points(EMR_POLYLINE, c.points); break;
    case DrawOp::Polygon: points(EMR_POLYGON, c.points); break;
    case DrawOp::PolyBezier: points(EMR_POLYBEZIER, c.points); break;
    case DrawOp::PolyBezierTo: points(EMR_POLYBEZIERTO, c.points); break;
    case DrawOp::PolyPolygon: {
        Record r(EMR_POLYPOLYGON);
        putRect(r.body(), {0, 0, size_.cx - 1, size_.cy - 1});
        putU32(r.body(), uint32_t(c.counts.size()));
        putU32(r.body(), uint32_t(c.points.size()));
        // The counts cut the single point list into polygons, so they must add up to the number of
        // points: counts of 3 and 4 go with seven points.
        for (int n : c.counts)
            putU32(r.body(), uint32_t(n));
        for (const Point& p : c.points) {
            putI32(r.body(), p.x);
            putI32(r.body(), p.y);
        }
        emit(r);
        break;
    }
    case DrawOp::BeginPath: simple(EMR_BEGINPATH); break;
    case DrawOp::EndPath: simple(EMR_ENDPATH); break;
    case DrawOp::CloseFigure: simple(EMR_CLOSEFIGURE); break;
    case DrawOp::AbortPath: simple(EMR_ABORTPATH); break;
    case DrawOp::StrokePath: withBounds(EMR_STROKEPATH); break;
    case DrawOp::FillPath: withBounds(EMR_FILLPATH); break;
    case DrawOp::StrokeAndFillPath: withBounds(EMR_STROKEANDFILLPATH); break;
    case DrawOp::FillRect:
        // A fill with another brush: select it for one pattern copy.
        selectBrush(c.brush);
        patBlt(c.rect, PATCOPY);
        // Playback has to continue with the brush the state names, or later shapes would be filled
        // with this call's brush.
        selectBrush(st.brush);
        break;
    case DrawOp::FrameRect: {
        // One device pixel wide, whatever the mapping.
        Rect r = c.rect;
        // At least one logical unit, so that a strip does not vanish when a device pixel rounds to
        // zero units.
        int w = std::max(1, st.map.widthToLogical(1));
        int h = std::max(1, st.map.heightToLogical(1));
        // The signs make the strips grow inward even when the rectangle is given with its edges
        // swapped.
        int sx = r.right >= r.left ? 1 : -1;
        int sy = r.bottom >= r.top ? 1 : -1;
        selectBrush(c.brush);
        // Four strips, in the order top, bottom, left, right. For 10, 10, 50, 30 at one unit per
        // pixel they cover rows 10 to 11 and 29 to 30, then columns 10 to 11 and 49 to 50. The
        // corners are painted twice, which does not show with PATCOPY. The sums use 64 bits so
        // that edges near the limits of int do not wrap.
        patBlt({r.left, r.top, r.right, blitEdge(int64_t(r.top) + sy * h)}, PATCOPY);
        patBlt({r.left, blitEdge(int64_t(r.bottom) - sy * h), r.right, r.bottom}, PATCOPY);
        patBlt({r.left, r.top, blitEdge(int64_t(r.left) + sx * w), r.bottom}, PATCOPY);
        patBlt({blitEdge(int64_t(r.right) - sx * w), r.top, r.right, r.bottom}, PATCOPY);
        selectBrush(st.brush);
        break;
    }
    case DrawOp::InvertRect: patBlt(c.rect, DSTINVERT); break;
    case DrawOp::PatBlt: patBlt(c.rect, c.rop); break;
    case DrawOp::SetPixel: {
        Record r(EMR_SETPIXELV);
        Point p = c.points.empty() ? Point{} : c.points[0];
        putI32(r.body(), p.x);
        putI32(r.body(), p.y);
        putU32(r.body(), c.color);
        emit(r);
        break;
    }
    case DrawOp::FloodFill: {
        Record r(EMR_EXTFLOODFILL);
        Point p = c.points.empty() ? Point{} : c.points[0];
        putI32(r.body(), p.x);
        putI32(r.body(), p.y);
        putU32(r.body(), c.color);
        putU32(r.body(), uint32_t(c.mode));
        emit(r);
        break;
    }
    case DrawOp::TextOut: {
        std::vector<uint8_t> text = utf16(CString(c.text));
        // Counts 16-bit units, not the bytes of the original string; the spacing array must match
        // this number.
        uint32_t chars = uint32_t(text.size() / 2);
        Record r(EMR_EXTTEXTOUTW);
        auto& b = r.body();
        putRect(b, {0, 0, size_.cx - 1, size_.cy - 1});
        putU32(b, 1);  // compatible graphics mode
        putFloat(b, 1.0f);
        putFloat(b, 1.0f);
        Point p = c.points.empty() ? Point{} : c.points[0];
        putI32(b, p.x);
        putI32(b, p.y);
        putU32(b, chars);
        // Fixed part: 8 header + 16 bounds + 12 + 8 + 4 + 4 + 4 + 16 + 4 = 76 bytes.
        uint32_t offString = 76;
        // The spacing array has to start on a 4-byte boundary. For three characters, the 6 text
        // bytes are rounded to 8 and the array starts at 84; the padding loop below must agree
        // with this.
        uint32_t textBytes = uint32_t((text.size() + 3) / 4 * 4);
        putU32(b, offString);
        putU32(b, c.options);
        putRect(b, c.rect);
        // The spacing is used only if it covers every character. Otherwise it is dropped whole and
        // its offset is written as 0.
        bool withDx = !c.dx.empty() && c.dx.size() >= chars;
        putU32(b, withDx ? offString + textBytes : 0);
        b.insert(b.end(), text.begin(), text.end());
        while (b.size() % 4)
            b.push_back(0);
        if (withDx)
            for (uint32_t i = 0; i < chars; ++i)
                putI32(b, c.dx[i]);
        emit(r);
        break;
    }
    case DrawOp::StretchDib: {
        if (!c.dib)
            break;
        const Dib& d = *c.dib;
        SplitDib s = split(d);
        Rect src = c.source;
        int wSrc = src.right - src.left, hSrc = src.bottom - src.top;
        // Stored source rectangles of bottom-up bitmaps count from the bottom row.
        int ySrc = d.topDown() ? src.top : d.height() - (src.top + hSrc);
        Record r(EMR_STRETCHDIBITS);
        auto& b = r.body();
        putRect(b, {0, 0, size_.cx - 1, size_.cy - 1});
        putI32(b, c.rect.left);
        putI32(b, c.rect.top);
        putI32(b, src.left);
        putI32(b, ySrc);
        putI32(b, wSrc);
        putI32(b, hSrc);
        // Eight bytes of type and length, 16 of bounds and fourteen 4-byte fields make 80. The
        // destination size comes last among them, apart from its position.
        uint32_t offBmi = 80;
        putU32(b, offBmi);
        putU32(b, uint32_t(s.info.size()));
        putU32(b, offBmi + uint32_t(s.info.size()));
        putU32(b, uint32_t(s.bits.size()));
        putU32(b, 0);  // colours are RGB
        putU32(b, c.rop);
        putI32(b, c.rect.right - c.rect.left);
        putI32(b, c.rect.bottom - c.rect.top);
        b.insert(b.end(), s.info.begin(), s.info.end());
        b.insert(b.end(), s.bits.begin(), s.bits.end());
        emit(r);
        break;
    }
    case DrawOp::FillRegion: {
        if (!c.region)
            break;
        // The brush is selected once for the whole region, then each span of each band is recorded
        // as its own blit.
        selectBrush(c.brush);
        for (const Region::Band& band : c.region->bands())
            for (const Region::Span& sp : band.spans)
                patBlt({sp.x0, band.y0, sp.x1, band.y1}, PATCOPY);
        selectBrush(st.brush);
        break;
    }
    }
}

// Builds the complete file image afresh and leaves the recorder unchanged, so recording can go on
// afterwards and the bytes can be asked for again.
std::vector<uint8_t> EmfRecorder::bytes() const {
    std::vector<uint8_t> out;
    std::vector<uint8_t> desc;
    if (!description_.IsEmpty()) {
        desc = utf16(description_);
        putU16(desc, 0);
        putU16(desc, 0);  // the description ends with two terminators
    }
    // The description is padded to four bytes so that the first record stays aligned. "abc" takes
    // 6 bytes plus 4 of terminators, rounded to 12, for a header of 120.
    size_t headerSize = kHeaderSize + (desc.size() + 3) / 4 * 4;
    // 96 pixels per inch: millimetres rounded, and the frame set so that it
    // spans exactly the picture's pixels on that reference device.
    int mmX = std::max(1, int(std::lround(size_.cx * 25.4 / 96.0)));
    int mmY = std::max(1, int(std::lround(size_.cy * 25.4 / 96.0)));
    uint32_t total = uint32_t(headerSize + records_.size() + 20);
    putU32(out, EMR_HEADER);
    putU32(out, uint32_t(headerSize));
    putRect(out, {0, 0, size_.cx - 1, size_.cy - 1});
    putRect(out, {0, 0, mmX * 100, mmY * 100});
    putU32(out, EmfHeader::kSignature);
    putU32(out, 0x10000);
    putU32(out, total);
    // The header and the end record count as records too, but are not in recordCount_.
    putU32(out, recordCount_ + 2);
    // nextHandle_ is one past the highest handle given out, which makes it the size of the handle
    // table a player needs.
    putU16(out, uint16_t(std::min<uint32_t>(nextHandle_, kMaxHandles)));
    putU16(out, 0);
    // Counted in 16-bit units, with both terminators included.
    putU32(out, uint32_t(desc.size() / 2));
    putU32(out, desc.empty() ? 0 : uint32_t(kHeaderSize));
    putU32(out, 0);  // palette entries
    putI32(out, size_.cx);
    putI32(out, size_.cy);
    putI32(out, mmX);
    putI32(out, mmY);
    putU32(out, 0);  // pixel format size
    putU32(out, 0);  // pixel format offset
    putU32(out, 0);  // not OpenGL
    putU32(out, uint32_t(mmX * 1000));
    putU32(out, uint32_t(mmY * 1000));
    out.insert(out.end(), desc.begin(), desc.end());
    while (out.size() % 4)
        out.push_back(0);
    out.insert(out.end(), records_.begin(), records_.end());
    // The end record: no palette, its offset, and its own size last.
    putU32(out, EMR_EOF);
    putU32(out, 20);
    putU32(out, 0);
    putU32(out, 16);
    putU32(out, 20);
    return out;
}

// Goes through the byte form, so the caller gets the metafile as a reader of the saved file would,
// or the parser's error.
Result<Emf> EmfRecorder::toEmf() const { return Emf::fromBytes(bytes()); }

}  // namespace vesk::gfx
