// The library box of the main toolbar, kept in idle time: shown only while
// sheets are open, without its title while the list is down, the title back
// when the list closes without a choice, and the chosen library sheet opened.

#include <filesystem>

#include "editor/shell/CLibraryToolBar.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DocTemplate.h"

using namespace vesk;
using namespace editor_ids;

void CVeskApp::KeepLibraryBox()
{
    keepLibraryCombo();
    // Whatever happened to the box, the file kinds are the current ones again.
    sheet_.m_nFileVersion = sheet_.m_nLibraryFileVersion = SheetApp::kCurrentFileVersion;
}

void CVeskApp::keepLibraryCombo()
{
    // The first idle call comes before the main frame and its box exist.
    CComboBox* combo = m_pLibraryBar ? m_pLibraryBar->Combo() : nullptr;
    if (!combo)
        return;
    if (sheet_.m_nAantalBladen == 0) {
        combo->ShowWindow(SW_HIDE);
        return;
    }
    combo->ShowWindow(SW_SHOW);
    const CString title = LoadString(IDS_LIBRARY_TITLE);
    if (combo->GetDroppedState()) {
        m_bLibraryDropped = true;
        if (combo->GetCount() > 1) {
            const int i = combo->FindStringExact(-1, title);
            if (i >= 0)
                combo->DeleteString(i);
        }
        return;
    }
    // Only the moment the list closes counts: a selection that stays in the
    // box is not opened again on every idle call.
    if (!m_bLibraryDropped)
        return;
    m_bLibraryDropped = false;
    const int sel = combo->GetCurSel();
    if (sel < 0) {
        SetLibraryComboTitle();
        return;
    }
    const CString text = combo->GetLBText(sel);
    if (text.GetLength() <= 1 || text == title)
        return;
    // The box goes on showing the library chosen.
    sheet_.m_bLibrarySwitch = true;
    m_strChosenLibrary = text;
    CloseLibraryDocuments();
    OpenLibrary(text);
    sheet_.m_bLibrarySwitch = false;
}

void CVeskApp::CloseLibraryDocuments()
{
    if (CDocTemplate* t = LibraryTemplate())
        t->CloseAllDocuments(FALSE);
}

void CVeskApp::OpenLibrary(const CString& name)
{
    const CString path = settings::JoinFolder(sheet_.m_strLibraryFolder, name + ".zvl");
    // A library sheet removed since the box was filled opens nothing.
    auto resolved = ResolvePath(path);
    std::error_code ec;
    if (!resolved.ok() || !std::filesystem::is_regular_file(resolved.value(), ec))
        return;
    OpenLibrarySheet(path);
}
