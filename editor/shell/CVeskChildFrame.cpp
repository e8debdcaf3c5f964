#include "editor/shell/CVeskChildFrame.h"

#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/StartupTimer.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

using namespace vesk;

CFrameWnd* FrameOf(CDocument* doc)
{
    CView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? view->GetParentFrame() : nullptr;
}

BOOL CVeskChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~FWS_ADDTOTITLE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CVeskChildFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    // The application's icon, not one of its own: the toolkit keeps what it
    // scales of every icon it meets, long after the frame has gone.
    if (const CVeskApp* app = VeskApp())
        SetIcon(app->ProgramIcon());
    startup_timer::OnChildCreated(*this);
    return 0;
}

void CVeskChildFrame::OnTimer(UINT_PTR id)
{
    if (id == editor_ids::kStartupTimer)
        startup_timer::OnTick(*this);
    CMDIChildWnd::OnTimer(id);
}

void CVeskChildFrame::OnDestroy()
{
    startup_timer::OnChildDestroyed(*this);
    CMDIChildWnd::OnDestroy();
}
