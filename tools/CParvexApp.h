#pragma once
// The application object of Parvex: it owns the link objects of the program
// and runs the main dialog; the program ends with the dialog.

#include "devicelink/CComPort.h"
#include "devicelink/CProgress.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/ui/WinApp.h"

class CParvexApp : public vesk::CWinApp {
public:
    CParvexApp() : vesk::CWinApp("Parvex") {}
    vesk::BOOL InitInstance() override;

    CProgress m_progress;
    CComPort m_comPort;
    CUsbFunctie m_usb;
};
