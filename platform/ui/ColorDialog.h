#pragma once
// The colour dialog, with the sixteen custom colours of its caller.

#include "platform/ui/UiTypes.h"

namespace vesk {

class CWnd;

// Colour dialog flags.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR {
    COLORREF rgbResult = 0;
    // Sixteen custom colours, read before and written back after the dialog.
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    int DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF c) { m_cc.rgbResult = c; }

    CHOOSECOLOR m_cc;

private:
    CWnd* parent_;
};

}  // namespace vesk
