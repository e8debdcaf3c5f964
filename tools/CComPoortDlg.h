#pragma once
// "Communicatiepoort instellen": the serial port of the device and the number
// of connection tries. The caller sets both before the dialog opens and reads
// both after OK. Both programs show it, each with its own ids and texts.

#include "devicelink/CComPort.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WinApp.h"

// The editor has a port dialog of the same name; both link into one test
// program, so this one lives in a namespace of its own.
namespace tools {

class CComPoortDlg : public vesk::CDialog {
public:
    enum class Program { Parvex, Tramlo };

    CComPoortDlg(CComPort& comPort, Program program, vesk::CWnd* parent = nullptr);

    // The port and tries the profile holds, offered in the dialog; on OK both
    // are taken and written back to the profile. Either way port and tries
    // hold the choice in force afterwards.
    static void ChoosePort(CComPort& comPort, Program program, vesk::CWnd* parent, unsigned& port, int& tries);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnOK() override;
    vesk::BOOL PreTranslateMessage(vesk::MSG* pMsg) override;

    void ShowPortState();
    void OnSelChangePort();
    void OnChangeTries();
    // A right double click anywhere: the ports are surveyed again.
    void OnRButtonDblClk();

    unsigned m_nPort = 0;
    int m_nTries = 1;

private:
    vesk::CString Text(unsigned id) const;

    CComPort& m_comPort;
    Program m_program;
    int m_listId;
};

}  // namespace tools
