#pragma once
// A font object made from a logical-font record. Faces are found through
// fontconfig (Arial and the dialog fonts map to Liberation Sans, Times New
// Roman to Liberation Serif, Courier New to Liberation Mono) and drawn
// without antialiasing.

#include <memory>

#include "platform/gfx/LogFont.h"

namespace vesk::gfx {

// Metrics in logical units of the context that measured them.
struct TEXTMETRIC {
    int tmHeight = 0;           // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;  // cell height minus the em size
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    int tmOverhang = 0;
    unsigned char tmFirstChar = 0x20;
    unsigned char tmLastChar = 0xFF;
    unsigned char tmDefaultChar = 0x1F;
    unsigned char tmBreakChar = 0x20;
    unsigned char tmItalic = 0;
    unsigned char tmUnderlined = 0;
    unsigned char tmStruckOut = 0;
    unsigned char tmPitchAndFamily = 0;
    unsigned char tmCharSet = 0;
};

class Font {
public:
    explicit Font(const LOGFONT& lf) : lf_(lf) {}
    const LOGFONT& logFont() const { return lf_; }

private:
    LOGFONT lf_;
};

using FontPtr = std::shared_ptr<const Font>;

FontPtr CreateFontIndirect(const LOGFONT& lf);
// Height in logical units (sign as in LOGFONT), weight, italic, underline,
// strike-out and face name; the other fields take their defaults.
FontPtr CreateFont(int height, int weight, bool italic, bool underline, bool strikeOut, const char* faceName);

// The installed font file a face name resolves to (for diagnostics and tests).
std::string ResolvedFontFile(const LOGFONT& lf);

}  // namespace vesk::gfx
