/*
 * Turns a logical font record into glyph bitmaps, metrics and text masks. RealizeFor scales the
 * height to device pixels, Realize looks the result up in a shared cache, and on a miss a RealFont
 * is built, which asks ResolveFile for the font file and opens it with FreeType. Text is then
 * measured through advance and textWidth, or marked in a GlyphMask by MaskText, which sizes the
 * mask from glyphBox and fills it through addTo. Glyphs, boxes and advances are worked out on
 * first use and kept per font under that font's own mutex, while the cache and the FreeType
 * library have a mutex each. A byte count kept by the FreeType allocator, added to the glyph bytes
 * of the cached fonts, decides when old fonts are dropped.
 */
#include "platform/gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <map>
#include <tuple>

#include "platform/base/CString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx::fonts {

namespace {

// Realize builds and drops fonts while holding the cache's mutex, and those steps take this one,
// so the order is cache first, then library. Code that holds this mutex must not call into the
// cache, or two threads could wait for each other.
std::mutex gLibraryMutex;  // FreeType library and fontconfig calls

// Every block FreeType allocates is counted, so that the font cache can be
// bounded by the memory its faces really hold.
std::atomic<std::size_t> gFreeTypeBytes{0};
constexpr std::size_t kBlockHead = 16;  // keeps the block aligned

// FreeType's free callback is given no size, so the size is stored in the 16 bytes ahead of the
// block. FreeType gets the address after that head, and FtFree and FtRealloc step back by the same
// amount to find it.
void* FtAlloc(FT_Memory, long size)
{
    auto* b = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size) + kBlockHead));
    if (!b)
        return nullptr;
    *reinterpret_cast<std::size_t*>(b) = static_cast<std::size_t>(size);
    gFreeTypeBytes += static_cast<std::size_t>(size);
    return b + kBlockHead;
}

void FtFree(FT_Memory, void* block)
{
    if (!block)
        return;
    auto* b = static_cast<unsigned char*>(block) - kBlockHead;
    gFreeTypeBytes -= *reinterpret_cast<std::size_t*>(b);
    std::free(b);
}

// The block moves together with its head. When realloc fails the old block, its stored size and
// the count are left as they were, which is what FreeType expects of a failed resize. A block that
// grows from 100 to 160 bytes adds 160 and takes off 100.
void* FtRealloc(FT_Memory m, long, long size, void* block)
{
    if (!block)
        return FtAlloc(m, size);
    auto* b = static_cast<unsigned char*>(block) - kBlockHead;
    const std::size_t old = *reinterpret_cast<std::size_t*>(b);
    auto* n = static_cast<unsigned char*>(std::realloc(b, static_cast<std::size_t>(size) + kBlockHead));
    if (!n)
        return nullptr;
    *reinterpret_cast<std::size_t*>(n) = static_cast<std::size_t>(size);
    gFreeTypeBytes += static_cast<std::size_t>(size);
    gFreeTypeBytes -= old;
    return n + kBlockHead;
}

FT_Library Library()
{
    // The library keeps a pointer to this record for as long as it lives, so it has to be static.
    // FT_New_Library is used instead of FT_Init_FreeType because it accepts an allocator, but it
    // registers no modules, so the font drivers and renderers are added by hand.
    static FT_MemoryRec_ memory{nullptr, FtAlloc, FtFree, FtRealloc};
    // Set up once, on the first call. A failure is remembered as null, and each RealFont built
    // afterwards is left without a face.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_New_Library(&memory, &l) != 0)
            return static_cast<FT_Library>(nullptr);
        FT_Add_Default_Modules(l);
        FT_Set_Default_Properties(l);
        return l;
    }();
    return lib;
}

// The families the suite asks for by name, mapped to installed stand-ins of
// the same metrics. Unknown names go to fontconfig as they are.
const char* MappedFamily(const LOGFONT& lf)
{
    std::string name = CString(lf.lfFaceName).Lower().str();
    static const std::pair<const char*, const char*> table[] = {
        {"arial", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"verdana", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
    };
    for (const auto& [from, to] : table)
        if (name == from)
            return to;
    // Null means the name is not in the table and the caller should pass it on unchanged. The
    // pitch and family bits below are consulted just for a record without a name.
    if (!name.empty())
        return nullptr;
    int family = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
        return "Liberation Mono";
    if (family == FF_ROMAN)
        return "Liberation Serif";
    return "Liberation Sans";
}

int Scaled(long fontUnits, double scale) { return static_cast<int>(std::lround(static_cast<double>(fontUnits) * scale)); }

}  // namespace

// Answers are kept per face name, boldness, slant and pitch-and-family byte, the fields that shape
// the query. The name is compared as spelled, so two spellings that differ in case take two
// entries with the same answer. Takes gLibraryMutex itself, so a caller must not hold it.
std::string ResolveFile(const LOGFONT& lf, int* faceIndex)
{
    std::lock_guard lock(gLibraryMutex);
    static std::map<std::tuple<std::string, int, bool, int>, std::pair<std::string, int>> cache;
    // Weights fall into two classes: 500 asks for the regular face, 600 and 700 both for the bold
    // one, and share a cache entry.
    bool bold = lf.lfWeight >= 600;
    auto key = std::make_tuple(lf.lfFaceName, bold ? 1 : 0, lf.lfItalic != 0, static_cast<int>(lf.lfPitchAndFamily));
    if (auto it = cache.find(key); it != cache.end()) {
        if (faceIndex)
            *faceIndex = it->second.second;
        return it->second.first;
    }
    FcInit();
    FcPattern* pat = FcPatternCreate();
    const char* mapped = MappedFamily(lf);
    std::string family = mapped ? mapped : CString(lf.lfFaceName).ToUtf8();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configured rules
    // and aliases, the second fills in what the pattern still leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string file;
    int index = 0;
    if (match) {
        FcChar8* f = nullptr;
        // The string belongs to the matched pattern, so it is copied into file before that pattern
        // is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
            file = reinterpret_cast<const char*>(f);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    // A lookup that found nothing is stored too, as an empty path, and is not tried again while
    // the program runs.
    cache[key] = {file, index};
    if (faceIndex)
        *faceIndex = index;
    return file;
}

// Opens the face and derives the metrics from its tables. If the library, the file or the face is
// not to be had, it returns early with face_ null and the default metrics; valid() tells the two
// cases apart, and the glyph methods then give empty results.
RealFont::RealFont(const LOGFONT& lf, int deviceHeight) : lf_(lf)
{
    int index = 0;
    // Called before the lock below is taken, since ResolveFile locks the same non-recursive mutex.
    file_ = ResolveFile(lf, &index);
    std::lock_guard lock(gLibraryMutex);
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || file_.empty() || FT_New_Face(lib, file_.c_str(), index, &face) != 0)
        return;
    face_ = face;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    long winA = os2 ? os2->usWinAscent : face->ascender;
    long winD = os2 ? os2->usWinDescent : -face->descender;
    if (winA + winD <= 0) {
        winA = static_cast<long>(upem * 0.9);
        winD = static_cast<long>(upem * 0.2);
    }
    // A positive height is the cell (ascent + descent), a negative one the em
    // size; 0 asks for the default, a 16-pixel cell.
    int h = deviceHeight == 0 ? 16 : deviceHeight;
    // With 2048 units per em, an ascent of 1800 and a descent of 500, a height of 23 gives an em
    // of 23 * 2048 / 2300 = 20.48 pixels. A height of -20 gives an em of 20 directly.
    double em = h > 0 ? h * upem / static_cast<double>(winA + winD) : -h;
    em = std::clamp(em, 1.0, static_cast<double>(kMaxDeviceHeight));
    // The size is in 64ths of a point, and at 72 dpi a point is one pixel, so an em of 20.48 is
    // passed as 1311. A width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    double scale = em / upem;
    m_.ascent = Scaled(winA, scale);
    m_.descent = Scaled(winD, scale);
    // Rounding the two parts apart could miss the requested cell: 1500 and 500 units at a height
    // of 2 would round to 2 + 1 = 3 rows. Taking the descent as what the ascent leaves, here 0,
    // keeps the sum at h unless the ascent alone exceeds it.
    if (h > 0)
        m_.descent = std::max(0, h - m_.ascent);
    m_.internalLeading = std::max(0, m_.ascent + m_.descent - static_cast<int>(std::lround(em)));
    if (hhea) {
        // The line gap less what the Windows cell already has over the hhea one. Descender is
        // negative below the baseline, so subtracting it adds the depth. A gap of 200 with a
        // Windows cell of 2300 and an hhea height of 2200 leaves 100 units.
        long gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
        m_.externalLeading = std::max(0, Scaled(gap, scale));
    }
    m_.aveCharWidth = os2 ? std::max(1, Scaled(os2->xAvgCharWidth, scale)) : std::max(1, static_cast<int>(em / 2));
    m_.maxCharWidth = std::max(1, Scaled(face->bbox.xMax - face->bbox.xMin, scale));
    if (post) {
        // The font gives the position as negative below the baseline, while the metric counts rows
        // downwards, hence the sign change. At least one row is kept so that small sizes still
        // have a line to draw.
        m_.underlinePos = std::max(1, Scaled(-post->underlinePosition, scale));
        m_.underlineThickness = std::max(1, Scaled(post->underlineThickness, scale));
    }
    if (os2) {
        m_.strikePos = std::max(1, Scaled(os2->yStrikeoutPosition, scale));
        m_.strikeThickness = std::max(1, Scaled(os2->yStrikeoutSize, scale));
    }
}

RealFont::~RealFont()
{
    if (face_) {
        // Opening and closing a face both change the library they share, so closing takes the same
        // lock as the constructor.
        std::lock_guard lock(gLibraryMutex);
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

// The slot is filled with an empty glyph before anything is loaded, so a character that fails is
// remembered as empty and not tried again. A filled slot is not replaced, so the returned
// reference stays good for the font's lifetime, even after the lock is released.
const Glyph& RealFont::glyph(unsigned char c)
{
    std::lock_guard lock(mutex_);
    auto& slot = glyphs_[c];
    if (slot)
        return *slot;
    slot = std::make_unique<Glyph>();
    if (!face_)
        return *slot;
    auto face = static_cast<FT_Face>(face_);
    // Aliased rendering, so that a drawn sheet is exact to the pixel.
    if (FT_Load_Char(face, CodePointOf1252(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return *slot;
    FT_GlyphSlot g = face->glyph;
    // Advances come in 64ths of a pixel, and adding 32 rounds to the nearest: 418 is 6.53 pixels
    // and gives 450 >> 6 = 7.
    slot->advance = static_cast<int>((g->advance.x + 32) >> 6);
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.rows > 0 && bm.width > 0) {
        slot->left = g->bitmap_left;
        slot->top = g->bitmap_top;
        slot->width = static_cast<int>(bm.width);
        slot->rows = static_cast<int>(bm.rows);
        // Rows are packed to whole bytes, so 9 columns take 2. FreeType's own rows may be padded
        // wider, so the copy steps through the source by its pitch and takes just the bytes
        // needed.
        slot->pitch = (slot->width + 7) / 8;
        slot->bits.resize(static_cast<std::size_t>(slot->pitch) * static_cast<std::size_t>(slot->rows));
        for (int y = 0; y < slot->rows; ++y) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            std::copy(src, src + slot->pitch, slot->bits.begin() + static_cast<std::ptrdiff_t>(y * slot->pitch));
        }
    }
    // Atomic because the cache adds up these counts without taking each font's mutex.
    glyphBytes_ += sizeof(Glyph) + slot->bits.capacity();
    return *slot;
}

void GlyphMask::reset(const Rect& r)
{
    box = r;
    const int w = std::max(0, r.right - r.left), h = std::max(0, r.bottom - r.top);
    pitch = (w + 7) / 8;
    bits.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h), 0);
}

// The caller holds mutex_, which guards the face's single glyph slot as well as the arrays. known
// is set before loading, so a character that cannot be loaded keeps a zero box and is not loaded
// again.
const RealFont::Box& RealFont::box(unsigned char c)
{
    Box& b = boxes_[c];
    if (b.known)
        return b;
    b.known = true;
    if (glyphs_[c]) {
        const Glyph& g = *glyphs_[c];
        b.left = g.left;
        b.top = g.top;
        b.width = g.width;
        b.rows = g.rows;
        return b;
    }
    auto face = static_cast<FT_Face>(face_);
    // Loaded without rendering, the slot holds the box the rendered bitmap
    // would have, worked out from the hinted outline.
    if (!face || FT_Load_Char(face, CodePointOf1252(c), FT_LOAD_TARGET_MONO) != 0)
        return b;
    FT_GlyphSlot g = face->glyph;
    // The same load yields the advance, so it is stored here and a later advance() need not load
    // the character again. This comes before the test for an empty box because a space has an
    // advance but no pixels.
    if (!haveAdvance_[c]) {
        advances_[c] = static_cast<int>((g->advance.x + 32) >> 6);
        haveAdvance_[c] = true;
    }
    if (g->format != FT_GLYPH_FORMAT_OUTLINE || g->bitmap.width == 0 || g->bitmap.rows == 0)
        return b;
    b.left = g->bitmap_left;
    b.top = g->bitmap_top;
    b.width = static_cast<int>(g->bitmap.width);
    b.rows = static_cast<int>(g->bitmap.rows);
    return b;
}

// A glyph with top 9 and 12 rows has bottom -3: it reaches three rows below the baseline. MaskText
// turns these into device rows by subtracting them from the baseline.
Rect RealFont::glyphBox(unsigned char c)
{
    std::lock_guard lock(mutex_);
    const Box& b = box(c);
    // Columns from the pen position, rows up from the baseline (top above bottom).
    return {b.left, b.top, b.left + b.width, b.top - b.rows};
}

// Clips the glyph's box to the mask, then takes one of two ways: a small or already rendered glyph
// is copied from its kept bitmap, a large one is rendered just where it shows. Either way the
// return value is the clipped box area, not the number of pixels set.
std::uint64_t RealFont::addTo(GlyphMask& mask, unsigned char c, int x, int baseline)
{
    std::lock_guard lock(mutex_);
    if (!face_)
        return 0;
    const Box b = box(c);
    // The glyph's box on the device, and the part of it the mask covers.
    const long long gl = static_cast<long long>(x) + b.left, gt = static_cast<long long>(baseline) - b.top;
    const long long l = std::max<long long>(gl, mask.box.left), t = std::max<long long>(gt, mask.box.top);
    const long long r = std::min<long long>(gl + b.width, mask.box.right);
    const long long bt = std::min<long long>(gt + b.rows, mask.box.bottom);
    if (l >= r || t >= bt)
        return 0;
    const std::uint64_t covered = static_cast<std::uint64_t>(r - l) * static_cast<std::uint64_t>(bt - t);
    // Sets bits and clears none, so glyphs that overlap keep each other's pixels. The rectangle
    // must lie inside both the source and the mask, as no bounds are checked here. Source column
    // 10 is read from byte 1, shifted down by 7 - 2 = 5.
    auto orInto = [&](const std::uint8_t* src, int srcPitch, long long srcLeft, long long srcTop, long long l,
                      long long t, long long r, long long bt) {
        for (long long y = t; y < bt; ++y) {
            const std::uint8_t* row = src + (y - srcTop) * srcPitch;
            std::uint8_t* dst = &mask.bits[static_cast<std::size_t>(y - mask.box.top) * static_cast<std::size_t>(mask.pitch)];
            for (long long xx = l; xx < r; ++xx) {
                const long long sx = xx - srcLeft, dx = xx - mask.box.left;
                if ((row[sx / 8] >> (7 - sx % 8)) & 1)
                    dst[dx / 8] |= static_cast<std::uint8_t>(0x80 >> (dx % 8));
            }
        }
    };
    if (static_cast<long long>(b.width) * b.rows <= kKeptGlyphArea || glyphs_[c]) {
        // Small glyphs are rendered whole once and kept.
        mutex_.unlock();
        // glyph() locks mutex_ itself and the mutex is not recursive, so it is let go for the call
        // and taken back for the guard to release. Another thread may load a different character
        // into the face in between, so nothing after this relies on the face's slot.
        const Glyph& g = glyph(c);
        mutex_.lock();
        const long long kl = static_cast<long long>(x) + g.left, kt = static_cast<long long>(baseline) - g.top;
        // Clipped afresh against the bitmap's own place and size, so that the copy stays within
        // its bits. A glyph that failed to render has no width and is skipped here.
        const long long ll = std::max<long long>(kl, mask.box.left), tt = std::max<long long>(kt, mask.box.top);
        const long long rr = std::min<long long>(kl + g.width, mask.box.right);
        const long long bb = std::min<long long>(kt + g.rows, mask.box.bottom);
        if (ll < rr && tt < bb)
            orInto(g.bits.data(), g.pitch, kl, kt, ll, tt, rr, bb);
        return covered;
    }
    auto face = static_cast<FT_Face>(face_);
    // The face holds one loaded character at a time, so the outline is loaded again even if box()
    // has just measured it.
    if (FT_Load_Char(face, CodePointOf1252(c), FT_LOAD_TARGET_MONO) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return covered;
    // A large glyph is rendered into the part of its box the mask covers,
    // with two pixels more around it: the rasteriser's dropout rules look at
    // a pixel's neighbours, and these must be there as in a whole render.
    const long long pl = std::max<long long>(gl, l - 2), pt = std::max<long long>(gt, t - 2);
    // The margin stops at the glyph's own box. For a mask that shows columns 100 to 149 of a glyph
    // 1000 wide, the buffer is 54 columns wide rather than 1000.
    const long long pr = std::min<long long>(gl + b.width, r + 2), pb = std::min<long long>(gt + b.rows, bt + 2);
    const int pw = static_cast<int>(pr - pl), ph = static_cast<int>(pb - pt);
    const int pitch = (pw + 7) / 8;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(ph), 0);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(ph);
    target.width = static_cast<unsigned>(pw);
    target.pitch = pitch;
    target.buffer = buffer.data();
    target.num_grays = 2;
    target.pixel_mode = FT_PIXEL_MODE_MONO;
    // Column pl - x of the glyph is the target's first; the target's last
    // row is the glyph's row baseline - pb (rows counted up from the baseline).
    FT_Outline& outline = face->glyph->outline;
    // Outline coordinates are 64ths of a pixel with y upwards. With x = 100, pl = 130, baseline =
    // 500 and pb = 450 the outline moves by -30 and -50 pixels, which puts the target's lower left
    // corner at the origin.
    const FT_Pos dx = -static_cast<FT_Pos>(pl - x) * 64, dy = -static_cast<FT_Pos>(baseline - pb) * 64;
    FT_Outline_Translate(&outline, dx, dy);
    FT_Outline_Get_Bitmap(static_cast<FT_Library>(Library()), &outline, &target);
    FT_Outline_Translate(&outline, -dx, -dy);
    // Just the part inside the mask is taken over; the margin columns and rows were there for the
    // rasteriser and are dropped.
    orInto(buffer.data(), pitch, pl, pt, l, t, r, bt);
    return covered;
}

// Works in two passes: the first finds which glyphs meet the clip and the rectangle they span, the
// second draws them into a mask of that size. pos must hold an entry for each character of text.
std::uint64_t MaskText(RealFont& font, const std::string& text, const std::vector<int>& pos, int x, int baseline,
                       const Rect& clip, GlyphMask& mask)
{
    // Done before the early returns, so that a mask used for an earlier text comes back empty when
    // there is nothing to draw.
    mask.reset({0, 0, 0, 0});
    if (clip.left >= clip.right || clip.top >= clip.bottom || text.empty())
        return 0;
    // A glyph drawn twice at one place draws the same pixels: a text of
    // many characters at one advance costs its different glyphs, not its length.
    std::vector<std::pair<long long, unsigned char>> drawn;
    drawn.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        drawn.emplace_back(static_cast<long long>(x) + pos[i], static_cast<unsigned char>(text[i]));
    // Sorting by pen position and character puts equal pairs side by side, which std::unique
    // needs. The letter a at 10, 10 and 17 leaves two entries.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    // The mask covers the glyphs' boxes where they meet the clip.
    long long l = clip.right, t = clip.bottom, r = clip.left, b = clip.top;
    std::size_t kept = 0;
    for (const auto& [gx, c] : drawn) {
        const Rect g = font.glyphBox(c);
        const long long gl = std::max<long long>(gx + g.left, clip.left), gr = std::min<long long>(gx + g.right, clip.right);
        // Rows grow downwards on the device: with the baseline at 100, a box from 9 to -3 covers
        // rows 91 to 102.
        const long long gt = std::max<long long>(static_cast<long long>(baseline) - g.top, clip.top);
        const long long gb = std::min<long long>(static_cast<long long>(baseline) - g.bottom, clip.bottom);
        if (gl >= gr || gt >= gb)
            continue;
        l = std::min(l, gl);
        r = std::max(r, gr);
        t = std::min(t, gt);
        b = std::max(b, gb);
        // Kept entries are moved to the front of the same vector. kept does not pass the entry
        // being read, so nothing unread is overwritten.
        drawn[kept++] = {gx, c};
    }
    drawn.resize(kept);
    // The whole length is charged, repeats included, since each character was placed and sorted
    // above.
    std::uint64_t work = text.size();
    if (drawn.empty())
        return work;
    mask.reset({static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
    for (const auto& [gx, c] : drawn)
        work += font.addTo(mask, c, static_cast<int>(gx), baseline) / 2 + 1;  // a pixel at a time
    return work;
}

// Taken from the stored value, the rendered glyph or a load without rendering, in that order.
// advances_ starts out uninitialised, so an entry may be read just where haveAdvance_ is set. A
// failed load is stored as 0.
int RealFont::advance(unsigned char c)
{
    std::lock_guard lock(mutex_);
    if (haveAdvance_[c])
        return advances_[c];
    int a = 0;
    if (glyphs_[c]) {
        a = glyphs_[c]->advance;
    } else if (face_) {
        auto face = static_cast<FT_Face>(face_);
        // The same hinting as the rendered glyph, so measured and drawn text agree.
        if (FT_Load_Char(face, CodePointOf1252(c), FT_LOAD_TARGET_MONO) == 0)
            a = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    advances_[c] = a;
    haveAdvance_[c] = true;
    return a;
}

int RealFont::textWidth(const char* s, std::size_t n)
{
    // A long text from a file at the largest size is wider than int: widths
    // stop where the mapping's own results stop.
    constexpr long long kMaxWidth = 1 << 28;
    // Summed in 64 bits, and the loop ends once the limit is reached, so the rest of a very long
    // text is not measured.
    long long w = 0;
    for (std::size_t i = 0; i < n && w < kMaxWidth; ++i)
        w += advance(static_cast<unsigned char>(s[i]));
    return static_cast<int>(std::min(w, kMaxWidth));
}

namespace {

// Realised fonts, the most recently used first. Many sizes come and go
// while views zoom, and a picture may ask for a new font at every record:
// the cache is bounded by the memory its fonts hold, not by their number.
struct FontCache {
    using Key = std::pair<std::vector<std::uint8_t>, int>;
    std::mutex mutex;
    std::list<std::pair<Key, std::shared_ptr<RealFont>>> order;
    // Holds iterators into order, which stay valid while other entries are moved or erased. The
    // two containers must change together under mutex: an entry in one without the other would
    // leave a dangling iterator or a font that cannot be found.
    std::map<Key, decltype(order)::iterator> index;
    std::size_t glyphBytes() const
    {
        std::size_t n = 0;
        for (const auto& e : order)
            n += e.second->glyphBytes();
        return n;
    }
};

FontCache& Cache()
{
    static FontCache* cache = new FontCache;  // outlives every caller's font
    return *cache;
}

}  // namespace

// The FreeType part also counts faces that callers still hold after the cache has dropped them;
// the glyph part covers cached fonts alone.
std::size_t EngineBytes()
{
    FontCache& c = Cache();
    std::lock_guard lock(c.mutex);
    return gFreeTypeBytes.load() + c.glyphBytes();
}

std::size_t CachedFonts()
{
    FontCache& c = Cache();
    std::lock_guard lock(c.mutex);
    return c.order.size();
}

std::shared_ptr<RealFont> Realize(const LOGFONT& lf, int deviceHeight)
{
    FontCache& c = Cache();
    // The height keeps its sign in the key, since 20 asks for a cell and -20 for an em, which are
    // different sizes.
    FontCache::Key key = std::make_pair(lf.ToBytes(), deviceHeight);
    std::lock_guard lock(c.mutex);
    if (auto it = c.index.find(key); it != c.index.end()) {
        // splice relinks the entry without copying it, so the iterator stored in index still
        // points to it.
        c.order.splice(c.order.begin(), c.order, it->second);
        return it->second->second;
    }
    // Built with the cache locked, so two threads asking for the same font do not both open it. A
    // font whose face could not be opened is cached as well.
    auto f = std::make_shared<RealFont>(lf, deviceHeight);
    c.order.emplace_front(key, f);
    c.index[key] = c.order.begin();
    // The least recently used go first; the new one stays whatever it holds.
    while (c.order.size() > 1 && gFreeTypeBytes.load() + c.glyphBytes() > kCacheBytes) {
        // The index entry goes first because its key is read from the list entry that pop_back
        // destroys. A font a caller still holds lives on, with its FreeType memory still counted,
        // so the loop may go on to drop further fonts.
        c.index.erase(c.order.back().first);
        c.order.pop_back();
    }
    return f;
}

// The size is mapped without its sign, which is put back at the end: -12 on a mapping that halves
// heights becomes 6, then -6. Widening before the negation keeps the most negative int from
// overflowing.
std::shared_ptr<RealFont> RealizeFor(const LOGFONT& lf, const Mapping& map)
{
    long long magnitude = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
    int logical = static_cast<int>(std::min<long long>(magnitude, 1 << 28));
    int h = std::min(map.heightToDevice(logical), kMaxDeviceHeight);
    // A height that shrinks to nothing becomes one pixel, because 0 would ask RealFont for the
    // default 16-pixel cell.
    if (lf.lfHeight != 0 && h == 0)
        h = 1;
    return Realize(lf, lf.lfHeight < 0 ? -h : h);
}

}  // namespace vesk::gfx::fonts

namespace vesk::gfx {

FontPtr CreateFontIndirect(const LOGFONT& lf)
{
    LOGFONT copy = lf;
    // Longer names are cut to kFaceNameBytes - 1 bytes on a copy, so the caller's record keeps its
    // full name.
    if (copy.lfFaceName.size() > LOGFONT::kFaceNameBytes - 1)
        copy.lfFaceName.resize(LOGFONT::kFaceNameBytes - 1);
    return std::make_shared<const Font>(copy);
}

FontPtr CreateFont(int height, int weight, bool italic, bool underline, bool strikeOut, const char* faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    // A std::string cannot be made from a null pointer, so a null name is replaced first.
    lf.lfFaceName = faceName ? faceName : "";
    return CreateFontIndirect(lf);
}

std::string ResolvedFontFile(const LOGFONT& lf) { return fonts::ResolveFile(lf, nullptr); }

}  // namespace vesk::gfx
