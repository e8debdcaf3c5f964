// Links: vesk_tools
// The word lists and device files of the transfer programs. The first byte
// chooses what the rest is:
//  0: a list or page image as Parvex reads it from the device (the device kind
//     and file type from the next two bytes; the bytes after them repeated over
//     the image). What it gives is written as Parvex writes it, and a list read
//     that way must go back into an image that reads as the same text;
//  1: a text file Parvex sends (own list, with or without a standard list),
//     made into an image that must read back;
//  2: a headed device file (update image or speech) as Tramlo opens and sends
//     it; a speech file is written again with the header Tramlo gives the
//     speech it reads, and must open with the same values;
//  3: a firmware file as Tramlo opens and sends it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "tools/CFileWv.h"
#include "tools/CWordListImage.h"
#include "tools/CZavFile.h"

using vesk::CString;

namespace {

constexpr char kKinds[] = {'C', 'V', 'c', 'd', 'x'};

CString Name(const std::filesystem::path& p) { return FromNativePath(p); }

// Each entry on a line of its own: no line break but the one after each entry.
bool OneEntryALine(const std::string& text, int count)
{
    int breaks = 0;
    for (size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos; at += 2, ++breaks)
        if (text.compare(at, 2, "\r\n") != 0)
            return false;
    return breaks == count;
}

void Image(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const char kind = kKinds[data[0] % sizeof(kKinds)];
    const int fileType = data[1] % 5;
    data += 2, size -= 2;
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0xFF);
    if (size > 0)
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = data[i % size];

    CWordListImage reader(kind);
    std::string text;
    const int count = fileType == kTypePagina ? reader.PagesToText(fileType, text, image.data())
                                              : reader.ImageToText(fileType, text, image.data());
    if (count <= 0)
        return;
    const auto file = fuzz::Scratch() / "lijst.txt";
    if (CFileWv::WriteWithBackup(Name(file), text) != 0)
        std::abort();
    // An entry that holds a line break of its own cannot come back as one line.
    if (fileType == kTypePagina || !OneEntryALine(text, count))
        return;
    // Sent back as it was read, the device gets the same list.
    CWordListImage writer(kind);
    std::vector<std::uint8_t> again(CWordListImage::kImageSize, 0xFF);
    if (writer.TextToImage(fileType, Name(file), CString(), again.data()) != count)
        std::abort();
    CWordListImage check(kind);
    std::string back;
    if (check.ImageToText(fileType, back, again.data()) != count || back != text)
        std::abort();
}

void Text(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const char kind = kKinds[data[0] % sizeof(kKinds)];
    const int fileType = data[1] % 5;
    const bool withStandard = data[1] & 0x80;
    data += 2, size -= 2;
    // The standard list is the first half, the own list the rest.
    const size_t split = withStandard ? size / 2 : 0;
    const auto own = fuzz::WriteScratch("eigen.txt", {data + split, size - split});
    const auto standard = fuzz::WriteScratch("standaard.txt", {data, split});
    CWordListImage writer(kind);
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0xFF);
    const int count = writer.TextToImage(fileType, Name(own), withStandard ? Name(standard) : CString(), image.data());
    if (count <= 0)
        return;
    CWordListImage reader(kind);
    std::string text;
    if (reader.ImageToText(fileType, text, image.data()) != count)
        std::abort();
}

void Headed(const uint8_t* data, size_t size)
{
    const auto file = fuzz::WriteScratch("bestand.zavsp", {data, size});
    CZavFile zav;
    if (!zav.OpenHeadedFile(Name(file)))
        return;
    std::vector<std::uint8_t> unit;
    std::string body;
    for (std::uint64_t i = 0; i < zav.m_nUnits && i < 64; ++i) {
        zav.ReadSectionBytes(256, unit, i % 2 == 0);
        if (i % 2 != 0)
            body.append(unit.begin(), unit.end());
    }
    if (zav.m_bUpdate)
        return;
    // Speech read from the device is written under the header Tramlo makes for it.
    zav.Rewind();
    const std::uint64_t bytes = std::min<std::uint64_t>(size - zav.m_nDataPos, 1 << 20);
    zav.ReadSectionBytes(static_cast<int>(bytes), unit, false);
    // The header holds the size in KiB: from the speech header on the wide device, else in 256-byte units.
    const auto kib = zav.m_cKind == 'c' ? zav.m_nSpeechKib : static_cast<std::uint32_t>(zav.m_nUnits / 4);
    std::vector<std::uint8_t> out = SpeechFileHeader(zav.m_cKind, zav.m_speechHeader, kib);
    out.insert(out.end(), unit.begin(), unit.end());
    const auto copy = fuzz::WriteScratch("kopie.zavsp", out);
    CZavFile again;
    if (!again.OpenHeadedFile(Name(copy)) || again.m_cKind != zav.m_cKind || again.m_nUnits != zav.m_nUnits ||
        again.m_nSpeechKib != zav.m_nSpeechKib || std::memcmp(again.m_speechHeader, zav.m_speechHeader, 12) != 0)
        std::abort();
}

void Firmware(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const char kind = kKinds[data[0] % sizeof(kKinds)];
    const auto file = fuzz::WriteScratch("firmware.binzav", {data + 1, size - 1});
    CZavFile zav;
    if (!zav.OpenFirmwareFile(Name(file), kind))
        return;
    std::vector<std::uint8_t> block;
    for (std::uint64_t i = 0; i < zav.m_nUnits && i < 64; i += 4)
        zav.ReadSectionBytes(1024, block, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    vesk::ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();
    switch (data[0] % 4) {
    case 0: Image(data + 1, size - 1); break;
    case 1: Text(data + 1, size - 1); break;
    case 2: Headed(data + 1, size - 1); break;
    default: Firmware(data + 1, size - 1); break;
    }
    return 0;
}
