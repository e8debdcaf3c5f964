#include "editor/shell/CVeskChildFrame.h"

#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/StartupTimer.h"

using namespace vesk;

BOOL CVeskChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~FWS_ADDTOTITLE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CVeskChildFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    const RasterImage icon = editor_art::ProgramIcon();
    SetIcon(icon.pixels, icon.width, icon.height);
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
