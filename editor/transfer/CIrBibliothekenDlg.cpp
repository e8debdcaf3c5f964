/*
 * Looks for a fixed set of infrared library files and shows the result as check boxes.
 * CheckInstalled fills m_bPresent by trying to open each file, and DoDataExchange carries those
 * flags to the boxes, so the check has to run before the dialog is shown. A click is undone from
 * the same flags.
 */
#include "CIrBibliothekenDlg.h"

#include <fstream>

#include "infrared/CLumioApp.h"
#include "platform/base/Paths.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {
struct Library {
    const char* text;
    const char* file;
};
// The order ties text, file, flag and box together: entry i belongs to box IDC_AKAI + i, so Zav is
// 468 + 4 = 472. Inside the class the plain name kLibraries is the count, hence the :: for this
// table.
constexpr Library kLibraries[] = {
    {"Akai", "akai.lumio"}, {"Gewa", "gewa.lumio"}, {"Gliss", "gliss.lumio"},
    {"Sony", "sony.lumio"}, {"Zav", "zav.lumio"},
};
}  // namespace

const char* CIrBibliothekenDlg::FileName(int i) { return i >= 0 && i < kLibraries ? ::kLibraries[i].file : ""; }

void CIrBibliothekenDlg::RegisterTemplate()
{
    DialogTemplate t;
    t.caption = "IR bibliotheken";
    t.cx = 120;
    t.cy = 118;
    t.controls.push_back({IDC_AANWEZIG, ControlKind::GroupBox, "Aanwezig", 7, 7, 106, 82});
    for (int i = 0; i < kLibraries; ++i)
        t.controls.push_back({static_cast<int>(IDC_AKAI) + i, ControlKind::CheckBox, ::kLibraries[i].text, 16,
                              20 + 13 * i, 80, 10, WS_TABSTOP});
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "OK", 35, 97, 50, 14});
    AppResources().AddDialog(IDD, t);
}

CIrBibliothekenDlg::CIrBibliothekenDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RegisterTemplate();
    for (int i = 0; i < kLibraries; ++i)
        MapNotify(IDC_AKAI + static_cast<UINT>(i), BN_CLICKED, [this, i] { onClick(i); });
}

bool CIrBibliothekenDlg::CheckInstalled()
{
    // Cleared before the early returns, so a failed check leaves no flags from an earlier one.
    m_bPresent.fill(0);
    // The library's own folder rule: the stored folder, else the one beside the program.
    const CString stored = CLumioApp::LibraryFolder();
    if (stored.IsEmpty())
        return false;
    // The stored folder may be written the Windows way, with or without a
    // closing separator.
    auto folder = ResolvePath(stored);
    if (!folder.ok())
        return false;
    CString prefix = stored;
    // The index is valid because an empty folder has already returned above.
    const char last = prefix.GetAt(prefix.GetLength() - 1);
    if (last != '\\' && last != '/')
        prefix += "\\";
    bool any = false;
    for (int i = 0; i < kLibraries; ++i) {
        auto file = ResolvePath(prefix + ::kLibraries[i].file);
        // Being able to open the file is the whole test; nothing is read from it. If the joined
        // path does not resolve, the name is appended to the resolved folder instead.
        std::ifstream in(file.ok() ? file.value() : folder.value() / ::kLibraries[i].file, std::ios::binary);
        if (in) {
            m_bPresent[static_cast<std::size_t>(i)] = 1;
            any = true;
        }
    }
    return any;
}

void CIrBibliothekenDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kLibraries; ++i)
        DDX_Check(pDX, static_cast<int>(IDC_AKAI) + i, m_bPresent[static_cast<std::size_t>(i)]);
}

void CIrBibliothekenDlg::onClick(int i)
{
    // The box shows presence only: it goes back to what was found.
    CheckDlgButton(static_cast<int>(IDC_AKAI) + i, m_bPresent[static_cast<std::size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
}
