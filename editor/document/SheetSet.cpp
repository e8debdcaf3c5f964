/*
 * Opens, saves, converts, closes, resizes and reorders a set of sheets that lie on disk as one
 * numbered file each. The base name and sheet count live in the installed SheetApp, the documents
 * and windows behind host_, and lock_ guards the set's files against other editors. Opening takes
 * the lock, reads sheets until a number is missing and converts old files if the user agrees.
 * Shrinking and swapping work on the files themselves: they close the set with the lock kept,
 * change the files and open the set again. SaveBladen and SaveBladenAs call each other, depending
 * on whether the set has a name yet.
 */
#include "editor/document/SheetSet.h"

#include <fstream>
#include <optional>
#include <vector>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetSetNames.h"
#include "platform/base/DiskSync.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CommonDialogs.h"

using vesk::CString;
namespace fs = std::filesystem;

namespace {

// Ids of the texts registered by the constructor; each must have its entry in kSheetSetStrings
// below.
enum : unsigned {
    IDS_STATUS_NIEUW = 4,
    IDS_VERWIJDEREN = 7,
    IDS_REEDS_AANWEZIG = 8,
    IDS_SET_GEEN_BLAD_INFO = 10,
    IDS_OPEN_BIBLIOTHEEK = 11,
    IDS_EERST_OPSLAAN = 49,
    IDS_ALLEEN_LEZEN = 57,
    IDS_NIEUW_SET = 61235,
    IDS_FILTER_BIB = 61236,
    IDS_VERKEERDE_DISK = 61314,
    IDS_VOLGENDE_DISK = 61315,
    IDS_GELEZEN = 61317,
    IDS_FOUT_LEZEN = 61318,
    IDS_GEEN_DISK_ID = 61319,
    IDS_OPSLAAN_VRAAG = 61325,
    IDS_FILTER_OPEN = 61331,
    IDS_FILTER_SAVE_AS = 61333,
    IDS_OMZETTEN = 61338,
    IDS_NIET_VERWISSELD = 61950,
    IDS_OPGESLAGEN = 61951,
    IDS_IR_NIET_OPGESLAGEN = 61952,
};

// Texts with %1 are filled through withArg, those with %d through CString::Format, so a changed
// text must keep its kind of placeholder. In the filters a bar separates each description from its
// pattern and two bars end the list.
constexpr vesk::StringTableEntry kSheetSetStrings[] = {
    {IDS_STATUS_NIEUW, "Nieuw"},
    {IDS_VERWIJDEREN, "Blad(en) %1 en hoger verwijderen ?"},
    {IDS_REEDS_AANWEZIG, "Bestand %1 reeds aanwezig, wordt gewist."},
    {IDS_SET_GEEN_BLAD_INFO, "Dit bestand bevat geen geldige blad informatie."},
    {IDS_OPEN_BIBLIOTHEEK, "Openen van bibliotheek blad"},
    {IDS_EERST_OPSLAAN, "Sla eerst de bladen op."},
    {IDS_ALLEEN_LEZEN,
     "Het bestand kan niet worden opgeslagen.\nHet bestand bestaat en is gemarkeerd als Alleen-lezen.\nSla het "
     "bestand op onder een andere bestandsnaam of op een andere lokatie."},
    {IDS_NIEUW_SET, "nieuw"},
    {IDS_FILTER_BIB, "Bibliotheek(*.zvl) | *.zvl ||"},
    {IDS_VERKEERDE_DISK, "Verkeerde disk volgorde, dit is disk: %d, plaats disk nummer: %d"},
    {IDS_VOLGENDE_DISK, "Verwijder de floppy en plaats floppy nummer: %d  in de drive."},
    {IDS_GELEZEN, "Aantal bladen gelezen: %d"},
    {IDS_FOUT_LEZEN, "Fout na het lezen van disk"},
    {IDS_GEEN_DISK_ID, "Fout bij het lezen van de Disk ID, deze is niet gevonden."},
    {IDS_OPSLAAN_VRAAG, "Alle bladen worden nu gesloten, wilt u de wijzigingen nu opslaan?"},
    {IDS_FILTER_OPEN,
     "*.k0? Vesk Color bestand(en)|*.k01|*.zv? Zwart/wit bestand(en)|*.zv1|Alle Vesk bestanden|*.zv1;*k01||"},
    {IDS_FILTER_SAVE_AS, "*.k0? bestand(en)|*.k01||"},
    {IDS_OMZETTEN,
     "Deze bladen zijn niet gemaakt voor Vesk Color!\n\nMoeten de bladen worden omgezet naar bladen voor Vesk "
     "Color?\nDe originele bladen blijven bewaard.\n\nDoorgaan met het openen en omzetten van de bladen?"},
    {IDS_OPGESLAGEN, "Alle bladen zijn opgeslagen."},
    {IDS_NIET_VERWISSELD, "De bladen konden niet worden verwisseld: %1 is niet te hernoemen of bestaat al."},
    {IDS_IR_NIET_OPGESLAGEN, "De infraroodcodes konden niet worden opgeslagen in %1."},
};

CString text(unsigned id) { return vesk::LoadString(id); }

CString withArg(unsigned id, const CString& arg) { return vesk::FormatString(text(id), arg); }

// The name of a file as it is on disk: the stored name's folder with the
// entry that matches its name without regard to case. Nullopt when none.
std::optional<CString> existingFile(const CString& stored)
{
    if (!vesk::FileExists(stored))
        return std::nullopt;
    auto resolved = vesk::ResolvePath(stored);
    if (!resolved)
        return std::nullopt;
    // Only the name part comes from the disk: stored "set/dier.K01" with DIER.k01 in that folder
    // gives "set/DIER.k01".
    const std::string& s = stored.str();
    const std::size_t sep = s.find_last_of("/\\:");
    const std::string folder = sep == std::string::npos ? std::string() : s.substr(0, sep + 1);
    return CString(folder) + vesk::ToStoredPath(resolved->filename());
}

// Compares as text first, then by resolved absolute path, so two spellings of one file count as
// the same. A name that cannot be resolved equals only its own text.
bool sameFile(const CString& a, const CString& b)
{
    if (a == b)
        return true;
    auto ra = vesk::ResolvePath(a);
    auto rb = vesk::ResolvePath(b);
    if (!ra || !rb)
        return false;
    std::error_code ec;
    return fs::weakly_canonical(fs::absolute(*ra, ec), ec) == fs::weakly_canonical(fs::absolute(*rb, ec), ec);
}

// A set that was never saved is recognised only by this placeholder as its base name; saving then
// asks for a real name, and swapping is refused.
bool isNieuw(const CString& base) { return base == text(IDS_NIEUW_SET); }

}  // namespace

// The rename goes through a replaceable function, so that SwapBladen's undo steps can be run with
// a rename that fails.
SheetSet::SheetSet(SheetSetHost& host)
    : m_renameFile([](const CString& from, const CString& to) { return vesk::RenameFile(from, to); }), host_(host)
{
    vesk::RegisterStringTable(kSheetSetStrings);
}

// Asked for at each use and not stored, so that a SheetApp installed later is the one used.
SheetApp& SheetSet::app() const { return sheetApp(); }
const CString& SheetSet::BaseName() const { return app().m_strBaseName; }
int SheetSet::Count() const { return app().m_nAantalBladen; }

// Falls back to the standard name when no file matches, so the result can also name a file still
// to be made.
CString SheetSet::ExistingSheetFile(const CString& base, int n)
{
    const CString name = SheetSetNames::SheetFile(base, n);
    return existingFile(name).value_or(name);
}

// --- commands ---------------------------------------------------------------------

bool SheetSet::IsCommandEnabled(unsigned id) const
{
    const int n = Count();
    // The listed ids depend only on the number of open sheets: 57601 and 57616 to 57619 need none,
    // 32816 needs at least two. Ids not listed are enabled.
    switch (id) {
    case 57600:
        return n == 0 || n < kMaxBladen;
    case 57601:
    case 57616:
    case 57617:
    case 57618:
    case 57619:
        return n == 0;
    case 32815:
        return n < kMaxBladen;
    case 32816:
        return n > 1;
    default:
        return true;
    }
}

// Puts the shared state back to that of an editor without sheets. The sheet count and base name
// are left alone: closeBladen clears those itself, and OnFileOpen still offers the base name in
// its dialog after this call.
void SheetSet::ResetBladenState()
{
    SheetApp& a = app();
    host_.ResetWorkingState();
    a.m_bShowAll = host_.ShowAllChecked();
    a.m_nBlissCount = 0;
    a.m_nSymbolCount = 0;
    a.m_nPictureCount = 0;
    a.m_nHighestBliss = 0;
    // The type-10 places of the set that went are free again.
    for (int v = 0; v < SheetApp::kPlaceCount; ++v)
        a.MarkPlace(v, false);
    a.m_strLastReadText.Empty();
    a.m_bConversionReported = false;
    a.m_nWriteVersion = SheetApp::kCurrentFileVersion;
    status({});
}

void SheetSet::OnFileNew()
{
    if (Count() == 0)
        ResetBladenState();
    // Checked again here, although the menu greys the command, because SetAantalBladen calls this
    // directly.
    if (Count() >= kMaxBladen)
        return;
    status(text(IDS_STATUS_NIEUW));
    if (!host_.NewSheet())
        return;
    ++host_.ShownSheets();
    // The count is not raised in this method; it must already include the new sheet once NewSheet
    // has returned true.
    if (Count() == 1)
        host_.SetFirstSelection("1");
    if (host_.SideBySide())
        host_.TileFrames();
}

void SheetSet::OnFileOpen()
{
    // Reached only with no sheet open: the reset would zero an open set's counts.
    if (Count() > 0)
        return;
    ResetBladenState();
    app().m_nDiskState = 0;
    vesk::CFileDialog dlg(TRUE, nullptr, BaseName().c_str(), vesk::OFN_FILEMUSTEXIST | vesk::OFN_HIDEREADONLY,
                          text(IDS_FILTER_OPEN).c_str());
    const CString folder = host_.DialogFolder();
    if (!folder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != vesk::IDOK)
        return;
    OpenBladen(dlg.GetPathName());
}

// The list stores names without extension, as AddToRecentFileList adds them; ReadBladen finds the
// numbered files from that.
bool SheetSet::OnOpenRecentFile(const CString& entry)
{
    if (Count() > 0)
        return false;
    ResetBladenState();
    return OpenBladen(entry);
}

void SheetSet::OnAantalBladen()
{
    // No answer from the dialog leaves the set as it is.
    if (auto n = host_.AskSheetCount(Count()))
        SetAantalBladen(*n);
}

void SheetSet::OnBladenVerwisselen()
{
    // Swapping renames files on disk, and a set without a name has none yet.
    if (isNieuw(BaseName())) {
        vesk::AfxMessageBox(text(IDS_EERST_OPSLAAN), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return;
    }
    if (auto ab = host_.AskSwap(Count()))
        SwapBladen(ab->first, ab->second);
}

void SheetSet::OnOpenBibliotheekBlad()
{
    if (Count() >= kMaxBladen)
        return;
    vesk::CFileDialog dlg(TRUE, nullptr, "*.zvl", 0, text(IDS_FILTER_BIB).c_str());
    dlg.m_ofn.lpstrTitle = text(IDS_OPEN_BIBLIOTHEEK);
    const CString folder = host_.LibraryFolder();
    if (!folder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != vesk::IDOK)
        return;
    const CString path = dlg.GetPathName();
    // The dialog starts with the pattern as its file name, so confirming it unchanged can return
    // the pattern itself, which is no sheet.
    if (path.IsEmpty() || SheetSetNames::StripFolder(path) == "*.zvl" || !vesk::FileExists(path))
        return;
    AddLibrarySheet(path);
}

// --- open ----------------------------------------------------------------------------

bool SheetSet::OpenBladen(const CString& baseName)
{
    // Stored as given; ReadBladen cuts the extension off, so the path of any one sheet opens the
    // whole set.
    app().m_strBaseName = baseName;
    return OpenBladen();
}

bool SheetSet::OpenBladen()
{
    // The lock comes first: a set another editor holds is not read at all.
    const CString base = SheetSetNames::StripExtension(app().m_strBaseName);
    // A floppy is in one machine at a time, and a set spanning disks has no
    // one place for a lock.
    if (!base.IsEmpty() && !vesk::IsOnDrive(base, 'A')) {
        const SetLock::Taken taken = lock_.Take(base);
        if (taken == SetLock::Taken::Refused) {
            app().m_strBaseName = base;
            return false;
        }
        // The set opens without a lock, so lock_ must not go on holding one from before.
        if (taken == SetLock::Taken::Unguarded)
            lock_.Release();
    }
    bool converted = false;
    // A failure part-way closes the sheets already read too: a set is open as a whole or not at
    // all.
    if (!ReadBladen(converted)) {
        host_.CloseAllSheets();
        app().m_nAantalBladen = 0;
        host_.ShownSheets() = 0;
        lock_.Release();
        // The general message is left out when the file version is above the current one, when the
        // conversion question has been put, or when a disk step ended the reading after its own
        // message or prompt.
        if (app().m_nFileVersion <= SheetApp::kCurrentFileVersion && !converted && !userStopped_) {
            status(text(IDS_FOUT_LEZEN));
            vesk::AfxMessageBox(text(IDS_SET_GEEN_BLAD_INFO));
        }
        return false;
    }
    // No sheet of that name: no set is open to guard.
    if (Count() == 0)
        lock_.Release();
    // The result does not change the answer: if the conversion is refused, the sheets stay open
    // under the placeholder name.
    if (converted)
        ConvertBladen();
    host_.CheckSheetsAfterOpen();
    status({});
    setFirstSelectionAfterOpen();
    if (host_.SideBySide())
        host_.TileFrames();
    return true;
}

void SheetSet::setFirstSelectionAfterOpen()
{
    // With all sheets shown the selection is the number of shown sheets, so "5" for five of them;
    // otherwise only the first sheet is visible and "1" is selected.
    host_.SetFirstSelection(app().m_bShowAll ? CString::Format("%d", host_.ShownSheets()) : CString("1"));
}

bool SheetSet::openSheetFile(const CString& path, int index)
{
    SheetApp& a = app();
    const bool visible = index == 0 || a.m_bShowAll;
    // Set to true before each open, so that false afterwards belongs to this sheet and not to an
    // earlier one.
    a.m_bLoadSucceeded = true;
    // Tells AddToRecentFileList that a load is running, so that a sheet whose load failed is kept
    // out of the recent files.
    readingSheet_ = true;
    CVeskDoc* doc = host_.OpenSheet(path, visible);
    readingSheet_ = false;
    if (doc && visible)
        ++host_.ShownSheets();
    // A document can come back although its content failed to load, so both are tested.
    return doc && a.m_bLoadSucceeded;
}

// Reads the record of the disk in the drive: the disk's digit, a letter for its number of sheets
// and '*' when another disk follows. "1C*" is disk 1 with 'C' - 'A' = 2 sheets and a next disk.
// Each failure that shows a message also sets userStopped_, which keeps OpenBladen from adding its
// own.
bool SheetSet::readIdRecord(const CString& idFile, int& sheetsLeft, bool& more, bool first)
{
    SheetApp& a = app();
    // Read only: a write-protected disk is read like any other.
    auto resolved = vesk::ResolvePath(idFile);
    std::ifstream in;
    if (resolved)
        in.open(*resolved, std::ios::binary);
    if (!in) {
        if (first && !vesk::FileExists(idFile)) {
            // No record on the first disk: the set is read as from a folder.
            a.m_nDiskState = 3;
            return true;
        }
        vesk::AfxMessageBox(text(IDS_GEEN_DISK_ID));
        userStopped_ = true;
        return false;
    }
    char rec[10] = {};
    in.read(rec, sizeof rec);
    // Three bytes are the least that hold all fields, and a letter below 'A' would give a negative
    // number of sheets.
    if (in.gcount() < 3 || rec[1] < 'A') {
        vesk::AfxMessageBox(text(IDS_GEEN_DISK_ID));
        userStopped_ = true;
        return false;
    }
    // Disks must come in order, because the sheet numbers run on from one disk to the next.
    if (rec[0] != a.m_cExpectedDisk) {
        vesk::AfxMessageBox(CString::Format(text(IDS_VERKEERDE_DISK).c_str(), rec[0] - '0', a.m_cExpectedDisk - '0'));
        userStopped_ = true;
        return false;
    }
    sheetsLeft = rec[1] - 'A';
    more = rec[2] == '*';
    return true;
}

// Does nothing while the present disk still has sheets to read. Otherwise it asks for the next one
// and reads its record, until a disk with sheets is found, the last disk is used up (Done) or the
// user or a bad record ends it (Stop).
SheetSet::Floppy SheetSet::nextDisk(const CString& idFile, int& sheetsLeft, bool& more)
{
    SheetApp& a = app();
    // A disk that holds no sheet (the first sheet did not fit) is passed by.
    while (sheetsLeft <= 0) {
        if (!more)
            return Floppy::Done;
        // The expected digit goes up before the prompt, since both the prompt and the check in
        // readIdRecord use it: after '1' the user is asked for disk 2.
        ++a.m_cExpectedDisk;
        const CString prompt = CString::Format(text(IDS_VOLGENDE_DISK).c_str(), a.m_cExpectedDisk - '0');
        if (vesk::AfxMessageBox(prompt, vesk::MB_OKCANCEL) != vesk::IDOK) {
            userStopped_ = true;
            return Floppy::Stop;
        }
        if (!readIdRecord(idFile, sheetsLeft, more, false))
            return Floppy::Stop;
    }
    return Floppy::Next;
}

// Reads the sheets in order into the host. True means the set ended normally, which includes
// finding no sheet at all, so OpenBladen looks at the count as well. converted becomes true as
// soon as the conversion question is put, also when the user declines.
bool SheetSet::ReadBladen(bool& converted)
{
    SheetApp& a = app();
    a.m_nDiskState = 0;
    userStopped_ = false;
    const CString base = SheetSetNames::StripExtension(a.m_strBaseName);
    a.m_strBaseName = base;
    if (base.IsEmpty())
        return false;
    const CString idFile = SheetSetNames::IdFile(base);
    const bool floppy = vesk::IsOnDrive(base, 'A');
    int sheetsLeft = 0;
    bool more = false;

    for (int i = 0; i < kMaxBladen; ++i) {
        status(CString::Format(text(IDS_GELEZEN).c_str(), i));
        if (floppy) {
            // State 0 occurs only on the first pass; afterwards it is 1 for a set with disk
            // records or 3 for one without.
            if (a.m_nDiskState == 0) {
                a.m_nDiskState = 1;
                a.m_cExpectedDisk = '1';
                more = false;
                if (!readIdRecord(idFile, sheetsLeft, more, true))
                    return false;
            } else if (a.m_nDiskState == 1) {
                // With 2 sheets on the disk, the second pass lowers this to 1 and reads sheet 2;
                // the third lowers it to 0, and nextDisk asks for another disk or ends the set.
                --sheetsLeft;  // the sheet just read
            }
            if (a.m_nDiskState == 1) {
                const Floppy f = nextDisk(idFile, sheetsLeft, more);
                if (f == Floppy::Done)
                    return true;
                if (f == Floppy::Stop)
                    return false;
            }
        }
        const CString current = SheetSetNames::SheetFile(base, i + 1);
        std::optional<CString> oldName;
        // Old names are numbered from the count of sheets read so far, which starts at 0, and
        // exist only below kMaxOldBladen.
        if (a.m_nAantalBladen < kMaxOldBladen)
            oldName = SheetSetNames::OldSheetFile(base, a.m_nAantalBladen);

        // A current file wins over an old one of the same position, so old files kept beside a
        // converted set are not converted again.
        if (auto found = existingFile(current)) {
            if (!openSheetFile(*found, i))
                return false;
        } else if (auto old = oldName ? existingFile(*oldName) : std::nullopt) {
            // Asked at the first old sheet only; the answer holds for the rest of the set.
            if (!converted) {
                converted = true;
                const int answer = vesk::AfxMessageBox(text(IDS_OMZETTEN),
                                                       vesk::MB_YESNO | vesk::MB_ICONSTOP | vesk::MB_DEFBUTTON2);
                if (answer != vesk::IDYES)
                    return false;
            }
            if (!openSheetFile(*old, i))
                return false;
        } else {
            // A disk whose record counts more sheets than it holds is broken:
            // stopping here would show a shorter set as if it were whole.
            return !(floppy && a.m_nDiskState == 1 && sheetsLeft > 0);
        }
        // Raised only after the sheet has loaded, since the next old file name is derived from it.
        ++a.m_nAantalBladen;
    }
    return true;
}

// --- save -----------------------------------------------------------------------------

bool SheetSet::CheckReadOnly(const CString& baseName)
{
    // Looks at as many numbers as there are open sheets, because those are the files a save would
    // write. Files that do not exist yet pass.
    for (int n = 1; n <= Count(); ++n) {
        const CString f = ExistingSheetFile(baseName, n);
        if (vesk::FileExists(f) && vesk::IsReadOnly(f)) {
            vesk::AfxMessageBox(text(IDS_ALLEEN_LEZEN), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

bool SheetSet::AnyBladModified() const
{
    for (CVeskDoc* d : host_.Sheets())
        if (d->IsModified())
            return true;
    return false;
}

// Deletes the set's sheet files numbered from "from" up to the maximum. True means none is left in
// the way, also when there were none; callers must not write under the base after false.
bool SheetSet::clearTarget(const CString& base, int from)
{
    std::vector<CString> found;
    // Goes on past missing numbers, so files behind a gap are found too.
    for (int n = from; n <= kMaxBladen; ++n)
        if (auto f = existingFile(SheetSetNames::SheetFile(base, n)))
            found.push_back(*f);
    if (found.empty())
        return true;
    // Asked once, before anything is deleted: Cancel keeps every file.
    if (vesk::AfxMessageBox(withArg(IDS_REEDS_AANWEZIG, base), vesk::MB_OKCANCEL) != vesk::IDOK)
        return false;
    for (const CString& f : found)
        if (!vesk::RemoveFile(f)) {
            vesk::AfxMessageBox(text(IDS_ALLEEN_LEZEN), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
            return false;
        }
    return true;
}

namespace {

// Every sheet takes its name under base, keeping the case of a file that is
// already there so that no second file differing only in case is made.
void nameSheets(SheetSetHost& host, const CString& base)
{
    // sheetNumber counts from 0 and file numbers from 1.
    for (CVeskDoc* d : host.Sheets()) {
        d->SetBladPath(base);
        d->SetPathName(SheetSet::ExistingSheetFile(base, d->m_blad.sheetNumber + 1));
    }
}

}  // namespace

// Writes sheets read from old files under the current names and leaves the old files where they
// are. The version is set to the current one first, so what follows treats the set as a current
// one.
bool SheetSet::ConvertBladen()
{
    SheetApp& a = app();
    a.m_nFileVersion = SheetApp::kCurrentFileVersion;
    a.m_nDiskState = 0;
    const CString base = a.m_strBaseName;
    if (!CheckReadOnly(base) || !clearTarget(base, 1)) {
        // The sheets stay open but carry no name yet: saving them must ask
        // where, not write over the old files.
        a.m_strBaseName = text(IDS_NIEUW_SET);
        nameSheets(host_, a.m_strBaseName);
        // The sheets no longer belong to the name that was locked, so other editors may have it.
        lock_.Release();
        return false;
    }
    nameSheets(host_, base);
    const bool ok = SaveBladen();
    host_.RepaintMainWindow();
    return ok;
}

bool SheetSet::SaveBladen()
{
    SheetApp& a = app();
    a.m_nDiskState = 0;
    // SaveBladenAs stores the chosen name and then calls this method again, which takes the path
    // below because the placeholder is gone.
    if (isNieuw(a.m_strBaseName)) {
        const bool ok = SaveBladenAs();
        status({});
        return ok;
    }
    if (!CheckReadOnly(a.m_strBaseName))
        return false;
    bool ok = true;
    if (AnyBladModified())
        ok = saveAllSynced();
    // The user sees that "Opslaan" did its work, also when nothing had changed.
    status(ok ? text(IDS_OPGESLAGEN) : CString());
    return ok;
}

bool SheetSet::saveAllSynced()
{
    // The lock may have been lost since the set was opened; the check comes before any file is
    // touched.
    if (!lock_.CheckBeforeSave())
        return false;
    // Remembered before the save, because afterwards the modified flags no longer tell which
    // sheets were written.
    std::vector<CVeskDoc*> changed;
    for (CVeskDoc* d : host_.Sheets())
        if (d->IsModified())
            changed.push_back(d);
    // Each sheet is synced before it replaces its file; the folder, which
    // holds the renames, is synced once for the whole set, before the save
    // counts as done.
    vesk::FolderSyncBatch batch;
    bool ok = host_.SaveAllSheets();
    // Runs also when SaveAllSheets failed, so that the sheets that did get written are made
    // durable.
    if (const int e = batch.Commit()) {
        // The new files may not outlast a power cut: they count as unsaved.
        for (CVeskDoc* d : changed)
            d->SetModifiedFlag(TRUE);
        // One message for the whole set, given through the first changed sheet.
        if (!changed.empty()) {
            const CString path = changed.front()->GetPathName();
            const vesk::CFileException fe = vesk::CFileException::FromErrno(e, path);
            changed.front()->ReportSaveLoadException(path.c_str(), &fe, TRUE, 0);
        }
        ok = false;
    }
    return ok;
}

bool SheetSet::SaveBladenAs()
{
    app().m_nDiskState = 0;
    vesk::CFileDialog dlg(FALSE, nullptr, "", vesk::OFN_HIDEREADONLY, text(IDS_FILTER_SAVE_AS).c_str());
    const CString folder = host_.DialogFolder();
    if (!folder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != vesk::IDOK)
        return false;
    return SaveBladenAs(dlg.GetPathName());
}

// Moves the open set to a new base name. The order matters: read-only check, new lock, clearing
// the target, change of lock, copying the infrared file, and only then the new names and the save.
// Up to the change of lock, each refusal returns with the set still under its old name and lock.
bool SheetSet::SaveBladenAs(const CString& chosenPath)
{
    SheetApp& a = app();
    a.m_nDiskState = 0;
    const CString newBase = SheetSetNames::StripExtension(chosenPath);
    if (newBase.IsEmpty() || !CheckReadOnly(newBase))
        return false;
    const CString oldBase = a.m_strBaseName;
    // Compared through the file of sheet 1, so that another spelling of the same path is seen as
    // the same set and its files are not deleted before the save.
    const bool same = !oldBase.IsEmpty() && sameFile(SheetSetNames::SheetFile(oldBase, 1),
                                                     SheetSetNames::SheetFile(newBase, 1));
    // The set under its new name is held before any file of that name is
    // touched; the old name's lock goes once the new one is held.
    SetLock newLock;
    if (!same) {
        const SetLock::Taken taken = newLock.Take(newBase);
        if (taken == SetLock::Taken::Refused)
            return false;
    }
    // The set's own files are written over, not deleted first: a failed save
    // must leave them.
    if (!same && !clearTarget(newBase, 1))
        return false;
    // From here lock_ guards the new name; until now newLock was local, so an early return left
    // lock_ on the old set.
    if (!same)
        lock_ = std::move(newLock);
    if (!same && !oldBase.IsEmpty()) {
        // The sheets are saved even so; the user hears that the codes did not come along.
        if (auto ir = existingFile(SheetSetNames::IrFile(oldBase)); ir && !CopyFileBytes(*ir, SheetSetNames::IrFile(newBase)))
            vesk::AfxMessageBox(withArg(IDS_IR_NIET_OPGESLAGEN, SheetSetNames::IrFile(newBase)),
                                vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
    }
    // Must come after the infrared copy, which needs the old name, and before SaveBladen, which
    // saves under this one.
    a.m_strBaseName = newBase;
    nameSheets(host_, newBase);
    const bool ok = SaveBladen();
    // Numbers beyond the set are not part of it any more.
    if (ok && same)
        clearTarget(newBase, Count() + 1);
    host_.RepaintMainWindow();
    return ok;
}

// The source is read completely before the target is written, so a source that cannot be read
// leaves an existing target as it was.
bool SheetSet::CopyFileBytes(const CString& from, const CString& to)
{
    auto src = vesk::ResolvePath(from);
    auto dst = vesk::ResolvePath(to);
    if (!src || !dst)
        return false;
    auto bytes = vesk::ReadWholeFile(*src);
    if (!bytes)
        return false;
    return static_cast<bool>(vesk::WriteFileAtomic(*dst, *bytes));
}

// --- close ---------------------------------------------------------------------------

bool SheetSet::CloseBladen() { return closeBladen(false); }

// Closes the set after offering to save it; false means it is still open. keepLock is for callers
// that go on to change the set's files and reopen it, so that no other editor can take the set in
// between.
bool SheetSet::closeBladen(bool keepLock)
{
    if (AnyBladModified()) {
        // Yes saves first, No drops the changes and Cancel stops the close.
        const int answer = vesk::AfxMessageBox(text(IDS_OPSLAAN_VRAAG), vesk::MB_YESNOCANCEL);
        // Cancel, or a save that did not succeed, keeps every sheet open.
        if (answer == vesk::IDCANCEL || (answer == vesk::IDYES && !SaveBladen())) {
            if (host_.ShowRememberedSheet())
                ++host_.ShownSheets();
            return false;
        }
    }
    SheetApp& a = app();
    host_.ForgetRememberedSheet();
    host_.CloseOtherDocuments();
    host_.CloseAllSheets();
    a.m_nAantalBladen = 0;
    host_.ShownSheets() = 0;
    a.m_strBaseName.Empty();
    host_.ClearSelections();
    ResetBladenState();
    if (!keepLock)
        lock_.Release();
    return true;
}

// --- number of sheets, swap, library sheet ----------------------------------------

void SheetSet::reopenAfterClose(const CString& base)
{
    // The lock kept over the close is this editor's: the reopen finds it so.
    OpenBladen(base);
}

// Brings the set to the wanted number of sheets, held within 1 and kMaxBladen. Growing adds new
// sheets one by one; shrinking deletes files, so the set is saved and closed before and read again
// after.
void SheetSet::SetAantalBladen(int count)
{
    if (count < 1)
        count = 1;
    if (count > kMaxBladen)
        count = kMaxBladen;
    while (Count() < count) {
        const int before = Count();
        OnFileNew();
        // OnFileNew can end without adding a sheet; without this test the loop would then never
        // finish.
        if (Count() == before)
            return;
    }
    // After growing, the count equals the wanted number and the method ends here; only shrinking
    // goes on.
    if (count >= Count())
        return;
    if (isNieuw(BaseName()) && !SaveBladenAs())
        return;
    // A copy, because closeBladen empties the stored name.
    const CString base = BaseName();
    if (!closeBladen(true))
        return;
    std::vector<CString> above;
    int first = 0;
    // Going from 5 to 3 sheets starts at 4 and runs to the maximum, so left-over files with higher
    // numbers go as well and cannot join the set later.
    for (int n = count + 1; n <= kMaxBladen; ++n)
        if (auto f = existingFile(SheetSetNames::SheetFile(base, n))) {
            // The lowest number found is the one named in the question.
            if (above.empty())
                first = n;
            above.push_back(*f);
        }
    if (!above.empty()) {
        if (vesk::AfxMessageBox(withArg(IDS_VERWIJDEREN, CString::Format("%d", first)), vesk::MB_OKCANCEL) !=
            vesk::IDOK) {
            // The files are untouched, so the set comes back with its old number of sheets.
            reopenAfterClose(base);
            return;
        }
        for (const CString& f : above)
            (void)vesk::RemoveFile(f);
    }
    reopenAfterClose(base);
}

// Exchanges two sheets by renaming their files in three steps through a temporary name, with the
// set closed meanwhile. For 1 and 2: file 1 becomes the temporary, file 2 becomes 1, the temporary
// becomes 2.
void SheetSet::SwapBladen(int a, int b)
{
    if (isNieuw(BaseName())) {
        vesk::AfxMessageBox(text(IDS_EERST_OPSLAAN), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return;
    }
    if (a == b || a < 1 || b < 1 || a > Count() || b > Count())
        return;
    const CString base = BaseName();
    if (!closeBladen(true))
        return;
    // Looked up after the close, whose save may just have written these files.
    const CString fileA = ExistingSheetFile(base, a);
    const CString fileB = ExistingSheetFile(base, b);
    const CString temp = SheetSetNames::SwapFile(base);
    auto RenameFile = [this](const CString& from, const CString& to) { return static_cast<bool>(m_renameFile(from, to)); };
    CString failed;
    // A left-over swap name may be the only copy of a sheet: it is never
    // overwritten, and each step that fails undoes the ones before it.
    if (!vesk::FileExists(fileA) || vesk::FileExists(temp) || !RenameFile(fileA, temp))
        failed = fileA;
    else if (!vesk::FileExists(fileB) || !RenameFile(fileB, fileA)) {
        // Only the first step was done, so moving the temporary back restores sheet a.
        failed = fileB;
        (void)RenameFile(temp, fileA);
    } else if (!RenameFile(temp, fileB)) {
        // The second sheet now stands under the first name and must go back first, which frees
        // that name for the temporary.
        failed = temp;
        (void)RenameFile(fileA, fileB);
        (void)RenameFile(temp, fileA);
    }
    // Reopened after success and failure alike, since the set was closed for the renames; the
    // message follows once the sheets are back.
    reopenAfterClose(base);
    if (!failed.IsEmpty())
        vesk::AfxMessageBox(withArg(IDS_NIET_VERWISSELD, failed), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
}

// Adds a library sheet to the open set, or starts a new unnamed set with it. On failure the
// document is closed again and a set started here loses its placeholder name, so the editor is as
// empty as before.
bool SheetSet::AddLibrarySheet(const CString& path)
{
    SheetApp& a = app();
    if (Count() >= kMaxBladen)
        return false;
    const bool startsSet = Count() == 0;
    if (startsSet) {
        ResetBladenState();
        // Like a new set: the first save asks for a name.
        a.m_strBaseName = text(IDS_NIEUW_SET);
    }
    a.m_bLoadSucceeded = true;
    CVeskDoc* doc = host_.OpenSheet(path, true);
    if (!doc || !a.m_bLoadSucceeded) {
        if (doc)
            host_.CloseSheet(doc);
        if (startsSet)
            a.m_strBaseName.Empty();
        return false;
    }
    ++a.m_nAantalBladen;
    // The sheet takes a name of the set in place of its library path, so that saving the set does
    // not write over the library file.
    nameSheets(host_, a.m_strBaseName);
    ++host_.ShownSheets();
    if (host_.SideBySide())
        host_.TileFrames();
    host_.CheckSheetsAfterOpen();
    status({});
    return true;
}

// --- recent files ------------------------------------------------------------------

void SheetSet::AddToRecentFileList(const CString& name)
{
    if (readingSheet_ && !app().m_bLoadSucceeded)
        return;
    // Only the file of the first sheet carries the marker, so a set enters the list once and not
    // once for each sheet. ".ZV1" marks it for versions before colours, ".K01" for later ones.
    const char* marker = app().m_nFileVersion < CVeskDoc::kFirstVersionWithColours ? ".ZV1" : ".K01";
    // The position must be above 0, so that a name stands before the marker.
    if (name.Upper().Find(marker) > 0)
        host_.AddToRecentFiles(SheetSetNames::StripExtension(name));
}
