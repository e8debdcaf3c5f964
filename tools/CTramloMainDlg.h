#pragma once
// Tramlo's main dialog: update the device with the newest update file found
// on the PC or one the user picks, send a speech file to the device, read
// the device's speech into a file, and choose the serial port.

#include <filesystem>
#include <string>

#include "devicelink/CComPort.h"
#include "devicelink/CProgress.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/ui/Dialog.h"
#include "tools/CTramloLink.h"
#include "tools/CUpdateSearch.h"
#include "tools/CZavFile.h"

class CTramloMainDlg : public vesk::CDialog {
public:
    CTramloMainDlg(CComPort& comPort, CUsbFunctie& usb, CProgress& progress, vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void OnCancel() override;

    void UpdateControls();
    void Reset(bool full);
    void InitPort();
    void OnCompoort();
    void OnBrowse();
    void OnUpdate();
    void OnSchrijven();
    void OnLezen();
    void OnOver();

    // The flows: the transfer beside the dialog, then the dialog reset.
    unsigned WriteFlow();
    unsigned ReadFlow();
    // Puts speech read from the device into its file, the old content into the
    // backup first; 0, or the text id of what failed (the old file then stays).
    static unsigned StoreSpeech(const std::filesystem::path& target, const std::string& speech, bool& backedUp);

    vesk::CString m_strPath;
    vesk::CString m_strName;
    char m_cFileKind = 0;
    bool m_bSpeechRead = false;
    bool m_bSpeechWrite = false;

private:
    // What runs beside the dialog: the link, its waits and the boxes
    // between them, up to the link's end.
    unsigned WriteTransfer();
    unsigned ReadTransfer(const std::filesystem::path& target, bool& kept);

    CComPort& m_comPort;
    CUsbFunctie& m_usb;
    CProgress& m_progress;
    CZavFile m_file;
    CUpdateSearch m_search;
    CTramloLink m_link;
};
