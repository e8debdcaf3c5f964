// Files given to the editor from outside: named on the command line, dropped
// on the main window, or handed over by a later start from the desktop. Each
// opens as the editor's own commands open it, so that a sheet never opens
// outside its set and no set opens over another.

#include <filesystem>

#include "editor/document/DocumentStrings.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/MessageBoxes.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// A box lists this many files at most; the rest are counted.
constexpr std::size_t kMaxToldFiles = 20;

bool IsFile(const CString& path)
{
    auto resolved = ResolvePath(path);
    std::error_code ec;
    return resolved.ok() && std::filesystem::is_regular_file(resolved.value(), ec);
}

CString WhyNotOpened(UINT id, const CString& path) { return FormatString(LoadString(id), path); }

}  // namespace

void CVeskApp::OpenGivenFile(const CString& path) { OpenGivenFiles({GivenFile{path}}); }

void CVeskApp::OpenGivenFiles(const std::vector<GivenFile>& files, std::size_t notKept)
{
    // Its boxes belong to the main window: the splash or a passing window
    // would take them with it when it goes.
    MessageBoxOwnerScope owner(m_pMainFrame);
    std::vector<CString> told;
    std::size_t more = notKept;
    for (const GivenFile& f : files) {
        CString why = OpenOneGivenFile(f);
        if (why.IsEmpty())
            continue;
        if (told.size() < kMaxToldFiles)
            told.push_back(std::move(why));
        else
            ++more;
    }
    if (told.empty() && more == 0)
        return;
    // The splash would stand over the box: it goes, as it does on any input.
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    CString text;
    for (const CString& t : told)
        text += (text.IsEmpty() ? "" : "\n\n") + t;
    if (more != 0)
        text += (text.IsEmpty() ? "" : "\n\n") + FormatString(LoadString(IDS_GIVEN_MORE), CString(std::to_string(more)));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CString CVeskApp::OpenOneGivenFile(const GivenFile& file)
{
    const CString& path = file.path;
    switch (file.trouble) {
    case GivenFile::Trouble::NameUnusable:
        return WhyNotOpened(IDS_GIVEN_NAME_UNUSABLE, path);
    case GivenFile::Trouble::TooLong:
        return WhyNotOpened(IDS_GIVEN_TOO_LONG, path.Left(64) + "...");
    case GivenFile::Trouble::None:
        break;
    }
    using Kind = SheetSetNames::GivenFile;
    const Kind kind = SheetSetNames::KindOfGivenFile(path);
    // A base name (as scripts give it) opens the set named, as it always did.
    if (kind != Kind::BaseName && !IsFile(path))
        return WhyNotOpened(IDS_GIVEN_NOT_FOUND, path);
    switch (kind) {
    case Kind::LibrarySheet:
        // As the library box opens one: in its own window, in place of the one open.
        sheet_.m_bLibrarySwitch = true;
        CloseLibraryDocuments();
        sheet_.m_bLoadSucceeded = true;
        OpenLibrarySheet(path);
        // A file the reader refused would show as an empty library.
        if (!sheet_.m_bLoadSucceeded) {
            CloseLibraryDocuments();
            sheet_.m_bLoadSucceeded = true;
            sheet_.m_bLibrarySwitch = false;
            return LoadString(IDS_GEEN_BLAD_INFO);
        }
        sheet_.m_bLibrarySwitch = false;
        // Start-up's status text would otherwise stay when no set follows.
        ShowStatusText(CString());
        return {};
    case Kind::Other:
        return WhyNotOpened(IDS_GIVEN_NOT_SHEET, path);
    case Kind::BaseName:
        // A file of that very name has no sheet number in it: no set's file.
        if (IsFile(path))
            return WhyNotOpened(IDS_GIVEN_NOT_SHEET, path);
        break;
    case Kind::SheetFile:
        break;
    }
    // Its sheets would join the open set and later be saved under its names.
    if (sheet_.m_nAantalBladen != 0)
        return WhyNotOpened(IDS_GIVEN_SET_OPEN, path);
    sheet_.m_strBaseName = path;
    // A failed open has told the user itself; a set without its first sheet
    // reads as an empty set, which would otherwise open nothing silently.
    if (OpenBladen(path) && kind == Kind::SheetFile && sheet_.m_nAantalBladen == 0)
        return WhyNotOpened(IDS_GIVEN_NO_FIRST_SHEET, path);
    return {};
}
