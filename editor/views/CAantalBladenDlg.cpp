#include "editor/views/CAantalBladenDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"

using namespace vesk;

CAantalBladenDlg::CAantalBladenDlg(CWnd* parent) : CDialog(IDD_AANTAL_BLADEN, parent)
{
    MapNotify(IDC_AANTAL_MIN, BN_CLICKED, [this] { Step(-1); });
    MapNotify(IDC_AANTAL_PLUS, BN_CLICKED, [this] { Step(+1); });
    MapNotify(IDC_AANTAL, EN_CHANGE, [this] { OnChange(); });
}

BOOL CAantalBladenDlg::OnInitDialog()
{
    m_nOpened = m_nAantal;
    CDialog::OnInitDialog();
    // The number is what the user comes to change: its field takes the keys at once.
    if (CEdit* field = GetEdit(IDC_AANTAL)) {
        field->SetFocus();
        field->SetSel(0, -1);
    }
    return FALSE;
}

void CAantalBladenDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_AANTAL, m_nAantal);
    // Zero and negative counts are refused like counts above the maximum.
    if (pDX->m_bSaveAndValidate)
        m_nAantal = Checked(m_nAantal);
}

void CAantalBladenDlg::Step(int delta)
{
    // The members change only on OK; the buttons work on the field.
    BOOL ok = FALSE;
    int value = static_cast<int>(GetDlgItemInt(IDC_AANTAL, &ok, TRUE));
    if (!ok)
        return;
    value = Checked(value);
    if (delta < 0 && value > 1)
        --value;
    else if (delta > 0 && value < m_nMax)
        ++value;
    SetDlgItemInt(IDC_AANTAL, value);
}

void CAantalBladenDlg::OnChange()
{
    BOOL ok = FALSE;
    const int typed = static_cast<int>(GetDlgItemInt(IDC_AANTAL, &ok, TRUE));
    // A half-typed field (empty, a lone sign) is left to the user.
    if (!ok)
        return;
    const int checked = Checked(typed);
    if (checked != typed)
        SetDlgItemInt(IDC_AANTAL, checked);
}
