#include "platform/gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/base/CString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx::fonts {

namespace {

std::mutex gLibraryMutex;  // FreeType library and fontconfig calls

FT_Library Library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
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

std::string ResolveFile(const LOGFONT& lf, int* faceIndex)
{
    std::lock_guard lock(gLibraryMutex);
    static std::map<std::tuple<std::string, int, bool, int>, std::pair<std::string, int>> cache;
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
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string file;
    int index = 0;
    if (match) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
            file = reinterpret_cast<const char*>(f);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    cache[key] = {file, index};
    if (faceIndex)
        *faceIndex = index;
    return file;
}

RealFont::RealFont(const LOGFONT& lf, int deviceHeight) : lf_(lf)
{
    int index = 0;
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
    double em = h > 0 ? h * upem / static_cast<double>(winA + winD) : -h;
    em = std::clamp(em, 1.0, static_cast<double>(kMaxDeviceHeight));
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    double scale = em / upem;
    m_.ascent = Scaled(winA, scale);
    m_.descent = Scaled(winD, scale);
    if (h > 0)
        m_.descent = std::max(0, h - m_.ascent);
    m_.internalLeading = std::max(0, m_.ascent + m_.descent - static_cast<int>(std::lround(em)));
    if (hhea) {
        long gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
        m_.externalLeading = std::max(0, Scaled(gap, scale));
    }
    m_.aveCharWidth = os2 ? std::max(1, Scaled(os2->xAvgCharWidth, scale)) : std::max(1, static_cast<int>(em / 2));
    m_.maxCharWidth = std::max(1, Scaled(face->bbox.xMax - face->bbox.xMin, scale));
    if (post) {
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
        std::lock_guard lock(gLibraryMutex);
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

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
    slot->advance = static_cast<int>((g->advance.x + 32) >> 6);
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.rows > 0 && bm.width > 0) {
        slot->left = g->bitmap_left;
        slot->top = g->bitmap_top;
        slot->width = static_cast<int>(bm.width);
        slot->rows = static_cast<int>(bm.rows);
        slot->pitch = (slot->width + 7) / 8;
        slot->bits.resize(static_cast<std::size_t>(slot->pitch) * static_cast<std::size_t>(slot->rows));
        for (int y = 0; y < slot->rows; ++y) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            std::copy(src, src + slot->pitch, slot->bits.begin() + static_cast<std::ptrdiff_t>(y * slot->pitch));
        }
    }
    return *slot;
}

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
    long long w = 0;
    for (std::size_t i = 0; i < n && w < kMaxWidth; ++i)
        w += advance(static_cast<unsigned char>(s[i]));
    return static_cast<int>(std::min(w, kMaxWidth));
}

std::shared_ptr<RealFont> Realize(const LOGFONT& lf, int deviceHeight)
{
    static std::mutex cacheMutex;
    static std::map<std::pair<std::vector<std::uint8_t>, int>, std::shared_ptr<RealFont>> cache;
    auto key = std::make_pair(lf.ToBytes(), deviceHeight);
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // Many sizes come and go while views zoom; a bounded cache keeps memory flat.
    if (cache.size() > 256)
        cache.clear();
    auto f = std::make_shared<RealFont>(lf, deviceHeight);
    cache[key] = f;
    return f;
}

std::shared_ptr<RealFont> RealizeFor(const LOGFONT& lf, const Mapping& map)
{
    long long magnitude = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
    int logical = static_cast<int>(std::min<long long>(magnitude, 1 << 28));
    int h = std::min(map.heightToDevice(logical), kMaxDeviceHeight);
    if (lf.lfHeight != 0 && h == 0)
        h = 1;
    return Realize(lf, lf.lfHeight < 0 ? -h : h);
}

}  // namespace vesk::gfx::fonts

namespace vesk::gfx {

FontPtr CreateFontIndirect(const LOGFONT& lf)
{
    LOGFONT copy = lf;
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
    lf.lfFaceName = faceName ? faceName : "";
    return CreateFontIndirect(lf);
}

std::string ResolvedFontFile(const LOGFONT& lf) { return fonts::ResolveFile(lf, nullptr); }

}  // namespace vesk::gfx
