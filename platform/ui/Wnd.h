#pragma once
// CWnd: a window as the suite's code sees it. It stands on a Qt widget (or on
// none yet: some window objects exist before their window does) and forwards
// the widget's events to overridable handlers: create, close, move, size,
// destroy and timers. Controls, frames, views and dialogs derive from it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/GivenFile.h"
#include "platform/ui/UiTypes.h"

class QWidget;
class QObject;

namespace vesk {

struct MSG;
class WindowIcon;
template <class T>
class WndRef;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // The widget under this window; null before creation and after destruction.
    QWidget* GetWidget() const { return widget_; }
    void* GetSafeHwnd() const { return widget_; }
    BOOL IsWindow() const { return widget_ != nullptr; }

    // Puts this object on an existing widget (not owned) or on one it owns.
    void Attach(QWidget* widget, bool owned = false);
    QWidget* Detach();
    // The window object for a widget: the attached one, else a lasting wrapper
    // of the class that fits the widget's kind (button, edit, combo, list ...).
    static CWnd* FromHandle(QWidget* widget);
    // The program's own window that is on top at a screen point (the
    // innermost one), or null when none of its windows is there.
    static CWnd* WindowFromPoint(gfx::Point screen);
    // A toolkit object that lives exactly as long as this window object:
    // connections made with it as context end when the object goes. Widgets
    // and filters that call the object hold it through a WndRef instead.
    QObject* LifetimeContext();

    // A window of its own: a child of `parent` (WS_CHILD) or a top window
    // (WS_POPUP: without a frame, over its owner). It paints through OnPaint
    // and starts hidden unless WS_VISIBLE. Geometry in pixels; a top window
    // is placed in screen coordinates.
    BOOL CreateEx(DWORD exStyle, const CString& title, DWORD style, int x, int y, int cx, int cy, CWnd* parent, UINT id = 0);

    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    virtual void SetWindowText(const CString& text);
    virtual CString GetWindowText() const;
    int GetWindowTextLength() const { return GetWindowText().GetLength(); }
    void Invalidate(BOOL erase = TRUE);
    // The window as it looks now (with its children), written as a PNG file;
    // for test artefacts and bug reports.
    BOOL SaveWindowImage(const std::string& pngPath) const;
    // A part of the client area, in client pixels (null: all of it).
    void InvalidateRect(const gfx::Rect* rect, BOOL erase = TRUE);
    // The window's icon; windows with the same icon share one WindowIcon.
    void SetIcon(const WindowIcon& icon);
    // Paints now rather than at the next turn of the message loop.
    void UpdateWindow();
    void RedrawWindow() { Invalidate(); UpdateWindow(); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void GetClientSize(int& width, int& height) const;
    // The client area (0, 0, width, height) and the window in screen pixels.
    void GetClientRect(gfx::Rect* rect) const;
    void GetWindowRect(gfx::Rect* rect) const;
    void ClientToScreen(gfx::Point* point) const;
    void ScreenToClient(gfx::Point* point) const;
    // Position and size of the window in its parent's client space.
    void GetWindowPlacement(int& x, int& y, int& width, int& height) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    CWnd* GetParent() const;

    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const CString& text);
    CString GetDlgItemText(int id) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // Window timers: OnTimer(id) arrives on the user-interface thread every
    // `elapseMs` until killed. Setting an id again restarts it.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);
    // Delivers every timer that is due by the process clock; tests advance a
    // fake clock and call this instead of waiting. Returns how many fired.
    static int FireDueTimers();

    int MessageBox(const CString& text, const CString& caption = CString(), UINT type = 0);

    // The few window messages the suite sends itself: WM_COMMAND (the command
    // id in the low word of wParam, routed like a program's own send),
    // WM_CLOSE (as if the user closed the window) and WM_TIMER (OnTimer with
    // wParam). Posting delivers at the next turn of the message loop, when
    // the window still exists. Other messages answer 0 and do nothing.
    LPARAM SendMessage(UINT message, UINT_PTR wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, UINT_PTR wParam = 0, LPARAM lParam = 0);

    // Handlers, called from the widget's events.
    virtual void OnTimer(UINT_PTR nIDEvent) {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnDestroy() {}
    virtual void OnSize(UINT nType, int cx, int cy) {}
    virtual void OnMove(int x, int y) {}
    // The window was shown or hidden by any means (bShow FALSE: hidden itself,
    // not merely with its parent).
    virtual void OnShowWindow(BOOL bShow) {}
    // A right-button double-click on the window itself (not on a control).
    virtual void OnRButtonDblClk(UINT nFlags, gfx::Point point) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    // After the window is gone; heap-owned windows delete themselves here.
    virtual void PostNcDestroy() {}

    // A handler for a notification code of a child control (BN_CLICKED,
    // EN_CHANGE, CBN_SELCHANGE, LBN_DBLCLK ...).
    void MapNotify(int id, int code, std::function<void()> handler);
    // Routes a control notification (id, code) to the mapped handler; TRUE
    // when there was one. Dialogs and frames add their own defaults.
    virtual BOOL OnControlNotify(int id, int code);

    // The font of the window (and of the controls it later creates).
    void SetFont(const gfx::LOGFONT& font);
    // The font the window draws its text in (its own, else its dialog's),
    // with the character height in pixels; a default font without a window.
    gfx::LOGFONT GetFont() const;
    // Text and background colours of a control (0x00BBGGRR), as a parent
    // sets them for its child's painting.
    void SetControlColors(COLORREF text, COLORREF background);
    void SetToolTipText(const CString& text);

    // Painting by the window object itself: OnPaint runs for every paint of
    // the window; what it draws through a CPaintDC replaces the widget's own
    // painting. Without a CPaintDC the widget paints as usual.
    void SetOwnerDraw(bool ownerDraw = true);
    virtual void OnPaint() {}

    // Files dropped on the window arrive at OnDropFiles, each as far as the
    // program can name it (a name its code page cannot hold says so).
    void DragAcceptFiles(BOOL accept = TRUE);
    virtual void OnDropFiles(const std::vector<GivenFile>& files) {}

    // The pointer's shape over this window, by the platform's cursor id
    // (IDC_ARROW 32512, IDC_CROSS 32515, IDC_SIZEALL 32646, 32640-32645 ...).
    void SetWindowCursor(UINT cursorId);
    // Sees keyboard and mouse messages for this window and its children first.
    virtual BOOL PreTranslateMessage(MSG* pMsg) { return FALSE; }
    // The framework's idle pass: bars and panes ask their update handlers.
    virtual void OnIdleUpdateCmdUI() {}

protected:
    // Called when the widget closes for its own reasons (user or system).
    bool HandleCloseRequest();

private:
    friend class WndEventBridge;
    template <class T>
    friend class WndRef;
    struct TimerSlot;
    void DeliverTimer(UINT_PTR id);

    friend class CPaintDC;
    QWidget* widget_ = nullptr;
    bool owned_ = false;
    bool ownerDraw_ = false;
    std::unique_ptr<struct PaintResult> painted_;
    QObject* bridge_ = nullptr;
    std::map<UINT_PTR, std::unique_ptr<TimerSlot>> timers_;
    std::map<std::pair<int, int>, std::function<void()>> notifies_;
    // Cleared by the destructor; shared with the object's WndRefs.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A window object as a widget, an event filter or a queued call holds it.
// A destroyed window's widget is deleted only at a later turn of the loop, and
// input already on its way (the release of the key whose command closed the
// window) still comes to it: such a holder must never call into the object
// after it has gone. get() gives the object while it lives and, when the
// reference is bound to a widget, only while that widget is its window.
template <class T>
class WndRef {
public:
    WndRef() = default;
    explicit WndRef(T* wnd, const QWidget* widget = nullptr)
        : wnd_(wnd), alive_(wnd ? static_cast<const CWnd*>(wnd)->alive_ : nullptr), widget_(widget)
    {
    }

    T* get() const
    {
        if (!alive_ || !*alive_)
            return nullptr;
        if (widget_ && wnd_->GetWidget() != widget_)
            return nullptr;
        return wnd_;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* wnd_ = nullptr;
    std::shared_ptr<const bool> alive_;
    const QWidget* widget_ = nullptr;
};

}  // namespace vesk
