/*
 * Runs the main window: a button picks a file, WriteFlow or ReadFlow starts the work through
 * tools::RunTransfer, and the result decides whether the choice is kept. WriteTransfer and
 * ReadTransfer are the parts that run inside the transfer and drive m_link, which shares m_file
 * and m_search with the dialog. The chosen path and the two speech flags form the memory between
 * clicks: while they stand, pressing the same button tries again without asking for a file.
 * Reset(true) clears them, and each new choice starts with it.
 */
#include "tools/CTramloMainDlg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "platform/ui/CommonDialogs.h"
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


// Also from a transfer: the box is shown on the dialog's thread.
void StopBox(unsigned id) { (void)tools::TransferBox(TramloString(id), MB_OK | MB_ICONSTOP); }

// Gives the string number of the window title. Kind 0, when no device has been identified, falls
// to the default.
unsigned TitleOf(char kind)
{
    switch (kind) {
    case 'C':
        return 128;
    case 'V':
        return 129;
    case 'c':
        return 134;
    case 'd':
        return 143;
    default:
        return 124;
    }
}

}  // namespace

// m_link is handed m_file and m_search themselves, so a file opened by the dialog is the one the
// link sends, and the link checks versions against the same search results.
CTramloMainDlg::CTramloMainDlg(CComPort& comPort, CUsbFunctie& usb, CProgress& progress, CWnd* parent)
    : CDialog(IDD_TRAMLO, parent),
      m_comPort(comPort),
      m_usb(usb),
      m_progress(progress),
      m_link(comPort, usb, &progress, m_file, m_search)
{
    RegisterTramloResources();
    MapNotify(IDC_UPDATE, BN_CLICKED, [this] { OnUpdate(); });
    MapNotify(IDC_UPDATE_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
    MapNotify(IDC_LEZEN, BN_CLICKED, [this] { OnLezen(); });
    MapNotify(IDC_SCHRIJVEN, BN_CLICKED, [this] { OnSchrijven(); });
    MapNotify(IDC_COMPOORT, BN_CLICKED, [this] { OnCompoort(); });
    MapNotify(IDC_OVER, BN_CLICKED, [this] { OnOver(); });
    // These callbacks let the link change the window without knowing the dialog. They capture
    // this, so the link must not call them once the dialog is gone.
    m_link.m_status = [this](const CString& text) { SetDlgItemText(IDC_STATUS, text); };
    m_link.m_title = [this](const CString& text) { SetWindowText(text); };
    m_link.m_controls = [this] { UpdateControls(); };
}

// The order counts: the controls are there only after the base call, and the progress bar is
// attached before Init. Reset comes before InitPort because it clears the device kind, and
// InitPort identifies a USB device only while that is 0.
BOOL CTramloMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(WindowIcon(tool_art::TramloIcon()));
    GetDlgItem(IDC_UPDATE)->SetToolTipText(TramloString(138));
    GetDlgItem(IDC_UPDATE_BROWSE)->SetToolTipText(TramloString(139));
    GetDlgItem(IDC_LEZEN)->SetToolTipText(TramloString(140));
    GetDlgItem(IDC_SCHRIJVEN)->SetToolTipText(TramloString(141));
    GetDlgItem(IDC_COMPOORT)->SetToolTipText(TramloString(142));
    CDialog::SubclassDlgItem(m_progress, IDC_PROGRESS, this);
    m_progress.Init();
    Reset(true);
    InitPort();
    return TRUE;
}

// The title follows the connected device, but the speech controls follow both sides: a 'd' as
// either the device or the chosen file hides and disables them. With neither known they are shown.
void CTramloMainDlg::UpdateControls()
{
    const char kind = m_link.m_cDeviceKind;
    SetWindowText(TramloString(TitleOf(kind)));
    SetDlgItemText(IDC_UPDATE_FILE, m_strName);
    // A NuboII holds no speech of its own.
    const bool speech = kind != 'd' && m_cFileKind != 'd';
    for (int id : {IDC_SPRAAK_GROUP, IDC_LEZEN, IDC_SCHRIJVEN}) {
        GetDlgItem(id)->ShowWindow(speech ? SW_SHOW : SW_HIDE);
        GetDlgItem(id)->EnableWindow(speech);
    }
}

// With full false it only refreshes the controls, which leaves the file, the path and the speech
// flags ready for another try.
void CTramloMainDlg::Reset(bool full)
{
    if (full) {
        m_search.FindAllUpdateFiles();
        m_link.m_cDeviceKind = 0;
        m_link.m_nVersion = 0;
        m_strPath.Empty();
        m_strName.Empty();
        m_cFileKind = 0;
        m_file.Close();
        m_bSpeechRead = m_bSpeechWrite = false;
    }
    UpdateControls();
}

// Looks for USB first and turns to the serial port only when there is none. A USB device is
// identified at once, while a serial one waits until a transfer starts.
void CTramloMainDlg::InitPort()
{
    m_link.m_nUsbCount = m_usb.FindUsb();
    if (m_link.OnUsb()) {
        if (m_link.m_cDeviceKind == 0) {
            tools::RunTransfer(*this, [this] { (void)m_link.ConnectDeviceTramlo(true); });
            UpdateControls();
        }
        SetDlgItemText(IDC_STATUS, TramloString(107));
    } else {
        unsigned state = 0;
        if (!m_comPort.DetermineComPort(&m_link.m_nPort, &state)) {
            // Port number 0 means there is no port to name, so the plain message is used;
            // otherwise the message and the status line include the number.
            if (m_link.m_nPort == 0) {
                StopBox(2000);
                SetDlgItemText(IDC_STATUS, TramloString(2000));
            } else {
                AfxMessageBox(CString::Format(TramloString(2001).c_str(), TramloString(2004).c_str(), m_link.m_nPort), MB_OK | MB_ICONSTOP);
                SetDlgItemText(IDC_STATUS, CString::Format(TramloString(2009).c_str(), m_link.m_nPort));
            }
        } else {
            SetDlgItemText(IDC_STATUS, CString::Format(TramloString(2009).c_str(), m_link.m_nPort));
        }
    }
    m_link.m_nTries = Profile::Editor().GetProfileInt("Computer", "verbinding", 1);
}

// With USB in use there is no port to choose, so only the status line is set.
void CTramloMainDlg::OnCompoort()
{
    m_link.m_nUsbCount = m_usb.FindUsb();
    if (m_link.OnUsb()) {
        SetDlgItemText(IDC_STATUS, TramloString(107));
    } else {
        tools::CComPoortDlg::ChoosePort(m_comPort, tools::CComPoortDlg::Program::Tramlo, this, m_link.m_nPort, m_link.m_nTries);
        SetDlgItemText(IDC_STATUS, CString::Format(TramloString(2009).c_str(), m_link.m_nPort));
    }
    UpdateControls();
}

// The reset comes before the file dialog, so cancelling leaves nothing chosen. The kind is judged
// from the name alone; the file is not opened until WriteTransfer needs it.
void CTramloMainDlg::OnBrowse()
{
    Reset(true);
    CFileDialog dlg(TRUE, nullptr, m_strPath.c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TramloString(103).c_str(), this);
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    // In lower case before the kind is looked up, so the same lowered name goes to KindOfName, the
    // search and the window.
    const CString name = CFileWv::GetFileName(path).Lower();
    const char kind = CUpdateSearch::KindOfName(name);
    if (kind == 0) {
        StopBox(102);
        Reset(true);
        return;
    }
    m_strPath = path;
    m_strName = name;
    m_cFileKind = kind;
    // The chosen file is the kind's update, whatever was found before.
    m_search.m_newest[kind] = {};
    (void)m_search.IsNewerUpdateFile(name, kind);
    m_search.m_newest[kind].path = path;
    UpdateControls();
}

void CTramloMainDlg::OnUpdate()
{
    // A file picked with OnBrowse survives this test and is used. With no path, WriteTransfer
    // falls back on the newest file found for the connected device; a leftover speech choice is
    // dropped.
    if (m_strPath.IsEmpty() || m_bSpeechRead || m_bSpeechWrite)
        Reset(true);
    m_link.m_bUpdate = true;
    (void)WriteFlow();
}

void CTramloMainDlg::OnSchrijven()
{
    // The flag is still set after a link failure, and the file is then still open, so the next
    // press goes straight to sending.
    if (!m_bSpeechWrite) {
        Reset(true);
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TramloString(122).c_str(), this);
        if (dlg.DoModal() != IDOK)
            return;
        // A file that opens correctly but holds an update image is refused too, as this button is
        // for speech.
        if (!m_file.OpenHeadedFile(dlg.GetPathName()) || m_file.m_bUpdate) {
            StopBox(102);
            Reset(true);
            return;
        }
        m_strPath = dlg.GetPathName();
        m_strName = CFileWv::GetFileName(m_strPath).Lower();
        m_cFileKind = m_file.m_cKind;
        m_bSpeechWrite = true;
        UpdateControls();
    }
    m_link.m_bUpdate = false;
    (void)WriteFlow();
}

// Only the name of the target is settled here. After a failed link m_bSpeechRead stays set, and
// the next press reads into the same target without asking again.
void CTramloMainDlg::OnLezen()
{
    if (!m_bSpeechRead) {
        Reset(true);
        CFileDialog dlg(FALSE, "zavsp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, TramloString(122).c_str(), this);
        // Speech read back is the user's: offered in the user's own folder.
        dlg.m_ofn.lpstrInitialDir = FromNativePath(UserFolder("spraak"));
        if (dlg.DoModal() != IDOK)
            return;
        m_strPath = dlg.GetPathName();
        m_strName = CFileWv::GetFileName(m_strPath).Lower();
        m_bSpeechRead = true;
        UpdateControls();
    }
    (void)ReadFlow();
}

// r is filled in by reference and read straight afterwards, so this relies on RunTransfer
// returning only when the work is done.
unsigned CTramloMainDlg::WriteFlow()
{
    unsigned r = 0;
    tools::RunTransfer(*this, [this, &r] { r = WriteTransfer(); });
    SetDlgItemText(IDC_STATUS, CString());
    m_link.ProgressReset();
    // Only kTrLinkFailed keeps the chosen file. Success, a refusal and a cancelled question all
    // clear it.
    Reset(r != kTrLinkFailed);
    return r;
}

// A chain of steps that each run only while r is kTrReady. The first failure puts its own code in
// r, the later steps are passed over, and Disconnect at the end is reached in every case.
unsigned CTramloMainDlg::WriteTransfer()
{
    unsigned r = m_link.ConnectDeviceTramlo(true);
    const char kind = m_link.m_cDeviceKind;
    const bool update = m_link.m_bUpdate;
    if (r == kTrReady && update && (kind == 'C' || kind == 'V')) {
        if (tools::TransferBox(TramloString(108), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            // Saying no leaves a serial device in link mode, so it has to be ended here; for 'C'
            // the contact is renewed first. The code set below is not kTrLinkFailed, so WriteFlow
            // clears the choice.
            if (!m_link.OnUsb()) {
                if (kind == 'C')
                    (void)m_link.ConnectDeviceTramlo(false);
                m_link.EndLinkMode();
            }
            r = kTrReadFailed;
        }
    }
    if (r == kTrReady && !m_link.CheckFirmwareVersion()) {
        if (!m_link.OnUsb()) {
            if (kind == 'C' || kind == 'c')
                (void)m_link.ConnectDeviceTramlo(false);
            m_link.EndLinkMode();
        }
        r = kTrVersion;
    }
    if (r == kTrReady) {
        bool valid = false;
        // Speech was already opened by OnSchrijven, so its state is enough. An update is opened
        // only now, because without a chosen path the connected kind decides which file is taken.
        if (!update) {
            valid = m_file.m_bValid;
        } else {
            const CString path = !m_strPath.IsEmpty() ? m_strPath : m_search.m_newest[kind].path;
            if (!path.IsEmpty()) {
                // For 'C' and 'V' the file must have a header and be marked as an update; for the
                // other kinds the expected kind is passed to OpenFirmwareFile.
                if (kind == 'C' || kind == 'V')
                    valid = m_file.OpenHeadedFile(path) && m_file.m_bUpdate;
                else
                    valid = m_file.OpenFirmwareFile(path, kind);
            }
        }
        // Catches a readable file meant for another device, such as a 'V' file with a 'C'
        // connected. Closing it also keeps it from blocking the next connection, which compares an
        // open file with the device.
        if (!valid || m_file.m_cKind != kind) {
            if (!m_link.OnUsb()) {
                if (kind == 'C' || kind == 'c')
                    (void)m_link.ConnectDeviceTramlo(false);
                m_link.EndLinkMode();
            }
            m_file.Close();
            StopBox(127);
            r = kTrNoSpeech;
        }
    }
    if (r == kTrReady)
        r = m_link.StartTransfer(false);
    if (r == kTrReady) {
        tools::OnDialog([this] { UpdateControls(); });
        const bool usb = m_link.OnUsb();
        // For 'c' the same button flow can carry an image or speech, and update tells them apart.
        // A 'd' has no serial branch, since connecting over serial refuses it.
        if (kind == 'C' || kind == 'V' || (kind == 'c' && update))
            r = usb ? m_link.WriteDataUsb() : m_link.WriteDataSerial();
        else if (kind == 'c')
            r = usb ? m_link.WriteSpeechUsb() : m_link.WriteSpeechSerial();
        else if (kind == 'd' && update)
            r = m_link.WriteDataUsb();
    }
    // WriteFlow wipes the status line as soon as this method returns, so the pause keeps the final
    // status in view for a second.
    if (r == kTrDataSent)
        vesk::clock().sleepMs(1000);
    m_link.Disconnect();
    return r;
}

// Returns 0 or the string number of the message to show. backedUp can be true together with an
// error, when the backup succeeded and the new speech could not be written.
unsigned CTramloMainDlg::StoreSpeech(const std::filesystem::path& target, const std::string& speech, bool& backedUp)
{
    backedUp = false;
    std::error_code ec;
    // The old content stays in the backup; both are written beside and renamed
    // over, so the target holds the old speech or the new, whole.
    if (std::filesystem::is_regular_file(target, ec) && std::filesystem::file_size(target, ec) > 0) {
        const auto backup = ToNativePath(CFileWv::BackupPath(FromNativePath(target), "zavspb"));
        // If the old speech cannot be read or its backup not written, the method leaves before
        // touching the target. An empty or absent target needs no backup.
        auto old = vesk::ReadWholeFile(target);
        if (!old || !vesk::WriteFileAtomic(backup, *old))
            return 3001;
        backedUp = true;
    }
    return vesk::WriteFileAtomic(target, speech) ? 0 : 3002;
}

unsigned CTramloMainDlg::ReadFlow()
{
    unsigned r = 0;
    bool kept = false;
    // A copy of the path, taken before the transfer starts, so the work inside does not depend on
    // m_strPath.
    const std::filesystem::path target = ToNativePath(m_strPath);
    tools::RunTransfer(*this, [this, &r, &kept, &target] { r = ReadTransfer(target, kept); });
    SetDlgItemText(IDC_STATUS, CString());
    m_link.ProgressReset();
    // After a link failure the same file stays chosen, for another try.
    Reset(!kept);
    return r;
}

// Sets kept to true when the user may want to try again with the same target, which is after
// kTrLinkFailed and kTrReadFailed. Every other result leaves it false, and ReadFlow then clears
// the choice.
unsigned CTramloMainDlg::ReadTransfer(const std::filesystem::path& target, bool& kept)
{
    // The speech is gathered in memory; the target changes only once the
    // whole speech has come.
    char* gathered = nullptr;
    size_t gatheredSize = 0;
    std::FILE* out = ::open_memstream(&gathered, &gatheredSize);
    if (!out) {
        StopBox(102);
        return kTrReadFailed;
    }
    unsigned r = m_link.ReadSpeech(out);
    // The stream must be closed before gathered and gatheredSize are used, because open_memstream
    // brings them up to date only on a flush or close. The buffer is then the caller's to free,
    // after the copy is made.
    const bool closed = std::fclose(out) == 0;
    const std::string speech = closed && gathered ? std::string(gathered, gatheredSize) : std::string();
    std::free(gathered);
    kept = false;
    switch (r) {
    case kTrSpeechRead: {
        if (!closed) {
            StopBox(3002);
            break;
        }
        bool backedUp = false;
        const unsigned failed = StoreSpeech(target, speech, backedUp);
        // Told before a possible error, since the backup exists even when storing the new speech
        // fails.
        if (backedUp)
            (void)tools::TransferBox(TramloString(118), MB_OK | MB_ICONINFORMATION);
        if (failed != 0) {
            StopBox(failed);
            break;
        }
        vesk::clock().sleepMs(1000);
        break;
    }
    // No box here, as the link has already shown one. A read failure is different: ReadSpeech
    // returns it silently, so the next case has to report it.
    case kTrLinkFailed:
        kept = true;
        break;
    case kTrReadFailed:
        // A file that could not be written is no reason to blame the link.
        StopBox(m_link.m_bFileError ? 3002 : 2011);
        kept = true;
        break;
    case kTrBadCount:
        StopBox(2025);
        break;
    case kTrNoSpeech:
        StopBox(2026);
        break;
    case kTrNoData:
        StopBox(2027);
        break;
    // Covers kTrVersion and kTrNotSuitable, for which the link has shown its message already.
    default:
        break;
    }
    m_link.Disconnect();
    return r;
}

void CTramloMainDlg::OnCancel()
{
    // The file is closed and the link disconnected before the base call ends the dialog, because
    // the disconnection runs as a transfer on this dialog.
    m_file.Close();
    tools::RunTransfer(*this, [this] { m_link.Disconnect(); });
    CDialog::OnCancel();
}

void CTramloMainDlg::OnOver()
{
    CDialog about(IDD_TRAMLO_ABOUT, this);
    about.DoModal();
}
