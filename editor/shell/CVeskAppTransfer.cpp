// The application's "Communicatie" commands and its part in the device
// transfer: the host the transfer state machine asks for sheets, views,
// buffers and the log, the sheet checks before a send, the range, port and
// infrared-library dialogs.

#include <algorithm>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/document/CVeskDoc.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/transfer/CComPoortDlg.h"
#include "editor/transfer/CIrBibliothekenDlg.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/ITransferHost.h"
#include "editor/adapters/LumioIrTable.h"
#include "editor/transfer/TransferStrings.h"
#include "editor/views/CStatusBladenDlg.h"
#include "editor/views/CVeskView.h"
#include "editor/views/CZendSelectiefDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/CommandUi.h"
#include "platform/ui/DocTemplate.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// Gives the transfer state machine its way back into the application: sheets, views, buffers, set
// path, log and infrared table are all fetched through the one reference held here. Transfer()
// keeps one instance for the transfer's use, while the commands below build a passing one just to
// list the sheets. A send runs its checks first, then hands a sheet range to Transfer(), and
// TransferStep() moves the work on.
class AppTransferHost : public ITransferHost {
public:
    explicit AppTransferHost(CVeskApp& app) : app_(app) {}

    std::vector<CVeskDoc*> Sheets() override
    {
        std::vector<CVeskDoc*> out;
        if (CDocTemplate* t = app_.SheetTemplate())
            for (CDocument* d : t->Documents())
                if (auto* sheet = dynamic_cast<CVeskDoc*>(d))
                    out.push_back(sheet);
        return out;
    }
    // Null when the document has no view of this class, so a caller must test the result.
    // GetNextView moves the position on itself, which is what ends the loop.
    CVeskView* ViewOf(CVeskDoc& doc) override
    {
        UINT_PTR pos = doc.GetFirstViewPosition();
        while (pos)
            if (auto* v = dynamic_cast<CVeskView*>(doc.GetNextView(pos)))
                return v;
        return nullptr;
    }
    std::uint8_t* Buffer(int index) override { return app_.TransferBuffer(index); }
    std::string SheetSetPath() override
    {
        // A base name alone does not prove a set is open: opening a given file stores the name
        // before any sheet is read. The sheet count is therefore tested too, and an empty string
        // means no usable path.
        const CString& base = app_.Sheet().m_strBaseName;
        if (base.IsEmpty() || app_.Sheet().m_nAantalBladen == 0)
            return {};
        auto path = ResolvePath(base);
        return path.ok() ? path.value().string() : std::string();
    }
    std::unique_ptr<IIrTable> CreateIrTable() override { return app_.CreateIrTable(); }
    void WriteLog(const CString& text, const char* function, int line) override
    {
        app_.Log().WriteEntry(CLogFile::kInformation, 2, text, "idlecolor", function, line);
    }
    void UpdateAllDocuments() override { app_.UpdateAllDocuments(); }

private:
    CVeskApp& app_;
};

}  // namespace

// Built on first use, the host before the transfer that refers to it. comPort_ and usb_ are
// dereferenced here, so both must exist before the first call. The owner is set on every call, so
// a transfer made before the main window still gets it later.
CTransfer& CVeskApp::Transfer()
{
    if (!transfer_) {
        transferHost_ = std::make_unique<AppTransferHost>(*this);
        transfer_ = std::make_unique<CTransfer>(*transferHost_, *comPort_, *usb_, m_nComPort);
    }
    // The progress dialog stays in front of the main window.
    transfer_->SetDialogOwner(m_pMainWnd);
    return *transfer_;
}

// Answers without creating the transfer, so menu updates can ask at any time.
bool CVeskApp::TransferBusy() const { return transfer_ && transfer_->Busy(); }

std::unique_ptr<IIrTable> CVeskApp::CreateIrTable() { return std::make_unique<LumioIrTable>(); }

void CVeskApp::TransferStep() { (void)Transfer().Step(); }

// True means the layouts differ, which stops a send. Only sheets with displayType 1 count, each
// compared with the first such sheet: 4x3, 4x3 and 5x3 give true at the third, while none or a
// single one gives false.
bool CVeskApp::CheckSymbolDisplayLayout()
{
    const CVeskDoc* first = nullptr;
    for (CVeskDoc* doc : AppTransferHost(*this).Sheets()) {
        if (doc->m_blad.displayType != 1)
            continue;
        if (!first)
            first = doc;
        else if (doc->m_blad.columns != first->m_blad.columns || doc->m_blad.rows != first->m_blad.rows)
            return true;
    }
    return false;
}

namespace {
// The checks every send starts with; false when the send must not start.
bool checksBeforeSend(CVeskApp& app)
{
    CStatusBladenDlg dlg(static_cast<CWnd*>(nullptr));
    if (!dlg.CheckBladen(true, false))
        return false;
    if (app.CheckSymbolDisplayLayout()) {
        AfxMessageBox(TransferString(transfer_ids::IDS_LAYOUT_VERSCHILT));
        return false;
    }
    return true;
}
}  // namespace

void CVeskApp::OnZendBladen()
{
    // The order matters: the sheet checks, which may put up a message, run only when no transfer
    // is running and a sheet is open.
    if (Transfer().Running() || sheet_.m_nAantalBladen == 0 || !checksBeforeSend(*this))
        return;
    // Sheet ranges are counted from 1 and include both ends, so five sheets are sent as 1 to 5.
    const int count = static_cast<int>(AppTransferHost(*this).Sheets().size());
    (void)Transfer().StartSend(1, count, false, false);
}

void CVeskApp::OnZendBladenSelectief()
{
    if (Transfer().Running() || sheet_.m_nAantalBladen == 0 || !checksBeforeSend(*this))
        return;
    const int count = static_cast<int>(AppTransferHost(*this).Sheets().size());
    CZendSelectiefDlg dlg;
    // Preset to the full range with both options off; accepted unchanged, this makes the same
    // StartSend call as OnZendBladen.
    dlg.m_nVan = 1;
    dlg.m_nTot = count;
    dlg.m_bAlles = 0;
    dlg.m_bIr = 0;
    if (dlg.DoModal() != IDOK)
        return;
    (void)Transfer().StartSend(dlg.m_nVan, dlg.m_nTot, dlg.m_bAlles != 0, dlg.m_bIr != 0);
}

void CVeskApp::OnOpslaanIrOmgeving()
{
    // Without an open set there is no file to read the table into.
    if (!Transfer().Running() && sheet_.m_nAantalBladen != 0)
        Transfer().StartReadBack();
}

void CVeskApp::OnInformatie() { Transfer().Informatie(); }

void CVeskApp::OnComPoort()
{
    // With the device on USB the serial port plays no part. While a transfer
    // has the link its worker owns the USB side: the transfer knows the link.
    if (TransferBusy() ? Transfer().UsesUsb() : usb_->FindUsb() > 0)
        return;
    const vesk::Profile& profile = Profile();
    // Read before the port search, which can change the setting. With 3 stored and 5 written by
    // the search, Cancel finds the difference and puts 3 back; read afterwards, it would compare 5
    // with itself.
    const int stored = profile.GetProfileInt("Computer", "com", 0);
    unsigned port = m_nComPort, state = 0;
    (void)comPort_->DetermineComPort(&port, &state);
    CComPoortDlg dlg(*comPort_);
    dlg.m_nPort = port;
    if (dlg.DoModal() == IDOK) {
        m_nComPort = dlg.m_nPort;
        (void)profile.WriteProfileInt("Computer", "com", static_cast<int>(m_nComPort));
        return;
    }
    // Cancelled: the choice made while looking for a free port is undone.
    if (profile.GetProfileInt("Computer", "com", 0) != stored)
        (void)profile.WriteProfileInt("Computer", "com", stored);
}

void CVeskApp::OnIrBibliotheken()
{
    CIrBibliothekenDlg dlg;
    // The answer is kept as well as used: the menu item's update handler reads this flag, so the
    // item goes grey once the files are gone.
    m_settings.irInstalled = dlg.CheckInstalled();
    if (!m_settings.irInstalled) {
        AfxMessageBox(TransferString(transfer_ids::IDS_IR_NIET_GEINSTALLEERD));
        return;
    }
    dlg.DoModal();
}

void CVeskApp::MapTransferCommands()
{
    // The handlers below keep their own copy of this lambda, because the local one is gone when
    // the function returns.
    const auto idle = [this] { return sheet_.m_nTransferState == 0 && !TransferBusy(); };
    MapCommand(ID_ZEND_BLADEN, [this] { OnZendBladen(); });
    MapCommand(ID_ZEND_SELECTIEF, [this] { OnZendBladenSelectief(); });
    for (UINT id : {ID_ZEND_BLADEN, ID_ZEND_SELECTIEF, ID_OPSLAAN_IR})
        MapUpdate(id, [this, idle](CCmdUI* ui) { ui->Enable(idle() && sheet_.m_nAantalBladen != 0); });
    MapCommand(ID_OPSLAAN_IR, [this] { OnOpslaanIrOmgeving(); });
    MapCommand(ID_INFORMATIE, [this] { OnInformatie(); });
    MapUpdate(ID_INFORMATIE, [idle](CCmdUI* ui) { ui->Enable(idle()); });
    MapCommand(ID_POORT_INSTELLEN, [this] { OnComPoort(); });
    // Stays enabled even during a transfer; OnComPoort itself decides, and returns without a
    // dialog when the link is USB.
    MapUpdate(ID_POORT_INSTELLEN, [](CCmdUI* ui) { ui->Enable(); });
    MapCommand(ID_IR_BIBLIOTHEKEN, [this] { OnIrBibliotheken(); });
    MapUpdate(ID_IR_BIBLIOTHEKEN, [this](CCmdUI* ui) { ui->Enable(m_settings.irInstalled); });
}
