/*
 * Keeps the two sheet numbers of the swap dialog within range while the user works. Buttons and
 * typing act on the field texts alone, and the members get the numbers only when the data exchange
 * saves them. Both fields share the same handlers, told apart by control id.
 */
#include "editor/views/CBladenVerwisselenDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CBladenVerwisselenDlg::CBladenVerwisselenDlg(CWnd* parent) : CDialog(IDD_BLADEN_VERWISSELEN, parent)
{
    MapNotify(IDC_BLAD1_MIN, BN_CLICKED, [this] { Step(IDC_BLAD1, -1); });
    MapNotify(IDC_BLAD1_PLUS, BN_CLICKED, [this] { Step(IDC_BLAD1, +1); });
    MapNotify(IDC_BLAD2_MIN, BN_CLICKED, [this] { Step(IDC_BLAD2, -1); });
    MapNotify(IDC_BLAD2_PLUS, BN_CLICKED, [this] { Step(IDC_BLAD2, +1); });
    MapNotify(IDC_BLAD1, EN_CHANGE, [this] { OnChange(IDC_BLAD1); });
    MapNotify(IDC_BLAD2, EN_CHANGE, [this] { OnChange(IDC_BLAD2); });
}

void CBladenVerwisselenDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BLAD1, m_nBlad1);
    DDX_Text(pDX, IDC_BLAD2, m_nBlad2);
    if (pDX->m_bSaveAndValidate) {
        // The fallback itself is not held against m_nHoogste: with a highest sheet of 1, a 5 in
        // the second field still gives 2.
        m_nBlad1 = Checked(m_nBlad1, 1);
        m_nBlad2 = Checked(m_nBlad2, 2);
    }
}

void CBladenVerwisselenDlg::Step(int id, int delta)
{
    BOOL ok = FALSE;
    int value = static_cast<int>(GetDlgItemInt(id, &ok, TRUE));
    if (!ok)
        return;
    // Stops at both ends: with a highest sheet of 8, plus leaves 8 alone and minus makes it 7.
    if (delta < 0 && value > 1)
        --value;
    else if (delta > 0 && value < m_nHoogste)
        ++value;
    SetDlgItemInt(id, value);
}

void CBladenVerwisselenDlg::OnChange(int id)
{
    BOOL ok = FALSE;
    const int typed = static_cast<int>(GetDlgItemInt(id, &ok, TRUE));
    if (!ok)
        return;
    const int checked = Checked(typed, id == IDC_BLAD1 ? 1 : 2);
    // Writing only a differing number lets a change notice raised by the write itself settle at
    // once, because the fallback passes unchanged the second time.
    if (checked != typed)
        SetDlgItemInt(id, checked);
}
