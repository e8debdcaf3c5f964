// The application's Bliss symbol library: finding, loading and checking it,
// switching it on and off, its settings, and the Bliss cell commands.
#include <filesystem>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBliss.h"
#include "editor/adapters/CBlissInfoDlg.h"
#include "editor/adapters/CBlissInstDlg.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Profile.h"
#include "platform/settings/SettingsPaths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MdiFrames.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The cell commands of the Bliss symbol.
constexpr UINT kInsertBliss = 32820;
constexpr UINT kBlissSymbool = 32821;
constexpr UINT kKleurBlissVak = 32942;

IniFile WinIniFile() { return IniFile(WinIni()); }

}  // namespace

void CVeskApp::BlissDeleter::operator()(CBliss* bliss) const { delete bliss; }

CBliss* CVeskApp::BlissHolder() const { return bliss_.get(); }

// The Bliss data installed with the suite; the info dialog shows this folder,
// which is the one the library reads.
CString CVeskApp::DefaultBlissFolder() const { return ToStoredPath(SharedDataFolder()); }

void CVeskApp::StoreBlissFolder(const CString& folder, bool withProfile)
{
    if (withProfile)
        (void)Profile().WriteProfileString("bliss", "blisspath", folder);
    // The library reads its folder from win.ini, where Windows kept the short
    // form of a long name; names here have one form only, so an entry that
    // already names the folder stays, and one that names another is replaced.
    IniFile ini = WinIniFile();
    const CString current = ini.ReadString("bliss", "blisspath");
    if (!current.IsEmpty() && current != folder)
        (void)ini.WriteString("bliss", "blisspath", folder);
}

std::filesystem::path CVeskApp::BlissLibraryIn(const CString& folder) const
{
    auto resolved = ResolvePath(folder + "/" + CBliss::kLibraryName);
    std::error_code ec;
    if (resolved.ok() && std::filesystem::is_regular_file(*resolved, ec))
        return *resolved;
    // A folder kept in the settings that no longer exists (one made in
    // another current folder, say) fails the load, so that the default
    // folder is taken and stored, and shown as the folder used.
    if (!folder.IsEmpty() && (!resolved.ok() || !std::filesystem::is_directory(resolved->parent_path(), ec)))
        return std::filesystem::path(folder.ToUtf8()) / CBliss::kLibraryName;
    // The suite's own libraries: beside the programs in a build, in lib once installed.
    return SharedLibraryFolder() / CBliss::kLibraryName;
}

bool CVeskApp::LoadBliss()
{
    ShowStatusText(LoadString(IDS_BLISS_LADEN));
    CWaitCursor wait;
    RegisterBlissDialogTemplates();
    // A holder left from an earlier load goes first: nothing stays loaded twice.
    bliss_.reset();
    sheet_.m_pBliss = nullptr;
    bliss_.reset(new CBliss);

    CString folder = WinIniFile().ReadString("bliss", "blisspath");
    if (folder.IsEmpty()) {
        folder = Profile().GetProfileString("bliss", "blisspath", "");
        if (folder.IsEmpty()) {
            folder = DefaultBlissFolder();
            StoreBlissFolder(folder, true);
        } else {
            StoreBlissFolder(folder, false);
        }
    } else {
        StoreBlissFolder(folder, false);
    }

    bool loaded = bliss_->LoadDll(BlissLibraryIn(folder));
    if (!loaded) {
        folder = DefaultBlissFolder();
        StoreBlissFolder(folder, true);
        loaded = bliss_->LoadDll(BlissLibraryIn(folder));
    }
    auto foundVersion = [this] {
        m_strBlissVersion = GetFileVersion(ToStoredPath(bliss_->ModulePath()));
        m_strBlissDate = GetFileDate(ToStoredPath(bliss_->ModulePath()));
        if (m_strBlissVersion == "0.0.0.0") {
            char buffer[100] = {};
            (void)bliss_->GetDLLVersion(buffer, sizeof buffer - 1);
            m_strBlissVersion = CString(buffer);
        }
    };
    if (loaded) {
        (void)Profile().WriteProfileString("bliss", "active", "YES");
        foundVersion();
        if (m_strBlissVersion != m_strBlissWanted) {
            loaded = false;
            folder = DefaultBlissFolder();
            StoreBlissFolder(folder, true);
            bliss_->FreeDll();
            if (bliss_->LoadDll(BlissLibraryIn(folder))) {
                foundVersion();
                if (m_strBlissVersion != m_strBlissWanted)
                    AfxMessageBox(FillInString(IDS_BLISS_VERSIE, {m_strBlissWanted, m_strBlissVersion}), MB_OK);
                else
                    loaded = true;
            }
        }
    }
    if (loaded) {
        // A library without data answers 0 symbols: then it is not usable.
        if (bliss_->FillWordList() < kMinBlissWords) {
            loaded = false;
        } else {
            symbolObjectState().blissStandardCount = bliss_->m_nStandard;
            symbolObjectState().blissExtendedCount = bliss_->m_nExtended;
        }
    }
    if (!loaded) {
        CString shown = WinIniFile().ReadString("bliss", "blisspath");
        if (shown.IsEmpty())
            shown = Profile().GetProfileString("bliss", "blisspath", "");
        AfxMessageBox(FillInString(IDS_BLISS_NIET_GEVONDEN, {shown}), MB_OK);
        (void)Profile().WriteProfileString("bliss", "active", "NO");
        bliss_.reset();
    }
    sheet_.m_pBliss = bliss_.get();
    sheet_.m_bBlissInUse = loaded;
    ShowStatusText(CString());
    return loaded;
}

void CVeskApp::UnloadBliss()
{
    sheet_.m_pBliss = nullptr;
    bliss_.reset();
    sheet_.m_bBlissInUse = false;
}

void CVeskApp::OnBlissGebruiken()
{
    if (!sheet_.m_bBlissInUse) {
        LoadBliss();
    } else if (sheet_.m_nBlissCount >= 1) {
        AfxMessageBox(IDS_BLISS_IN_GEBRUIK, MB_OK);
        return;
    } else {
        UnloadBliss();
        (void)Profile().WriteProfileString("bliss", "active", "NO");
    }
    UpdateAllDocuments();
}

void CVeskApp::OnBlissInstellingen()
{
    if (!sheet_.m_bBlissInUse)
        return;
    CBlissInstDlg dlg(m_pMainFrame);
    dlg.m_bExtraVet = m_bThickPen ? 1 : 0;
    dlg.m_nScale = sheet_.m_nBlissScale;
    if (dlg.DoModal() != IDOK)
        return;
    m_bThickPen = dlg.m_bExtraVet != 0;
    symbolObjectState().blissThickPen = m_bThickPen;
    sheet_.m_nBlissScale = dlg.m_nScale;
    (void)Profile().WriteProfileString("bliss", "pen", m_bThickPen ? "THICK" : "NORMAL");
    UpdateAllDocuments();
    if (CDocTemplate* t = SheetTemplate())
        for (CDocument* doc : t->Documents())
            if (auto* sheet = dynamic_cast<CVeskDoc*>(doc))
                sheet->Changed();
}

void CVeskApp::OnBlissInformatie()
{
    CBlissInfoDlg::State s;
    s.standardCount = symbolObjectState().blissStandardCount;
    s.extendedCount = symbolObjectState().blissExtendedCount;
    s.symbolsInSheets = sheet_.m_nBlissCount;
    s.highestNumber = sheet_.m_nHighestBliss;
    s.version = m_strBlissVersion;
    s.date = m_strBlissDate;
    s.folder = Profile().GetProfileString("bliss", "blisspath", "");
    s.thickPen = m_bThickPen;
    s.position = Profile().GetProfileString("bliss", "position", "");
    s.scale = sheet_.m_nBlissScale;
    CBlissInfoDlg dlg(s, m_pMainFrame);
    dlg.DoModal();
}

void CVeskApp::MapBlissCommands()
{
    MapCommand(ID_BLISS_GEBRUIKEN, [this] { OnBlissGebruiken(); });
    MapUpdate(ID_BLISS_GEBRUIKEN, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(sheet_.m_bBlissInUse ? 1 : 0);
    });
    MapCommand(ID_BLISS_INSTELLINGEN, [this] { OnBlissInstellingen(); });
    MapUpdate(ID_BLISS_INSTELLINGEN, [this](CCmdUI* ui) { ui->Enable(sheet_.m_bBlissInUse); });
    MapCommand(ID_BLISS_INFO, [this] {
        if (sheet_.m_bBlissInUse)
            OnBlissInformatie();
    });
    MapUpdate(ID_BLISS_INFO, [this](CCmdUI* ui) { ui->Enable(sheet_.m_bBlissInUse); });

    // The cell commands go to the sheet or drawing in sight in the active
    // frame, on its chosen cell; with that frame an icon they are off.
    for (UINT id : {kInsertBliss, kBlissSymbool}) {
        MapCommand(id, [this] {
            if (CVeskDoc* doc = CommandSheet(); doc && doc->IsCommandEnabled(kInsertBliss))
                doc->OnInsertBliss();
        });
        MapUpdate(id, [this](CCmdUI* ui) {
            const CVeskDoc* doc = CommandSheet();
            ui->Enable(doc && doc->IsCommandEnabled(kInsertBliss));
        });
    }
    MapCommand(kKleurBlissVak, [this] {
        if (CVeskDoc* doc = CommandSheet(); doc && doc->IsCommandEnabled(kKleurBlissVak))
            doc->OnKleurBlissVak();
        else if (CVeskDtek* drawing = CommandDrawing(); drawing && drawing->IsCommandEnabled(kKleurBlissVak))
            drawing->OnKleurBlissVak();
    });
    MapUpdate(kKleurBlissVak, [this](CCmdUI* ui) {
        const CVeskDoc* doc = CommandSheet();
        const CVeskDtek* drawing = CommandDrawing();
        ui->Enable((doc && doc->IsCommandEnabled(kKleurBlissVak)) || (drawing && drawing->IsCommandEnabled(kKleurBlissVak)));
    });
}
