// The application's print commands: a range of sheets printed one page per
// sheet into one job (a printer or a PDF file), the print preview of the
// sheet in front, and the report of the sheets.

#include <algorithm>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CRapportBladenDlg.h"
#include "editor/views/CVeskView.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/View.h"

using namespace vesk;

namespace {
// The print dialog would take a relative name as one in the home folder.
CString AbsolutePdfPath(const CString& stored)
{
    Result<std::filesystem::path> path = ResolvePath(stored);
    if (!path)
        return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
    return CString::FromUtf8((ec ? *path : absolute).string());
}
}  // namespace

CVeskView* CVeskApp::PrintingView() const
{
    // Printing changes no cell: the active sheet is printed also while its
    // frame is an icon.
    if (m_pMainFrame)
        if (CMDIChildWnd* child = m_pMainFrame->MDIGetActive()) {
            CView* active = child->GetActiveView();
            if (auto* view = dynamic_cast<CVeskView*>(active))
                return view;
            // The drawing window edits a cell of one sheet: that sheet is in front.
            if (auto* drawing = active ? dynamic_cast<CVeskDtek*>(active->GetDocument()) : nullptr)
                if (CVeskDoc* owner = drawing->Owner())
                    for (CView* v : owner->Views())
                        if (auto* view = dynamic_cast<CVeskView*>(v))
                            return view;
        }
    if (CVeskView* view = CVeskView::GetActiveSheetView())
        return view;
    // A library sheet in front prints the sheet the user came from.
    if (CVeskView* view = CVeskView::GetLastActiveSheetView())
        return view;
    if (sheetTemplate_)
        for (CDocument* doc : sheetTemplate_->Documents())
            for (CView* v : doc->Views())
                if (auto* view = dynamic_cast<CVeskView*>(v))
                    return view;
    return nullptr;
}

bool CVeskApp::PrintSheets(int sheet, CVeskView& view)
{
    const int count = sheet_.m_nAantalBladen;
    if (count <= 0)
        return false;
    CPrintInfo info;
    info.SetMinPage(1);
    info.SetMaxPage(static_cast<UINT>(count));
    info.m_nFromPage = 1;
    info.m_nToPage = static_cast<UINT>(count);
    info.m_nCopies = 1;
    info.m_bSelectionAllowed = true;
    // A PDF file is proposed beside the set, named after it.
    if (!sheet_.m_strBaseName.IsEmpty())
        info.m_strOutputPath = AbsolutePdfPath(sheet_.m_strBaseName + ".pdf");
    if (!view.DoPreparePrinting(&info))
        return false;

    int from = 1, to = count;
    if (info.m_bSelection) {
        from = to = sheet + 1;
    } else {
        from = std::clamp(static_cast<int>(info.m_nFromPage), 1, count);
        to = std::clamp(static_cast<int>(info.m_nToPage), from, count);
    }
    if (!m_bShowAll) {
        ArrangeForPrint(from, to);
        UpdateAllDocuments();
    }

    CWaitCursor wait;
    CPrintJob job(info);
    if (!job.IsOpen()) {
        AfxMessageBox(job.Error(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (UINT copy = 0; copy < std::max(1u, info.m_nCopies); ++copy)
        for (CDocument* doc : sheetTemplate_->Documents()) {
            auto* sheetDoc = dynamic_cast<CVeskDoc*>(doc);
            const int index = sheetDoc ? sheetDoc->m_blad.sheetNumber : -1;
            if (index < from - 1 || index > to - 1)
                continue;
            // A long range of sheets shows how far it is.
            ShowStatusText(CString::Format("Blad %d wordt afgedrukt...", index + 1));
            for (CView* v : std::vector<CView*>(doc->Views()))
                if (auto* sheetView = dynamic_cast<CVeskView*>(v))
                    sheetView->PrintSheet(job);
        }
    ShowStatusText(CString());
    const bool printed = CloseAndTell(job);
    UpdateAllDocuments();
    return printed;
}

void CVeskApp::OnFilePrintPreview()
{
    CVeskView* view = PrintingView();
    if (!view)
        return;
    CPrintInfo info;
    // Printed from the preview, the PDF file is proposed as for "Afdrukken".
    if (!sheet_.m_strBaseName.IsEmpty())
        info.m_strOutputPath = AbsolutePdfPath(sheet_.m_strBaseName + ".pdf");
    view->DoPrintPreview(info);
    UpdateAllDocuments();
}

void CVeskApp::OnRapportBladen()
{
    std::vector<const CVeskDoc*> sheets;
    for (CDocument* doc : sheetTemplate_->Documents())
        if (auto* sheetDoc = dynamic_cast<CVeskDoc*>(doc))
            sheets.push_back(sheetDoc);
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const CVeskDoc* a, const CVeskDoc* b) { return a->m_blad.sheetNumber < b->m_blad.sheetNumber; });
    if (sheets.empty())
        return;
    CRapportBladenDlg dlg(sheets, sheet_.m_strBaseName, m_pMainFrame);
    dlg.DoModal();
}

void CVeskApp::MapPrintCommands()
{
    MapCommand(ID_FILE_PRINT, [this] {
        if (CVeskView* view = PrintingView(); view && view->GetDocument())
            PrintSheets(view->GetDocument()->m_blad.sheetNumber, *view);
    });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(sheet_.m_nAantalBladen != 0); });
    MapCommand(editor_ids::ID_RAPPORT_BLADEN, [this] { OnRapportBladen(); });
    MapUpdate(editor_ids::ID_RAPPORT_BLADEN, [this](CCmdUI* ui) { ui->Enable(sheet_.m_nAantalBladen != 0); });
    MapUpdateCommands();
}
