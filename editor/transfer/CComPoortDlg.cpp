/*
 * Shows the state of the serial port picked in a drop-down list. The dialog knows nothing about
 * ports itself: the CComPort it holds by reference, which must outlive it, fills the box, turns a
 * selection into a port number and reports the state. m_nPort links the steps: it sets the first
 * selection, follows each change and is what OK judges.
 */
#include "CComPoortDlg.h"

#include "devicelink/CComPort.h"
#include "editor/transfer/TransferStrings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Resources.h"

using namespace vesk;

void CComPoortDlg::RegisterTemplate()
{
    DialogTemplate t;
    t.caption = "Communicatiepoort instellen";
    t.cx = 160;
    t.cy = 76;
    t.controls = {
        {IDC_GROEP, ControlKind::GroupBox, "Communicatiepoort", 7, 7, 146, 42},
        {IDC_POORT, ControlKind::ComboBox, "", 14, 20, 70, 80, CBS_DROPDOWNLIST | WS_TABSTOP},
        {IDC_STATUS, ControlKind::Static, "", 90, 22, 60, 10},
        {IDOK, ControlKind::DefPushButton, "OK", 55, 55, 50, 14},
    };
    AppResources().AddDialog(IDD, t);
}

CComPoortDlg::CComPoortDlg(CComPort& ports, CWnd* parent) : CDialog(IDD, parent), ports_(ports)
{
    // The base class received only the number IDD, so the template and the texts are registered
    // before the window is created.
    RegisterTemplate();
    RegisterTransferStrings();
    MapNotify(IDC_POORT, CBN_SELCHANGE, [this] { OnSelChangePort(); });
}

BOOL CComPoortDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CComboBox* box = GetComboBox(IDC_POORT)) {
        // The box is filled first, so that the port has an entry to select.
        ports_.FillBox(box);
        ports_.SetCurSelBox(box, m_nPort);
    }
    ShowPortState();
    return TRUE;
}

void CComPoortDlg::OnSelChangePort()
{
    if (CComboBox* box = GetComboBox(IDC_POORT))
        m_nPort = ports_.GetComPort(box);
    ShowPortState();
}

void CComPoortDlg::ShowPortState()
{
    unsigned id = 0;
    switch (ports_.GetComPortState(m_nPort, false)) {
    case CComPort::kAbsent:
        id = transfer_ids::IDS_PORT_AFWEZIG;
        break;
    case CComPort::kFree:
        id = transfer_ids::IDS_PORT_VRIJ;
        break;
    case CComPort::kBusy:
        id = transfer_ids::IDS_PORT_BEZET;
        break;
    default:
        break;
    }
    // A state outside the three cases leaves id at 0 and clears the line, so the text of the
    // previous port does not linger.
    SetDlgItemText(IDC_STATUS, id ? TransferString(id) : CString());
}

void CComPoortDlg::OnOK()
{
    // With free ports on the machine only a free one can be chosen.
    if (ports_.anyPortFree && ports_.GetComPortState(m_nPort, false) != CComPort::kFree)
        return;
    CDialog::OnOK();
}

void CComPoortDlg::OnRButtonDblClk(UINT flags, gfx::Point point)
{
    ports_.Survey();
    CDialog::OnRButtonDblClk(flags, point);
}
