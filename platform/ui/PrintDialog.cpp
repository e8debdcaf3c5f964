/*
 * Registers its dialog template at run time, lets the user edit copies of the print settings, and
 * writes them back only when OK passes validation. Until then the caller's CPrintInfo is
 * untouched, so cancelling needs no undo.
 */
#include "platform/ui/PrintDialog.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/View.h"

namespace vesk {

namespace {
// The layer's own template id, out of the programs' range.
constexpr UINT kTemplateId = 0xEF00;

void RegisterTemplate()
{
    if (FindDialogResource(kTemplateId))
        return;
    DialogTemplate t;
    t.caption = "Afdrukken";
    t.cx = 230;
    t.cy = 130;
    // The three radio buttons stand together in this order because choice_ is their index: 0 all,
    // 1 range, 2 selection. WS_GROUP on kFrom ends their group.
    t.controls = {
        {-1, ControlKind::GroupBox, "Afdrukbereik", 7, 7, 150, 70, 0},
        {CPrintDialog::kAll, ControlKind::AutoRadioButton, "&Alles", 14, 20, 60, 10, WS_GROUP},
        {CPrintDialog::kRange, ControlKind::AutoRadioButton, "&Pagina's", 14, 36, 45, 10, 0},
        {CPrintDialog::kSelection, ControlKind::AutoRadioButton, "&Selectie", 14, 52, 60, 10, 0},
        {CPrintDialog::kFrom, ControlKind::Edit, "", 62, 34, 30, 13, WS_GROUP | ES_NUMBER},
        {-1, ControlKind::Static, "tot", 96, 36, 14, 8, 0},
        {CPrintDialog::kTo, ControlKind::Edit, "", 114, 34, 30, 13, ES_NUMBER},
        {-1, ControlKind::Static, "&Aantal:", 165, 20, 30, 8, 0},
        {CPrintDialog::kCopies, ControlKind::Edit, "", 195, 18, 28, 13, ES_NUMBER},
        {-1, ControlKind::Static, "Bestand:", 7, 86, 35, 8, 0},
        {CPrintDialog::kFile, ControlKind::Edit, "", 45, 84, 130, 13, 0},
        {CPrintDialog::kBrowse, ControlKind::PushButton, "&Bladeren...", 178, 84, 45, 13, 0},
        {IDOK, ControlKind::DefPushButton, "OK", 118, 108, 50, 14, 0},
        {IDCANCEL, ControlKind::PushButton, "Annuleren", 173, 108, 50, 14, 0},
    };
    AppResources().AddDialog(kTemplateId, t);
}
}  // namespace

// Holds a reference to info, which must outlive the dialog.
CPrintDialog::CPrintDialog(CPrintInfo& info, BOOL allowSelection, CWnd* parent)
    : CDialog(kTemplateId, parent), info_(info), allowSelection_(allowSelection)
{
    RegisterTemplate();
    // Fits the proposed range inside the document: with pages 1 to 12, a stored range of 0 to 50
    // is shown as 1 to 12.
    from_ = static_cast<int>(std::max(info.m_nFromPage, info.m_nMinPage));
    to_ = static_cast<int>(std::min(info.m_nToPage, info.m_nMaxPage));
    copies_ = static_cast<int>(std::max(1u, info.m_nCopies));
    file_ = info.m_strOutputPath;
    MapNotify(kBrowse, BN_CLICKED, [this] {
        CFileDialog dlg(FALSE, "pdf", GetDlgItemText(kFile).c_str(), OFN_OVERWRITEPROMPT, "PDF-bestanden (*.pdf)|*.pdf||", this);
        // Only the edit field changes here; file_ follows at the next data exchange.
        if (dlg.DoModal() == IDOK)
            SetDlgItemText(kFile, dlg.GetPathName());
    });
}

BOOL CPrintDialog::OnInitDialog()
{
    if (!allowSelection_)
        GetDlgItem(kSelection)->EnableWindow(FALSE);
    return CDialog::OnInitDialog();
}

void CPrintDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kAll, choice_);
    // Capped before the cast, as a page count such as 0xFFFFFFFF would turn into -1 and reject
    // every page.
    const int lastPage = static_cast<int>(std::min<UINT>(info_.m_nMaxPage, 0x7FFFFFFF));
    DDX_Text(pDX, kFrom, from_);
    DDV_MinMaxInt(pDX, from_, static_cast<int>(info_.m_nMinPage), lastPage);
    DDX_Text(pDX, kTo, to_);
    // The lower bound is the from_ exchanged just above, so the order matters: from 5 to 3 is
    // refused.
    DDV_MinMaxInt(pDX, to_, from_, lastPage);
    DDX_Text(pDX, kCopies, copies_);
    DDV_MinMaxInt(pDX, copies_, 1, 99);
    DDX_Text(pDX, kFile, file_);
}

void CPrintDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (file_.IsEmpty()) {
        GetDlgItem(kFile)->SetFocus();
        return;  // nowhere to write the job
    }
    info_.m_bSelection = choice_ == 2;
    // Only a range keeps the typed pages. All and Selection both store the full span, and
    // m_bSelection tells them apart.
    info_.m_nFromPage = choice_ == 1 ? static_cast<UINT>(from_) : info_.m_nMinPage;
    info_.m_nToPage = choice_ == 1 ? static_cast<UINT>(to_) : info_.m_nMaxPage;
    info_.m_nCopies = static_cast<UINT>(copies_);
    info_.m_strOutputPath = file_;
    EndDialog(IDOK);
}

}  // namespace vesk
