#include "platform/gfx/metafile/EmfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/MetafileObjects.h"

namespace vesk::gfx {

namespace {

// Differences and sums of stored 32-bit values are taken in 64 bits and
// clamped, since a file may hold any value in each.
int clamped(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// x' = a·x + c·y + e, y' = b·x + d·y + f (the layout of a stored transform).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This transform applied after `first`.
    Affine after(const Affine& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
};

// The metafile's own mapping, kept apart from the context's.
struct EmfMapping {
    int mode = MM_TEXT;
    Point windowOrg{};
    Size windowExt{1, 1};
    Point viewportOrg{};
    Size viewportExt{1, 1};
};

struct SavedState {
    EmfMapping map;
    Affine world;
};

constexpr uint32_t kPsGeometric = 0x00010000;
constexpr int kMaxSaveDepth = 1024;

Status shortRecord() { return Error::badFormat("enhanced metafile record too short"); }

float readFloat(ByteReader& r) {
    uint32_t bits = r.u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

struct EmfPlayer::Impl {
    DeviceContext& dc;
    EmfHeader header;
    Rect dest;
    MetaObjectTable objects;
    EmfMapping map;
    Affine world;
    Affine frameToDest;
    Affine total;
    std::vector<SavedState> saves;
    int startDepth = 0;
    bool finished = false;
    std::optional<Region> baseClip;
    ClipBudget budget;
    DrawBudget drawBudget;

    Impl(DeviceContext& d, const Emf& emf, const Rect& r)
        : dc(d), header(emf.header()), dest(r), objects(emf.header().handles), budget(d, emf.bits().size()),
          drawBudget(d, emf.bits().size()) {
        startDepth = dc.SaveDepth();
        baseClip = dc.state().clip;
        dc.SaveDC();
        // Playback starts from the platform's default attributes.
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(SYSTEM_FONT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkColor(RGB(255, 255, 255));
        dc.SetBkMode(OPAQUE);
        dc.SetROP2(R2_COPYPEN);
        dc.SetPolyFillMode(ALTERNATE);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.SetArcDirection(AD_COUNTERCLOCKWISE);
        setupFrame();
        update();
    }

    // The picture frame, in reference-device pixels, onto the destination.
    void setupFrame() {
        double fx0 = 0, fy0 = 0, fw = 0, fh = 0;
        const EmfHeader& h = header;
        if (h.device.cx > 0 && h.device.cy > 0 && h.millimeters.cx > 0 && h.millimeters.cy > 0) {
            double px = double(h.device.cx) / (double(h.millimeters.cx) * 100.0);
            double py = double(h.device.cy) / (double(h.millimeters.cy) * 100.0);
            fx0 = h.frame.left * px;
            fy0 = h.frame.top * py;
            fw = (double(h.frame.right) - h.frame.left) * px;
            fh = (double(h.frame.bottom) - h.frame.top) * py;
        }
        // Without a usable frame the drawn bounds (inclusive pixels) stand in.
        if (fw <= 0 || fh <= 0) {
            fx0 = h.bounds.left;
            fy0 = h.bounds.top;
            fw = double(h.bounds.right) - h.bounds.left + 1;
            fh = double(h.bounds.bottom) - h.bounds.top + 1;
        }
        if (fw <= 0)
            fw = 1;
        if (fh <= 0)
            fh = 1;
        double sx = (double(dest.right) - dest.left) / fw;
        double sy = (double(dest.bottom) - dest.top) / fh;
        frameToDest = {sx, 0, 0, sy, dest.left - fx0 * sx, dest.top - fy0 * sy};
    }

    Affine pageTransform() const {
        double sx = 1, sy = 1;
        const EmfHeader& h = header;
        auto metric = [&](double unitsPerMm) {
            if (h.millimeters.cx > 0 && h.millimeters.cy > 0) {
                sx = double(h.device.cx) / (h.millimeters.cx * unitsPerMm);
                sy = -double(h.device.cy) / (h.millimeters.cy * unitsPerMm);
            }
        };
        switch (map.mode) {
        case MM_LOMETRIC: metric(10.0); break;
        case MM_HIMETRIC: metric(100.0); break;
        case MM_LOENGLISH: metric(100.0 / 25.4); break;
        case MM_HIENGLISH: metric(1000.0 / 25.4); break;
        case MM_TWIPS: metric(1440.0 / 25.4); break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC: {
            sx = double(map.viewportExt.cx) / map.windowExt.cx;
            sy = double(map.viewportExt.cy) / map.windowExt.cy;
            if (map.mode == MM_ISOTROPIC) {
                // Both axes take the smaller scale, each keeping its sign.
                double s = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        }
        default:
            break;
        }
        return {sx, 0, 0, sy, map.viewportOrg.x - map.windowOrg.x * sx, map.viewportOrg.y - map.windowOrg.y * sy};
    }

    void update() { total = frameToDest.after(pageTransform().after(world)); }

    static int roundToInt(double v) {
        if (!std::isfinite(v))
            return 0;
        v = std::round(v);  // halves away from zero
        if (v > 1e9)
            return 1000000000;
        if (v < -1e9)
            return -1000000000;
        return int(v);
    }
    Point pt(double x, double y) const {
        return {roundToInt(total.a * x + total.c * y + total.e), roundToInt(total.b * x + total.d * y + total.f)};
    }
    Rect rect(const Rect& r) const {
        Point a = pt(r.left, r.top);
        Point b = pt(r.right, r.bottom);
        return {a.x, a.y, b.x, b.y};
    }
    double scaleX() const { return std::hypot(total.a, total.b); }
    double scaleY() const { return std::hypot(total.c, total.d); }
    int lengthX(int v) const { return roundToInt(v * scaleX()); }
    int lengthY(int v) const { return roundToInt(v * scaleY()); }

    // True when the way from the metafile's device to ours mirrors the
    // picture: arcs then run the other way round on our device.
    bool mirrored() const {
        const Mapping& m = dc.state().map;
        bool frameFlip = (frameToDest.a < 0) != (frameToDest.d < 0);
        bool dcFlip = m.xLeft() != m.yUp();
        return frameFlip != dcFlip;
    }

    // ---- reading helpers -------------------------------------------------

    Point readPointL(ByteReader& r) {
        int x = r.i32();
        int y = r.i32();
        return {x, y};
    }

    // Points of 16 or 32 bits, mapped; the count is checked against the record.
    Result<std::vector<Point>> readPoints(ByteReader& r, uint64_t count, bool small) {
        size_t each = small ? 4 : 8;
        if (count > r.remaining() / each)
            return Error::badFormat("enhanced metafile point count exceeds its record");
        std::vector<Point> out(static_cast<size_t>(count));
        for (auto& p : out) {
            int x = small ? r.i16() : r.i32();
            int y = small ? r.i16() : r.i32();
            p = pt(x, y);
        }
        return out;
    }

    // A bitmap carried inside a record at the given offsets (from the record's start).
    Result<Dib> readDib(std::span<const uint8_t> rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                        uint32_t cbBits, uint32_t usage) {
        if (uint64_t(offBmi) + cbBmi > rec.size() || uint64_t(offBits) + cbBits > rec.size())
            return Error::badFormat("enhanced metafile bitmap outside its record");
        return Dib::fromInfoAndBits(rec.subspan(offBmi, cbBmi), rec.subspan(offBits, cbBits),
                                    usage == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors);
    }

    // ---- objects ----------------------------------------------------------

    Status select(uint32_t index) {
        if (index & Emf::kStockFlag) {
            // Stock objects the context lacks (the default palette) select without effect.
            dc.SelectStockObject(int(index & ~Emf::kStockFlag));
            return {};
        }
        const MetaObject* o = objects.get(index);
        if (!o)
            return Error::badFormat("enhanced metafile selects an object that does not exist");
        switch (o->kind) {
        case MetaObject::Kind::Pen: {
            LOGPEN lp = o->pen;
            // Geometric widths scale with the picture; cosmetic pens (the
            // flag clear in an extended pen) stay one pixel.
            if (lp.lopnWidth.x != 0 && lp.lopnWidth.y != -1)
                lp.lopnWidth.x = std::max(1, lengthX(lp.lopnWidth.x));
            else
                lp.lopnWidth.x = 0;
            lp.lopnWidth.y = 0;
            if (auto p = CreatePenIndirect(lp))
                dc.SelectObject(p);
            break;
        }
        case MetaObject::Kind::Brush:
            if (o->brush)
                dc.SelectObject(o->brush);
            break;
        case MetaObject::Kind::Font: {
            LOGFONT lf = o->font;
            // Sizes are taken as doubles: a file may store INT_MIN, whose magnitude int lacks.
            int h = roundToInt(std::fabs(double(lf.lfHeight)) * scaleY());
            lf.lfHeight = lf.lfHeight < 0 ? -std::max(1, h) : (lf.lfHeight > 0 ? std::max(1, h) : 0);
            lf.lfWidth = roundToInt(std::fabs(double(lf.lfWidth)) * scaleX());
            if (auto f = CreateFontIndirect(lf))
                dc.SelectObject(f);
            break;
        }
        default:
            break;
        }
        return {};
    }

    // ---- records ----------------------------------------------------------

    Status play(std::span<const uint8_t> rec) {
        if (finished)
            return Error::badArgument("playback already finished");
        if (budget.exceeded())
            return budget.stop();
        if (drawBudget.exceeded())
            return drawBudget.stop();
        ByteReader r(rec);
        uint32_t type = r.u32();
        uint32_t size = r.u32();
        if (r.failed())
            return Error::endOfData("enhanced metafile record truncated");
        // A record, rewritten or not, must be exactly as long as it says.
        if (size != rec.size() || size < 8)
            return Error::badFormat("enhanced metafile record size");
        Status s = dispatch(type, r, rec);
        if (s.ok() && r.failed())
            return shortRecord();
        return s;
    }

    template <class F>
    Status withU32(ByteReader& r, F apply) {
        uint32_t v = r.u32();
        if (r.failed())
            return shortRecord();
        apply(v);
        return {};
    }

    Status polyRecord(uint32_t type, ByteReader& r) {
        bool small = type >= EMR_POLYBEZIER16;
        ReadRectL(r);  // bounds
        uint32_t n = r.u32();
        if (r.failed())
            return shortRecord();
        auto pts = readPoints(r, n, small);
        if (!pts.ok())
            return std::move(pts).takeError();
        auto& p = *pts;
        int count = int(p.size());
        switch (small ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
        case EMR_POLYBEZIER: dc.PolyBezier(p.data(), count); break;
        case EMR_POLYGON: dc.Polygon(p.data(), count); break;
        case EMR_POLYLINE: dc.Polyline(p.data(), count); break;
        case EMR_POLYBEZIERTO: dc.PolyBezierTo(p.data(), count); break;
        case EMR_POLYLINETO:
            for (const Point& q : p)
                dc.LineTo(q);
            break;
        default: break;
        }
        return {};
    }

    Status polyPolyRecord(uint32_t type, ByteReader& r) {
        bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        ReadRectL(r);  // bounds
        uint32_t polys = r.u32();
        uint32_t total = r.u32();
        if (r.failed())
            return shortRecord();
        if (polys > r.remaining() / 4)
            return Error::badFormat("enhanced metafile polygon count exceeds its record");
        std::vector<int> counts(polys);
        uint64_t sum = 0;
        for (int& c : counts) {
            uint32_t v = r.u32();
            if (v > total)
                return Error::badFormat("enhanced metafile polygon larger than its total");
            c = int(v);
            sum += v;
        }
        // The counts must add up to the total the record states.
        if (sum != total)
            return Error::badFormat("enhanced metafile polygon counts disagree");
        auto pts = readPoints(r, total, small);
        if (!pts.ok())
            return std::move(pts).takeError();
        if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
            dc.PolyPolygon(pts->data(), counts.data(), int(counts.size()));
        } else {
            size_t at = 0;
            for (int c : counts) {
                dc.Polyline(pts->data() + at, c);
                at += size_t(c);
            }
        }
        return {};
    }

    Status textRecord(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        r.u32();       // graphics mode
        readFloat(r);  // x scale
        readFloat(r);  // y scale
        Point ref = readPointL(r);
        uint32_t chars = r.u32();
        uint32_t offString = r.u32();
        uint32_t options = r.u32();
        Rect box = ReadRectL(r);
        uint32_t offDx = r.u32();
        if (r.failed())
            return shortRecord();
        uint64_t unit = type == EMR_EXTTEXTOUTW ? 2 : 1;
        if (uint64_t(offString) + chars * unit > rec.size())
            return Error::badFormat("enhanced metafile text outside its record");
        CString text = type == EMR_EXTTEXTOUTW
                           ? Utf16ToCp1252(rec.subspan(offString, size_t(chars) * 2))
                           : CString(reinterpret_cast<const char*>(rec.data() + offString), int(chars));
        // Advances are optional; they must lie inside the record when given.
        std::vector<int> dx;
        if (offDx != 0 && chars > 0) {
            if (uint64_t(offDx) + uint64_t(chars) * 4 > rec.size())
                return Error::badFormat("enhanced metafile advances outside their record");
            ByteReader d(rec);
            d.seek(offDx);
            dx.resize(chars);
            for (int& v : dx)
                v = lengthX(d.i32());
            // A wide text converted to single bytes can only be shorter.
            dx.resize(size_t(text.GetLength()));
        }
        Point p = pt(ref.x, ref.y);
        Rect box2 = rect(box);
        bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        dc.ExtTextOut(p.x, p.y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &box2 : nullptr, text,
                      dx.empty() ? nullptr : dx.data());
        return {};
    }

    // Bit blits: a source bitmap, or none for a pattern fill.
    Status bltRecord(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        int x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32();
        DWORD rop = r.u32();
        int xSrc = r.i32(), ySrc = r.i32();
        for (int i = 0; i < 6; ++i)
            readFloat(r);  // source transform
        r.u32();           // source background colour
        uint32_t usage = r.u32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        int wSrc = w, hSrc = h;
        if (type == EMR_STRETCHBLT) {
            wSrc = r.i32();
            hSrc = r.i32();
        }
        if (r.failed())
            return shortRecord();
        Point a = pt(x, y);
        Point b = pt(double(x) + w, double(y) + h);
        if (cbBmi == 0) {
            Rect rc = Rect{a.x, a.y, b.x, b.y}.Normalized();
            // The pattern fill is given in logical units of the context. An
            // inversion needs no brush, so it stays one whatever is selected.
            if (rop == DSTINVERT)
                dc.InvertRect(rc);
            else
                dc.PatBlt(rc.left, rc.top, clamped(int64_t(rc.right) - rc.left), clamped(int64_t(rc.bottom) - rc.top),
                          rop);
            return {};
        }
        auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
        if (!dib.ok())
            return std::move(dib).takeError();
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (int64_t(ySrc) + hSrc));
        dc.StretchDIBits(a.x, a.y, clamped(int64_t(b.x) - a.x), clamped(int64_t(b.y) - a.y), xSrc, top, wSrc, hSrc,
                         *dib, rop);
        return {};
    }

    Status stretchDibRecord(ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        int x = r.i32(), y = r.i32();
        int xSrc = r.i32(), ySrc = r.i32(), wSrc = r.i32(), hSrc = r.i32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        uint32_t usage = r.u32();
        DWORD rop = r.u32();
        int w = r.i32(), h = r.i32();
        if (r.failed())
            return shortRecord();
        auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
        if (!dib.ok())
            return std::move(dib).takeError();
        Point a = pt(x, y);
        Point b = pt(double(x) + w, double(y) + h);
        // The source rectangle of a bottom-up bitmap is counted from its bottom row.
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (int64_t(ySrc) + hSrc));
        dc.StretchDIBits(a.x, a.y, clamped(int64_t(b.x) - a.x), clamped(int64_t(b.y) - a.y), xSrc, top, wSrc, hSrc,
                         *dib, rop);
        return {};
    }

    // Bits set unstretched: the record may carry only some scan lines of its
    // bitmap (counted from the bottom), and the header is told so.
    Status setDibitsRecord(ByteReader& r, std::span<const uint8_t> rec) {
        ReadRectL(r);  // bounds
        int x = r.i32(), y = r.i32();
        int xSrc = r.i32(), ySrc = r.i32(), w = r.i32(), h = r.i32();
        uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        uint32_t usage = r.u32();
        uint32_t startScan = r.u32(), scans = r.u32();
        if (r.failed())
            return shortRecord();
        if (uint64_t(offBmi) + cbBmi > rec.size() || uint64_t(offBits) + cbBits > rec.size() || cbBmi < 16)
            return Error::badFormat("enhanced metafile bitmap outside its record");
        std::vector<uint8_t> info(rec.begin() + offBmi, rec.begin() + offBmi + cbBmi);
        ByteReader hr(info);
        uint32_t headerSize = hr.u32();
        hr.i32();
        int32_t height = headerSize >= 40 ? hr.i32() : 0;
        if (headerSize >= 40 && scans > 0 && scans <= uint32_t(std::abs(int64_t(height)))) {
            // Only the scan lines present make up the bitmap we read.
            int32_t part = height < 0 ? -int32_t(scans) : int32_t(scans);
            std::memcpy(info.data() + 8, &part, 4);
        } else {
            startScan = 0;
        }
        auto dib = Dib::fromInfoAndBits(info, rec.subspan(offBits, cbBits),
                                        usage == 1 ? DibColorUse::PaletteIndexes : DibColorUse::RgbColors);
        if (!dib.ok())
            return std::move(dib).takeError();
        int64_t bottomY = int64_t(ySrc) - int64_t(startScan);
        int top = dib->topDown() ? ySrc : clamped(int64_t(dib->height()) - (bottomY + h));
        Point a = pt(x, y);
        Point b = pt(double(x) + w, double(y) + h);
        dc.StretchDIBits(a.x, a.y, clamped(int64_t(b.x) - a.x), clamped(int64_t(b.y) - a.y), xSrc, top, w, h, *dib,
                         SRCCOPY);
        return {};
    }

    Status dispatch(uint32_t type, ByteReader& r, std::span<const uint8_t> rec) {
        switch (type) {
        case EMR_HEADER:
        case EMR_EOF:
        case EMR_GDICOMMENT:
        case EMR_REALIZEPALETTE:
            return {};
        case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            return polyRecord(type, r);
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
            return polyPolyRecord(type, r);
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX: {
            int cx = r.i32(), cy = r.i32();
            if (r.failed())
                return shortRecord();
            // Only the scalable modes take extents, and never a zero one.
            if ((map.mode != MM_ISOTROPIC && map.mode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
                return {};
            (type == EMR_SETWINDOWEXTEX ? map.windowExt : map.viewportExt) = {cx, cy};
            update();
            return {};
        }
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            (type == EMR_SETWINDOWORGEX ? map.windowOrg : map.viewportOrg) = p;
            update();
            return {};
        }
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX: {
            int xn = r.i32(), xd = r.i32(), yn = r.i32(), yd = r.i32();
            if (r.failed())
                return shortRecord();
            if ((map.mode != MM_ISOTROPIC && map.mode != MM_ANISOTROPIC) || xd == 0 || yd == 0)
                return {};
            Size& s = type == EMR_SCALEWINDOWEXTEX ? map.windowExt : map.viewportExt;
            int cx = int(int64_t(s.cx) * xn / xd), cy = int(int64_t(s.cy) * yn / yd);
            if (cx != 0 && cy != 0)
                s = {cx, cy};
            update();
            return {};
        }
        case EMR_SETMAPMODE:
            return withU32(r, [&](uint32_t m) {
                if (m < MM_TEXT || m > MM_ANISOTROPIC)
                    return;
                // Entering a mode resets the extents as the platform does.
                if (int(m) != map.mode && m != MM_ANISOTROPIC) {
                    map.windowExt = {1, 1};
                    map.viewportExt = {1, 1};
                }
                map.mode = int(m);
                update();
            });
        case EMR_SETBRUSHORGEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            dc.SetBrushOrg(p.x, p.y);
            return {};
        }
        case EMR_SETPIXELV: {
            Point p = readPointL(r);
            uint32_t c = r.u32();
            if (r.failed())
                return shortRecord();
            Point q = pt(p.x, p.y);
            dc.SetPixel(q.x, q.y, c & 0xFFFFFF);
            return {};
        }
        case EMR_SETBKMODE: return withU32(r, [&](uint32_t v) { dc.SetBkMode(int(v)); });
        case EMR_SETPOLYFILLMODE: return withU32(r, [&](uint32_t v) { dc.SetPolyFillMode(int(v)); });
        case EMR_SETROP2: return withU32(r, [&](uint32_t v) { dc.SetROP2(int(v)); });
        case EMR_SETSTRETCHBLTMODE: return withU32(r, [&](uint32_t v) { dc.SetStretchBltMode(int(v)); });
        case EMR_SETTEXTALIGN: return withU32(r, [&](uint32_t v) { dc.SetTextAlign(v); });
        case EMR_SETTEXTCOLOR: return withU32(r, [&](uint32_t v) { dc.SetTextColor(v & 0xFFFFFF); });
        case EMR_SETBKCOLOR: return withU32(r, [&](uint32_t v) { dc.SetBkColor(v & 0xFFFFFF); });
        case EMR_SETARCDIRECTION: return withU32(r, [&](uint32_t v) { dc.SetArcDirection(int(v)); });
        case EMR_MOVETOEX: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            dc.MoveTo(pt(p.x, p.y));
            return {};
        }
        case EMR_LINETO: {
            Point p = readPointL(r);
            if (r.failed())
                return shortRecord();
            dc.LineTo(pt(p.x, p.y));
            return {};
        }
        case EMR_INTERSECTCLIPRECT: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            dc.IntersectClip(rect(rc).Normalized());
            return {};
        }
        case EMR_EXCLUDECLIPRECT: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            dc.ExcludeClip(rect(rc));
            return {};
        }
        case EMR_SAVEDC:
            if (saves.size() >= kMaxSaveDepth)
                return Error::badFormat("enhanced metafile saves too deep");
            saves.push_back({map, world});
            dc.SaveDC();
            return {};
        case EMR_RESTOREDC: {
            int32_t rel = r.i32();
            if (r.failed())
                return shortRecord();
            // Only the metafile's own saves can be undone, never the caller's.
            if (rel >= 0 || size_t(-int64_t(rel)) > saves.size())
                return {};
            size_t n = size_t(-int64_t(rel));
            SavedState back = saves[saves.size() - n];
            saves.resize(saves.size() - n);
            map = back.map;
            world = back.world;
            update();
            (void)dc.RestoreDC(rel);
            return {};
        }
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            Affine x;
            x.a = readFloat(r);
            x.b = readFloat(r);
            x.c = readFloat(r);
            x.d = readFloat(r);
            x.e = readFloat(r);
            x.f = readFloat(r);
            uint32_t mode = type == EMR_MODIFYWORLDTRANSFORM ? r.u32() : 4;
            if (r.failed())
                return shortRecord();
            // 1 resets, 2 multiplies before, 3 after, 4 (and the set record) replaces.
            if (mode == 1)
                world = Affine{};
            else if (mode == 2)
                world = world.after(x);
            else if (mode == 3)
                world = x.after(world);
            else if (mode == 4)
                world = x;
            update();
            return {};
        }
        case EMR_SELECTOBJECT: return selectRecord(r);
        case EMR_DELETEOBJECT: {
            uint32_t i = r.u32();
            if (r.failed())
                return shortRecord();
            if (i & Emf::kStockFlag)
                return {};
            return objects.remove(i);
        }
        case EMR_SELECTPALETTE: {
            uint32_t i = r.u32();
            if (r.failed())
                return shortRecord();
            if (!(i & Emf::kStockFlag) && !objects.get(i))
                return Error::badFormat("enhanced metafile selects a palette that does not exist");
            return {};
        }
        case EMR_CREATEPEN: {
            uint32_t index = r.u32();
            MetaObject o;
            o.kind = MetaObject::Kind::Pen;
            o.pen.lopnStyle = r.u32();
            o.pen.lopnWidth.x = r.i32();
            r.i32();  // unused height of the width
            o.pen.lopnColor = r.u32() & 0xFFFFFF;
            if (r.failed())
                return shortRecord();
            return objects.put(index, std::move(o));
        }
        case EMR_EXTCREATEPEN: {
            uint32_t index = r.u32();
            uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            (void)offBmi; (void)cbBmi; (void)offBits; (void)cbBits;
            uint32_t style = r.u32();
            uint32_t width = r.u32();
            r.u32();  // brush style
            uint32_t color = r.u32();
            if (r.failed())
                return shortRecord();
            MetaObject o;
            o.kind = MetaObject::Kind::Pen;
            o.pen.lopnStyle = style & PS_STYLE_MASK;
            o.pen.lopnWidth.x = int(std::min<uint32_t>(width, 1u << 20));
            // A cosmetic pen keeps one pixel whatever the scale (marked for select()).
            if (!(style & kPsGeometric))
                o.pen.lopnWidth.y = -1;
            o.pen.lopnColor = color & 0xFFFFFF;
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEBRUSHINDIRECT: {
            uint32_t index = r.u32();
            LOGBRUSH lb;
            lb.lbStyle = r.u32();
            lb.lbColor = r.u32() & 0xFFFFFF;
            lb.lbHatch = long(r.u32());
            if (r.failed())
                return shortRecord();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            o.brush = CreateBrushIndirect(lb);
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            uint32_t index = r.u32();
            uint32_t usage = r.u32();
            uint32_t offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
            if (r.failed())
                return shortRecord();
            auto dib = readDib(rec, offBmi, cbBmi, offBits, cbBits, usage);
            if (!dib.ok())
                return std::move(dib).takeError();
            MetaObject o;
            o.kind = MetaObject::Kind::Brush;
            o.brush = BrushFromDib(*dib);
            return objects.put(index, std::move(o));
        }
        case EMR_CREATEPALETTE: {
            uint32_t index = r.u32();
            r.u16();  // version
            uint16_t count = r.u16();
            if (r.failed())
                return shortRecord();
            if (count > r.remaining() / 4)
                return Error::badFormat("enhanced metafile palette count exceeds its record");
            MetaObject o;
            o.kind = MetaObject::Kind::Palette;
            return objects.put(index, std::move(o));
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            uint32_t index = r.u32();
            MetaObject o;
            o.kind = MetaObject::Kind::Font;
            LOGFONT& lf = o.font;
            lf.lfHeight = r.i32();
            lf.lfWidth = r.i32();
            lf.lfEscapement = r.i32();
            lf.lfOrientation = r.i32();
            lf.lfWeight = r.i32();
            ReadFontFlags(r, lf);
            auto face = r.bytes(64);
            if (r.failed())
                return shortRecord();
            // The face name ends at its terminator or after 31 characters.
            size_t chars = 0;
            while (chars < 31 && (face[chars * 2] | face[chars * 2 + 1]) != 0)
                ++chars;
            lf.lfFaceName = Utf16ToCp1252(face.first(chars * 2)).str();
            return objects.put(index, std::move(o));
        }
        case EMR_ELLIPSE:
        case EMR_RECTANGLE: {
            Rect rc = ReadRectL(r);
            if (r.failed())
                return shortRecord();
            Rect d = rect(rc);
            if (type == EMR_ELLIPSE)
                dc.Ellipse(d);
            else
                dc.Rectangle(d);
            return {};
        }
        case EMR_ROUNDRECT: {
            Rect rc = ReadRectL(r);
            int cw = r.i32(), ch = r.i32();
            if (r.failed())
                return shortRecord();
            Rect d = rect(rc);
            dc.RoundRect(d.left, d.top, d.right, d.bottom, lengthX(cw), lengthY(ch));
            return {};
        }
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE: {
            Rect rc = ReadRectL(r);
            Point s = readPointL(r);
            Point e = readPointL(r);
            if (r.failed())
                return shortRecord();
            Rect d = rect(rc);
            Point a = pt(s.x, s.y), b = pt(e.x, e.y);
            if (mirrored())
                std::swap(a, b);
            if (type == EMR_ARC)
                dc.Arc(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            else if (type == EMR_CHORD)
                dc.Chord(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            else
                dc.Pie(d.left, d.top, d.right, d.bottom, a.x, a.y, b.x, b.y);
            return {};
        }
        case EMR_EXTFLOODFILL: {
            Point p = readPointL(r);
            uint32_t c = r.u32();
            uint32_t mode = r.u32();
            if (r.failed())
                return shortRecord();
            Point q = pt(p.x, p.y);
            dc.ExtFloodFill(q.x, q.y, c & 0xFFFFFF, int(mode));
            return {};
        }
        case EMR_BEGINPATH: dc.BeginPath(); return {};
        case EMR_ENDPATH: dc.EndPath(); return {};
        case EMR_CLOSEFIGURE: dc.CloseFigure(); return {};
        case EMR_ABORTPATH: dc.AbortPath(); return {};
        case EMR_FILLPATH: dc.FillPath(); return {};
        case EMR_STROKEPATH: dc.StrokePath(); return {};
        case EMR_STROKEANDFILLPATH: dc.StrokeAndFillPath(); return {};
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            return textRecord(type, r, rec);
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
            return bltRecord(type, r, rec);
        case EMR_STRETCHDIBITS:
            return stretchDibRecord(r, rec);
        case EMR_SETDIBITSTODEVICE:
            return setDibitsRecord(r, rec);
        case EMR_EXTSELECTCLIPRGN:
            return clipRecord(r);
        default:
            // Records without an effect on our surfaces are passed over.
            return {};
        }
    }

    // A clip region in the metafile's device units, combined with the
    // current clip; the caller's own clip always stays in force.
    Status clipRecord(ByteReader& r) {
        uint32_t cb = r.u32();
        uint32_t mode = r.u32();
        if (r.failed())
            return shortRecord();
        if (cb > r.remaining())
            return Error::badFormat("enhanced metafile region outside its record");
        if (mode < RGN_AND || mode > RGN_COPY)
            return {};
        if (cb == 0) {
            // Only a copy of no region means anything: back to the caller's clip.
            if (mode == RGN_COPY)
                dc.SelectClipRgn(baseClip ? &*baseClip : nullptr);
            return {};
        }
        // Region data: a 32-byte header (size, type, count, bytes, bounds), then rectangles.
        ByteReader d(r.bytes(cb));
        d.u32();
        d.u32();
        uint32_t count = d.u32();
        d.u32();
        d.skip(16);
        if (d.failed() || count > d.remaining() / 16)
            return Error::badFormat("enhanced metafile region count exceeds its record");
        std::vector<Rect> rects;
        rects.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            Rect rc = ReadRectL(d);
            // Device units of the metafile: through the frame only, then onto our device.
            Point a = framePoint(rc.left, rc.top), b = framePoint(rc.right, rc.bottom);
            Rect dev{a.x, a.y, b.x, b.y};
            dc.LPtoDP(&dev);
            rects.push_back(dev);
        }
        // Built at once: joined one rectangle at a time, thousands of them took minutes.
        Region region = Region::FromRects(rects);
        Region combined = region;
        budget.add(count + region.RectCount());
        if (mode != RGN_COPY) {
            // Without a clip the current region is the whole surface.
            const std::optional<Region>& current = dc.state().clip;
            Size ds = dc.backend().deviceSize();
            Region all = current ? *current : Region::FromRect({0, 0, ds.cx, ds.cy});
            combined = Region::Combine(all, region, int(mode));
            budget.add(all.RectCount() + combined.RectCount());
        }
        if (baseClip) {
            combined = Region::Combine(combined, *baseClip, RGN_AND);
            budget.add(baseClip->RectCount() + combined.RectCount());
        }
        dc.SelectClipRgn(&combined);
        return {};
    }

    Point framePoint(double x, double y) const {
        return {roundToInt(frameToDest.a * x + frameToDest.e), roundToInt(frameToDest.d * y + frameToDest.f)};
    }

    Status selectRecord(ByteReader& r) {
        uint32_t i = r.u32();
        if (r.failed())
            return shortRecord();
        return select(i);
    }

    void end() {
        if (finished)
            return;
        finished = true;
        if (dc.SaveDepth() > startDepth)
            (void)dc.RestoreDC(startDepth - dc.SaveDepth());
    }
};

EmfPlayer::EmfPlayer(DeviceContext& dc, const Emf& emf, const Rect& dest)
    : impl_(std::make_unique<Impl>(dc, emf, dest)) {}

EmfPlayer::~EmfPlayer() { impl_->end(); }

DeviceContext& EmfPlayer::dc() { return impl_->dc; }

Status EmfPlayer::playRecord(std::span<const uint8_t> record) { return impl_->play(record); }

void EmfPlayer::finish() { impl_->end(); }

Status PlayEnhMetaFile(DeviceContext& dc, const Emf& emf, const Rect& dest) {
    EmfPlayer player(dc, emf, dest);
    for (const EmfRecord& rec : emf.records()) {
        Status s = player.playRecord(rec.bytes);
        if (!s.ok())
            return s;
    }
    player.finish();
    return {};
}

Status EnumEnhMetaFile(DeviceContext& dc, const Emf& emf, const Rect& dest, const EmfRecordCallback& callback) {
    EmfPlayer player(dc, emf, dest);
    std::vector<uint8_t> copy;
    for (const EmfRecord& rec : emf.records()) {
        copy.assign(rec.bytes.begin(), rec.bytes.end());
        Status s = callback(player, copy);
        if (!s.ok())
            return s;
    }
    player.finish();
    return {};
}

}  // namespace vesk::gfx
