#pragma once
// The transfer side of Parvex: finds the device on USB or on the serial port,
// identifies its kind, reads one memory area into a buffer or writes a buffer
// into it, and runs the read and write flows of the main dialog.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "tools/CToolLink.h"
#include "tools/CWordListImage.h"

class CParvexLink : public CToolLink {
public:
    using CToolLink::CToolLink;

    // 0 connected, -3 failed.
    int ConnectDevice(bool show);
    int ReadFileFromDevice(int fileType, std::uint8_t* buffer);
    int WriteFileToDevice(int fileType, std::uint8_t* buffer);

    // The number of entries or pages written to the file, or a negative result.
    // The file is written only after the device's area was read whole; its
    // old content stays in the backup.
    int ReadListFromDevice(int fileType, const vesk::CString& path);
    // The number of entries sent, or a negative result; nothing is sent when
    // the image cannot be built.
    int WriteListToDevice(int fileType, const vesk::CString& ownPath, const vesk::CString& standardPath);

    // Entries the last write left out because the device's list was full.
    int m_nSurplus = 0;

private:
    int BlockLength() const;
};
