#pragma once
// The editor's main frame: the main toolbar with the library combo box, the
// display bar, and the status bar with the status text, the number of shown
// sheets and the link to the device. Closing it is refused while a transfer
// runs and asks before a set still called "nieuw" is written.

#include <memory>

#include "editor/shell/CDisplayBar.h"
#include "editor/shell/CLibraryToolBar.h"
#include "editor/shell/PortPane.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/MdiFrames.h"

class CMainFrame : public vesk::CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    int OnCreate(vesk::CREATESTRUCT* cs) override;
    void OnClose() override;
    void OnDropFiles(const std::vector<vesk::GivenFile>& files) override;

    // The face "MS Sans Serif" (the layer's stand-in), height -12, weight 400.
    static vesk::gfx::LOGFONT FrameFont();
    // Status pane texts.
    static vesk::CString ShownSheetsText(int shown);
    // The set still has the name a new set starts with.
    static bool IsUnnamedSet(const vesk::CString& baseName);

    CLibraryToolBar m_wndToolBar;
    CDisplayBar m_wndDisplayBar;
    vesk::CStatusBar m_wndStatusBar;
    vesk::CString m_strStatusText;
    vesk::gfx::LOGFONT m_barFont;

    PortPane& Port() { return port_; }

private:
    bool CreateBars();
    void OnToggleDisplayBar();

    PortPane port_;
};
