/*
 * Shows a picture in a popup window whose object lives on the heap and frees itself. Show creates
 * it, the constructor and destructor keep current_ in step with it, and the timer or FilterInput
 * leads to Hide. Hide destroys the window, which ends in PostNcDestroy deleting the object.
 */
#include "editor/shell/CSplashWnd.h"

#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

CSplashWnd::CSplashWnd() { current_ = this; }

CSplashWnd::~CSplashWnd()
{
    if (current_ == this)
        current_ = nullptr;
}

void CSplashWnd::Show(CWnd* parent)
{
    if (!enabled_ || current_)
        return;
    auto* splash = new CSplashWnd;
    if (!splash->Create(parent)) {
        // The destructor clears current_, so a later Show can try again.
        delete splash;
        return;
    }
    splash->UpdateWindow();
}

bool CSplashWnd::Create(CWnd* parent)
{
    // Each object is built from the one before, and the window comes after them because it takes
    // its size from the bitmap.
    bitmap_ = std::make_unique<gfx::RasterSurface>(editor_art::SplashPicture());
    memoryBackend_ = std::make_unique<gfx::RasterBackend>(*bitmap_);
    memoryDc_ = std::make_unique<gfx::DeviceContext>(*memoryBackend_);
    if (!CreateEx(0, CString(), WS_POPUP | WS_VISIBLE, 0, 0, bitmap_->width(), bitmap_->height(), parent))
        return false;
    SetWindowCursor(32512);
    SetOwnerDraw();
    CenterWindow(parent);
    SetTimer(editor_ids::kSplashTimer, editor_ids::kSplashTimerMs);
    return true;
}

void CSplashWnd::FilterInput(const MSG* msg)
{
    if (!current_ || !msg)
        return;
    // Key presses and button presses, in the client area or on a frame.
    if (msg->message == MSG::KeyDown || msg->message == MSG::MouseDown || msg->message == MSG::MouseDoubleClick)
        current_->Hide();
}

void CSplashWnd::Hide()
{
    // The object is deleted through PostNcDestroy during this call, so nothing below may touch a
    // member.
    DestroyWindow();
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!memoryDc_)
        return;
    dc.BitBlt(0, 0, bitmap_->width(), bitmap_->height(), *memoryDc_, 0, 0, gfx::SRCCOPY);
}

void CSplashWnd::OnTimer(UINT_PTR id)
{
    // Stopped first: the timer must not outlive the window it is delivering to.
    KillTimer(id);
    // Must stay the last step, as this object is gone afterwards.
    Hide();
}

void CSplashWnd::PostNcDestroy() { delete this; }
