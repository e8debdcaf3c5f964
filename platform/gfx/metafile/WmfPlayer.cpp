/*
 * Replays a Windows metafile on a device context, turning its framed records into drawing calls.
 * PlayMetaFile() builds a WmfPlayback, whose run() hands the records one by one to play(), where a
 * ByteReader over the parameters supplies the values. Creation records fill the object table that
 * select and delete records index, so records have to be played in file order. The first malformed
 * record or an exhausted budget ends playback, and what was drawn by then stays.
 */
#include "platform/gfx/metafile/WmfPlayer.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/gfx/metafile/Wmf.h"

namespace vesk::gfx {

namespace {

// Function numbers of the records we play.
enum : uint16_t {
    kSaveDC = 0x001E,
    kRealizePalette = 0x0035,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kRestoreDC = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kSelectPalette = 0x0234,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kFloodFill = 0x0419,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kExtFloodFill = 0x0548,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kDibCreatePatternBrush = 0x0142,
    kStretchDib = 0x0F43,
};

// A text record stores a rectangle when either of these bits is set; reading it at the wrong time
// would shift the string that follows.
constexpr unsigned kEtoOptionsWithRect = ETO_OPAQUE | ETO_CLIPPED;
// A record's size (32 bits) and function (16 bits) before its parameters.
constexpr size_t kRecordHead = 6;

// The state of one playback: the target context, the metafile and the objects created so far. The
// context and the metafile are held by reference and must outlive it. A second run() would start
// with the objects left by the first, so one is built per playback.
class WmfPlayback {
public:
    WmfPlayback(DeviceContext& dc, const Wmf& wmf) : dc_(dc), wmf_(wmf), objects_(size_t(wmf.objectCount())) {}

    Status run() {
        int startDepth = dc_.SaveDepth();
        Status result;
        const std::vector<WmfRecord> records = wmf_.records();
        // The budgets grow with the bytes of the records that will be played. The file's header,
        // its end record and anything after that add nothing to the allowance.
        size_t bytes = 0;
        for (const WmfRecord& rec : records)
            bytes += kRecordHead + rec.params.size();
        // Both budgets read the context's work counters here, so they are built before the first
        // record is played.
        ClipBudget budget(dc_, bytes);
        DrawBudget drawBudget(dc_, bytes);
        // The budgets are tested before a record, not during it: a record that passes the bound is
        // still finished, and the next one is not begun. A failing record leaves the loop rather
        // than the method, so that the saves below are still undone.
        for (const WmfRecord& rec : records) {
            if (budget.exceeded()) {
                result = budget.stop();
                break;
            }
            if (drawBudget.exceeded()) {
                result = drawBudget.stop();
                break;
            }
            result = play(rec);
            if (!result.ok())
                break;
        }
        // Leave the context as deep as it was given.
        if (dc_.SaveDepth() > startDepth)
            (void)dc_.RestoreDC(startDepth - dc_.SaveDepth());
        return result;
    }

private:
    static Status shortRecord() { return Error::badFormat("metafile record too short"); }

    // Reads the one value of a simple state record and passes it to the setter. The test comes
    // before the call, so a record cut short changes nothing in the context.
    template <class F>
    Status withU16(ByteReader& r, F apply) {
        uint16_t v = r.u16();
        if (r.failed())
            return shortRecord();
        apply(v);
        return {};
    }
    template <class F>
    Status withU32(ByteReader& r, F apply) {
        uint32_t v = r.u32();
        if (r.failed())
            return shortRecord();
        apply(v);
        return {};
    }

    Point point(ByteReader& r) {
        // Points are stored y first in most records.
        int y = r.i16();
        // The two reads are separate statements because their order is the file's order; putting
        // them straight into the braces would swap the coordinates.
        int x = r.i16();
        return {x, y};
    }
    // Rectangles in these records are stored back to front: bottom, right, top, left. The caller
    // tests failed() before it uses the result. The rectangle of a text record runs the other way
    // and is not read here.
    Rect rectBRTL(ByteReader& r) {
        Rect rc;
        rc.bottom = r.i16();
        rc.right = r.i16();
        rc.top = r.i16();
        rc.left = r.i16();
        return rc;
    }
    // Count, then that many x,y pairs; the count is checked against the record.
    Result<std::vector<Point>> points(ByteReader& r, size_t count) {
        // A point takes 4 bytes, so 10 bytes left allow 2 points. Dividing the bytes left, rather
        // than multiplying the count, cannot overflow, and testing before the vector is made keeps
        // a false count from allocating memory.
        if (count > r.remaining() / 4)
            return Error::badFormat("metafile point count exceeds its record");
        std::vector<Point> pts(count);
        for (auto& p : pts) {
            p.x = r.i16();
            p.y = r.i16();
        }
        return pts;
    }

    // Makes the drawable pen or font from its stored description at each selection, while a brush
    // was already made by its creation record. When no object could be made, the context keeps the
    // one it has and playback goes on. An empty or out-of-range slot is an error that ends it.
    Status select(uint32_t index) {
        const MetaObject* o = objects_.get(index);
        if (!o)
            return Error::badFormat("metafile selects an object that does not exist");
        switch (o->kind) {
        case MetaObject::Kind::Pen:
            if (auto p = CreatePenIndirect(o->pen))
                dc_.SelectObject(p);
            break;
        case MetaObject::Kind::Brush:
            if (o->brush)
                dc_.SelectObject(o->brush);
            break;
        case MetaObject::Kind::Font:
            if (auto f = CreateFontIndirect(o->font))
                dc_.SelectObject(f);
            break;
        default:
            // Palettes and regions select without effect on a true-colour surface.
            break;
        }
        return {};
    }

    // Plays the three bitmap records, whose parameters differ in front but end alike: raster
    // operation, a source part, the destination, then the packed bitmap. The bit blit has a source
    // origin but no source size. The reads have to follow this order, since the bitmap is taken
    // from wherever the reader stands afterwards.
    Status playDib(uint16_t function, ByteReader& r, size_t paramWords) {
        DWORD rop = r.u32();
        int xSrc = 0, ySrc = 0, wSrc = 0, hSrc = 0;
        DibColorUse use = DibColorUse::RgbColors;
        if (function == kStretchDib) {
            use = r.u16() == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors;
            hSrc = r.i16();
            wSrc = r.i16();
            ySrc = r.i16();
            xSrc = r.i16();
        } else if (function == kDibStretchBlt) {
            hSrc = r.i16();
            wSrc = r.i16();
            ySrc = r.i16();
            xSrc = r.i16();
        } else {
            ySrc = r.i16();
            xSrc = r.i16();
        }
        // The bitmap-less forms (a pattern fill) carry one reserved word here
        // and are known by their length: 8 words for a bit blit, 10 for a stretch.
        bool noBitmap = function != kStretchDib && paramWords == (function == kDibBitBlt ? 9u : 11u);
        // A bit blit without a bitmap has 2 words of raster operation, 2 of source origin, the
        // reserved word and 4 of destination, 9 in all; the stretch has 2 more for the source
        // size, 11. Unless the reserved word is skipped, each destination value is read one word
        // early.
        if (noBitmap)
            r.u16();
        int hDest = r.i16();
        int wDest = r.i16();
        int yDest = r.i16();
        int xDest = r.i16();
        if (r.failed())
            return shortRecord();
        // A bit blit does not scale, so its source is as large as its destination.
        if (function == kDibBitBlt) {
            wSrc = wDest;
            hSrc = hDest;
        }
        if (noBitmap) {
            dc_.PatBlt(xDest, yDest, wDest, hDest, rop);
            return {};
        }
        // The bitmap is whatever follows the parameters. The test for a short record above has to
        // come first, so that the position is known to lie inside the data.
        auto dib = Dib::fromPacked(r.data().subspan(r.position()), use);
        if (!dib.ok())
            return std::move(dib).takeError();
        // The source rectangle of a bottom-up bitmap is counted from its bottom row.
        int top = dib->topDown() ? ySrc : dib->height() - (ySrc + hSrc);
        dc_.StretchDIBits(xDest, yDest, wDest, hDest, xSrc, top, wSrc, hSrc, *dib, rop);
        return {};
    }

    // Plays one record. Parameters are read and tested before the context or the object table is
    // touched, so a short record is refused without a partial effect. An error returned here ends
    // the whole playback, while a record that is merely not supported returns success.
    Status play(const WmfRecord& rec) {
        ByteReader r(rec.params);
        switch (rec.function) {
        case kSaveDC:
            dc_.SaveDC();
            return {};
        case kRestoreDC: {
            int level = r.i16();
            if (r.failed())
                return shortRecord();
            // Only saves made by this metafile can be undone by it.
            if (level < 0 && dc_.SaveDepth() + level >= savedBase())
                (void)dc_.RestoreDC(level);
            return {};
        }
        case kSetBkMode: return withU16(r, [&](uint16_t v) { dc_.SetBkMode(v); });
        case kSetMapMode: return withU16(r, [&](uint16_t v) { dc_.SetMapMode(v); });
        case kSetRop2: return withU16(r, [&](uint16_t v) { dc_.SetROP2(v); });
        case kSetPolyFillMode: return withU16(r, [&](uint16_t v) { dc_.SetPolyFillMode(v); });
        case kSetStretchBltMode: return withU16(r, [&](uint16_t v) { dc_.SetStretchBltMode(v); });
        case kSetTextAlign: return withU16(r, [&](uint16_t v) { dc_.SetTextAlign(v); });
        // The mask leaves the three colour bytes; in a COLORREF the top byte can mark a palette
        // reference instead of a plain colour.
        case kSetBkColor: return withU32(r, [&](uint32_t v) { dc_.SetBkColor(v & 0xFFFFFF); });
        case kSetTextColor: return withU32(r, [&](uint32_t v) { dc_.SetTextColor(v & 0xFFFFFF); });
        case kSetWindowOrg: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.SetWindowOrg(p); break; }
        case kSetWindowExt: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.SetWindowExt(p.x, p.y); break; }
        case kSetViewportOrg: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.SetViewportOrg(p); break; }
        case kSetViewportExt: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.SetViewportExt(p.x, p.y); break; }
        case kOffsetWindowOrg: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.OffsetWindowOrg(p.x, p.y); break; }
        case kOffsetViewportOrg: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.OffsetViewportOrg(p.x, p.y); break; }
        case kMoveTo: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.MoveTo(p); break; }
        case kLineTo: { Point p = point(r); if (r.failed()) return shortRecord(); dc_.LineTo(p); break; }
        case kSelectObject: {
            uint16_t i = r.u16();
            if (r.failed())
                return shortRecord();
            return select(i);
        }
        case kSelectPalette: {
            uint16_t i = r.u16();
            if (r.failed())
                return shortRecord();
            // The slot need only be occupied; its kind is not tested, and nothing is selected.
            if (!objects_.get(i))
                return Error::badFormat("metafile selects a palette that does not exist");
            return {};
        }
        case kRealizePalette:
            return {};
        case kDeleteObject: {
            uint16_t i = r.u16();
            if (r.failed())
                return shortRecord();
            // This empties the table slot and leaves the context alone. The slot can then be taken
            // by the next creation record if no lower one is free, which is what later indexes in
            // the file count on.
            return objects_.remove(i);
        }
        case kCreatePenIndirect: {
            MetaObject o;
            o.kind = MetaObject::Kind::Pen;
            o.pen.lopnStyle = r.u16();
            o.pen.lopnWidth.x = r.i16();
            o.pen.lopnWidth.y = r.i16();
            o.pen.lopnColor = r.u32() & 0xFFFFFF;
            if (r.failed())
                return shortRecord();
            // Just the description is stored; select() makes the pen from it.
            return objects_.addFirstFree(std::move(o));
        }
        case kCreateBrushIndirect: {
            LOGBRUSH lb;
            lb.lbStyle = r.u16();
            lb.lbColor = r.u32() & 0xFFFFFF;
            lb.lbHatch = r.u16();
            if (r.failed())
                return shortRecord();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            // The slot is taken even if no brush comes back, so that the numbering of later
            // objects holds; select() tests for that case.
            o.brush = CreateBrushIndirect(lb);
            return objects_.addFirstFree(std::move(o));
        }
        case kDibCreatePatternBrush: {
            // The style word is read just to reach the usage word, which tells how the bitmap's
            // colour table is to be understood.
            r.u16();  // style
            uint16_t usage = r.u16();
            if (r.failed())
                return shortRecord();
            auto dib = Dib::fromPacked(r.data().subspan(r.position()),
                                       usage == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors);
            // A bitmap that cannot be read ends playback; no slot is filled for it.
            if (!dib.ok())
                return std::move(dib).takeError();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            o.brush = BrushFromDib(*dib);
            return objects_.addFirstFree(std::move(o));
        }
        case kCreateFontIndirect: {
            MetaObject o;
            o.kind = MetaObject::Kind::Font;
            LOGFONT& lf = o.font;
            lf.lfHeight = r.i16();
            lf.lfWidth = r.i16();
            lf.lfEscapement = r.i16();
            lf.lfOrientation = r.i16();
            lf.lfWeight = r.i16();
            ReadFontFlags(r, lf);
            // Tested here because the face name may have any length, even none, while the 18 bytes
            // before it are required.
            if (r.failed())
                return shortRecord();
            // The face name runs to its terminator, the record's end or 31 bytes.
            auto face = r.bytes(std::min<size_t>(r.remaining(), 32));
            for (size_t i = 0; i < face.size() && i < 31 && face[i] != 0; ++i)
                lf.lfFaceName += char(face[i]);
            return objects_.addFirstFree(std::move(o));
        }
        case kCreatePalette: {
            r.u16();  // version
            uint16_t count = r.u16();
            if (r.failed())
                return shortRecord();
            // An entry takes 4 bytes. The count is checked, but the entries are not kept, as the
            // palette has no effect here.
            if (count > r.remaining() / 4)
                return Error::badFormat("metafile palette count exceeds its record");
            MetaObject o;
            o.kind = MetaObject::Kind::Palette;
            // The palette still needs its slot. If it took none, a pen created next would land one
            // slot too low, and the record selecting it would find something else.
            return objects_.addFirstFree(std::move(o));
        }
        case kCreatePatternBrush: {
            // An old device-dependent pattern; it takes its slot and paints black.
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            o.brush = CreateSolidBrush(0);
            return objects_.addFirstFree(std::move(o));
        }
        case kCreateRegion: {
            MetaObject o;
            o.kind = MetaObject::Kind::Region;
            // The region's shape is not read; the slot is taken so that the objects created after
            // it keep their numbers.
            return objects_.addFirstFree(std::move(o));
        }
        case kRectangle: { Rect rc = rectBRTL(r); if (r.failed()) return shortRecord(); dc_.Rectangle(rc); break; }
        case kEllipse: { Rect rc = rectBRTL(r); if (r.failed()) return shortRecord(); dc_.Ellipse(rc); break; }
        case kIntersectClipRect: {
            Rect rc = rectBRTL(r);
            if (r.failed())
                return shortRecord();
            dc_.IntersectClip(rc);
            break;
        }
        case kExcludeClipRect: {
            Rect rc = rectBRTL(r);
            if (r.failed())
                return shortRecord();
            dc_.ExcludeClip(rc);
            break;
        }
        case kScaleWindowExt:
        case kScaleViewportExt: {
            // Stored as y denominator, y numerator, x denominator, x numerator.
            int yDen = r.i16(), yNum = r.i16(), xDen = r.i16(), xNum = r.i16();
            if (r.failed())
                return shortRecord();
            // Scaling by a zero denominator would divide by zero, so the record is passed over and
            // the extent stays as it was.
            if (xDen == 0 || yDen == 0)
                return {};
            Size s = rec.function == kScaleWindowExt ? dc_.GetWindowExt() : dc_.GetViewportExt();
            // Multiplying before dividing keeps the fraction: an extent of 1000 scaled by 3/2
            // gives 3000 / 2 = 1500, where dividing first would give 1000. The product is formed
            // in 64 bits because it can exceed an int.
            int cx = int(int64_t(s.cx) * xNum / xDen), cy = int(int64_t(s.cy) * yNum / yDen);
            if (rec.function == kScaleWindowExt)
                dc_.SetWindowExt(cx, cy);
            else
                dc_.SetViewportExt(cx, cy);
            break;
        }
        case kRoundRect: {
            // The corner ellipse comes before the rectangle, height first; the call takes width
            // first.
            int h = r.i16();
            int w = r.i16();
            Rect rc = rectBRTL(r);
            if (r.failed())
                return shortRecord();
            dc_.RoundRect(rc.left, rc.top, rc.right, rc.bottom, w, h);
            break;
        }
        case kArc:
        case kPie:
        case kChord: {
            // The end point is stored before the start point, and the calls below take them the
            // other way round. Mixing them up would draw the complementary part of the ellipse.
            Point end = point(r);
            Point start = point(r);
            Rect rc = rectBRTL(r);
            if (r.failed())
                return shortRecord();
            if (rec.function == kArc)
                dc_.Arc(rc.left, rc.top, rc.right, rc.bottom, start.x, start.y, end.x, end.y);
            else if (rec.function == kPie)
                dc_.Pie(rc.left, rc.top, rc.right, rc.bottom, start.x, start.y, end.x, end.y);
            else
                dc_.Chord(rc.left, rc.top, rc.right, rc.bottom, start.x, start.y, end.x, end.y);
            break;
        }
        case kPolygon:
        case kPolyline: {
            uint16_t n = r.u16();
            if (r.failed())
                return shortRecord();
            auto pts = points(r, n);
            if (!pts.ok())
                return std::move(pts).takeError();
            if (rec.function == kPolygon)
                dc_.Polygon(pts->data(), int(pts->size()));
            else
                dc_.Polyline(pts->data(), int(pts->size()));
            break;
        }
        case kPolyPolygon: {
            uint16_t polys = r.u16();
            if (r.failed())
                return shortRecord();
            // Each polygon has a 16-bit count, so the number of polygons is held against half the
            // bytes left before the vector is made.
            if (polys > r.remaining() / 2)
                return Error::badFormat("metafile polygon count exceeds its record");
            std::vector<int> counts(polys);
            size_t total = 0;
            for (int& c : counts) {
                c = r.u16();
                total += size_t(c);
            }
            // The points of the polygons lie behind one another after the last count. Counts of 3
            // and 4 need 7 points, or 28 bytes, and points() refuses the record if they are not
            // there; PolyPolygon() then splits the run by the counts.
            auto pts = points(r, total);
            if (!pts.ok())
                return std::move(pts).takeError();
            dc_.PolyPolygon(pts->data(), counts.data(), int(counts.size()));
            break;
        }
        case kSetPixel: {
            COLORREF c = r.u32() & 0xFFFFFF;
            Point p = point(r);
            if (r.failed())
                return shortRecord();
            dc_.SetPixel(p.x, p.y, c);
            break;
        }
        case kFloodFill:
        case kExtFloodFill: {
            // The plain flood fill has no mode word and fills up to a border of the given colour;
            // the extended one stores its mode in front of the colour.
            int mode = rec.function == kExtFloodFill ? int(r.u16()) : int(FLOODFILLBORDER);
            COLORREF c = r.u32() & 0xFFFFFF;
            Point p = point(r);
            if (r.failed())
                return shortRecord();
            dc_.ExtFloodFill(p.x, p.y, c, mode);
            break;
        }
        case kPatBlt: {
            DWORD rop = r.u32();
            int h = r.i16();
            int w = r.i16();
            // The size comes before the position, and both are stored vertical value first.
            Point p = point(r);
            if (r.failed())
                return shortRecord();
            dc_.PatBlt(p.x, p.y, w, h, rop);
            break;
        }
        case kTextOut: {
            uint16_t n = r.u16();
            auto text = r.bytes(n);
            // The position follows the string here, so missing the padding byte would misread both
            // coordinates. For 5 characters the reader skips 1 byte and finds y at offset 8 of the
            // parameters.
            if (n & 1)
                r.u8();  // the string is padded to a whole word
            Point p = point(r);
            if (r.failed())
                return shortRecord();
            dc_.TextOut(p.x, p.y, CString(reinterpret_cast<const char*>(text.data()), int(text.size())));
            break;
        }
        case kExtTextOut: {
            // Unlike in the plain text record, the position comes first and the string last but
            // for the advances.
            Point p = point(r);
            uint16_t n = r.u16();
            uint16_t options = r.u16();
            Rect rc;
            bool hasRect = (options & kEtoOptionsWithRect) != 0;
            if (hasRect) {
                rc.left = r.i16();
                rc.top = r.i16();
                rc.right = r.i16();
                rc.bottom = r.i16();
            }
            // The text is a view into the record and may be used only after the test below has
            // shown that its n bytes were there.
            auto text = r.bytes(n);
            if (r.failed())
                return shortRecord();
            // The skip is held to what is left, so a missing padding byte is not taken for a short
            // record.
            if (n & 1)
                r.skip(std::min<size_t>(1, r.remaining()));
            // Character advances are optional; when present there is one per byte.
            std::vector<int> dx;
            // The string "abc" takes 3 bytes and 1 of padding, then 6 bytes of advances. With
            // fewer bytes left the advances are ignored as a whole and the call gets null, so it
            // cannot read past the end of the array. An empty string gives null as well.
            if (r.remaining() >= size_t(n) * 2) {
                dx.resize(n);
                for (int& d : dx)
                    d = r.i16();
            }
            dc_.ExtTextOut(p.x, p.y, options, hasRect ? &rc : nullptr,
                           CString(reinterpret_cast<const char*>(text.data()), int(text.size())),
                           dx.empty() ? nullptr : dx.data());
            break;
        }
        case kDibBitBlt:
        case kDibStretchBlt:
        case kStretchDib:
            // The length is passed in words because it is what tells a pattern fill from a blit
            // with a bitmap. It leaves out the record's size and function, which are not part of
            // the parameters.
            return playDib(rec.function, r, rec.params.size() / 2);
        default:
            // Records without an effect on our surfaces (escapes, palette
            // animation, region painting) are passed over.
            return {};
        }
        if (r.failed())
            return shortRecord();
        return {};
    }

    int savedBase() const { return baseDepth_; }

    DeviceContext& dc_;
    const Wmf& wmf_;
    MetaObjectTable objects_;
    // Taken when the playback is built, before a record can save anything. The initializer reads
    // dc_, which must therefore stay declared above this member.
    int baseDepth_ = dc_.SaveDepth();
};

}  // namespace

// Saves left open by the picture are undone before this returns, on failure too. State the picture
// sets without a save of its own remains in the context, so a caller who wants the old state back
// saves it first.
Status PlayMetaFile(DeviceContext& dc, const Wmf& wmf) {
    WmfPlayback playback(dc, wmf);
    return playback.run();
}

}  // namespace vesk::gfx
