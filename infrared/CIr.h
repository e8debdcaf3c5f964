#pragma once
// CIr: the infrared code table of one transfer. Each distinct code id gets a
// slot (1..128) and its 1024-byte code record from the library's data file;
// the whole table (128 records, unused ones all 0xFF) goes to the device.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "infrared/CDataIr.h"
#include "platform/base/CString.h"
#include "platform/base/File.h"

enum eIrError {
    IrSuccess = 0,
    IrNotInLibrary = 1,
    IrFileError = 2,
    IrRecordEmpty = 3,
    IrTableFull = 4,
};

class CIr {
public:
    static constexpr int kSlots = 128;
    static constexpr int kRecordSize = 1024;
    static constexpr int kTableSize = kSlots * kRecordSize;  // 0x20000

    CIr();
    ~CIr();
    CIr(const CIr&) = delete;
    CIr& operator=(const CIr&) = delete;

    // The slot of an id, reading its record when the id is new. The id keeps
    // its slot whatever the read gave.
    eIrError Write(int id, int* slot);
    int Count() const;
    void Copy(std::uint8_t* destination) const;
    // Writes the table to "zavtemp.ir" in the temporary folder; the path, or
    // empty when it could not be written.
    vesk::CString ArrayToFile();

    const std::uint8_t* Table() const { return table_.data(); }
    // How often a data file was opened (one data file stays open between codes).
    int DataFileOpens() const { return opens_; }

protected:
    eIrError ReadData(int id, int slot);
    eIrError ReadToArray(int code, const vesk::CString& dataFilePath, int slot);

private:
    CDataIr catalogue_;
    vesk::CFile dataFile_;
    vesk::CString openPath_;
    vesk::CString tempPath_;
    std::vector<std::uint8_t> table_;
    std::array<std::int32_t, kSlots> slots_;
    int opens_ = 0;
};
