// The application object's calls into its neighbouring subsystems: the
// device link, the sheet set, the library sheets and the transfer.

#include "devicelink/CComPort.h"
#include "editor/adapters/IrCellChoice.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/transfer/CIrBibliothekenDlg.h"
#include "editor/transfer/CTransfer.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/SystemInfo.h"

using namespace vesk;
using namespace editor_ids;

int CVeskApp::ProbeUsb() { return usb_ ? usb_->FindUsb() : 0; }

int CVeskApp::ScreenBitsPerPixel() { return vesk::ScreenBitsPerPixel(); }

// The same files the "IR bibliotheken" command looks for, so the command's
// menu item and the start-up message agree.
bool CVeskApp::CheckIrInstalled() { return CIrBibliothekenDlg().CheckInstalled(); }

bool CVeskApp::DetermineComPort(unsigned& port)
{
    unsigned state = 0;
    return comPort_ && comPort_->DetermineComPort(&port, &state);
}

bool CVeskApp::OpenBladen(const CString& baseName) { return sheetSet_->OpenBladen(baseName); }

bool CVeskApp::CloseBladen() { return sheetSet_->CloseBladen(); }

bool CVeskApp::SaveBladen() { return sheetSet_->SaveBladen(); }

bool CVeskApp::SaveBladenAs() { return sheetSet_->SaveBladenAs(); }

void CVeskApp::OnFileNew() { sheetSet_->OnFileNew(); }

void CVeskApp::OnFileOpen() { sheetSet_->OnFileOpen(); }

void CVeskApp::AddToRecentFileList(const CString& path) { sheetSet_->AddToRecentFileList(path); }

BOOL CVeskApp::OnOpenRecentFile(UINT nID)
{
    const size_t index = nID - ID_FILE_MRU_FILE1;
    if (nID < ID_FILE_MRU_FILE1 || index >= RecentFiles().size())
        return FALSE;
    return sheetSet_->OnOpenRecentFile(RecentFiles()[index]) ? TRUE : FALSE;
}

void CVeskApp::OpenLibrarySheet(const CString& path)
{
    // The library sheet opens in its own window; a file that cannot be read
    // has been reported by the document and is closed again there.
    if (CDocTemplate* t = libraryTemplate_.get())
        t->OpenDocumentFile(path.c_str());
}

void CVeskApp::AbortTransfer()
{
    // The transfer's own clean-up closes the link and the progress dialog;
    // its worker is stopped first.
    if (transfer_)
        transfer_->EndTransfer();
    sheet_.m_nTransferState = 0;
}

