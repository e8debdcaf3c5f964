/*
 * Draws a caption in the object's own font at the upper or lower edge of its rectangle, and reads
 * it from records of two layouts. Reading brings an old record into the same fields that a new one
 * fills, so drawing needs no case for old files. Draw works on copies of the rectangle and puts
 * the context's colours and background mode back, even when the font could not be made.
 */
#include "editor/document/CDrawText.h"

#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"

using vesk::CArchive;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawText, CDrawObj, 0)

CDrawText::CDrawText(const Rect& position) : CDrawObj(position)
{
    m_bPen = false;
}

void CDrawText::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        WriteWord(ar, m_nKind);
        WriteWord(ar, m_nTextPlace);
        ar << m_captionText << m_displayText;
        return;
    }
    // Both layouts have the kind right after the base part, so it is read before the version
    // chooses between them.
    m_nKind = ReadWord(ar);
    if (m_nFileVersion >= FirstVersionWithTextColor) {
        m_nTextPlace = ReadWord(ar);
        ar >> m_captionText >> m_displayText;
        return;
    }
    // Old records kept the caption in the base text, with one character more
    // at its end; such captions were drawn above and unscaled.
    if (!m_text.IsEmpty())
        m_text = m_text.Left(m_text.GetLength() - 1);
    m_nTextPlace = TextPlaceAbove;
    m_captionText = m_text;
    m_displayText = m_text;
    // The scaling switch belongs to the host, so it reaches beyond this object.
    GetDrawObjHost().SetCaptionsScaled(false);
}

void CDrawText::Draw(DeviceContext& dc)
{
    const COLORREF oldBk = dc.GetBkColor();
    const int oldMode = dc.GetBkMode();
    const COLORREF oldText = dc.GetTextColor();
    const std::int32_t place = m_nTextPlace & TextPlaceMask;
    if (place == TextPlaceAbove || place == TextPlaceBelow) {
        FontPtr font = CreateFontIndirect(m_logfont);
        if (font) {
            ScopedSelect<FontPtr> selectFont(dc, font);
            Rect r = m_position;
            if (!m_captionText.IsEmpty()) {
                const int h = Diff(r.bottom, r.top);
                Rect measured = m_position;
                (void)dc.DrawText(m_captionText, &measured, DT_CALCRECT);
                // Top minus bottom, because y grows upward and the lower edge of the text has the
                // smaller value.
                const int textHeight = Diff(measured.top, measured.bottom);
                // Top and bottom change places, so that in the y-up cell the
                // text runs from the upper edge down.
                // Sums in 64 bits: a position from a file may hold any values.
                r.top = ClampToInt(std::int64_t(r.top) + h);
                r.bottom = Diff(r.bottom, h);
                // A top of 10 and a bottom of 50 have become 50 and 10 here. With a text height of
                // 12 the top then drops to 22, so the text sits on the lower edge.
                if (place == TextPlaceBelow)
                    r.top = ClampToInt(std::int64_t(r.bottom) + textHeight);
            }
            (void)dc.SetTextColor(m_textColor);
            (void)dc.SetBkMode(TRANSPARENT);
            (void)dc.DrawText(m_captionText, &r, DT_WORDBREAK);
        }
    }
    (void)dc.SetBkColor(oldBk);
    (void)dc.SetBkMode(oldMode);
    (void)dc.SetTextColor(oldText);
}

bool CDrawText::Intersects(const Rect& rect)
{
    // An object read with another kind code is still drawn but cannot be picked.
    return RectsMeet(m_position, rect) && m_nKind == TextKind;
}

CDrawObj* CDrawText::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawText(m_position);
    CopyPenAndBrushTo(*copy);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_textColor = m_textColor;
    copy->m_nKind = m_nKind;
    copy->m_captionText = m_captionText;
    copy->m_displayText = m_displayText;
    copy->m_nTextPlace = m_nTextPlace;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
