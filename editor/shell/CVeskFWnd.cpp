/*
 * Hides a sheet or drawing frame when it is closed and brings the remaining frames forward, or
 * closes the whole set once no sheet is left showing. OnClose chooses by the type of the active
 * document and leaves the rest to ReShowFrames, which reactivates what is visible and can recount
 * the sheets. Both work on the application's m_nShownSheets, the number that decides when the set
 * goes.
 */
#include "editor/shell/CVeskFWnd.h"

#include "editor/document/CVeskDlib.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVtek.h"
#include "platform/ui/View.h"

using namespace vesk;
using namespace editor_ids;

void CVeskFWnd::OnClose()
{
    CVeskApp* app = VeskApp();
    if (!app) {
        CVeskChildFrame::OnClose();
        return;
    }
    SheetApp& sheet = app->Sheet();
    // A frame closed during a transfer would take the sheet being sent with it.
    if (sheet.m_nTransferState != 0)
        return;
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        CVeskChildFrame::OnClose();
        return;
    }
    if (dynamic_cast<CVeskDtek*>(doc)) {
        MDIRestore();
        // Hidden before ReShowFrames runs, so that the drawing no longer counts as visible there.
        ActivateFrame(SW_HIDE);
        if (auto* drawing = dynamic_cast<CVeskVtek*>(doc->GetFirstView()))
            drawing->OnCloseFrame();
        ReShowFrames(true);
        return;
    }
    if (auto* sheetDoc = dynamic_cast<CVeskDoc*>(doc)) {
        MDIRestore();
        ActivateFrame(SW_HIDE);
        // With one sheet hidden, show-all no longer holds. The mode is kept in the application,
        // the sheet state, the profile and the button, and all four must agree.
        if (app->m_bShowAll) {
            app->m_bShowAll = false;
            sheet.m_bShowAll = false;
            settings::WriteOnOff(app->Profile(), "Toontoolbar", "allesweergeven", false);
            if (app->MainFrame())
                app->MainFrame()->m_wndDisplayBar.SetCheck(IDC_TOON_ALLES, false);
        }
        // With 3 sheets shown, 2 remain and are shown again; with 1 shown, the count reaches 0 and
        // the set is closed.
        app->m_nShownSheets = std::max(0, app->m_nShownSheets - 1);
        if (app->m_nShownSheets == 0) {
            app->m_pLastClosedSheet = sheetDoc;
            app->CloseBladen();
        } else {
            app->m_bSelectFollowsActivation = app->ViewState().m_bSelectionFollowsActivation = false;
            ReShowFrames(false);
            app->m_bSelectFollowsActivation = app->ViewState().m_bSelectionFollowsActivation = true;
        }
        return;
    }
    app->CloseBladen();
}

namespace {
bool FirstViewVisible(CDocument* doc)
{
    CView* view = doc ? doc->GetFirstView() : nullptr;
    return view && view->IsWindowVisible();
}
}  // namespace

void CVeskFWnd::ReShowFrames(bool drawingFirst)
{
    CVeskApp* app = VeskApp();
    if (!app)
        return;
    SheetApp& sheet = app->Sheet();
    bool done = false;
    // If the sheet the drawing came from is visible, it alone is activated, and the count and
    // fields stay as they are. Otherwise the full pass below runs.
    if (drawingFirst && sheet.m_pDrawingOwner && FirstViewVisible(sheet.m_pDrawingOwner)) {
        if (CFrameWnd* f = FrameOf(sheet.m_pDrawingOwner))
            f->ActivateFrame(app->m_nSheetShowCmd);
        done = true;
    }
    if (!done) {
        const std::vector<CDocument*> docs = app->AllDocuments();
        app->m_nShownSheets = 0;
        for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
            if (dynamic_cast<CVeskDoc*>(*it))
                break;
            if (FirstViewVisible(*it))
                if (CFrameWnd* f = FrameOf(*it))
                    f->ActivateFrame(app->m_nSheetShowCmd);
        }
        // Counts framed documents as NumberedDocuments does, so the number suits the selection
        // fields. With sheets 2 and 3 of four visible, the count is 2 and field 1 gets 3, the
        // sheet activated last.
        int number = 0, last = 0;
        for (CDocument* doc : docs) {
            if (!FrameOf(doc))
                continue;
            ++number;
            if (dynamic_cast<CVeskDoc*>(doc) && FirstViewVisible(doc)) {
                FrameOf(doc)->ActivateFrame(app->m_nSheetShowCmd);
                ++app->m_nShownSheets;
                last = number;
            }
        }
        if (CMainFrame* main = app->MainFrame()) {
            main->m_wndDisplayBar.ClearFields();
            if (CEdit* field = main->m_wndDisplayBar.Field(1))
                field->SetWindowText(CString::Format("%d", last));
        }
    }
    if (app->m_bSideBySide && app->MainFrame())
        app->MainFrame()->MDITile(MDITILE_VERTICAL);
}

BOOL CVeskFWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Frames made at one place hide each other exactly: a sheet under the
    // next one could not be seen at all.
    CVeskApp* app = VeskApp();
    // The step wraps after ten frames: 3 children give an offset of 72, 9 give 216 and 10 start
    // again at 0.
    const int n = app && app->MainFrame() ? static_cast<int>(app->MainFrame()->MDIChildren().size()) : 0;
    cs.x = (n % kSteps) * kStep;
    cs.y = (n % kSteps) * kStep;
    cs.cx = kWidth;
    cs.cy = kHeight;
    return CVeskChildFrame::PreCreateWindow(cs);
}
