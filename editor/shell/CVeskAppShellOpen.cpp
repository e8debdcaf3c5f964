// Files given to the editor from outside: named on the command line, dropped
// on the main window, or handed over by a later start from the desktop. Each
// opens as the editor's own commands open it, so that a sheet never opens
// outside its set and no set opens over another.

#include <filesystem>

#include "editor/document/SheetSetNames.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"

using namespace vesk;
using namespace editor_ids;

namespace {

bool IsFile(const CString& path)
{
    auto resolved = ResolvePath(path);
    std::error_code ec;
    return resolved.ok() && std::filesystem::is_regular_file(resolved.value(), ec);
}

void Tell(UINT id, const CString& path)
{
    AfxMessageBox(FormatString(LoadString(id), path), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void CVeskApp::OpenGivenFile(const CString& path)
{
    using Kind = SheetSetNames::GivenFile;
    const Kind kind = SheetSetNames::KindOfGivenFile(path);
    // A base name (as scripts give it) opens the set named, as it always did.
    if (kind != Kind::BaseName && !IsFile(path)) {
        Tell(IDS_GIVEN_NOT_FOUND, path);
        return;
    }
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
            AfxMessageBox(IDS_GEEN_BLAD_INFO);
            return;
        }
        sheet_.m_bLibrarySwitch = false;
        return;
    case Kind::Other:
        Tell(IDS_GIVEN_NOT_SHEET, path);
        return;
    case Kind::BaseName:
        // A file of that very name has no sheet number in it: no set's file.
        if (IsFile(path)) {
            Tell(IDS_GIVEN_NOT_SHEET, path);
            return;
        }
        break;
    case Kind::SheetFile:
        break;
    }
    // Its sheets would join the open set and later be saved under its names.
    if (sheet_.m_nAantalBladen != 0) {
        Tell(IDS_GIVEN_SET_OPEN, path);
        return;
    }
    sheet_.m_strBaseName = path;
    // A failed open has told the user itself; a set without its first sheet
    // reads as an empty set, which would otherwise open nothing silently.
    if (OpenBladen(path) && kind == Kind::SheetFile && sheet_.m_nAantalBladen == 0)
        Tell(IDS_GIVEN_NO_FIRST_SHEET, path);
}
