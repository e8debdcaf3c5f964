#pragma once
// The device files Tramlo sends and writes: headed files (".zavdsk" update
// images and ".zavsp" speech) and firmware files (".binzav"). A file is
// checked when it is opened; a transfer reads its data from the remembered
// data position on, in 256-byte units.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/base/CString.h"

class CZavFile {
public:
    CZavFile() = default;
    ~CZavFile();
    CZavFile(const CZavFile&) = delete;
    CZavFile& operator=(const CZavFile&) = delete;

    // Each gives the file's validity (m_bValid).
    bool OpenHeadedFile(const vesk::CString& path);
    bool OpenFirmwareFile(const vesk::CString& path, char deviceKind);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // Back to the first data byte.
    void Rewind();
    // The next n data bytes, 0 after the end of the file. On the serial link
    // a length byte n - 1 comes first.
    bool ReadSectionBytes(int n, std::vector<std::uint8_t>& out, bool serial);

    bool m_bValid = false;
    bool m_bUpdate = false;        // content 0: an update image
    char m_cKind = 0;              // the device kind the file is for
    std::uint64_t m_nUnits = 0;    // size in 256-byte units
    std::uint64_t m_nDataPos = 0;
    // A 'c' speech file: the two values of the device's speech header and
    // the speech size in KiB, as they stand in the file (12 bytes).
    std::uint8_t m_speechHeader[12] = {};
    std::uint32_t m_nSpeechKib = 0;

private:
    std::FILE* file_ = nullptr;
};

// The ".zavsp" header of a speech file read from the device (content 1).
std::vector<std::uint8_t> SpeechFileHeader(char kind, const std::uint8_t* cHeader12, std::uint32_t kib);
