// Printing of the sheet view: one page per sheet, the sheet in the upper part
// of the page at a whole multiple of its size, a header line with the sheet
// number and the set's name under it, and a footer line.

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetPrint.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/ui/PrintJob.h"

using vesk::gfx::Rect;

vesk::BOOL CVeskView::OnPreparePrinting(vesk::CPrintInfo* info)
{
    if (!info)
        return FALSE;
    // The range was asked for by the application's print command already.
    info->m_bDirect = true;
    const vesk::BOOL ok = DoPreparePrinting(info);
    info->m_bDirect = false;
    if (!ok)
        return FALSE;
    info->SetMinPage(1);
    info->SetMaxPage(1);
    info->m_nFromPage = 1;
    info->m_nToPage = 1;
    info->m_nCopies = 1;
    return TRUE;
}

void CVeskView::OnBeginPrinting(vesk::CDC*, vesk::CPrintInfo*)
{
    if (CVeskDoc* doc = GetDocument()) {
        doc->m_savedWindowExt = doc->m_windowExt;
        doc->m_windowExt = sheet_print::kPrintSetupExtent;
    }
    vesk::gfx::LOGFONT lf;
    lf.lfHeight = 0;
    lf.lfWeight = vesk::gfx::FW_NORMAL;
    lf.lfOutPrecision = 2;   // character precision
    lf.lfClipPrecision = 1;  // character clipping
    lf.lfFaceName = "Courier New";
    printFont_ = vesk::gfx::CreateFontIndirect(lf);
    firstPrintPage_ = true;
}

void CVeskView::OnPrint(vesk::CDC* dc, vesk::CPrintInfo* info)
{
    if (!dc || !info || !GetDocument())
        return;
    Rect page = info->m_rectDraw;
    dc->LPtoDP(&page);
    PrintPage(*dc, page.Normalized().right);
    PrintHeader(*dc);
    PrintFooter(*dc);
}

void CVeskView::OnEndPrinting(vesk::CDC*, vesk::CPrintInfo*)
{
    if (CVeskDoc* doc = GetDocument())
        doc->m_windowExt = doc->m_savedWindowExt;
    printFont_.reset();
}

void CVeskView::PrintSheet(vesk::CPrintJob& job)
{
    vesk::CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    PrintPages(info, job);
}

void CVeskView::PrintPage(vesk::CDC& dc, int rightDevice)
{
    CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    if (firstPrintPage_) {
        doc->m_windowExt = sheet_print::SheetWindowExtent(rightDevice);
        firstPrintPage_ = false;
    }
    // The page was set up with the setup extent; it prints with this one.
    dc.SetWindowExt(doc->m_windowExt);
    Rect clip;
    dc.GetClipBox(&clip);
    dc.FillSolidRect(clip.Normalized(), doc->m_crBackground);
    DrawSheetAreas(dc, true, true);
    doc->Draw(dc, *this);
    // The display band lies over the cells.
    DrawSheetAreas(dc, false, true);
    DrawGrid(dc);
}

void CVeskView::PrintHeader(vesk::CDC& dc)
{
    const CVeskDoc* doc = GetDocument();
    if (!doc)
        return;
    vesk::gfx::ScopedSelect font(dc, printFont_);
    dc.TextOut(20, 500, sheet_print::HeaderText(doc->m_blad.sheetNumber + 1, sheetApp().m_strBaseName));
}

void CVeskView::PrintFooter(vesk::CDC& dc)
{
    vesk::gfx::ScopedSelect font(dc, printFont_);
    dc.TextOut(20, 530, sheet_print::FooterText());
}
