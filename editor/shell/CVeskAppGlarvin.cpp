// The application's symbol-database library: finding and loading it,
// switching it on and off, its information dialog, and the cell command that
// puts one of its symbols in a cell.
#include <filesystem>

#include "editor/adapters/CGlarvin.h"
#include "editor/adapters/CGlarvinInfoDlg.h"
#include "editor/adapters/GlarvinDialogTemplates.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/WinApp.h"

using namespace vesk;
using namespace editor_ids;

void CVeskApp::GlarvinDeleter::operator()(CGlarvin* glarvin) const { delete glarvin; }

CGlarvin* CVeskApp::GlarvinHolder() const { return glarvin_.get(); }

// The folder of the library installed with the suite, the one that is loaded.
CString CVeskApp::DefaultGlarvinFolder() const { return ToStoredPath(SharedLibraryFolder()); }

std::filesystem::path CVeskApp::GlarvinLibraryIn(const CString& folder) const
{
    auto resolved = ResolvePath(folder + "/" + CGlarvin::kLibraryName);
    std::error_code ec;
    if (resolved.ok() && std::filesystem::is_regular_file(*resolved, ec))
        return *resolved;
    // A folder kept in the settings that no longer exists (one made in
    // another current folder, say) fails the load, so that the default
    // folder is taken and stored, and shown as the folder used.
    if (!folder.IsEmpty() && (!resolved.ok() || !std::filesystem::is_directory(resolved->parent_path(), ec)))
        return std::filesystem::path(folder.ToUtf8()) / CGlarvin::kLibraryName;
    // The suite's own libraries: beside the programs in a build, in lib once installed.
    return SharedLibraryFolder() / CGlarvin::kLibraryName;
}

CString CVeskApp::GlarvinDatabasesFolder() const
{
    // The loaded library tells the folder it reads: its BasePath may come from
    // the user's registry or from Glarvin.ini, not only the machine's registry.
    CString folder;
    if (glarvin_ && glarvin_->GetBasePath(&folder))
        return folder;
    auto key = RegKey::Open(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Glarvin");
    if (key.ok()) {
        if (auto path = key->QueryString("BasePath"); path.ok())
            return *path;
    }
    return CString();
}

CString CVeskApp::GlarvinLibraryFolder()
{
    if (glarvin_ && glarvin_->IsLoaded())
        return ToStoredPath(glarvin_->ModulePath().parent_path());
    return Profile().GetProfileString("glarvin", "glarvinpathCW", "");
}

bool CVeskApp::LoadGlarvin()
{
    RegisterGlarvinDialogTemplates();
    ShowStatusText(LoadString(IDS_GLARVIN_LADEN));
    CWaitCursor wait;
    // Nothing stays loaded twice: a holder from an earlier load goes first.
    UnloadGlarvin();
    glarvin_.reset(new CGlarvin);

    CString folder = Profile().GetProfileString("glarvin", "glarvinpathCW", "");
    if (folder.IsEmpty()) {
        folder = DefaultGlarvinFolder();
        (void)Profile().WriteProfileString("glarvin", "glarvinpathCW", folder);
    }
    bool on = glarvin_->LoadDll(GlarvinLibraryIn(folder));
    if (!on) {
        folder = DefaultGlarvinFolder();
        (void)Profile().WriteProfileString("glarvin", "glarvinpathCW", folder);
        on = glarvin_->LoadDll(GlarvinLibraryIn(folder));
    }
    const int count = on ? glarvin_->ReadDescriptions() : 0;
    if (!on || count == 0) {
        if (!on)
            AfxMessageBox(FillInString(IDS_GLARVIN_NIET_GEVONDEN, {Profile().GetProfileString("glarvin", "glarvinpathCW", "")}),
                          MB_OK);
        else
            AfxMessageBox(FillInString(IDS_GLARVIN_GEEN_DATABASES, {GlarvinDatabasesFolder()}), MB_OK);
        (void)Profile().WriteProfileString("glarvin", "activeCW", "NO");
        // Without databases there is nothing to choose or draw: the commands stay off.
        glarvin_.reset();
        on = false;
    } else {
        m_strGlarvinVersion = GetFileVersion(ToStoredPath(glarvin_->ModulePath()));
        m_strGlarvinDate = GetFileDate(ToStoredPath(glarvin_->ModulePath()));
        for (GlarvinSlot& slot : symbolObjectState().slots)
            slot = GlarvinSlot{};
        (void)Profile().WriteProfileString("glarvin", "activeCW", "YES");
    }
    sheet_.m_pGlarvin = glarvin_.get();
    symbolObjectState().glarvinDrawing = glarvin_.get();
    sheet_.m_bGlarvinInUse = on;
    ShowStatusText(CString());
    return on;
}

void CVeskApp::CloseGlarvinDatabases() { CloseSymbolDatabases(); }

void CVeskApp::UnloadGlarvin()
{
    if (glarvin_) {
        CloseGlarvinDatabases();
        glarvin_->FreeDll();
    }
    symbolObjectState().glarvinDrawing = nullptr;
    sheet_.m_pGlarvin = nullptr;
    glarvin_.reset();
    sheet_.m_bGlarvinInUse = false;
}

void CVeskApp::OnGlarvinGebruiken()
{
    if (!sheet_.m_bGlarvinInUse) {
        if (!glarvin_ || !glarvin_->IsLoaded()) {
            LoadGlarvin();
        } else {
            // Switched off earlier: the holder, its table and the open databases are still there.
            sheet_.m_bGlarvinInUse = true;
            (void)Profile().WriteProfileString("glarvin", "activeCW", "YES");
        }
    } else if (sheet_.m_nSymbolCount >= 1) {
        AfxMessageBox(IDS_GLARVIN_IN_GEBRUIK, MB_OK);
        return;
    } else {
        sheet_.m_bGlarvinInUse = false;
        (void)Profile().WriteProfileString("glarvin", "activeCW", "NO");
    }
    UpdateAllDocuments();
}

void CVeskApp::OnGlarvinInformatie()
{
    CGlarvinInfoDlg::State s;
    s.libraryOn = sheet_.m_bGlarvinInUse;
    s.colour = symbolObjectState().glarvinColour;
    s.symbolsInUse = sheet_.m_nSymbolCount;
    s.version = m_strGlarvinVersion;
    s.date = m_strGlarvinDate;
    s.libraryFolder = GlarvinLibraryFolder();
    s.databasesFolder = GlarvinDatabasesFolder();
    s.holder = glarvin_.get();
    const auto& slots = symbolObjectState().slots;
    s.slots.assign(slots.begin(), slots.end());
    CGlarvinInfoDlg dlg(std::move(s), m_pMainFrame);
    dlg.DoModal();
}

void CVeskApp::MapGlarvinCommands()
{
    MapCommand(ID_GLARVIN_GEBRUIKEN, [this] { OnGlarvinGebruiken(); });
    MapUpdate(ID_GLARVIN_GEBRUIKEN, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(sheet_.m_bGlarvinInUse ? 1 : 0);
    });
    MapCommand(ID_GLARVIN_INFORMATIE, [this] {
        if (sheet_.m_bGlarvinInUse)
            OnGlarvinInformatie();
    });
    MapUpdate(ID_GLARVIN_INFORMATIE, [this](CCmdUI* ui) { ui->Enable(sheet_.m_bGlarvinInUse); });

    // The cell command goes to the sheet in sight in the active frame, on
    // its chosen cell; with that frame an icon it is off.
    for (UINT id : {ID_INSERT_GLARVIN, ID_INVOEGEN_GLARVIN}) {
        MapCommand(id, [this] {
            if (CVeskDoc* doc = CommandSheet(); doc && doc->IsCommandEnabled(ID_INVOEGEN_GLARVIN))
                doc->OnInsertGlarvin();
        });
        MapUpdate(id, [this](CCmdUI* ui) {
            const CVeskDoc* doc = CommandSheet();
            ui->Enable(doc && doc->IsCommandEnabled(ID_INVOEGEN_GLARVIN));
        });
    }
}
