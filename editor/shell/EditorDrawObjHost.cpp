#include "editor/shell/EditorDrawObjHost.h"

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawText.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CFiguurEigenschappenDlg.h"
#include "editor/views/CTekstDlg.h"

using namespace vesk;

namespace {

// A symbol of a library that is not in use is not opened at all.
bool LibraryMissing(const CDrawObj& obj)
{
    if (dynamic_cast<const CDrawBliss*>(&obj))
        return !sheetApp().m_bBlissInUse;
    if (dynamic_cast<const CDrawGlarvin*>(&obj))
        return !sheetApp().m_bGlarvinInUse;
    return false;
}

// The caption string each kind edits; null for kinds without one here.
CString* CaptionOf(CDrawObj& obj, std::int32_t*& place)
{
    if (auto* t = dynamic_cast<CDrawText*>(&obj)) {
        place = &t->m_nTextPlace;
        return &t->m_captionText;
    }
    if (auto* f = dynamic_cast<CDrawFiguur*>(&obj)) {
        place = &f->m_nTextPlace;
        return &f->m_secondText;
    }
    if (auto* o = dynamic_cast<CDrawOleObj*>(&obj)) {
        place = &o->m_nTextPlace;
        return &o->m_strSecondText;
    }
    return nullptr;
}

}  // namespace

void EditorDrawObjHost::ShowVakInfo(CDrawObj& obj)
{
    // The information dialogs read the symbol libraries; without them in use
    // there is nothing to show.
    (void)obj;
}

void EditorDrawObjHost::EditTekst(CDrawObj& obj, DrawObjView* view)
{
    if (LibraryMissing(obj))
        return;
    std::int32_t* place = nullptr;
    CString* caption = CaptionOf(obj, place);
    if (!caption)
        return;
    CTekstDlg dlg;
    dlg.m_strTekst = *caption;
    dlg.m_nPlace = *place;
    dlg.m_bMeeVeranderen = Captions().scaled ? 1 : 0;
    dlg.m_lf = obj.m_logfont;
    dlg.m_crText = obj.m_textColor;
    dlg.m_crBackground = 0xFFFFFF;
    if (dlg.DoModal() != IDOK)
        return;
    *place = dlg.m_bOnder ? TextPlaceBelow : dlg.m_bBoven ? TextPlaceAbove : 0;
    SetCaptionsScaled(dlg.m_bMeeVeranderen != 0);
    if (m_writeScaling)
        m_writeScaling(dlg.m_bMeeVeranderen != 0);
    *caption = dlg.m_strTekst;
    if (auto* t = dynamic_cast<CDrawText*>(&obj))
        t->m_text = dlg.m_strTekst;
    obj.m_logfont = dlg.m_lf;
    obj.m_textColor = dlg.m_crText;
    if (view)
        view->InvalObj(&obj);
    else
        obj.Invalidate();
}

void EditorDrawObjHost::EditProperties(CDrawObj& obj, DrawObjView* view)
{
    if (LibraryMissing(obj) || dynamic_cast<CDrawFiguur*>(&obj) || dynamic_cast<CDrawOleObj*>(&obj))
        return;
    if (dynamic_cast<CDrawText*>(&obj)) {
        EditTekst(obj, view);
        return;
    }
    if (dynamic_cast<CDrawBliss*>(&obj) || dynamic_cast<CDrawGlarvin*>(&obj))
        return;  // their choosers belong to the symbol libraries
    CFiguurEigenschappenDlg dlg;
    dlg.m_bUitvullen = obj.m_bBrush ? 1 : 0;
    dlg.m_nLijnDikte = obj.m_bPen ? obj.m_logpen.lopnWidth.x : 0;
    if (dlg.DoModal() != IDOK)
        return;
    obj.m_bBrush = dlg.m_bUitvullen != 0;
    obj.m_bPen = dlg.m_nLijnDikte != 0;
    if (obj.m_bPen)
        obj.m_logpen.lopnWidth = {dlg.m_nLijnDikte, dlg.m_nLijnDikte};
    if (view)
        view->InvalObj(&obj);
    else
        obj.Invalidate();
}
