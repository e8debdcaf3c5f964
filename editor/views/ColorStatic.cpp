/*
 * Stores the colours and their brush, and hands them to the control only when both window and
 * brush exist; colours set earlier are still answered by CtlColor.
 */
#include "editor/views/ColorStatic.h"

#include "platform/gfx/DeviceContext.h"

using namespace vesk;

void CColorStatic::SetColours(COLORREF text, COLORREF background)
{
    m_crText = text;
    m_crBkgnd = background;
    m_brBkgnd = gfx::CreateSolidBrush(background);
    Apply();
}

void CColorStatic::SetTextColour(COLORREF text)
{
    // Before SetColours has made a brush, this only stores the colour.
    m_crText = text;
    Apply();
}

gfx::BrushPtr CColorStatic::CtlColor(gfx::DeviceContext& dc) const
{
    dc.SetTextColor(m_crText);
    dc.SetBkColor(m_crBkgnd);
    return m_brBkgnd;
}

void CColorStatic::Apply()
{
    // Until a brush was made the control keeps the desktop's background.
    if (IsWindow() && m_brBkgnd)
        SetControlColors(m_crText, m_crBkgnd);
}
