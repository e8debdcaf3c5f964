/*
 * Sets the registry key, profile name and message caption before the main dialog is built, then
 * returns FALSE once that dialog has closed.
 */
#include "tools/CParvexApp.h"

#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "tools/CParvexMainDlg.h"

vesk::BOOL CParvexApp::InitInstance()
{
    SetRegistryKey(vesk::Profile::kRegistryKey);
    m_pszProfileName = "vesk Windows Grafische Interface";
    vesk::SetMessageBoxCaption("Parvex");
    CParvexMainDlg dlg(m_comPort, m_usb, m_progress);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
