/*
 * Checks device files on opening and then hands out their data in sections. Both open methods
 * first close the previous file, then set the kind, the size in units and the data position;
 * ReadSectionBytes reads on from there, and Rewind allows another pass. A refused file stays open
 * until Close or the next opening, so m_bValid decides, not IsOpen. SpeechFileHeader builds a
 * header in the layout OpenHeadedFile expects.
 */
#include "tools/CZavFile.h"

#include <cstring>

#include "platform/base/Endian.h"
#include "tools/CFileWv.h"

using vesk::CString;

namespace {

// Leaves the position at the end, so callers must rewind before reading.
std::uint64_t FileLength(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    long n = std::ftell(f);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

}  // namespace

CZavFile::~CZavFile() { Close(); }

void CZavFile::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    m_bValid = false;
}

bool CZavFile::OpenHeadedFile(const CString& path)
{
    Close();
    m_bUpdate = false;
    m_cKind = 0;
    m_nUnits = 0;
    file_ = std::fopen(ToNativePath(path).c_str(), "rb");
    if (!file_)
        return false;
    const std::uint64_t length = FileLength(file_);
    std::rewind(file_);
    std::uint8_t h[20] = {};
    if (length < 10 || std::fread(h, 1, 10, file_) != 10)
        return false;
    // Only a file that has neither of the two magic bytes is refused.
    if (h[0] != 0x98 && h[1] != 0x76)
        return false;
    if (h[2] > 2)
        return false;
    m_bUpdate = h[2] == 0;
    m_cKind = static_cast<char>(h[3]);
    if (h[4] != 0x12 || h[5] != 0x34 || h[6] != 0x67 || h[7] != 0x89)
        return false;
    std::uint64_t declared = 0;
    if (m_cKind == 'c' && !m_bUpdate) {
        if (length < 20 || std::fread(h + 10, 1, 10, file_) != 10)
            return false;
        std::memcpy(m_speechHeader, h + 8, 12);
        // Widened to 64 bits below, so that adding 4 cannot wrap: 100 KiB of speech declares 104 *
        // 1024 = 106496 bytes, or 416 units.
        m_nSpeechKib = vesk::LoadLe32(h + 16);
        m_nDataPos = 20;
        // The first 4 KiB, then the speech itself.
        declared = (std::uint64_t{m_nSpeechKib} + 4) * 1024;
    } else {
        const unsigned kib = h[8] | h[9] << 8;
        m_nDataPos = 10;
        declared = std::uint64_t{kib} * 1024;
    }
    m_nUnits = (declared + 255) / 256;
    // A file shorter than its header says would be sent padded with zeros:
    // it is not a valid file (only its last 256-byte unit may be partial).
    if (length - m_nDataPos + 255 < declared)
        return false;
    Rewind();
    m_bValid = true;
    return true;
}

bool CZavFile::OpenFirmwareFile(const CString& path, char deviceKind)
{
    Close();
    m_bUpdate = true;
    m_cKind = 0;
    file_ = std::fopen(ToNativePath(path).c_str(), "rb");
    if (!file_)
        return false;
    const std::uint64_t length = FileLength(file_);
    // Rounds the whole file, marker included, up to full KiB of four units each: 5000 bytes give 5
    // KiB, or 20 units.
    m_nUnits = (length + 1023) / 1024 * 4;
    std::rewind(file_);
    std::uint8_t marker[8] = {};
    if (std::fread(marker, 1, 8, file_) != 8)
        return false;
    const std::uint8_t expected[8] = {':', ')', '-', '>', static_cast<std::uint8_t>(deviceKind), 'e', 'H', '|'};
    if (std::memcmp(marker, expected, 8) != 0)
        return false;
    m_cKind = deviceKind;
    // Reading the marker has already left the file at this position, so no Rewind is needed.
    m_nDataPos = 8;
    m_bValid = true;
    return true;
}

void CZavFile::Rewind()
{
    if (file_)
        std::fseek(file_, static_cast<long>(m_nDataPos), SEEK_SET);
}

bool CZavFile::ReadSectionBytes(int n, std::vector<std::uint8_t>& out, bool serial)
{
    out.clear();
    // One byte can hold the length of a 256-byte section only as n - 1, so n must lie between 1
    // and 256 here.
    if (serial)
        out.push_back(static_cast<std::uint8_t>(n - 1));
    const std::size_t at = out.size();
    // The zeros are written first, so a short read leaves them as padding. The end of the data is
    // not reported; callers have to count units.
    out.resize(at + static_cast<std::size_t>(n), 0);
    if (file_)
        (void)std::fread(out.data() + at, 1, static_cast<std::size_t>(n), file_);
    return true;
}

std::vector<std::uint8_t> SpeechFileHeader(char kind, const std::uint8_t* cHeader12, std::uint32_t kib)
{
    std::vector<std::uint8_t> h = {0x98, 0x76, 1, static_cast<std::uint8_t>(kind), 0x12, 0x34, 0x67, 0x89};
    if (kind == 'c') {
        // Byte by byte: g++ 12 takes a range insert here for an overrun.
        for (int i = 0; i < 8; ++i)
            h.push_back(cHeader12[i]);
        // Low byte first, as LoadLe32 reads it back. Only 8 bytes of cHeader12 are used; the size
        // comes from kib, which makes 20 bytes in all.
        for (int i = 0; i < 4; ++i)
            h.push_back(static_cast<std::uint8_t>(kib >> (8 * i)));
    } else {
        h.push_back(static_cast<std::uint8_t>(kib));
        h.push_back(static_cast<std::uint8_t>(kib >> 8));
    }
    return h;
}
