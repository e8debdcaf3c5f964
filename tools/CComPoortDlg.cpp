/*
 * Lets the user pick a serial port and a number of connection tries, and keeps the choice in the
 * profile. ChoosePort looks up the current port and tries, puts them in the dialog's public
 * fields, runs it and reads the fields back after OK. While the dialog is open, a change in the
 * list or the tries field leads to ShowPortState, which redraws the state text and the tries
 * label. The program given at construction selects template, list id and strings, so the rest of
 * the code serves both programs.
 */
#include "tools/CComPoortDlg.h"

#include "platform/settings/Profile.h"
#include "platform/ui/DataExchange.h"
#include "tools/ToolResources.h"
#include "tools/ToolStrings.h"

using namespace vesk;
using namespace tools_ids;

namespace tools {

CComPoortDlg::CComPoortDlg(CComPort& comPort, Program program, CWnd* parent)
    : CDialog(program == Program::Parvex ? IDD_PARVEX_COMPOORT : IDD_TRAMLO_COMPOORT, parent),
      m_comPort(comPort),
      m_program(program),
      m_listId(program == Program::Parvex ? IDC_PORT_LIST_PARVEX : IDC_PORT_LIST_TRAMLO)
{
    // The port dialog may be the first dialog a program opens.
    if (program == Program::Parvex)
        RegisterParvexResources();
    else
        RegisterTramloResources();
    MapNotify(m_listId, CBN_SELCHANGE, [this] { OnSelChangePort(); });
    MapNotify(IDC_TRIES, EN_CHANGE, [this] { OnChangeTries(); });
}

CString CComPoortDlg::Text(unsigned id) const
{
    return m_program == Program::Parvex ? ParvexString(id) : TramloString(id);
}

BOOL CComPoortDlg::OnInitDialog()
{
    // The base call comes first because ShowPortState reads the tries from the edit field, not
    // from m_nTries.
    CDialog::OnInitDialog();
    m_comPort.FillBox(GetComboBox(m_listId));
    m_comPort.SetCurSelBox(GetComboBox(m_listId), m_nPort);
    ShowPortState();
    return TRUE;
}

void CComPoortDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_TRIES, m_nTries); }

void CComPoortDlg::ShowPortState()
{
    CString state;
    // A state outside these three leaves the text empty, which clears what an earlier port showed.
    switch (m_comPort.GetComPortState(m_nPort, false)) {
    case CComPort::kAbsent:
        state = Text(2006);
        break;
    case CComPort::kFree:
        state = Text(2005);
        break;
    case CComPort::kBusy:
        state = Text(2007);
        break;
    default:
        break;
    }
    SetDlgItemText(IDC_PORT_STATE, state);
    BOOL ok = FALSE;
    const int tries = static_cast<int>(GetDlgItemInt(IDC_TRIES, &ok, TRUE));
    // The first string of each pair is for exactly one try; an unreadable field gets the second,
    // like 0 or 5.
    const bool one = ok && tries == 1;
    SetDlgItemText(IDC_TRIES_LABEL, Text(m_program == Program::Parvex ? (one ? 102 : 103) : (one ? 114 : 115)));
}

void CComPoortDlg::OnSelChangePort()
{
    m_nPort = m_comPort.GetComPort(GetComboBox(m_listId));
    ShowPortState();
}

void CComPoortDlg::OnChangeTries()
{
    BOOL ok = FALSE;
    int tries = static_cast<int>(GetDlgItemInt(IDC_TRIES, &ok, TRUE));
    if (!ok)
        return;  // a field being typed
    // Out-of-range input is replaced at once: typing 12 puts 1 back in the field.
    if (tries < 0 || tries > 9) {
        tries = 1;
        SetDlgItemInt(IDC_TRIES, 1);
    }
    if (tries > 0)
        ShowPortState();
}

void CComPoortDlg::OnOK()
{
    // While ports exist, only a free one can be confirmed.
    if (m_comPort.anyPortFree && m_comPort.GetComPortState(m_nPort, false) != CComPort::kFree)
        return;
    // Only this base call closes the dialog, so the early return above keeps it open.
    CDialog::OnOK();
}

void CComPoortDlg::OnRButtonDblClk() { m_comPort.Survey(); }

BOOL CComPoortDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == MSG::MouseDoubleClick && pMsg->vkey == 0x02) {
        OnRButtonDblClk();
        return FALSE;  // the default handling follows
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CComPoortDlg::ChoosePort(CComPort& comPort, Program program, vesk::CWnd* parent, unsigned& port, int& tries)
{
    vesk::Profile profile(vesk::Profile::kEditorProfileName);
    unsigned state = 0;
    (void)comPort.DetermineComPort(&port, &state);
    tries = profile.GetProfileInt("Computer", "verbinding", 1);
    CComPoortDlg dlg(comPort, program, parent);
    dlg.m_nPort = port;
    dlg.m_nTries = tries;
    // On cancel the profile is not written; port and tries keep the values found before the dialog
    // opened.
    if (dlg.DoModal() != vesk::IDOK)
        return;
    port = dlg.m_nPort;
    tries = dlg.m_nTries;
    (void)profile.WriteProfileInt("Computer", "com", static_cast<int>(port));
    (void)profile.WriteProfileInt("Computer", "verbinding", tries);
}

}  // namespace tools
