// Saving one sheet, spanning floppy disks on the removable drive.
#include <array>

#include "editor/document/CVeskDoc.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SaveMedium.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetPaths.h"
#include "platform/base/DiskSync.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"

using vesk::BOOL;
using vesk::UINT;
using vesk::CString;

namespace {

using IdRecord = std::array<unsigned char, 10>;
// Byte 1 counts the sheet files on the disk from 'A'; byte 2 says whether the
// set goes on on another disk.
constexpr int kCountByte = 1;
constexpr int kContinuedByte = 2;

// The identification file is written in place, a byte at a time as sheets
// are added; it is synced once, with the folder, when the disk is done.
void syncIdAtEnd(const CString& path)
{
    if (vesk::FolderSyncBatch* batch = vesk::FolderSyncBatch::Current())
        if (auto native = vesk::ResolvePath(path))
            batch->SyncAtEnd(*native);
}

bool writeId(const CString& path, const IdRecord& record)
{
    vesk::CFileException fe;
    auto file = saveMedium().OpenInPlace(path, vesk::CFile::modeCreate | vesk::CFile::modeReadWrite, &fe);
    if (!file)
        return false;
    try {
        file->Write(record.data(), static_cast<unsigned>(record.size()));
        file->Close();
    } catch (const vesk::CFileException&) {
        file->Abort();
        return false;
    }
    syncIdAtEnd(path);
    return true;
}

// Read-modify-write of one byte of the identification record.
bool updateId(const CString& path, int index, unsigned char (*change)(unsigned char))
{
    vesk::CFileException fe;
    auto file = saveMedium().OpenInPlace(path, vesk::CFile::modeReadWrite | vesk::CFile::modeNoTruncate, &fe);
    if (!file)
        return false;
    try {
        IdRecord record{};
        if (file->Read(record.data(), static_cast<unsigned>(record.size())) != record.size()) {
            file->Abort();
            return false;
        }
        record[static_cast<std::size_t>(index)] = change(record[static_cast<std::size_t>(index)]);
        file->SeekToBegin();
        file->Write(record.data(), static_cast<unsigned>(record.size()));
        file->Close();
    } catch (const vesk::CFileException&) {
        file->Abort();
        return false;
    }
    syncIdAtEnd(path);
    return true;
}

IdRecord newRecord(char disk, char count) { return IdRecord{static_cast<unsigned char>(disk), static_cast<unsigned char>(count), ' ', 0}; }

void removeIfThere(const CString& path)
{
    if (saveMedium().Exists(path))
        (void)saveMedium().Remove(path);
}

bool protectedDisk()
{
    vesk::AfxMessageBox(IDS_FLOPPY_BEVEILIGD, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

bool CVeskDoc::ClearFloppy(const CString& base)
{
    // Every sheet number a set can have, so no file of an older, longer set of
    // the same name stays on the disk.
    for (int n = 1; n <= SheetApp::kMaxBladen; ++n) {
        const CString name = BladFileName(base, n);
        if (saveMedium().Exists(name) && !saveMedium().Remove(name).ok())
            return protectedDisk();
    }
    const CString id = IdFileName(base);
    if (saveMedium().Exists(id) && !saveMedium().Remove(id).ok())
        return protectedDisk();
    return true;
}

BOOL CVeskDoc::SaveModified()
{
    SheetApp& app = sheetApp();
    const CString path = GetPathName();
    const CString base = StripExtension(path);
    const CString id = IdFileName(base);
    app.m_strStatusText = CString::Format(vesk::LoadString(IDS_BEWAAR_BLAD).c_str(), m_blad.sheetNumber + 1);
    if (app.m_showStatusText)
        app.m_showStatusText(app.m_strStatusText);
    // The set is another editor's now: nothing of it is written (the save
    // that started this has told the user).
    const bool writes = vesk::IsOnDrive(path, 'A') || IsModified();
    if (writes && app.m_mayWriteSet && !app.m_mayWriteSet())
        return FALSE;

    if (!vesk::IsOnDrive(path, 'A')) {
        if (!IsModified())
            return true;
        return OnSaveDocument(path);
    }

    // On the removable drive every sheet is written, changed or not.
    if (app.m_nDiskState == 0) {
        if (vesk::AfxMessageBox(IDS_EERSTE_FLOPPY, vesk::MB_OKCANCEL) != vesk::IDOK)
            return false;
        if (!ClearFloppy(base))
            return false;
        app.m_nDiskState = 1;
        app.m_cExpectedDisk = '1';
        if (!writeId(id, newRecord(app.m_cExpectedDisk, 'A')))
            return protectedDisk();
    }
    if (OnSaveDocument(path)) {
        if (!updateId(id, kCountByte, [](unsigned char c) { return static_cast<unsigned char>(c + 1); }))
            return protectedDisk();
        return true;
    }

    removeIfThere(path);
    (void)updateId(id, kContinuedByte, [](unsigned char) { return static_cast<unsigned char>('*'); });
    if (app.m_nDiskState != 2)
        return false;

    // This disk is done: what it holds reaches it before it is taken out, or
    // the save stops here with the error.
    if (vesk::FolderSyncBatch* batch = vesk::FolderSyncBatch::Current()) {
        if (const int e = batch->Commit()) {
            const vesk::CFileException fe = vesk::CFileException::FromErrno(e, id);
            ReportSaveLoadException(id.c_str(), &fe, TRUE, 0);
            return false;
        }
    }
    ++app.m_cExpectedDisk;
    const CString prompt =
        CString::Format(vesk::LoadString(IDS_VOLGENDE_FLOPPY).c_str(), app.m_cExpectedDisk - '0');
    if (vesk::AfxMessageBox(prompt, vesk::MB_OKCANCEL) != vesk::IDOK)
        return false;
    app.m_nDiskState = 1;
    if (!ClearFloppy(base))
        return false;
    // 'B': the record counts the sheet about to be written.
    if (!writeId(id, newRecord(app.m_cExpectedDisk, 'B')))
        return protectedDisk();
    if (!OnSaveDocument(path)) {
        // The disk must not claim a sheet it does not hold.
        removeIfThere(path);
        (void)writeId(id, newRecord(app.m_cExpectedDisk, 'A'));
        vesk::AfxMessageBox(IDS_FLOPPY_VOL, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
