/*
 * Checks the arguments for "Vesk" in any case before the dialog is built, then sets the profile
 * and caption, runs the dialog and returns FALSE once it has closed.
 */
#include "tools/CTramloApp.h"

#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "tools/CTramloMainDlg.h"

vesk::BOOL CTramloApp::InitInstance()
{
    for (const std::string& a : Arguments())
        if (vesk::CString(a).EqualsNoCase("Vesk"))
            m_bFromEditor = true;
    SetRegistryKey(vesk::Profile::kRegistryKey);
    m_pszProfileName = "vesk Windows Grafische Interface";
    vesk::SetMessageBoxCaption("Tramlo");
    CTramloMainDlg dlg(m_comPort, m_usb, m_progress);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
