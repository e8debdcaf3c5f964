/*
 * Exchanges a check box and a scale field with two members and keeps the accepted scale within 1
 * to 140. onScaleTyped cuts too large a number during typing, and OnOK checks again after
 * UpdateData. showing_ marks the dialog's own writes to the field, so that their change messages
 * are not taken for typing.
 */
#include "editor/adapters/CBlissInstDlg.h"

#include <cstdlib>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBlissNrDlg.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CBlissInstDlg::CBlissInstDlg(CWnd* parent) : CDialog(IDD_BLISS_INST, parent)
{
    RegisterBlissDialogTemplates();
    MapNotify(IDC_BLISS_SCHAAL_EDIT, EN_CHANGE, [this] { onScaleTyped(); });
}

BOOL CBlissInstDlg::OnInitDialog()
{
    showing_ = true;
    const BOOL r = CDialog::OnInitDialog();
    showing_ = false;
    return r;
}

void CBlissInstDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_BLISS_EXTRA_VET, m_bExtraVet);
    DDX_Text(pDX, IDC_BLISS_SCHAAL_EDIT, m_nScale);
}

void CBlissInstDlg::onScaleTyped()
{
    if (showing_)
        return;
    // An empty field or letters give 0 here, which may stay while the user types; 150 turns into
    // 140.
    const int typed = std::atoi(GetDlgItemText(IDC_BLISS_SCHAAL_EDIT).c_str());
    if (typed > CBlissNrDlg::kMaxScale) {
        showing_ = true;
        SetDlgItemInt(IDC_BLISS_SCHAAL_EDIT, CBlissNrDlg::kMaxScale);
        showing_ = false;
    }
}

void CBlissInstDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Symbols are drawn at 1 to 140 percent; nothing else may last the session.
    if (m_nScale > CBlissNrDlg::kMaxScale)
        m_nScale = CBlissNrDlg::kMaxScale;
    if (m_nScale <= 0)
        m_nScale = 100;
    EndDialog(IDOK);
}
