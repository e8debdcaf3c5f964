/*
 * Opens a library frame at the remembered rectangle, records that rectangle again when the frame
 * is destroyed, and closes all library documents together when one frame is closed.
 */
#include "editor/shell/CVeskLWnd.h"

#include "editor/document/CVeskDlib.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/ui/DocTemplate.h"

using namespace vesk;

BOOL CVeskLWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    CVeskApp* app = VeskApp();
    if (app && !app->m_bNoLibraryRect) {
        // right and bottom hold a width and a height here, as OnDestroy stores {x, y, w, h}.
        cs.x = app->m_libraryRect.left;
        cs.y = app->m_libraryRect.top;
        cs.cx = app->m_libraryRect.right;
        cs.cy = app->m_libraryRect.bottom;
    }
    return CVeskChildFrame::PreCreateWindow(cs);
}

void CVeskLWnd::OnDestroy()
{
    // The frame's outer rectangle as it is now, whatever order the move and
    // size notifications came in.
    if (CVeskApp* app = VeskApp()) {
        int x = 0, y = 0, w = 0, h = 0;
        GetWindowPlacement(x, y, w, h);
        // An empty size is not stored, so the previous rectangle stays in force.
        if (w > 0 && h > 0) {
            app->m_libraryRect = {x, y, w, h};
            app->m_bNoLibraryRect = false;
        }
    }
    CVeskChildFrame::OnDestroy();
}

void CVeskLWnd::OnClose()
{
    CVeskApp* app = VeskApp();
    CDocument* doc = GetActiveDocument();
    if (!app || !doc) {
        CVeskChildFrame::OnClose();
        return;
    }
    if (dynamic_cast<CVeskDlib*>(doc)) {
        // This closes all documents of the library template, not just this frame's own.
        if (CDocTemplate* t = app->LibraryTemplate())
            t->CloseAllDocuments(FALSE);
        if (app->m_bSideBySide && app->MainFrame())
            app->MainFrame()->MDITile(MDITILE_VERTICAL);
        return;
    }
    app->CloseBladen();
}
