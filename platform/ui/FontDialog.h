#pragma once
// The font dialog, taking and giving a logical-font record and, with effects,
// a text colour picked from its colour list.

#include "platform/base/CString.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CWnd;

// Font dialog flags.
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;

struct CHOOSEFONT {
    gfx::LOGFONT* lpLogFont = nullptr;  // in (with CF_INITTOLOGFONTSTRUCT) and out
    COLORREF rgbColors = 0;  // in and out, with CF_EFFECTS
    DWORD Flags = CF_SCREENFONTS | CF_EFFECTS;
    int iPointSize = 0;  // tenths of a point, out
};

class CFontDialog {
public:
    explicit CFontDialog(gfx::LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS, void* pdcPrinter = nullptr,
                         CWnd* pParentWnd = nullptr);
    int DoModal();
    void GetCurrentFont(gfx::LOGFONT* lplf) const;
    COLORREF GetColor() const { return m_cf.rgbColors; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    int GetSize() const { return m_cf.iPointSize; }
    BOOL IsBold() const { return m_lf.lfWeight >= 600; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    // Scripts choose a font here (the point size in tenths follows from the height).
    void SetChosenFont(const gfx::LOGFONT& lf);

    CHOOSEFONT m_cf;
    gfx::LOGFONT m_lf;

private:
    CWnd* parent_;
};

}  // namespace vesk
