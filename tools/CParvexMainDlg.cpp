/*
 * Keeps the file type, the path for each type and the standard-list choice in the editor's
 * profile, and starts the transfers through the link object. The type is the index into the tables
 * below; a change of type loads that type's path, after which UpdateControls shows the members in
 * the controls. Reading and writing first take over a typed file name, then run the link inside
 * RunTransfer, and last show the result and the port.
 */
#include "tools/CParvexMainDlg.h"

#include <filesystem>

#include <unistd.h>

#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Process.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowIcon.h"
#include "tools/CComPoortDlg.h"
#include "tools/CFileWv.h"
#include "tools/ToolArt.h"
#include "tools/ToolResources.h"
#include "tools/ToolStrings.h"
#include "tools/ToolTransfer.h"

using namespace vesk;
using namespace tools_ids;

namespace {

const char* const kSection = "Kovanta";
// This table and the ones below are indexed by file type, so their order must stay the same; entry
// 0 stands for no type.
const char* const kPathKeys[5] = {"", "WV", "SYNT", "PAG", "VERK"};
const char* const kDefaultNames[5] = {"", "woordvoorspellijst.txt", "synthesizerlijst.txt", "pagina.txt", "verkortlijst.txt"};
// An empty entry means that the type has no standard list; OnSchrijven tests the first character
// for this.
const char* const kStandardNames[5] = {"", "standaardwoorden.txt", "standaardsynthesizer.txt", "", "standaardverkort.txt"};
const int kTypeButtons[5] = {IDC_TYPE_GEEN, IDC_WOORDVOORSPELLING, IDC_SYNTHESIZER, IDC_PAGINA, IDC_VERKORT};


// Type 0 may be stored in the profile but is not valid here, so it never selects a path or a
// transfer.
bool ValidType(int t) { return t >= 1 && t <= 4; }

}  // namespace

CParvexMainDlg::CParvexMainDlg(CComPort& comPort, CUsbFunctie& usb, CProgress& progress, CWnd* parent)
    : CDialog(IDD_PARVEX, parent), m_comPort(comPort), m_usb(usb), m_progress(progress), m_link(comPort, usb, &progress)
{
    RegisterParvexResources();
    // The number is captured by value, so each button keeps its own type. The button of type 0
    // gets no handler.
    for (int t = 1; t <= 4; ++t)
        MapNotify(kTypeButtons[t], BN_CLICKED, [this, t] { OnType(t); });
    MapNotify(IDC_STANDAARD, BN_CLICKED, [this] { OnStandaard(); });
    MapNotify(IDC_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
    MapNotify(IDC_KLADBLOK, BN_CLICKED, [this] { OnKladblok(); });
    MapNotify(IDC_LEZEN, BN_CLICKED, [this] { OnLezen(); });
    MapNotify(IDC_SCHRIJVEN, BN_CLICKED, [this] { OnSchrijven(); });
    MapNotify(IDC_COMPOORT, BN_CLICKED, [this] { OnCompoort(); });
    MapNotify(IDC_OVER, BN_CLICKED, [this] { OnOver(); });
    m_link.m_status = [this](const CString& text) { SetDlgItemText(IDC_STATUS, text); };
}

BOOL CParvexMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(WindowIcon(tool_art::ParvexIcon()));
    m_link.m_cDeviceKind = 0;
    m_nType = Profile::Editor().GetProfileInt(kSection, "Type", 1);
    // 0 passes as "no type"; a stored 5 or -1 falls back to 1, which keeps later table lookups
    // within their five entries.
    if (m_nType < 0 || m_nType > 4)
        m_nType = 1;
    m_nStandaard = Profile::Editor().GetProfileInt(kSection, "Standaard", 1) ? 1 : 0;
    // Has to run before UpdateControls, which copies the file name into the edit box.
    LoadFileForType();
    GetDlgItem(IDC_TYPE_GEEN)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_TYPE_NEW)->ShowWindow(SW_HIDE);
    for (int t = 1; t <= 4; ++t)
        GetDlgItem(kTypeButtons[t])->SetToolTipText(ParvexString(120));
    GetDlgItem(IDC_STANDAARD)->SetToolTipText(ParvexString(121));
    GetDlgItem(IDC_BROWSE)->SetToolTipText(ParvexString(122));
    GetDlgItem(IDC_KLADBLOK)->SetToolTipText(ParvexString(125));
    GetDlgItem(IDC_LEZEN)->SetToolTipText(ParvexString(123));
    GetDlgItem(IDC_SCHRIJVEN)->SetToolTipText(ParvexString(124));
    GetDlgItem(IDC_COMPOORT)->SetToolTipText(ParvexString(126));
    InitPort();
    UpdateControls();
    // The progress object comes from the caller and is tied to the dialog's control here, before
    // Init prepares it.
    CDialog::SubclassDlgItem(m_progress, IDC_PROGRESS, this);
    m_progress.Init();
    return TRUE;
}

void CParvexMainDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
}

// The result ends in '/', as callers append a file name directly.
CString CParvexMainDlg::WordListFolder()
{
    CString folder = FromNativePath(CurrentFolder());
    // The empty test comes first, because the index of the last character would be -1 for an empty
    // folder.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += '/';
    // Compared without case, so that a folder opened in any spelling counts.
    // A current folder with word lists of the user's own (one it can write)
    // keeps them there; started anywhere else (from the editor, from a menu,
    // in an installed and read-only folder) the lists read back go to the
    // user's own folder.
    const bool inListFolder = folder.Lower().Find("woordenlijsten") >= 0;
    const auto here = CurrentFolder() / "woordenlijsten";
    // With an error code a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    const bool listsHere = std::filesystem::is_directory(here, ec) && ::access(here.c_str(), W_OK) == 0;
    // From /home/u with a writable list folder the result is /home/u/woordenlijsten/; from
    // /home/u/Woordenlijsten/oud it stays that folder, since the name may stand anywhere in the
    // path. In other cases the user's own folder is taken.
    if (!inListFolder && !listsHere)
        folder = FromNativePath(UserFolder("woordenlijsten"));
    else if (!inListFolder)
        folder += "woordenlijsten";
    if (folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder;
}

// The type must be valid, as it indexes the table unchecked. When neither list exists the path in
// the word-list folder is returned, so a result does not prove that the file is there.
CString CParvexMainDlg::StandardListPath(int type)
{
    const CString own = WordListFolder() + kStandardNames[type];
    if (FileExists(own))
        return own;
    // The standard lists installed with the suite, read only.
    const auto shared = SharedDataFolder() / "woordenlijsten" / kStandardNames[type];
    std::error_code ec;
    return std::filesystem::exists(shared, ec) ? FromNativePath(shared) : own;
}

void CParvexMainDlg::LoadFileForType()
{
    if (!ValidType(m_nType)) {
        // The empty path also keeps OnKladblok from opening anything.
        m_strPath.Empty();
        m_strFileName.Empty();
        return;
    }
    m_strPath = Profile::Editor().GetProfileString(kSection, kPathKeys[m_nType]);
    // The default path is not saved here, so it keeps following WordListFolder until a file is
    // chosen or a name is typed.
    if (m_strPath.IsEmpty()) {
        m_strFileName = kDefaultNames[m_nType];
        m_strPath = WordListFolder() + m_strFileName;
    } else {
        m_strFileName = CFileWv::GetFileName(m_strPath);
    }
}

void CParvexMainDlg::UpdateControls()
{
    // Starts at 0, unlike the other loops over the types, so that the hidden button is checked
    // when no type is chosen.
    for (int t = 0; t <= 4; ++t)
        CheckDlgButton(kTypeButtons[t], t == m_nType ? 1 : 0);
    CheckDlgButton(IDC_TYPE_NEW, 0);
    CWnd* check = GetDlgItem(IDC_STANDAARD);
    const bool none = !ValidType(m_nType);
    check->ShowWindow(m_nType == kTypePagina ? SW_HIDE : SW_SHOW);
    check->EnableWindow(!none);
    GetEdit(IDC_FILENAME)->SetReadOnly(none);
    for (int id : {IDC_BROWSE, IDC_KLADBLOK, IDC_LEZEN, IDC_COMPOORT})
        GetDlgItem(id)->EnableWindow(!none);
    // Pages can be read from the device but not written to it; OnSchrijven refuses them as well.
    GetDlgItem(IDC_SCHRIJVEN)->EnableWindow(!none && m_nType != kTypePagina);
    CheckDlgButton(IDC_STANDAARD, m_nStandaard ? 1 : 0);
    // Replaces whatever stands in the edit box, so a typed name survives only when TakeEditedName
    // took it over before.
    SetDlgItemText(IDC_FILENAME, m_strFileName);
}

void CParvexMainDlg::OnType(int fileType)
{
    m_nType = fileType;
    (void)Profile::Editor().WriteProfileInt(kSection, "Type", m_nType);
    // Reads m_nType, so the new type has to be set first. A name typed for the previous type is
    // not kept.
    LoadFileForType();
    UpdateControls();
}

void CParvexMainDlg::OnStandaard()
{
    m_nStandaard = m_nStandaard ? 0 : 1;
    (void)Profile::Editor().WriteProfileInt(kSection, "Standaard", m_nStandaard);
    UpdateControls();
}

void CParvexMainDlg::OnBrowse()
{
    if (!ValidType(m_nType))
        return;
    CFileDialog dlg(TRUE, nullptr, m_strPath.c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ParvexString(200).c_str(), this);
    if (dlg.DoModal() == IDOK) {
        const CString path = dlg.GetPathName();
        // The comparison heeds case, so picking a file that differs only in capitals is stored as
        // a new path.
        if (path != m_strPath) {
            m_strPath = path;
            (void)Profile::Editor().WriteProfileString(kSection, kPathKeys[m_nType], m_strPath);
        }
        m_strFileName = CFileWv::GetFileName(m_strPath);
    }
    // Runs after a cancel too, and then puts the current file name back in the edit box.
    UpdateControls();
}

void CParvexMainDlg::OnKladblok()
{
    if (m_strPath.IsEmpty())
        return;
    // The editor is the desktop's handler unless the profile names another;
    // the path goes as one argument, whatever blanks it holds.
    const CString editor = Profile::Editor().GetProfileString(kSection, "Teksteditor", "xdg-open");
    auto run = RunProcessAndWait(editor.ToUtf8(), {m_strPath.ToUtf8()});
    if (!run)
        AfxMessageBox(CString::Format(ParvexString(3001).c_str(), editor.c_str()), MB_OK | MB_ICONEXCLAMATION);
    UpdateControls();
}

void CParvexMainDlg::TakeEditedName()
{
    // Brings the text of the edit box into m_strFileName by way of DoDataExchange.
    UpdateData(TRUE);
    // Without regard to case, so that a chosen file whose name has capitals
    // stays the file.
    if (!m_strFileName.IsEmpty() && !m_strFileName.EqualsNoCase(CFileWv::GetFileName(m_strPath))) {
        m_strPath = WordListFolder() + m_strFileName;
        (void)Profile::Editor().WriteProfileString(kSection, kPathKeys[m_nType], m_strPath);
    }
}

void CParvexMainDlg::ShowPortStatus()
{
    // Takes the place of the last status text of the transfer.
    SetDlgItemText(IDC_STATUS, m_link.OnUsb() ? ParvexString(127) : CString::Format(ParvexString(2009).c_str(), m_link.m_nPort));
    UpdateControls();
}

void CParvexMainDlg::OnLezen()
{
    if (!ValidType(m_nType))
        return;
    TakeEditedName();
    // OnUsb tells what the last search found; ConnectDevice searches again within the transfer.
    if (!m_link.OnUsb())
        AfxMessageBox(ParvexString(116), MB_OK | MB_ICONEXCLAMATION);
    // The folder of the lists is made on first use.
    std::error_code ec;
    // An error is not shown here; if the folder is still missing when the list has been read,
    // writing the file gives -1.
    std::filesystem::create_directories(ToNativePath(m_strPath).parent_path(), ec);
    int r = 0;
    const int type = m_nType;
    const CString path = m_strPath;
    // The work gets its own copies of type and path, but r by reference, so RunTransfer must not
    // return before the work has ended.
    tools::RunTransfer(*this, [&] { r = m_link.ReadListFromDevice(type, path); });
    if (r < 0)
        ShowResultMessage(r);
    ShowPortStatus();
}

void CParvexMainDlg::OnSchrijven()
{
    if (!ValidType(m_nType) || m_nType == kTypePagina)
        return;
    TakeEditedName();
    CString standard;
    // `standard` stays empty when the choice is off or the type has no standard list.
    if (m_nStandaard && kStandardNames[m_nType][0])
        standard = StandardListPath(m_nType);
    if (!m_link.OnUsb())
        AfxMessageBox(ParvexString(116), MB_OK | MB_ICONEXCLAMATION);
    int r = 0;
    const int type = m_nType;
    const CString path = m_strPath;
    tools::RunTransfer(*this, [&] { r = m_link.WriteListToDevice(type, path, standard); });
    // A failure goes before the surplus message, which needs r as the number of entries sent.
    if (r < 0)
        ShowResultMessage(r);
    else if (m_link.m_nSurplus > 0)
        AfxMessageBox(CString::Format(ParvexString(3000).c_str(), m_link.m_nSurplus, r), MB_OK | MB_ICONINFORMATION);
    ShowPortStatus();
}

void CParvexMainDlg::InitPort()
{
    m_link.m_nUsbCount = m_usb.FindUsb();
    if (m_link.OnUsb()) {
        SetDlgItemText(IDC_STATUS, ParvexString(127));
    } else {
        unsigned state = 0;
        if (!m_comPort.DetermineComPort(&m_link.m_nPort, &state)) {
            // Port 0 means there is no port to name; otherwise the message gives the number.
            // Start-up goes on after either, so another port can still be chosen.
            if (m_link.m_nPort == 0)
                AfxMessageBox(ParvexString(2000), MB_OK | MB_ICONSTOP);
            else
                AfxMessageBox(CString::Format(ParvexString(2001).c_str(), ParvexString(2004).c_str(), m_link.m_nPort),
                              MB_OK | MB_ICONSTOP);
        }
        SetDlgItemText(IDC_STATUS, CString::Format(ParvexString(2009).c_str(), m_link.m_nPort));
    }
    // Handshake takes this as its number of tries; without a stored value it makes one.
    m_link.m_nTries = Profile::Editor().GetProfileInt("Computer", "verbinding", 1);
}

void CParvexMainDlg::OnCompoort()
{
    // Searched anew, so a device plugged in after start-up is noticed; on USB no port is asked
    // for.
    m_link.m_nUsbCount = m_usb.FindUsb();
    if (m_link.OnUsb()) {
        SetDlgItemText(IDC_STATUS, ParvexString(127));
    } else {
        tools::CComPoortDlg::ChoosePort(m_comPort, tools::CComPoortDlg::Program::Parvex, this, m_link.m_nPort, m_link.m_nTries);
        SetDlgItemText(IDC_STATUS, CString::Format(ParvexString(2009).c_str(), m_link.m_nPort));
    }
    UpdateControls();
}

void CParvexMainDlg::OnOver()
{
    CDialog about(IDD_PARVEX_ABOUT, this);
    about.DoModal();
}

void CParvexMainDlg::ShowResultMessage(int result)
{
    static const struct {
        int result;
        unsigned id;
    } kTable[] = {{-1, 104}, {-2, 105}, {-3, 106}, {-4, 107}, {-5, 108}, {-6, 109}, {-7, 110},
                  {-8, 111}, {-9, 113}, {-10, 114}, {-11, 115}, {-100, 112}};
    // Any other negative result comes from the link: its message is the link's.
    unsigned id = 106;
    // -9 gives text 113; a code outside the table, such as -50, keeps 106, the text that -3 has
    // too.
    for (const auto& row : kTable)
        if (row.result == result)
            id = row.id;
    AfxMessageBox(ParvexString(id), MB_OK);
}
