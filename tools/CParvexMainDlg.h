#pragma once
// Parvex's main dialog: the file type, the standard-list choice, the file,
// and the buttons that read the device into the file, write the file to the
// device, edit the file, and choose the serial port.

#include <memory>

#include "devicelink/CComPort.h"
#include "devicelink/CProgress.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/ui/Dialog.h"
#include "tools/CParvexLink.h"

class CParvexMainDlg : public vesk::CDialog {
public:
    CParvexMainDlg(CComPort& comPort, CUsbFunctie& usb, CProgress& progress, vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    void LoadFileForType();
    void UpdateControls();
    void OnType(int fileType);
    void OnStandaard();
    void OnBrowse();
    void OnKladblok();
    void OnLezen();
    void OnSchrijven();
    void InitPort();
    void OnCompoort();
    void OnOver();

    // The message box of a negative result.
    static void ShowResultMessage(int result);
    // The folder of the word lists: the current folder when it is a word-list
    // folder, else the user's own "woordenlijsten".
    static vesk::CString WordListFolder();
    // A standard list: the user's own, else the one installed with the suite.
    static vesk::CString StandardListPath(int type);

    int m_nType = 1;
    int m_nStandaard = 1;
    vesk::CString m_strPath;
    vesk::CString m_strFileName;

    CParvexLink& Link() { return m_link; }

private:
    void TakeEditedName();
    void ShowPortStatus();

    CComPort& m_comPort;
    CUsbFunctie& m_usb;
    CProgress& m_progress;
    CParvexLink m_link;
};
