#include "editor/document/CFiguur.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/image/ImageDecoders.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/Wmf.h"
#include "platform/gfx/metafile/WmfPlayer.h"

using vesk::CArchive;
using vesk::CString;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CFiguur, vesk::CObject, 0)

namespace {

// A metafile's first record is its header; an enhanced one says so with type 1.
constexpr std::uint32_t kEnhancedHeaderType = 1;
// Images of these kinds are drawn from a little above their lower edge, as
// they always have been.
constexpr int kImageSourceOffset = 32;
constexpr int kHimetricPerInch = 2540;

std::uint32_t le32(std::span<const std::uint8_t> b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

std::optional<std::vector<std::uint8_t>> readFile(const CString& path)
{
    auto resolved = vesk::ResolvePath(path);
    if (!resolved)
        return std::nullopt;
    auto bytes = vesk::ReadWholeFile(*resolved);
    if (!bytes)
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

// Plays a metafile into a rectangle in device units, its window mapped onto it.
void playWmfInto(DeviceContext& dc, const Wmf& wmf, int x, int y, int w, int h)
{
    (void)dc.SetMapMode(MM_ANISOTROPIC);
    (void)dc.SetViewportOrg(x, y);
    (void)dc.SetViewportExt(w, h);
    (void)PlayMetaFile(dc, wmf);
}

}  // namespace

// What has been made from the bytes: a metafile, an enhanced metafile, or an
// image (an image may also be a metafile when it came through a preview).
struct CFiguur::Held {
    std::optional<Wmf> metafile;
    std::optional<Emf> enhanced;
    std::vector<std::uint8_t> placeableHeader;
    std::optional<Dib> image;
    std::optional<Wmf> imageMetafile;
    std::optional<Emf> imageEnhanced;
    Size imageHimetric{};
};

CFiguur::CFiguur() : m_held(std::make_unique<Held>())
{
}

CFiguur::~CFiguur() = default;

void CFiguur::Clear()
{
    m_held = std::make_unique<Held>();
    m_data.clear();
}

bool CFiguur::IsLoaded() const
{
    const Held& h = *m_held;
    return h.metafile || h.enhanced || h.image || h.imageMetafile || h.imageEnhanced;
}

bool CFiguur::DrawsThroughMetafile() const
{
    const Held& h = *m_held;
    return h.metafile || h.enhanced || h.imageMetafile || h.imageEnhanced;
}

int CFiguur::PaletteEntryCount() const
{
    return m_held->enhanced ? static_cast<int>(m_held->enhanced->paletteEntries().size()) : 0;
}

bool CFiguur::LoadFile(const CString& path, const CString& kind)
{
    auto bytes = readFile(path);
    if (!bytes) {
        m_kind = kind;
        m_bounds = {};
        Clear();
        return false;
    }
    return LoadBytes(*bytes, kind);
}

bool CFiguur::LoadBytes(std::span<const std::uint8_t> bytes, const CString& kind)
{
    m_kind = kind;
    m_bounds = {};
    Clear();
    bool ok = false;
    if (kind == "WMF")
        ok = loadMetafile(bytes);
    else if (kind == "EMF")
        ok = loadEnhanced(bytes);
    else
        ok = loadPicture(bytes);
    if (!ok)
        Clear();
    return ok;
}

bool CFiguur::loadMetafile(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4)
        return false;
    auto wmf = Wmf::fromBytes(bytes);
    if (!wmf)
        return false;
    if (wmf->placeable()) {
        m_kind = "AMF";
        m_bounds = wmf->placeable()->bounds;
        m_held->placeableHeader.assign(bytes.begin(), bytes.begin() + PlaceableHeader::kSize);
    }
    // The stored bytes are the metafile itself, without a placeable header.
    m_data = wmf->bits();
    m_held->metafile = std::move(*wmf);
    return true;
}

bool CFiguur::loadEnhanced(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || le32(bytes) != kEnhancedHeaderType)
        return false;
    auto emf = Emf::fromBytes(bytes);
    if (!emf)
        return false;
    m_data = emf->bits();
    m_held->enhanced = std::move(*emf);
    return true;
}

bool CFiguur::loadPicture(std::span<const std::uint8_t> bytes)
{
    m_data.assign(bytes.begin(), bytes.end());
    Held& h = *m_held;
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Bmp:
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Gif: {
        auto dib = DecodeImage(bytes);
        if (!dib)
            return false;
        h.imageHimetric = HimetricSize(*dib);
        h.image = std::move(*dib);
        return true;
    }
    case ImageFormat::PlaceableWmf: {
        // Only a placeable metafile says how large it is.
        auto wmf = Wmf::fromBytes(bytes);
        if (!wmf || !wmf->placeable() || wmf->placeable()->inch == 0)
            return false;
        const Rect b = wmf->placeable()->bounds;
        const int inch = wmf->placeable()->inch;
        h.imageHimetric = {static_cast<int>(std::int64_t(b.right - b.left) * kHimetricPerInch / inch),
                           static_cast<int>(std::int64_t(b.bottom - b.top) * kHimetricPerInch / inch)};
        h.imageMetafile = std::move(*wmf);
        return true;
    }
    case ImageFormat::Emf: {
        auto emf = Emf::fromBytes(bytes);
        if (!emf)
            return false;
        const Rect f = emf->header().frame;
        // A frame may hold any values: its size is taken in 64 bits and clamped.
        h.imageHimetric = {Diff(f.right, f.left), Diff(f.bottom, f.top)};
        h.imageEnhanced = std::move(*emf);
        return true;
    }
    default:
        return false;
    }
}

bool CFiguur::LoadPreview(const CString& path, const CString& kind)
{
    m_kind = kind;
    Clear();
    auto bytes = readFile(path);
    // Every kind goes through the image loader here, metafiles included.
    const bool ok = bytes && loadPicture(*bytes);
    m_data.clear();
    if (!ok)
        Clear();
    return ok;
}

void CFiguur::rebuild()
{
    Held& h = *m_held;
    h = Held{};
    // A picture that cannot be made again from its bytes draws nothing; the
    // bytes are kept, so that saving writes them back unchanged.
    if (m_kind == "AMF" || m_kind == "WMF") {
        if (auto wmf = Wmf::fromBytes(m_data))
            h.metafile = std::move(*wmf);
    } else if (m_kind == "EMF") {
        if (m_data.size() >= 4 && le32(m_data) == kEnhancedHeaderType) {
            if (auto emf = Emf::fromBytes(m_data))
                h.enhanced = std::move(*emf);
        }
    } else {
        std::vector<std::uint8_t> keep = m_data;
        (void)loadPicture(keep);
        m_data = std::move(keep);
    }
}

void CFiguur::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_kind;
        WriteRect(ar, m_bounds);
        ar << static_cast<std::uint32_t>(m_data.size());
        if (!m_data.empty())
            ar.Write(m_data.data(), m_data.size());
        return;
    }
    CString kind;
    ar >> kind;
    const Rect bounds = ReadRect(ar);
    std::uint32_t size = 0;
    ar >> size;
    // The size comes from the file: it may not claim more than the file holds.
    if (size > ar.BytesLeft())
        throw vesk::CArchiveException(vesk::CArchiveException::endOfFile, "picture data");
    std::vector<std::uint8_t> data(size);
    if (size)
        ar.Read(data.data(), size);
    m_kind = std::move(kind);
    m_bounds = bounds;
    m_data = std::move(data);
    rebuild();
}

void CFiguur::CopyFrom(const CFiguur& other)
{
    if (&other == this)
        return;
    m_kind = other.m_kind;
    m_bounds = other.m_bounds;
    m_data = other.m_data;
    rebuild();
}

void FitPicture(int& x, int& y, int& w, int& h, int sw, int sh, int verticalRule)
{
    const int sign = h < 0 ? -1 : 1;
    h = h == INT32_MIN ? INT32_MAX : std::abs(h);
    const int w0 = w;
    const int h0 = h;
    // A whole-number reduction; never an enlargement.
    int fx = 1;
    int fy = 1;
    if (w > 0 && sw > w)
        fx = sw / w;
    if (h > 0 && sh > h)
        fy = sh / h;
    const int factor = std::max({1, fx, fy});
    const int nw = sw / factor;
    const int nh = sh / factor;
    if (nw < w)
        w = nw;
    if (nh < h)
        h = nh;
    // w0 - w and h0 - h are not negative: the picture only ever shrinks.
    x = ClampToInt(std::int64_t(x) + (std::int64_t(w0) - w) / 2);
    const std::int64_t dy = (std::int64_t(h0) - h) / 2;
    if (verticalRule == 0)
        y = ClampToInt(y < 1 ? y + dy : y - dy);
    else
        y = ClampToInt(sign == -1 ? y - dy : y + dy);
    h *= sign;
}

void CFiguur::Draw(DeviceContext& dc, int left, int top, int right, int bottom)
{
    Held& h = *m_held;
    if (m_kind == "AMF" || m_kind == "WMF") {
        if (!h.metafile)
            return;
        DcSaver save(dc);
        Point a{left, top};
        Point b{right, bottom};
        dc.LPtoDP(&a);
        dc.LPtoDP(&b);
        int w = Diff(b.x, a.x);
        int ht = Diff(b.y, a.y);
        if (w == 0)
            w = 1;
        if (ht == 0)
            ht = 1;
        int x = a.x;
        int y = a.y;
        // A placeable metafile keeps its proportions; a plain one has no size
        // of its own and fills the rectangle.
        if (m_kind == "AMF")
            FitPicture(x, y, w, ht, Diff(m_bounds.right, m_bounds.left), Diff(m_bounds.bottom, m_bounds.top), 1);
        playWmfInto(dc, *h.metafile, x, y, w, ht);
        return;
    }
    if (m_kind == "EMF") {
        // Palettes have no effect on a true-colour surface.
        if (h.enhanced)
            (void)PlayEnhMetaFile(dc, *h.enhanced, Rect{left, top, right, bottom});
        return;
    }
    DrawPicture(dc, left, top, right, bottom);
}

void CFiguur::DrawPicture(DeviceContext& dc, int left, int top, int right, int bottom)
{
    Held& held = *m_held;
    if (!held.image && !held.imageMetafile && !held.imageEnhanced)
        return;
    int w = Diff(right, left);
    int h = Diff(bottom, top);
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    int x = left;
    int y = bottom;
    const int sw = held.imageHimetric.cx;
    const int sh = held.imageHimetric.cy;
    FitPicture(x, y, w, h, sw, sh, 0);
    // The picture goes from (x, y) over w and -h; its source, in hundredths
    // of a millimetre counted upward from its lower edge, starts at s.
    const int s = (m_kind == "BMP" || m_kind == "JPG") ? kImageSourceOffset : 0;
    if (held.image) {
        const Dib& dib = *held.image;
        if (sw <= 0 || sh <= 0)
            return;
        const std::int64_t rows = dib.height();
        // The offset moves the source up past the picture's top; what lies
        // outside the picture is left out rather than drawn as a gap.
        auto row = [&](std::int64_t fromBottom) {
            return static_cast<int>(std::clamp<std::int64_t>(rows - fromBottom * rows / sh, 0, rows));
        };
        const int rowAtY = row(s);
        const int rowAtTop = row(std::int64_t(s) + sh);
        if (rowAtY == rowAtTop)
            return;
        (void)dc.StretchDIBits(x, y, w, -h, 0, rowAtY, dib.width(), rowAtTop - rowAtY, dib);
        return;
    }
    const Rect dest{x, Diff(y, h), Diff(x, -w), y};
    if (held.imageEnhanced) {
        (void)PlayEnhMetaFile(dc, *held.imageEnhanced, dest);
        return;
    }
    DcSaver save(dc);
    Point a{dest.left, dest.top};
    Point b{dest.right, dest.bottom};
    dc.LPtoDP(&a);
    dc.LPtoDP(&b);
    playWmfInto(dc, *held.imageMetafile, std::min(a.x, b.x), std::min(a.y, b.y), std::max(1, std::abs(b.x - a.x)),
                std::max(1, std::abs(b.y - a.y)));
}
