/*
 * Carries out the requests of the sheet-set operations on the running application. Most methods
 * pass straight through to CVeskApp or its SheetApp; the others keep the main window, the display
 * bar fields and the open documents in step with the sheet set. The main frame can be absent, so
 * the window methods test for it first. The last closed sheet is remembered as a plain pointer in
 * the application, which is shown once or forgotten.
 */
#include "editor/shell/EditorSheetSetHost.h"

#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CAantalBladenDlg.h"
#include "editor/views/CBladenVerwisselenDlg.h"
#include "editor/views/CStatusBladenDlg.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"

using namespace vesk;
using namespace editor_ids;

// Only the reference is stored and nothing in the application is touched yet.
EditorSheetSetHost::EditorSheetSetHost(CVeskApp& app) : SheetSetHost(nullptr), app_(app) {}

// Returns a reference, so callers change the application's own counter.
int& EditorSheetSetHost::ShownSheets() { return app_.m_nShownSheets; }

void EditorSheetSetHost::ShowStatusText(const CString& text) { app_.ShowStatusText(text); }

bool EditorSheetSetHost::ShowAllChecked()
{
    // The check box is the current state while the main window exists; without it the stored
    // setting counts.
    CMainFrame* main = app_.MainFrame();
    return main ? main->m_wndDisplayBar.IsChecked(IDC_TOON_ALLES) : app_.m_bShowAll;
}

bool EditorSheetSetHost::SideBySide() { return app_.m_bSideBySide; }

void EditorSheetSetHost::TileFrames()
{
    if (CMainFrame* main = app_.MainFrame())
        main->MDITile(MDITILE_VERTICAL);
}

void EditorSheetSetHost::RepaintMainWindow()
{
    if (CMainFrame* main = app_.MainFrame()) {
        // The sheets may have new names (Save As): the title names the shown one.
        if (CVeskDtek* drawing = app_.Sheet().m_pDrawingDoc; drawing && drawing->Owner())
            drawing->SetTitle(drawing->Owner()->GetTitle().c_str());
        // Comes after SetTitle above, so the frame title is built from the drawing's new name.
        main->OnUpdateFrameTitle(TRUE);
        main->Invalidate(TRUE);
        main->UpdateWindow();
    }
}

void EditorSheetSetHost::SetFirstSelection(const CString& text)
{
    // Works on a copy of the field texts and replaces only the first, so the other selections are
    // written back unchanged.
    view_modes::FieldTexts texts = app_.FieldTexts();
    texts[0] = text;
    app_.SetFieldTexts(texts);
    // The selection follows at once, so that the view's own moves start from it.
    app_.ReadSelectionFields();
}

void EditorSheetSetHost::ClearSelections()
{
    app_.ClearDisplayBarTexts(true);
    app_.ReadSelectionFields();
}

void EditorSheetSetHost::CheckSheetsAfterOpen()
{
    // The dialog object is used for its check only and is not shown; the cast selects the
    // constructor that takes a parent window.
    CStatusBladenDlg dlg(static_cast<CWnd*>(nullptr));
    (void)dlg.CheckBladen(false, false);
}

bool EditorSheetSetHost::ShowRememberedSheet()
{
    // The pointer is cleared before anything can fail, so a remembered sheet is used at most once.
    CVeskDoc* doc = app_.m_pLastClosedSheet;
    app_.m_pLastClosedSheet = nullptr;
    CView* view = doc ? doc->GetFirstView() : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame)
        return false;
    // Read before the frame is activated, since activating can make the view visible. The result
    // is true only for a sheet that was hidden.
    const bool hidden = !view->IsWindowVisible();
    frame->ActivateFrame(app_.m_nSheetShowCmd);
    return hidden;
}

bool EditorSheetSetHost::HasRememberedSheet() { return app_.m_pLastClosedSheet != nullptr; }

void EditorSheetSetHost::ForgetRememberedSheet() { app_.m_pLastClosedSheet = nullptr; }

void EditorSheetSetHost::CloseOtherDocuments()
{
    // The drawing first: it works on a cell of one of the sheets.
    for (CDocTemplate* t : {app_.DrawingTemplate(), app_.LibraryTemplate()})
        if (t) {
            // Clearing the modified flag first lets the documents close without a question about
            // saving; their unsaved changes are dropped.
            for (CDocument* doc : t->Documents())
                doc->SetModifiedFlag(FALSE);
            t->CloseAllDocuments(FALSE);
        }
    SheetApp& sheet = app_.Sheet();
    // The drawing is gone now, so the link to its cell and the open flag must go too.
    sheet.m_pDrawingOwner = nullptr;
    sheet.m_bDrawingOpen = false;
    app_.CloseGlarvinDatabases();
    app_.m_bNoLibraryRect = true;
}

void EditorSheetSetHost::ResetWorkingState() { app_.ResetSetState(); }

void EditorSheetSetHost::AddToRecentFiles(const CString& baseName) { app_.AddSetToRecentFiles(baseName); }

std::optional<int> EditorSheetSetHost::AskSheetCount(int current)
{
    CAantalBladenDlg dlg(app_.MainFrame());
    dlg.m_nAantal = current;
    // An empty result means cancelled, which differs from confirming the unchanged number.
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    return dlg.m_nAantal;
}

std::optional<std::pair<int, int>> EditorSheetSetHost::AskSwap(int highest)
{
    CBladenVerwisselenDlg dlg(app_.MainFrame());
    dlg.m_nHoogste = highest;
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    return std::make_pair(dlg.m_nBlad1, dlg.m_nBlad2);
}

CString EditorSheetSetHost::DialogFolder() { return app_.m_strDialogFolder; }

CString EditorSheetSetHost::LibraryFolder() { return app_.Sheet().m_strLibraryFolder; }
