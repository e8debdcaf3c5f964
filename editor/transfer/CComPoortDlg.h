#pragma once
// "Communicatiepoort instellen": the serial ports with their state (free,
// absent, busy) and the choice of the port for the device. OK keeps the
// choice only for a free port when the machine has free ports at all.

#include "platform/ui/Dialog.h"

class CComPort;

class CComPoortDlg : public vesk::CDialog {
public:
    enum : vesk::UINT { IDD = 143, IDC_GROEP = 549, IDC_POORT = 1005, IDC_STATUS = 1010 };

    CComPoortDlg(CComPort& ports, vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangePort();
    // A right double-click re-reads every port and its state.
    void OnRButtonDblClk(vesk::UINT flags, vesk::gfx::Point point) override;
    void ShowPortState();

    static void RegisterTemplate();

    unsigned m_nPort = 0;

private:
    CComPort& ports_;
};
