#pragma once
// CFrameWnd: a top window with a menu, accelerators, control bars and views.
// Commands from its menu, accelerators and bar buttons are routed along the
// active view, its document, the frame and the application; each runs only
// when its update handler leaves it enabled. Frames are heap objects and
// delete themselves when their window goes.

#include <functional>
#include <map>
#include <vector>

#include "platform/ui/Resources.h"
#include "platform/ui/Wnd.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace vesk {

class CView;
class CDocument;
class CDocTemplate;
class CControlBar;
class CStatusBar;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Frames: append the document's title to the frame's.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// What a window is about to be created with; PreCreateWindow may change it.
struct CREATESTRUCT {
    DWORD style = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    CString lpszName;
};

// What a frame needs to build its view.
struct CCreateContext {
    std::function<CView*()> m_pNewViewClass;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from a resource id: its menu, accelerators and
    // title (the id's string, up to the first line break).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    // After the window exists; -1 fails the creation.
    virtual int OnCreate(CREATESTRUCT* cs);

    virtual CView* GetActiveView() const { return activeView_; }
    void SetActiveView(CView* pView, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument() const;
    virtual CFrameWnd* GetActiveFrame() { return this; }

    virtual void ActivateFrame(int nCmdShow = -1);
    // The views' first update, then shows the frame when asked.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    void SetTitle(const CString& title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // Status line text (pane 0 of the status bar).
    void SetMessageText(const CString& text);
    CStatusBar* GetStatusBar() const;

    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void RecalcLayout() {}
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    const std::vector<CControlBar*>& ControlBars() const { return bars_; }

    // Runs a command as its menu item would: only when enabled. TRUE if it ran.
    virtual BOOL ExecuteCommand(UINT nID);
    // Routes a command without asking its update handler (a program's own send).
    BOOL SendCommand(UINT nID);

    // Accelerators of this frame (its resource's, or set by the program).
    void SetAccelerators(const AcceleratorTable* table) { accel_ = table; }
    virtual const AcceleratorTable* CurrentAccelerators() const { return accel_; }
    // Replaces the frame's menu bar by a menu resource (null: none).
    void SetMenuResource(const MenuResource* menu);
    const MenuResource* CurrentMenuResource() const { return menu_; }
    // The update state of a menu command right now (for tests and checks).
    CCmdUI QueryCommandState(UINT nID);

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnIdleUpdateCmdUI() override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL OnControlNotify(int id, int code) override;

    // Where views of this frame put their windows.
    virtual QWidget* ViewHost() const;
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& FrameViews() const { return views_; }

    UINT m_nIDHelp = 0;
    CString m_strTitle;
    DWORD m_dwStyle = 0;

protected:
    // Builds the widget for the frame; MDI children make their own kind.
    virtual QWidget* MakeFrameWidget(CWnd* parent, const CREATESTRUCT& cs);
    virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext);
    QMainWindow* MainWindow() const;

private:
    void RebuildMenuBar();
    void ExpandRecentFiles(QMenu* menu);

    CView* activeView_ = nullptr;
    std::vector<CView*> views_;
    std::vector<CControlBar*> bars_;
    const AcceleratorTable* accel_ = nullptr;
    const MenuResource* menu_ = nullptr;
    // The menu bar's top-level items built for each menu resource, kept for reuse.
    std::map<const MenuResource*, std::vector<QAction*>> builtMenus_;
};

}  // namespace vesk
