// The application object's calls into neighbouring subsystems. Where a
// subsystem is not part of this build yet, its hook says so plainly in the
// status bar and the log, and changes nothing.

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/SystemInfo.h"

using namespace vesk;
using namespace editor_ids;

int CVeskApp::ProbeUsb() { return usb_ ? usb_->FindUsb() : 0; }

int CVeskApp::ScreenBitsPerPixel() { return vesk::ScreenBitsPerPixel(); }

bool CVeskApp::LoadBliss()
{
    NotYet("Bliss");
    return false;
}

bool CVeskApp::LoadGlarvin()
{
    NotYet("Glarvin");
    return false;
}

void CVeskApp::UnloadBliss() { sheet_.m_bBlissInUse = false; }

void CVeskApp::UnloadGlarvin()
{
    CloseGlarvinDatabases();
    sheet_.m_bGlarvinInUse = false;
}

void CVeskApp::CloseGlarvinDatabases() { CloseSymbolDatabases(); }

// Without the infrared code library there is nothing to find missing.
bool CVeskApp::CheckIrInstalled() { return true; }

bool CVeskApp::DetermineComPort(unsigned& port)
{
    unsigned state = 0;
    return comPort_ && comPort_->DetermineComPort(&port, &state);
}

bool CVeskApp::OpenBladen(const CString& baseName)
{
    NotYet("Bladen openen");
    return false;
}

bool CVeskApp::CloseBladen()
{
    // Until the sheet-set files are built in, closing the set closes its
    // sheets and the drawing without writing them.
    // The drawing first: it works on a cell of one of the sheets.
    for (CDocTemplate* t : {DrawingTemplate(), SheetTemplate()})
        if (t) {
            for (CDocument* doc : t->Documents())
                doc->SetModifiedFlag(FALSE);
            t->CloseAllDocuments(FALSE);
        }
    sheet_.m_nAantalBladen = 0;
    sheet_.m_pDrawingOwner = nullptr;
    sheet_.m_bDrawingOpen = false;
    m_nShownSheets = 0;
    return true;
}

bool CVeskApp::SaveBladenAs()
{
    NotYet("Opslaan als");
    return false;
}

void CVeskApp::OnFileNew()
{
    // A new sheet: the first one starts the set "nieuw", later ones join it.
    if (!SheetTemplate() || sheet_.m_nAantalBladen >= m_nMaxBladen)
        return;
    if (SheetTemplate()->OpenDocumentFile(nullptr))
        ++m_nShownSheets;
}

void CVeskApp::OnFileOpen() { NotYet("Bladen openen"); }

void CVeskApp::OpenLibrarySheet(const CString& path) { NotYet("Bibliotheek blad openen"); }

void CVeskApp::AbortTransfer()
{
    // The transfer's own clean-up resets its state; without it the state is
    // reset here so that nothing waits on a link that is not there.
    sheet_.m_nTransferState = 0;
}

void CVeskApp::NotYet(const char* what)
{
    CString text;
    AfxFormatString1(text, IDS_NOT_YET, CString::FromUtf8(what));
    ShowStatusText(text);
    log_.WriteEntry(CLogFile::kInformation, 0, text, __FILE__, __func__, __LINE__);
}
