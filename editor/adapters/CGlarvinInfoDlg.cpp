/*
 * Shows a snapshot of the library's state in a dialog whose fields cannot be edited. OnInitDialog
 * first copies the snapshot into the m_ members, which DoDataExchange binds to the controls, and
 * then sets the group title and the database list directly. The open state follows the chosen row:
 * its text leads to a database id, and the id to a slot.
 */
#include "editor/adapters/CGlarvinInfoDlg.h"

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CGlarvin.h"
#include "editor/adapters/GlarvinDialogTemplates.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {
// The concept-names and category databases and the two fallback languages are the library's own.
bool hidden(std::int32_t id)
{
    return static_cast<std::uint32_t>(id) == 0x7718A111u || static_cast<std::uint32_t>(id) == 0x7718E88Du ||
           id == 0x13 || id == 9;
}
}  // namespace

CGlarvinInfoDlg::CGlarvinInfoDlg(State state, CWnd* parent) : CDialog(IDD_GLARVIN_INFO, parent), state_(std::move(state))
{
    RegisterGlarvinDialogTemplates();
    MapNotify(IDC_GLARVIN_INFO_DATABASES, CBN_SELCHANGE, [this] { ShowOpenState(); });
}

BOOL CGlarvinInfoDlg::OnInitDialog()
{
    CWaitCursor wait;
    const State& s = state_;
    m_strVersie = s.version;
    if (s.version == "0.0.0.0" && s.date != "00/00/0000  00:00:00")
        m_strVersie = s.date;
    m_strPadDatabases = s.databasesFolder;
    m_strPadDll = s.libraryFolder;
    m_nAantal = s.symbolsInUse;
    m_strKleur = LoadString(s.colour ? IDS_JA : IDS_NEE);
    // The members must be filled before this call, which carries them to the controls.
    const BOOL result = CDialog::OnInitDialog();
    SetDlgItemText(IDC_GLARVIN_INFO_GROEP, LoadString(s.libraryOn ? IDS_GLARVIN_ACTIEF : IDS_GLARVIN_NIET_ACTIEF));
    if (CComboBox* list = GetComboBox(IDC_GLARVIN_INFO_DATABASES)) {
        if (s.holder)
            for (int i = 0; i < s.holder->Count(); ++i)
                if (!hidden(s.holder->Description(i).id))
                    list->AddString(s.holder->Description(i).name);
        list->SetCurSel(0);
    }
    // Choosing a row from code sends no CBN_SELCHANGE, so the first state text is set here.
    ShowOpenState();
    return result;
}

void CGlarvinInfoDlg::ShowOpenState()
{
    CString name;
    if (CComboBox* list = GetComboBox(IDC_GLARVIN_INFO_DATABASES); list && list->GetCurSel() >= 0)
        list->GetLBText(list->GetCurSel(), name);
    // Hidden databases make list rows and table indexes differ, hence the search by name; known
    // keeps a real id of 0 apart from no match.
    std::int32_t id = 0;
    bool known = false;
    if (state_.holder)
        for (int i = 0; i < state_.holder->Count() && !known; ++i)
            if (state_.holder->Description(i).name == name) {
                id = state_.holder->Description(i).id;
                known = true;
            }
    // Closed stands for an unknown name, a database without a slot and a slot with a null handle.
    CString text = LoadString(IDS_GLARVIN_GESLOTEN);
    // Every slot counts: a database may sit in a slot past the number of descriptions.
    for (const GlarvinSlot& slot : state_.slots)
        if (known && slot.id == id) {
            if (slot.handle)
                text = LoadString(IDS_GLARVIN_OPEN);
            break;
        }
    SetDlgItemText(IDC_GLARVIN_INFO_STAAT, text);
}

void CGlarvinInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_GLARVIN_INFO_VERSIE, m_strVersie);
    DDX_Text(pDX, IDC_GLARVIN_INFO_PAD_DLL, m_strPadDll);
    DDX_Text(pDX, IDC_GLARVIN_INFO_PAD_DATABASES, m_strPadDatabases);
    DDX_Text(pDX, IDC_GLARVIN_INFO_AANTAL, m_nAantal);
    DDX_Text(pDX, IDC_GLARVIN_INFO_KLEUR, m_strKleur);
}
