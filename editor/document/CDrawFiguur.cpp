/*
 * Keeps a picture with its two texts as a cell object. The picture member reads, writes, draws and
 * copies its own data, while this code handles the caption and the record around it. Drawing
 * measures the caption first, because its height decides how much of the rectangle is left for the
 * picture.
 */
#include "editor/document/CDrawFiguur.h"

#include "editor/document/DrawObjRecord.h"
#include "editor/document/SymbolCaption.h"
#include "platform/base/Archive.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"

using vesk::CArchive;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawFiguur, CDrawObj, 0)

CDrawFiguur::CDrawFiguur(const Rect& position) : CDrawObj(position)
{
}

// Both branches must keep the same field order, with the picture last, or stored records no longer
// read back.
void CDrawFiguur::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        WriteWord(ar, m_nKind);
        ar << m_firstText << m_secondText;
        WriteWord(ar, m_nTextPlace);
    } else {
        m_nKind = ReadWord(ar);
        ar >> m_firstText >> m_secondText;
        m_nTextPlace = ReadWord(ar);
        GetDrawObjHost().CountPictureRead();
    }
    m_figuur.Serialize(ar);
}

// An object 620 wide and 460 high leaves the height as it is. Height 20 with width 240 and object
// height 460 gives 20 * 620 * 460 / 460000, cut to 12. From width 1240 on the divisor is zero or
// negative, so the height is returned unscaled.
int ScaledCaptionHeight(int height, int width, int objectHeight)
{
    // 64 bits: a height from a file times the factors can pass 32 bits.
    const std::int64_t divisor = (1240 - std::int64_t(width)) * 460;
    if (divisor <= 0)
        return height;
    const std::int64_t scaled = std::int64_t(height) * 620 * objectHeight / divisor;
    if (scaled > INT32_MAX || scaled < INT32_MIN)
        return height;
    return static_cast<int>(scaled);
}

void CDrawFiguur::Draw(DeviceContext& dc)
{
    int topReserve = 0;
    int bottomReserve = 0;
    const DrawObjHost& host = GetDrawObjHost();
    const std::int32_t place = m_nTextPlace & TextPlaceMask;
    if (host.Captions().active && (place == TextPlaceAbove || place == TextPlaceBelow)) {
        const COLORREF oldBk = dc.GetBkColor();
        const int oldMode = dc.GetBkMode();
        const COLORREF oldText = dc.GetTextColor();
        Rect r = m_position;
        const int w = Diff(r.right, r.left);
        const int h = Diff(r.top, r.bottom);
        // Scaling works on a copy, so repeated draws do not shrink or grow the stored font.
        LOGFONT lf = m_logfont;
        if (host.Captions().scaled)
            lf.lfHeight = ScaledCaptionHeight(lf.lfHeight, w, h);
        FontPtr font = CreateFontIndirect(lf);
        // Without a font the picture is not drawn either; no colour or mode has been changed yet,
        // so nothing needs restoring.
        if (!font)
            return;
        {
            ScopedSelect<FontPtr> selectFont(dc, font);
            if (!m_secondText.IsEmpty()) {
                // DT_CALCRECT writes its result into the rectangle, so the measuring uses a copy
                // and r stays whole for the drawing.
                Rect measured = m_position;
                (void)dc.DrawText(m_secondText, &measured, DT_CALCRECT | DT_CENTER);
                const int textHeight = measured.top - measured.bottom;
                // With bottom at -300 and a text 30 high, the caption starts at -270 and the
                // picture ends there. Above, the caption keeps its top and the picture starts 30
                // lower.
                if (place == TextPlaceBelow) {
                    r.top = Diff(r.bottom, -textHeight);
                    bottomReserve = textHeight;
                } else {
                    topReserve = textHeight;
                }
                // Captions from older files are raised a little; the space reserved from the
                // picture stays the same.
                if (m_nFileVersion < FirstVersionWithTextColor)
                    r.top = Diff(r.top, -kOldCaptionLift);
            }
            (void)dc.SetTextColor(m_textColor);
            (void)dc.SetBkMode(TRANSPARENT);
            (void)dc.DrawText(m_secondText, &r, DT_CENTER);
        }
        (void)dc.SetBkColor(oldBk);
        (void)dc.SetBkMode(oldMode);
        (void)dc.SetTextColor(oldText);
    }
    // With no caption both reserves are zero and the picture fills the whole position.
    m_figuur.Draw(dc, m_position.left, Diff(m_position.top, topReserve), m_position.right,
                  Diff(m_position.bottom, -bottomReserve));
}

bool CDrawFiguur::Intersects(const Rect& rect)
{
    return RectsMeet(WidenFlat(m_position), rect) && m_nKind == 0;
}

CDrawObj* CDrawFiguur::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawFiguur(m_position);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_nKind = m_nKind;
    copy->m_firstText = m_firstText;
    copy->m_secondText = m_secondText;
    copy->m_nTextPlace = m_nTextPlace;
    copy->m_figuur.CopyFrom(m_figuur);
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
