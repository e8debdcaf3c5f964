/*
 * Lets the user pick a range: the values set before the dialog opens are kept as its limits, and
 * every save of the fields clamps the typed numbers to them and puts them in order.
 */
#include "editor/views/CZendSelectiefDlg.h"

#include <algorithm>
#include <utility>

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CZendSelectiefDlg::CZendSelectiefDlg(CWnd* parent) : CDialog(IDD_ZEND_SELECTIEF, parent)
{
    MapNotify(IDC_ALLES, BN_CLICKED, [this] { OnAlles(); });
}

BOOL CZendSelectiefDlg::OnInitDialog()
{
    // Copied before any save can overwrite the members, so the limits stay fixed.
    callerVan_ = m_nVan;
    callerTot_ = m_nTot;
    return CDialog::OnInitDialog();
}

void CZendSelectiefDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ALLES, m_bAlles);
    DDX_Check(pDX, IDC_IR_ALTIJD, m_bIr);
    int van = m_nVan, tot = m_nTot;
    DDX_Text(pDX, IDC_VAN, van);
    DDX_Text(pDX, IDC_TOT, tot);
    if (!pDX->m_bSaveAndValidate)
        return;
    const int low = std::min(callerVan_, callerTot_), high = std::max(callerVan_, callerTot_);
    // With limits 3 and 8, typed 12 and 1 become 8 and 3, then swap to 3 and 8.
    van = std::clamp(van, low, high);
    tot = std::clamp(tot, low, high);
    if (van > tot)
        std::swap(van, tot);
    m_nVan = van;
    m_nTot = tot;
}

void CZendSelectiefDlg::OnAlles()
{
    const bool all = IsDlgButtonChecked(IDC_ALLES) == BST_CHECKED;
    if (all) {
        SetDlgItemInt(IDC_VAN, callerVan_);
        SetDlgItemInt(IDC_TOT, callerTot_);
    }
    for (int id : {IDC_VAN, IDC_TOT})
        if (CEdit* edit = GetEdit(id))
            edit->SetReadOnly(all);
}
