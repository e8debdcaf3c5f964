/*
 * Draws the caption of a symbol or embedded object within its position, and a substitute text for
 * a symbol that failed. DrawSymbolCaption scales a copy of the object's font, measures the caption
 * with it, places the rectangle and reports the strip used through reserve. Both drawing functions
 * put the text colours and background mode back on return.
 */
#include "editor/document/SymbolCaption.h"

#include <climits>

#include "editor/document/CDrawObj.h"
#include "editor/document/DrawObjRecord.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"

using vesk::CString;
using namespace vesk::gfx;

namespace {

// Saves and restores the colours and background mode a caption changes.
class TextStateSaver {
public:
    // Reads the settings at construction, so it must be declared before the first change; the
    // destructor then covers each return after it.
    explicit TextStateSaver(DeviceContext& dc)
        : dc_(dc), bk_(dc.GetBkColor()), mode_(dc.GetBkMode()), text_(dc.GetTextColor())
    {
    }
    ~TextStateSaver()
    {
        (void)dc_.SetBkColor(bk_);
        (void)dc_.SetBkMode(mode_);
        (void)dc_.SetTextColor(text_);
    }
    TextStateSaver(const TextStateSaver&) = delete;
    TextStateSaver& operator=(const TextStateSaver&) = delete;

private:
    DeviceContext& dc_;
    COLORREF bk_;
    int mode_;
    COLORREF text_;
};

}  // namespace

int ScaleCaptionHeight(int height, int width, int objectHeight, int numerator, int base, int denominator)
{
    // With width 200, objectHeight 440 and factors 600, 1200, 440 the divisor is 1000 × 440 =
    // 440000, and height 20 becomes 20 × 600 × 440 / 440000 = 12. A width equal to base or above
    // keeps the height.
    const std::int64_t divisor = (std::int64_t(base) - width) * denominator;
    if (divisor <= 0)
        return height;
    const std::int64_t scaled = std::int64_t(height) * numerator * objectHeight / divisor;
    if (scaled > INT32_MAX || scaled < INT32_MIN)
        return height;
    return static_cast<int>(scaled);
}

bool DrawSymbolCaption(DeviceContext& dc, const CDrawObj& obj, const CString& caption, std::int32_t place,
                       CaptionLayout layout, CaptionReserve& reserve)
{
    reserve = {};
    const DrawObjHost& host = GetDrawObjHost();
    if (!host.Captions().active || (place != TextPlaceAbove && place != TextPlaceBelow))
        return true;
    TextStateSaver saver(dc);
    Rect r = obj.m_position;
    const int w = Diff(r.right, r.left);
    const int h = layout == CaptionLayout::Bliss ? Diff(r.bottom, r.top) : Diff(r.top, r.bottom);
    LOGFONT lf = obj.m_logfont;
    if (host.Captions().scaled) {
        lf.lfHeight = layout == CaptionLayout::Embedded ? ScaleCaptionHeight(lf.lfHeight, w, h, 600, 1200, 440)
                                                        : ScaleCaptionHeight(lf.lfHeight, w, h, 620, 1240, 460);
    }
    FontPtr font = CreateFontIndirect(lf);
    if (!font)
        return false;
    // Selected before measuring, so the height is that of the font drawn with. Declared after
    // font, so the selection ends first on return.
    ScopedSelect<FontPtr> selectFont(dc, font);
    int textHeight = 0;
    if (!caption.IsEmpty()) {
        // DT_CALCRECT writes into its rectangle, so a copy is measured and r stays the position.
        Rect measured = obj.m_position;
        (void)dc.DrawText(caption, &measured, DT_CALCRECT | DT_CENTER);
        textHeight = Diff(measured.top, measured.bottom);
    }
    // The shift for old records moves only the drawn text; reserve holds the bare text height.
    const bool old = obj.m_nFileVersion < CDrawObj::FirstVersionWithTextColor;
    if (layout == CaptionLayout::Bliss) {
        // Turned over into normal form before the caption takes its room.
        r.top = Diff(r.top, -h);
        r.bottom = Diff(r.bottom, h);
        if (place == TextPlaceBelow) {
            r.top = Diff(r.bottom, -textHeight);
            reserve.bottom = textHeight;
            if (old)
                r.top = Diff(r.top, -kOldCaptionLift);
        } else {
            reserve.top = textHeight;
            if (old)
                r.top = Diff(r.top, kOldCaptionLift);
        }
    } else {
        if (place == TextPlaceBelow) {
            // With bottom -100 and textHeight 30 the top becomes -70, so the text fills the lowest
            // 30 units.
            r.top = Diff(r.bottom, -textHeight);
            reserve.bottom = textHeight;
        } else {
            reserve.top = textHeight;
        }
        if (old)
            r.top = Diff(r.top, -kOldCaptionLift);
    }
    (void)dc.SetTextColor(obj.m_textColor);
    (void)dc.SetBkMode(TRANSPARENT);
    (void)dc.DrawText(caption, &r, DT_CENTER);
    return true;
}

void DrawSymbolFailureText(DeviceContext& dc, const CString& text)
{
    const DrawObjHost& host = GetDrawObjHost();
    LOGFONT lf = host.TextFont();
    lf.lfHeight = static_cast<int>(std::int64_t(lf.lfHeight) * 50 / 100);
    FontPtr font = CreateFontIndirect(lf);
    if (!font)
        return;
    TextStateSaver saver(dc);
    ScopedSelect<FontPtr> selectFont(dc, font);
    (void)dc.SetTextColor(host.TextColor());
    (void)dc.SetBkMode(TRANSPARENT);
    // A fixed box 620 wide and 460 high around the origin, so the caller's origin decides where
    // the text lands.
    Rect r{-310, 230, 310, -230};
    (void)dc.DrawText(text, &r, DT_WORDBREAK);
}
