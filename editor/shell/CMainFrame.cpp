#include "editor/shell/CMainFrame.h"

#include <algorithm>

#include "editor/document/SheetSet.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Document.h"
#include "platform/ui/InternetSession.h"

using namespace vesk;
using namespace editor_ids;

namespace {
const UINT kPanes[] = {ID_SEPARATOR, ID_PANE_STATUS, ID_PANE_BLANK, ID_PANE_SHOWN, ID_PANE_PORT,
                       ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD kBarExtra = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
}  // namespace

CMainFrame::CMainFrame()
    : port_([](unsigned& port) {
          CVeskApp* app = VeskApp();
          return app && app->FindSerialPort(port);
      })
{
    m_barFont = FrameFont();
    MapCommand(ID_TOGGLE_DISPLAYBAR, [this] { OnToggleDisplayBar(); });
    MapUpdate(ID_TOGGLE_DISPLAYBAR, [this](CCmdUI* ui) { ui->SetCheck(m_wndDisplayBar.IsWindowVisible() ? 1 : 0); });
    MapUpdate(ID_PANE_STATUS, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetText(m_strStatusText);
    });
    MapUpdate(ID_PANE_BLANK, [](CCmdUI* ui) { ui->Enable(); });
    MapUpdate(ID_PANE_SHOWN, [](CCmdUI* ui) {
        ui->Enable();
        CVeskApp* app = VeskApp();
        ui->SetText(ShownSheetsText(app ? app->m_nShownSheets : 0));
    });
    MapUpdate(ID_PANE_PORT, [this](CCmdUI* ui) {
        ui->Enable();
        CVeskApp* app = VeskApp();
        if (!app) {
            ui->SetText(PortPane::NoneText());
            return;
        }
        ui->SetText(port_.Text(app->m_nLinkKind != 0, app->Sheet().m_nTransferState, app->m_nComPort, app->m_nComPort));
    });
}

CMainFrame::~CMainFrame()
{
    // Idle work may run once more before the loop ends; the box goes with the frame.
    if (CVeskApp* app = VeskApp()) {
        if (app->m_pLibraryBar == &m_wndToolBar)
            app->m_pLibraryBar = nullptr;
        if (app->m_pMainFrame == this)
            app->m_pMainFrame = nullptr;
    }
}

gfx::LOGFONT CMainFrame::FrameFont()
{
    gfx::LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 0x22;
    lf.lfFaceName = "MS Sans Serif";
    return lf;
}

bool CMainFrame::IsUnnamedSet(const CString& baseName)
{
    const int slash = std::max(baseName.ReverseFind('/'), baseName.ReverseFind('\\'));
    return baseName.Mid(slash + 1).EqualsNoCase("nieuw");
}

CString CMainFrame::ShownSheetsText(int shown) { return shown == 0 ? CString("0  ") : CString::Format("%d ", shown); }

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!CreateBars())
        return -1;
    CSplashWnd::Show(this);
    return 0;
}

bool CMainFrame::CreateBars()
{
    if (!m_wndToolBar.Create(this, kBarStyle, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINTOOLBAR))
        return false;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | kBarExtra);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // The names the bars go by, also in the frame's list of bars.
    m_wndToolBar.SetWindowText("Werkbalk");

    if (!m_wndToolBar.CreateLibraryCombo(m_barFont))
        return false;
    if (CVeskApp* app = VeskApp()) {
        app->m_pLibraryBar = &m_wndToolBar;
        app->FillLibraryCombo();
        app->SetLibraryComboTitle();
    }

    if (!m_wndDisplayBar.Create(this, kBarStyle, AFX_IDW_DISPLAYBAR) || !m_wndDisplayBar.LoadToolBar(IDR_DISPLAYBAR))
        return false;
    m_wndDisplayBar.SetBarStyle(m_wndDisplayBar.GetBarStyle() | kBarExtra);
    m_wndDisplayBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndDisplayBar.SetWindowText("Toonbalk");
    if (!m_wndDisplayBar.CreateControls(m_barFont))
        return false;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR)
        || !m_wndStatusBar.SetIndicators(kPanes, static_cast<int>(std::size(kPanes))))
        return false;
    m_strStatusText = LoadString(ID_PANE_STATUS);
    return true;
}

void CMainFrame::OnToggleDisplayBar()
{
    ShowControlBar(&m_wndDisplayBar, !m_wndDisplayBar.IsWindowVisible(), FALSE);
}

void CMainFrame::OnClose()
{
    CVeskApp* app = VeskApp();
    if (app) {
        // Closing under a running transfer would pull the documents and the
        // open link away from the state machine: the transfer ends first.
        if (app->Sheet().m_nTransferState != 0 || app->TransferBusy()) {
            if (AfxMessageBox(IDS_BUSY_TRANSFER, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return;
            app->AbortTransfer();
            if (app->Sheet().m_nTransferState != 0 || app->TransferBusy())
                return;
        }
        if (app->Sheet().m_nAantalBladen != 0) {
            if (AfxMessageBox(IDS_CLOSE_PROGRAM, MB_OKCANCEL) != IDOK)
                return;
            // A set still called "nieuw" would be written into whatever folder
            // is current, over an earlier "nieuw": the user names it first.
            if (IsUnnamedSet(app->Sheet().m_strBaseName)) {
                const int answer = AfxMessageBox(IDS_SAVE_NEW_SET, MB_YESNOCANCEL | MB_ICONQUESTION);
                if (answer == IDCANCEL)
                    return;
                if (answer == IDYES && !app->SaveBladenAs())
                    return;
                if (answer == IDNO) {
                    // Nothing is written: the sheets go as they are.
                    for (CDocument* doc : app->AllDocuments())
                        doc->SetModifiedFlag(FALSE);
                    app->CloseAllDocuments(FALSE);
                    app->Sheet().m_nAantalBladen = 0;
                }
            }
        }
        // The save at the end would write a set that another editor holds now:
        // the user is told and can save it under another name first.
        if (app->Sheet().m_nAantalBladen != 0 && app->Bladen().AnyBladModified() &&
            !app->Bladen().CheckLockBeforeSave())
            return;
        // A version check would go on waiting for its server after the windows went.
        if (app->m_pUpdateSession)
            app->m_pUpdateSession->Cancel();
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDropFiles(const std::vector<GivenFile>& files)
{
    // A dropped sheet file opens its whole set through the set's own opening,
    // and only when no set is open; a lone sheet outside the set would later
    // be saved over one of its sheets.
    // Several at once: each is judged as a single one is, none skipped.
    CVeskApp* app = VeskApp();
    if (!app || files.empty())
        return;
    app->OpenGivenFiles(files);
}
