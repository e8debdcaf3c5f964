/*
 * Gathers the code records of a transfer in one table. Write finds or assigns the slot of an id,
 * ReadData asks the catalogue for its record number and data file, and ReadToArray copies the
 * record to the slot's place. Slots fill from the front and are not released, so the first -1
 * marks the end of the used ones for both Write and Count.
 */
#include "infrared/CIr.h"

#include <algorithm>

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/Paths.h"

using vesk::CString;

CIr::CIr() : table_(kTableSize, 0xFF)
{
    // Unused slots and short records are sent as empty records (all 0xFF),
    // never as leftover memory.
    catalogue_.ReadFileMain();
    slots_.fill(-1);
}

// The file made by ArrayToFile goes away with the object, so its path must be used before then.
CIr::~CIr()
{
    dataFile_.Abort();
    if (!tempPath_.IsEmpty())
        (void)vesk::RemoveFile(tempPath_);
}

eIrError CIr::Write(int id, int* slot)
{
    // No id (-1) or a value no three positions make must not take a slot:
    // it would match the free-slot marker or send another cell's code.
    if (id < 0 || id > 0x00FFFFFF)
        return IrNotInLibrary;
    for (int i = 0; i < kSlots; ++i) {
        if (slots_[static_cast<size_t>(i)] == id) {
            *slot = i + 1;
            return IrSuccess;
        }
        if (slots_[static_cast<size_t>(i)] == -1) {
            *slot = i + 1;
            // Stored before the read: a second Write of an id whose read failed finds it here and
            // returns IrSuccess without reading again. The first result is the one that tells of a
            // failure.
            slots_[static_cast<size_t>(i)] = id;
            return ReadData(id, i + 1);
        }
    }
    return IrTableFull;
}

eIrError CIr::ReadData(int id, int slot)
{
    int code = 0;
    CString path;
    if (!catalogue_.GetCode(id, &code, &path))
        return IrNotInLibrary;
    return ReadToArray(code, path, slot);
}

eIrError CIr::ReadToArray(int code, const CString& dataFilePath, int slot)
{
    if (slot < 1 || slot > kSlots)
        return IrFileError;
    if (dataFilePath != openPath_ || !dataFile_.IsOpen()) {
        dataFile_.Abort();
        // Cleared before opening, so a failed open leaves no path that a later call could take for
        // the open file.
        openPath_.Empty();
        if (!dataFile_.Open(dataFilePath, vesk::CFile::modeRead | vesk::CFile::shareDenyWrite | vesk::CFile::typeBinary))
            return IrFileError;
        ++opens_;
        openPath_ = dataFilePath;
    }
    // Slots count from 1: slot 3 starts at byte 2048 of the table.
    std::uint8_t* record = table_.data() + static_cast<size_t>(slot - 1) * kRecordSize;
    try {
        const std::uint64_t offset = static_cast<std::uint64_t>(code) * kRecordSize;
        if (dataFile_.Seek(static_cast<std::int64_t>(offset), vesk::CFile::begin) != offset)
            return IrFileError;
        // A record cut off by the end of the file keeps 0xFF in its tail, and one with no bytes at
        // all comes out as IrRecordEmpty.
        std::fill(record, record + kRecordSize, 0xFF);
        dataFile_.Read(record, kRecordSize);
    } catch (const vesk::CFileException&) {
        return IrFileError;
    }
    return std::all_of(record, record + kRecordSize, [](std::uint8_t b) { return b == 0xFF; }) ? IrRecordEmpty : IrSuccess;
}

int CIr::Count() const
{
    for (int i = 0; i < kSlots; ++i)
        if (slots_[static_cast<size_t>(i)] == -1)
            return i;
    return kSlots;
}

void CIr::Copy(std::uint8_t* destination) const { std::copy(table_.begin(), table_.end(), destination); }

CString CIr::ArrayToFile()
{
    // Written beside and renamed over: a link planted under the name is
    // replaced, never followed.
    const CString path = vesk::ToStoredPath(vesk::TempFolder() / "zavtemp.ir");
    vesk::CAtomicSaveFile file;
    if (!file.Open(path, vesk::CFile::modeWrite | vesk::CFile::typeBinary)) {
        tempPath_.Empty();
        return CString();
    }
    try {
        file.Write(table_.data(), static_cast<unsigned>(table_.size()));
        file.Close();
    } catch (const vesk::CFileException&) {
        file.Abort();
        tempPath_.Empty();
        return CString();
    }
    // Remembered only after Close has succeeded, so after a failed save the destructor has nothing
    // to delete.
    tempPath_ = path;
    return path;
}
