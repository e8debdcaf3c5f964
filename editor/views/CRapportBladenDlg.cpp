/*
 * Makes one finished CRapportBlad per sheet in the constructor, then shows, saves and prints those
 * same texts. The dialog keeps no pointer to the documents, so a sheet changed afterwards does not
 * alter the report. The order of the sheets passed in is the order on screen, in the saved files
 * and on paper.
 */
#include "editor/views/CRapportBladenDlg.h"

#include "editor/document/CVeskDoc.h"
#include "editor/views/SheetReport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"

using namespace vesk;

namespace {
void RegisterTemplate()
{
    // The resource table itself tells whether the template is there, so opening the dialog again
    // adds no second one.
    if (FindDialogResource(CRapportBladenDlg::IDD))
        return;
    DialogTemplate t;
    t.caption = "Rapport bladen";
    t.cx = 320;
    t.cy = 230;
    t.controls = {
        {CRapportBladenDlg::IDC_RAPPORT, ControlKind::Edit, "", 7, 7, 306, 190,
         ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER},
        {CRapportBladenDlg::IDC_OPSLAAN, ControlKind::PushButton, "&Opslaan", 7, 206, 60, 14, WS_TABSTOP},
        {CRapportBladenDlg::IDC_AFDRUKKEN, ControlKind::PushButton, "&Afdrukken...", 72, 206, 60, 14, WS_TABSTOP},
        {IDOK, ControlKind::DefPushButton, "Sluiten", 253, 206, 60, 14, WS_TABSTOP},
    };
    AppResources().AddDialog(CRapportBladenDlg::IDD, t);
}
}  // namespace

CRapportBladenDlg::CRapportBladenDlg(const std::vector<const CVeskDoc*>& sheets, const CString& setPath, CWnd* parent)
    : CDialog(IDD, parent)
{
    RegisterTemplate();
    for (const CVeskDoc* doc : sheets) {
        auto report = std::make_unique<CRapportBlad>();
        WriteSheetReport(*report, *doc, setPath);
        reports_.push_back(std::move(report));
    }
    // The results are dropped because a click has nobody to hand them to.
    MapNotify(IDC_OPSLAAN, BN_CLICKED, [this] { (void)Opslaan(); });
    MapNotify(IDC_AFDRUKKEN, BN_CLICKED, [this] { (void)Afdrukken(); });
}

CRapportBladenDlg::~CRapportBladenDlg() = default;

BOOL CRapportBladenDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The text goes in after the base class call, which sets up the controls it is written to.
    SetDlgItemText(IDC_RAPPORT, WholeText());
    return result;
}

CString CRapportBladenDlg::WholeText() const
{
    CString all;
    for (const auto& r : reports_)
        all += r->Text();
    return all;
}

bool CRapportBladenDlg::Opslaan()
{
    CString written;
    for (const auto& r : reports_) {
        // Save says itself what it could not write.
        if (!r->Save())
            return false;
        written += "\n" + r->FileName();
    }
    AfxMessageBox(CString::FromUtf8("Het rapport is opgeslagen in:\n") + written, MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CRapportBladenDlg::Afdrukken()
{
    CPrintInfo info;
    info.SetMinPage(1);
    info.SetMaxPage(1);
    info.m_nToPage = 1;
    if (!reports_.empty()) {
        // The names differ only in the sheet number, so the first one serves for the whole set.
        // Cutting at the last blank leaves blanks in folder names alone; without a blank the full
        // name is used.
        const CString& name = reports_.front()->FileName();
        // "<set> 1.txt" proposes "<set> rapport.pdf".
        const int blank = name.ReverseFind(' ');
        // Absolute: the print dialog would take a relative name as one in the home folder.
        if (Result<std::filesystem::path> path = ResolvePath((blank > 0 ? name.Left(blank) : name) + " rapport.pdf")) {
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
            // If no absolute path can be made, the resolved one is proposed as it is.
            info.m_strOutputPath = CString::FromUtf8((ec ? *path : absolute).string());
        }
    }
    // Leaving the print dialog without agreeing ends here, before a job is opened.
    if (!RunPrintDialog(info, this))
        return false;
    CPrintJob job(info);
    if (!job.IsOpen()) {
        AfxMessageBox(job.Error(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Borrowed pointers: reports_ keeps owning the reports throughout the printing.
    std::vector<const CRapportBlad*> all;
    for (const auto& r : reports_)
        all.push_back(r.get());
    // A copy count of 0 still prints once. Copies come out set by set: two copies of sheets 1 and
    // 2 give 1, 2, 1, 2.
    for (UINT copy = 0; copy < std::max(1u, info.m_nCopies); ++copy)
        PrintReportText(all, job);
    return CloseAndTell(job);
}
