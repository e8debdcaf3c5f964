#pragma once
// CColorStatic and CStaticColor: a control of a dialog (a label or an edit)
// shown in a chosen text colour on a chosen background. The owner sets the
// colours (which makes the background brush); the colour request answers
// with the brush, or with none while no brush was made, so that the
// desktop's own background shows.

#include "platform/base/CString.h"
#include "platform/gfx/Brush.h"
#include "platform/ui/Controls.h"

namespace vesk::gfx {
class DeviceContext;
}

class CColorStatic : public vesk::CStatic {
public:
    // Both colours; makes the background brush and repaints.
    void SetColours(vesk::COLORREF text, vesk::COLORREF background);
    // Another text colour (the font dialog's choice); the background stays.
    void SetTextColour(vesk::COLORREF text);
    // The colour request of the control's painting: sets the context's text
    // and background colours and answers the background brush.
    vesk::gfx::BrushPtr CtlColor(vesk::gfx::DeviceContext& dc) const;

    bool HasBrush() const { return m_brBkgnd != nullptr; }

    vesk::CString m_strText;
    vesk::COLORREF m_crText = 0;
    vesk::COLORREF m_crBkgnd = 0;
    vesk::gfx::BrushPtr m_brBkgnd;

private:
    void Apply();
};

// The same control under the name the font field of the text dialog uses.
class CStaticColor : public CColorStatic {};
