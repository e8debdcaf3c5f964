// Links: vesk_gfx
// Drawing calls through a device context onto a small picture under a clip
// region, checked pixel by pixel against the same calls drawn without it.
// The bytes are a program: the picture's size and mapping, a clip of several
// rectangles (inside, across and far outside the picture, up to the ends of
// int), then up to 48 calls (fills, shapes, lines, paths, text, pictures,
// blits from another context, metafiles, and the pens, brushes, fonts and
// modes they use). The program runs twice on the same start content: once
// with the clip selected, once without. Inside the clip every pixel must be
// the unclipped drawing's, outside it every pixel must be the start content.
//
// Left out, as their result depends on pixels outside the clip and not only
// on the clip itself: a flood fill (it spreads through pixels the clip hides,
// so the clipped fill stops where the unclipped one goes on) and a blit from
// the picture itself (it reads pixels the clip kept from being drawn). The
// finished picture is flood filled once more under the clip instead, and
// checked against a plain search over its pixels.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

constexpr int kMaxSide = 48;
constexpr int kMaxCalls = 48;
constexpr int kMaxPoints = 12;
constexpr int kMaxText = 12;

// The bytes as they are read; past the end every read is 0.
class Program {
public:
    explicit Program(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    uint8_t u8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    int16_t i16()
    {
        const unsigned lo = u8();
        const unsigned hi = u8();
        return static_cast<int16_t>(lo | (hi << 8));
    }
    int32_t i32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        return static_cast<int32_t>(v);
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Places near the ends of what a coordinate can be: the ends of int and the
// range the mapping keeps device coordinates in.
constexpr std::array<int, 12> kFarPlaces{INT_MIN,       INT_MIN + 1,      INT_MAX,     INT_MAX - 1,
                                         1 << 29,       -(1 << 29),       (1 << 29) + 1, -(1 << 29) - 1,
                                         1 << 28,       -(1 << 28),       1 << 30,     -(1 << 30)};

constexpr std::array<COLORREF, 8> kColours{RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),   RGB(0, 160, 0),
                                           RGB(0, 0, 255),   RGB(250, 200, 0),   RGB(120, 60, 200), RGB(30, 200, 220)};

constexpr std::array<DWORD, 10> kRops{SRCCOPY,  SRCPAINT,  SRCAND,    SRCINVERT, NOTSRCCOPY,
                                      PATCOPY,  PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};

const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New"};

// Small pictures drawn by the picture calls: one of colours, one with an
// alpha channel (pixels drawn or left by it).
const Dib& Picture(bool withAlpha)
{
    static const Dib plain = [] {
        Dib d = Dib::create(5, 4, 24).value();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                d.setPixel(x, y, static_cast<uint32_t>((50 * x) << 16 | (60 * y) << 8 | 0x80));
        return d;
    }();
    static const Dib alpha = [] {
        Dib d = Dib::create(4, 4, 32, RowOrder::TopDown).value();
        d.setHasAlpha(true);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                d.setPixel(x, y, static_cast<uint32_t>((70 * x) << 8 | 40 * y));
                d.setAlpha(x, y, (x + y) % 2 ? 255 : 32);
            }
        return d;
    }();
    return withAlpha ? alpha : plain;
}

// A small enhanced metafile with shapes, text and clip records of its own.
const Emf& SmallEmf()
{
    static const Emf emf = [] {
        EmfRecorder recorder(24, 16);
        DeviceContext dc(recorder);
        dc.SelectObject(CreateSolidBrush(RGB(0, 120, 240)));
        dc.SelectObject(CreatePen(PS_SOLID, 2, RGB(200, 0, 0)));
        dc.Ellipse(1, 1, 20, 14);
        const std::vector<Rect> pieces{{0, 0, 10, 6}, {12, 0, 24, 6}, {4, 8, 18, 16}};
        const Region clip = Region::FromRects(pieces);
        dc.SelectClipRgn(&clip);
        dc.SelectObject(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 150, 0)));
        dc.Rectangle(-4, -4, 30, 20);
        dc.IntersectClipRect(2, 2, 22, 14);
        dc.SetBkColor(RGB(255, 255, 0));
        const Rect box{3, 9, 16, 15};
        dc.ExtTextOut(3, 9, ETO_OPAQUE, &box, "Mo");
        const Point tri[] = {{-5, 15}, {12, -3}, {29, 15}};
        dc.Polygon(tri, 3);
        return recorder.toEmf().value();
    }();
    return emf;
}

// A small Windows metafile: a brush, an ellipse, a clip rectangle taken in
// and one taken out, a rectangle.
const Wmf& SmallWmf()
{
    static const Wmf wmf = [] {
        std::vector<uint16_t> words{1, 9, 0x300, 0, 0, 1, 0, 0, 0};
        auto record = [&](uint16_t function, std::initializer_list<int> params) {
            const uint32_t size = static_cast<uint32_t>(3 + params.size());
            words.push_back(static_cast<uint16_t>(size));
            words.push_back(static_cast<uint16_t>(size >> 16));
            words.push_back(function);
            for (int p : params)
                words.push_back(static_cast<uint16_t>(p));
        };
        // Rectangles are stored bottom, right, top, left.
        record(0x02FC, {BS_SOLID, 0x00C0, 0x0030, 0});  // create brush: RGB(192, 0, 48)
        record(0x012D, {0});                            // select it
        record(0x0418, {14, 20, -2, -3});               // ellipse
        record(0x0416, {12, 18, 2, 1});                 // intersect clip
        record(0x0415, {9, 12, 5, 6});                  // exclude clip
        record(0x041B, {20, 30, -5, -5});               // rectangle
        record(0x0000, {});                             // end
        const uint32_t total = static_cast<uint32_t>(words.size());
        words[3] = static_cast<uint16_t>(total);
        words[4] = static_cast<uint16_t>(total >> 16);
        words[6] = 7;  // the largest record, in words
        std::vector<uint8_t> bytes;
        for (uint16_t w : words) {
            bytes.push_back(static_cast<uint8_t>(w));
            bytes.push_back(static_cast<uint8_t>(w >> 8));
        }
        return Wmf::fromBytes(bytes).value();
    }();
    return wmf;
}

// The start content: a pattern, so that raster operations and transparent
// pixels show.
void Paint(RasterSurface& s, uint8_t seed)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, RGB((x * 37 + seed) & 0xFF, (y * 53 + seed * 3) & 0xFF, ((x ^ y) * 29) & 0xFF));
}

// Half the distance from a to b: a width that cannot pass int.
int Half(int a, int b) { return static_cast<int>((static_cast<long long>(b) - a) / 2); }

// Runs the calls of a program on one context; the same bytes give the same
// calls whatever the clip.
class Player {
public:
    Player(Program& in, DeviceContext& dc, int width, int height) : in_(in), dc_(dc), w_(width), h_(height) {}

    // A device coordinate on an axis of `size` pixels, mostly up to half the
    // size past either edge.
    int near(int size) { return static_cast<int>(in_.u8() % (2 * size + 1)) - size / 2; }
    int far()
    {
        switch (in_.u8() % 3) {
        case 0: return in_.i16();
        case 1: return in_.i32();
        default: return kFarPlaces[in_.u8() % kFarPlaces.size()];
        }
    }
    int deviceCoord(int size) { return in_.u8() < 200 ? near(size) : far(); }

    Point nearDevice() { return {near(w_), near(h_)}; }

    // A logical point: near the picture whatever the mapping, or anywhere.
    Point point()
    {
        if (in_.u8() < 210) {
            Point p = nearDevice();
            dc_.DPtoLP(&p);
            return p;
        }
        return {far(), far()};
    }
    Rect rect()
    {
        const Point a = point();
        const Point b = point();
        return {a.x, a.y, b.x, b.y};
    }
    // A length in logical units: mostly small, sometimes huge.
    int length() { return in_.u8() < 230 ? in_.u8() % 40 : far(); }
    COLORREF colour()
    {
        const uint8_t k = in_.u8();
        if (k < 240)
            return kColours[k % kColours.size()];
        const uint8_t r = in_.u8(), g = in_.u8(), b = in_.u8();
        return RGB(r, g, b);
    }
    // Reads the hatch, then the colour: arguments of one call are read in
    // no fixed order, and the fuzz build and the replay build must read alike.
    BrushPtr hatch()
    {
        const int style = in_.u8() % 6;
        return CreateHatchBrush(style, colour());
    }
    std::vector<Point> points(int least)
    {
        std::vector<Point> pts(static_cast<std::size_t>(least + in_.u8() % (kMaxPoints - least + 1)));
        for (Point& p : pts)
            p = point();
        return pts;
    }
    CString text()
    {
        std::string s(in_.u8() % (kMaxText + 1), ' ');
        for (char& c : s)
            c = static_cast<char>(0x20 + in_.u8() % 0xE0);
        return CString(s.c_str());
    }

    void setUp()
    {
        switch (in_.u8() % 4) {
        case 0:
            break;
        case 1:  // a cell of 640 x 480 units, y upward, as the sheet views map one
            dc_.SetMapMode(MM_ANISOTROPIC);
            dc_.SetWindowOrg(-320, 240);
            dc_.SetWindowExt(640, -480);
            dc_.SetViewportExt(w_, h_);
            break;
        case 2: {
            dc_.SetMapMode(MM_ANISOTROPIC);
            auto ext = [&] {
                const int v = 1 + in_.u8() % 16;
                return in_.u8() % 2 ? -v : v;
            };
            const int wx = ext(), wy = ext(), vx = ext(), vy = ext();
            dc_.SetWindowExt(wx, wy);
            dc_.SetViewportExt(vx, vy);
            const int ox = in_.i16(), oy = in_.i16();
            dc_.SetWindowOrg(ox, oy);
            dc_.SetViewportOrg(nearDevice());
            break;
        }
        default:
            dc_.SetMapMode(MM_LOMETRIC + in_.u8() % 6);
            dc_.SetViewportOrg(nearDevice());
            break;
        }
    }

    // The clip, in device units: several rectangles, sometimes joined with
    // an ellipse or a polygon or with a hole cut out.
    Region clipRegion()
    {
        std::vector<Rect> rects(static_cast<std::size_t>(1 + in_.u8() % 6));
        for (Rect& r : rects)
            r = {deviceCoord(w_), deviceCoord(h_), deviceCoord(w_), deviceCoord(h_)};
        Region clip = Region::FromRects(rects);
        const Rect other{deviceCoord(w_), deviceCoord(h_), deviceCoord(w_), deviceCoord(h_)};
        // An ellipse or polygon region costs a row for each of its rows: kept
        // near the picture, so that every run stays quick.
        const Rect round{std::clamp(other.left, -w_, 2 * w_), std::clamp(other.top, -h_, 2 * h_),
                         std::clamp(other.right, -w_, 2 * w_), std::clamp(other.bottom, -h_, 2 * h_)};
        switch (in_.u8() % 5) {
        case 1: clip = Region::Combine(clip, Region::FromEllipse(round.Normalized()), RGN_XOR); break;
        case 2: clip = Region::Combine(clip, Region::FromRect(other), RGN_DIFF); break;
        case 3: {
            const Point poly[] = {{round.left, round.top}, {round.right, round.top}, {round.left, round.bottom}};
            clip = Region::Combine(clip, Region::FromPolygon(poly, ALTERNATE + in_.u8() % 2), RGN_OR);
            break;
        }
        default: break;
        }
        return clip;
    }

    void selectSomething()
    {
        switch (in_.u8() % 12) {
        case 0: {
            static constexpr int kWidths[] = {0, 1, 2, 3, 5, 8, 17, 40, 300, 5000};
            const int style = in_.u8() % 7;
            const int width = kWidths[in_.u8() % std::size(kWidths)];
            if (PenPtr pen = CreatePen(style, width, colour()))
                dc_.SelectObject(pen);
            break;
        }
        case 1: dc_.SelectObject(CreateSolidBrush(colour())); break;
        case 2: dc_.SelectObject(hatch()); break;
        case 3: {
            std::vector<COLORREF> pattern(8 * 8);
            const COLORREF a = colour(), b = colour();
            const uint8_t bits = in_.u8();
            for (std::size_t i = 0; i < pattern.size(); ++i)
                pattern[i] = (bits >> (i % 8)) & 1 ? a : b;
            dc_.SelectObject(Brush::Pattern(8, 8, std::move(pattern)));
            break;
        }
        case 4: dc_.SelectStockObject(in_.u8() % 9); break;
        case 5: {
            static constexpr int kHeights[] = {0, 8, -8, 12, -13, 20, -24, 33, -48, 72, 150, -200};
            const int height = kHeights[in_.u8() % std::size(kHeights)];
            const uint8_t style = in_.u8();
            dc_.SelectObject(CreateFont(height, style & 1 ? 700 : 400, style & 2, style & 4, style & 8,
                                        kFaces[(style >> 4) % std::size(kFaces)]));
            break;
        }
        case 6: dc_.SetROP2(1 + in_.u8() % 16); break;
        case 7: dc_.SetBkMode(1 + in_.u8() % 2); dc_.SetBkColor(colour()); break;
        case 8: dc_.SetTextColor(colour()); dc_.SetTextAlign(in_.u8() & (TA_UPDATECP | TA_CENTER | TA_BASELINE)); break;
        case 9:
            dc_.SetPolyFillMode(ALTERNATE + in_.u8() % 2);
            dc_.SetArcDirection(AD_COUNTERCLOCKWISE + in_.u8() % 2);
            break;
        case 10: {
            const Point p = point();
            dc_.SetBrushOrg(p.x, p.y);
            break;
        }
        default:
            // Saved and restored states, and a clip rectangle taken in: the
            // clip stays the start clip and this one, in both runs alike.
            switch (in_.u8() % 3) {
            case 0: dc_.SaveDC(); break;
            case 1: dc_.RestoreDC(-1); break;
            default: {
                const Rect r = rect();
                dc_.IntersectClipRect(r.left, r.top, r.right, r.bottom);
                break;
            }
            }
            break;
        }
    }

    void shape()
    {
        const Rect r = rect();
        switch (in_.u8() % 12) {
        case 0: dc_.Rectangle(r); break;
        case 1: dc_.Ellipse(r); break;
        case 2: {
            const int cw = length();
            const int ch = length();
            dc_.RoundRect(r.left, r.top, r.right, r.bottom, cw, ch);
            break;
        }
        case 3:
        case 4:
        case 5: {
            const Point a = point(), b = point();
            if (in_.u8() % 3 == 0)
                dc_.Arc(r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
            else if (in_.u8() % 2)
                dc_.Chord(r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
            else
                dc_.Pie(r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
            break;
        }
        case 6: dc_.MoveTo(r.left, r.top); dc_.LineTo(r.right, r.bottom); break;
        case 7: {
            const auto pts = points(1);
            dc_.Polyline(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        case 8: {
            const auto pts = points(2);
            dc_.Polygon(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        case 9: {
            const auto pts = points(4);
            const int first = 2 + in_.u8() % (static_cast<int>(pts.size()) - 3);
            const int counts[] = {first, static_cast<int>(pts.size()) - first};
            dc_.PolyPolygon(pts.data(), counts, 2);
            break;
        }
        case 10: {
            auto pts = points(4);
            pts.resize(1 + (pts.size() - 1) / 3 * 3);
            dc_.PolyBezier(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        default: {
            const Point p = point();
            dc_.SetPixel(p.x, p.y, colour());
            break;
        }
        }
    }

    void path()
    {
        switch (in_.u8() % 6) {
        case 0: dc_.BeginPath(); break;
        case 1: dc_.EndPath(); break;
        case 2: dc_.CloseFigure(); break;
        case 3: dc_.StrokePath(); break;
        case 4: dc_.FillPath(); break;
        default: dc_.StrokeAndFillPath(); break;
        }
    }

    void fill()
    {
        const Rect r = rect();
        switch (in_.u8() % 7) {
        case 0: dc_.FillRect(r, CreateSolidBrush(colour())); break;
        case 1: dc_.FillSolidRect(r, colour()); break;
        case 2: dc_.FrameRect(r, hatch()); break;
        case 3: dc_.InvertRect(r); break;
        case 4: {
            const int height = length();
            const DWORD rop = kRops[in_.u8() % kRops.size()];
            dc_.PatBlt(r.left, r.top, Half(r.left, r.right), height, rop);
            break;
        }
        case 5: dc_.DrawFocusRect(r); break;
        default: {
            const std::vector<Rect> pieces{r, rect()};
            dc_.FillRgn(Region::FromRects(pieces), hatch());
            break;
        }
        }
    }

    void writeText()
    {
        const CString s = text();
        const Point p = point();
        switch (in_.u8() % 4) {
        case 0: dc_.TextOut(p.x, p.y, s); break;
        case 1:
        case 2: {
            const Rect box = rect();
            const unsigned options = (in_.u8() % 4) * ETO_OPAQUE;  // none, opaque, clipped, both
            std::vector<int> dx(static_cast<std::size_t>(s.GetLength()));
            const bool advances = in_.u8() % 2;
            for (int& d : dx)
                d = length();
            dc_.ExtTextOut(p.x, p.y, options, &box, s, advances && !dx.empty() ? dx.data() : nullptr);
            break;
        }
        default: {
            Rect box = rect();
            const unsigned format = in_.u8() & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK |
                                                DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX);
            dc_.DrawText(s, &box, format);
            break;
        }
        }
    }

    void picture(const DeviceContext& source)
    {
        const Rect r = rect();
        switch (in_.u8() % 5) {
        case 0:
        case 1: {
            const Dib& dib = Picture(in_.u8() % 2);
            const int sx = in_.u8() % 7 - 1, sy = in_.u8() % 6 - 1;
            const int sw = in_.u8() % 9 - 4, sh = in_.u8() % 9 - 4;
            const DWORD rop = kRops[in_.u8() % kRops.size()];
            dc_.StretchDIBits(r.left, r.top, Half(r.left, r.right), Half(r.top, r.bottom), sx, sy, sw, sh, dib, rop);
            break;
        }
        case 2: {
            const int sx = in_.u8() % 16 - 2, sy = in_.u8() % 14 - 2;
            const int sw = in_.u8() % 17 - 8, sh = in_.u8() % 17 - 8;
            const DWORD rop = kRops[in_.u8() % kRops.size()];
            dc_.StretchBlt(r.left, r.top, Half(r.left, r.right), Half(r.top, r.bottom), source, sx, sy, sw, sh, rop);
            break;
        }
        case 3: (void)PlayEnhMetaFile(dc_, SmallEmf(), r); break;
        default: {
            // Played where its logical units fall, moved by a device offset.
            const int saved = dc_.SaveDC();
            const Point by = nearDevice();
            dc_.OffsetViewportOrg(by.x, by.y);
            (void)PlayMetaFile(dc_, SmallWmf());
            dc_.RestoreDC(saved);
            break;
        }
        }
    }

    void run(const DeviceContext& source)
    {
        for (int i = 0; i < kMaxCalls && !in_.done(); ++i) {
            switch (in_.u8() % 6) {
            case 0: selectSomething(); break;
            case 1: shape(); break;
            case 2: path(); break;
            case 3: fill(); break;
            case 4: writeText(); break;
            default: picture(source); break;
            }
        }
    }

private:
    Program& in_;
    DeviceContext& dc_;
    int w_, h_;
};

// Draws the program on a fresh picture, with the clip or without; answers
// the clip it used.
RasterSurface Draw(std::span<const uint8_t> bytes, bool clipped, std::optional<Region>* clipUsed)
{
    Program in(bytes);
    const int width = 1 + in.u8() % kMaxSide, height = 1 + in.u8() % kMaxSide;
    const uint8_t seed = in.u8();
    RasterSurface surface(width, height);
    Paint(surface, seed);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    // The source of the blits: another picture, never this one.
    RasterSurface sourceSurface(12, 10);
    Paint(sourceSurface, static_cast<uint8_t>(seed + 77));
    RasterBackend sourceBackend(sourceSurface);
    DeviceContext source(sourceBackend);
    Player player(in, dc, width, height);
    player.setUp();
    const Region clip = player.clipRegion();
    if (clipped) {
        dc.SelectClipRgn(&clip);
        *clipUsed = clip;
    }
    player.run(source);
    return surface;
}

// A flood fill of the finished picture under the clip, from a point and
// with a colour the bytes choose, against a search from the point over the
// four neighbours of each pixel.
void CheckFlood(const RasterSurface& picture, const Region& clip, std::span<const uint8_t> bytes)
{
    if (bytes.size() < 6)
        return;
    const int w = picture.width(), h = picture.height();
    const int sx = bytes[3] % (w + 2) - 1, sy = bytes[4] % (h + 2) - 1;
    const bool border = bytes[5] & 1;
    // The key: the start's own colour for a surface fill, any pixel's for a border.
    const int kx = border ? (bytes[5] >> 1) % w : std::clamp(sx, 0, w - 1);
    const int ky = border ? bytes[4] % h : std::clamp(sy, 0, h - 1);
    const COLORREF key = picture.getPixel(kx, ky);
    const COLORREF paint = RGB(bytes[3], 5, bytes[5]);
    RasterSurface filled = picture;
    {
        RasterBackend backend(filled);
        DeviceContext dc(backend);
        dc.SelectObject(CreateSolidBrush(paint));
        dc.SelectClipRgn(&clip);
        dc.ExtFloodFill(sx, sy, key, border ? FLOODFILLBORDER : FLOODFILLSURFACE);
    }
    std::vector<uint8_t> in(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto ok = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)])
            return false;
        const COLORREF c = picture.getPixel(x, y);
        return clip.PtInRegion(x, y) && (border ? c != key : c == key);
    };
    std::vector<std::pair<int, int>> todo;
    auto take = [&](int x, int y) {
        if (!ok(x, y))
            return;
        in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
        todo.push_back({x, y});
    };
    take(sx, sy);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        take(x + 1, y);
        take(x - 1, y);
        take(x, y + 1);
        take(x, y - 1);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF want =
                in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] ? paint : picture.getPixel(x, y);
            if (filled.getPixel(x, y) != want) {
                std::fprintf(stderr, "flood fill pixel (%d, %d): %06X, not %06X\n", x, y, filled.getPixel(x, y), want);
                std::abort();
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    std::optional<Region> clip;
    const RasterSurface part = Draw(bytes, true, &clip);
    const RasterSurface full = Draw(bytes, false, nullptr);
    RasterSurface start(part.width(), part.height());
    Paint(start, size > 2 ? data[2] : 0);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const bool inside = clip->PtInRegion(x, y);
            const COLORREF want = inside ? full.getPixel(x, y) : start.getPixel(x, y);
            if (part.getPixel(x, y) != want) {
                std::fprintf(stderr, "pixel (%d, %d) %s the clip: %06X, not %06X\n", x, y,
                             inside ? "inside" : "outside", part.getPixel(x, y), want);
                std::abort();
            }
        }
    CheckFlood(full, *clip, bytes);
    return 0;
}
