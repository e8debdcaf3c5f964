// "Controleren op nieuwe versie...": only ever started by the user. It asks
// the update server for its version text, says plainly what came of it, and
// offers the download dialog when the server has a later version.

#include <system_error>

#include "editor/shell/CDownloadDlg.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CUpdate.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/ui/CommandUi.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/InternetSession.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

// The small window shown while the server is asked: its button (or the
// close box, or Escape) stops the question at once.
class CUpdateCheckDlg : public CDialog {
public:
    enum : UINT { IDD = 259, IDC_TEXT = 560 };
    CUpdateCheckDlg(CInternetSession& session, CWnd* parent) : CDialog(IDD, parent), session_(session)
    {
        if (!FindDialogResource(IDD)) {
            DialogTemplate t;
            t.caption = "Controleren op nieuwe versie";
            t.cx = 170;
            t.cy = 52;
            t.controls = {
                {IDC_TEXT, ControlKind::Static, "De versie op de server wordt opgevraagd...", 7, 9, 156, 10, 0},
                {IDCANCEL, ControlKind::DefPushButton, "Stoppen", 60, 31, 50, 14, WS_TABSTOP},
            };
            AppResources().AddDialog(IDD, t);
        }
    }
    void OnCancel() override
    {
        session_.Cancel();
        DestroyWindow();
    }

private:
    CInternetSession& session_;
};

}  // namespace

CString CVeskApp::UpdateServer()
{
    return Profile().GetProfileString("Update", "server", "http://www.hollarin.nl");
}

std::filesystem::path CVeskApp::ProgramFile()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}

void CVeskApp::OnNieuweVersie()
{
    // The waits below keep the windows going, menus included: one check at
    // a time.
    if (m_bUpdateChecking)
        return;
    m_bUpdateChecking = true;
    checkForNewVersion();
    m_bUpdateChecking = false;
}

void CVeskApp::checkForNewVersion()
{
    const std::optional<ProgramVersion> mine = CUpdate::ReadProgramVersion(ProgramFile());
    if (!mine) {
        AfxMessageBox(CString::FromUtf8("De versie van dit programma kan niet worden gelezen, dus er kan niet worden "
                                        "vergeleken met de versie op de server."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString server = UpdateServer();
    CInternetSession session;
    session.SetTimeout(m_nUpdateTimeoutMs);
    CString offered;
    CUpdate::VersionCheck check;
    {
        CUpdateCheckDlg busy(session, m_pMainFrame);
        busy.Create(CUpdateCheckDlg::IDD, m_pMainFrame);
        busy.ShowWindow(SW_SHOW);
        CWaitCursor wait;
        m_pUpdateSession = &session;
        check = CUpdate::CheckVersion(session, server, *mine, &offered);
        m_pUpdateSession = nullptr;
        if (busy.GetSafeHwnd())
            busy.DestroyWindow();
    }
    switch (check) {
    case CUpdate::VersionCheck::Failed:
        // Stopped by the user: nothing more to say.
        if (session.GetFailure().kind == HttpFailure::Cancelled)
            return;
        AfxMessageBox(CDownloadDlg::FailureText(session.GetFailure()), MB_OK | MB_ICONEXCLAMATION);
        return;
    case CUpdate::VersionCheck::NotNewer:
        AfxMessageBox(CString::FromUtf8("U gebruikt de nieuwste versie van Vesk Color (") + CUpdate::VersionText(*mine) + ").",
                      MB_OK | MB_ICONINFORMATION);
        return;
    case CUpdate::VersionCheck::Newer:
        break;
    }
    const CString question = CString::FromUtf8("Er is een nieuwe versie van Vesk Color: ") +
                             CUpdate::VersionText(*CUpdate::ParseVersionText(offered)) +
                             CString::FromUtf8(".\nU gebruikt versie ") + CUpdate::VersionText(*mine) +
                             CString::FromUtf8(".\n\nDe nieuwe versie nu ophalen?");
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDownloadDlg dlg(server, m_pMainFrame);
    dlg.m_nTimeoutMs = m_nUpdateTimeoutMs;
    dlg.DoModal();
}

void CVeskApp::MapUpdateCommands()
{
    MapCommand(editor_ids::ID_NIEUWE_VERSIE, [this] { OnNieuweVersie(); });
    MapUpdate(editor_ids::ID_NIEUWE_VERSIE, [this](CCmdUI* ui) { ui->Enable(!m_bUpdateChecking); });
}
