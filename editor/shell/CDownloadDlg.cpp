/*
 * Runs a download from a dialog and reports the result in Dutch. Download stays inside
 * m_update.Download until the transfer ends; clicks handled during that call see downloading_ set
 * and cancel session_ instead of acting as usual. Control then returns to Download, which restores
 * the button, shows OutcomeText unless closing the dialog caused the stop, and ends the dialog if
 * closeAfter_ was set.
 */
#include "editor/shell/CDownloadDlg.h"

#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

void RegisterDownloadDialog()
{
    // Each constructor calls this, so a template that is already there is kept and not added
    // twice.
    if (FindDialogResource(CDownloadDlg::IDD))
        return;
    DialogTemplate t;
    t.caption = "Download";
    t.cx = 165;
    t.cy = 82;
    // The progress control holds the bar and, under it, its two texts.
    t.controls = {
        {CDownloadDlg::IDC_PROGRESS, ControlKind::Static, "", 29, 12, 107, 40, 0},
        {CDownloadDlg::IDC_DOWNLOAD, ControlKind::PushButton, "Download", 7, 61, 50, 14, WS_TABSTOP},
        {IDOK, ControlKind::DefPushButton, "OK", 108, 61, 50, 14, WS_TABSTOP},
    };
    AppResources().AddDialog(CDownloadDlg::IDD, t);
}

CDownloadDlg::CDownloadDlg(const CString& server, CWnd* parent)
    // Downloads are the user's: the program's own folder is read-only once installed.
    : CDialog(IDD, parent), m_folder(UserFolder("update")), server_(server)
{
    RegisterDownloadDialog();
    MapNotify(IDC_DOWNLOAD, BN_CLICKED, [this] { onDownloadButton(); });
}

CDownloadDlg::~CDownloadDlg() = default;

BOOL CDownloadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (SubclassDlgItem(m_update, IDC_PROGRESS, this))
        m_update.SetOwnerDraw();
    m_update.Init();
    return TRUE;
}

void CDownloadDlg::onDownloadButton()
{
    // downloading_ is true only while Download is still on the call stack, so this click comes
    // from within that call; starting another would replace the session_ it is using.
    if (downloading_) {
        session_->Cancel();
        return;
    }
    Download();
}

void CDownloadDlg::Download()
{
    downloading_ = true;
    // Cleared on each run, so that a close request from an earlier run cannot end the dialog after
    // this one.
    closeAfter_ = false;
    SetDlgItemText(IDC_DOWNLOAD, "Stoppen");
    session_ = std::make_unique<CInternetSession>();
    session_->SetTimeout(m_nTimeoutMs);
    {
        // The block ends the wait cursor before the message box appears.
        CWaitCursor wait;
        outcome_ = m_update.Download(*session_, server_, m_folder);
    }
    // Reset before the message box, so that from here on the button and closing work normally
    // again.
    downloading_ = false;
    SetDlgItemText(IDC_DOWNLOAD, "Download");
    // Silent only when closing caused the stop. A stop by the button leaves closeAfter_ false and
    // shows "Gestopt."; a download that finished before the cancel took hold is still reported,
    // and then the dialog closes.
    const bool quiet = closeAfter_ && outcome_.failure.kind == HttpFailure::Cancelled;
    if (!quiet)
        AfxMessageBox(OutcomeText(outcome_),
                      MB_OK | (outcome_.kind == CUpdate::Outcome::Done ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    if (closeAfter_)
        EndDialog(IDOK);
}

void CDownloadDlg::OnOK()
{
    // Closing during a download stops it; the dialog closes when it has.
    if (downloading_) {
        // This only asks for the stop. Download looks at closeAfter_ once its call has returned
        // and ends the dialog itself, so the dialog is not ended while session_ and m_update are
        // in use.
        closeAfter_ = true;
        session_->Cancel();
        return;
    }
    CDialog::OnOK();
}

void CDownloadDlg::OnCancel()
{
    // Works as in OnOK, and the dialog then ends with IDOK as well, not IDCANCEL.
    if (downloading_) {
        closeAfter_ = true;
        session_->Cancel();
        return;
    }
    CDialog::OnCancel();
}

CString CDownloadDlg::FailureText(const HttpFailure& failure)
{
    switch (failure.kind) {
    case HttpFailure::NoConnection:
        return CString::FromUtf8("Er is geen verbinding met de server.\n\nControleer of de computer met internet verbonden "
                                 "is en probeer het later opnieuw.");
    case HttpFailure::HttpStatus:
        if (failure.status == 404)
            return CString::FromUtf8("Het bestand is niet gevonden op de server (fout 404).");
        return CString::FromUtf8("De server gaf een foutmelding (fout ") + CString::Format("%d", failure.status) + ").";
    case HttpFailure::TimedOut:
        return CString::FromUtf8("De server antwoordt niet. Probeer het later opnieuw.");
    case HttpFailure::Cancelled:
        return CString::FromUtf8("Gestopt.");
    case HttpFailure::Broken:
        return CString::FromUtf8("De verbinding met de server is verbroken.");
    case HttpFailure::None:
        break;
    }
    return {};
}

CString CDownloadDlg::OutcomeText(const CUpdate::Outcome& o)
{
    // Added to the write, incomplete and failed texts; Done has a saved file to name instead.
    const CString nothingKept = CString::FromUtf8("\n\nEr is niets bewaard.");
    switch (o.kind) {
    case CUpdate::Outcome::Done:
        return CString::FromUtf8("De nieuwe versie is opgehaald en bewaard als:\n") + CString::FromUtf8(o.path.string()) +
               CString::FromUtf8("\n\nHet bestand wordt niet uitgepakt of gestart.");
    case CUpdate::Outcome::NothingToFetch:
        return CString::FromUtf8("De server gaf de grootte van het bestand niet op. Er is niets opgehaald.");
    case CUpdate::Outcome::WriteFailed:
        return CString::FromUtf8("Kan niet schrijven naar ") + CString::FromUtf8(o.path.string()) + "." + nothingKept;
    case CUpdate::Outcome::Incomplete:
        return CString::FromUtf8("De download is onvolledig: ") + CString::Format("%lld van %lld", o.received, o.length) +
               CString::FromUtf8(" bytes.") + nothingKept;
    case CUpdate::Outcome::Failed:
        break;
    }
    // Reached for Failed. A cancelled exchange reads "Gestopt." followed by the nothing-kept line;
    // HttpFailure::None adds no text of its own and leaves that line alone.
    return FailureText(o.failure) + nothingKept;
}
