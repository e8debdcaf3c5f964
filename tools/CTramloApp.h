#pragma once
// The application object of Tramlo: it owns the link objects of the program
// and runs the main dialog; the program ends with the dialog. The argument
// "Vesk" (started by the editor) is noted and changes nothing.

#include "devicelink/CComPort.h"
#include "devicelink/CProgress.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/ui/WinApp.h"

class CTramloApp : public vesk::CWinApp {
public:
    CTramloApp() : vesk::CWinApp("Tramlo") {}
    vesk::BOOL InitInstance() override;

    bool m_bFromEditor = false;
    CProgress m_progress;
    CComPort m_comPort;
    CUsbFunctie m_usb;
};
