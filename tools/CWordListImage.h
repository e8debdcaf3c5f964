#pragma once
// The device-side images of Parvex's texts (word prediction, synthesizer and
// abbreviation lists, pages) and the conversion between the lines of a text
// file and an image: cleaning, character conversion, sorting.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/CString.h"

class CFileWv;

// File types.
enum WordFileType : int {
    kTypeGeen = 0,
    kTypeWoordvoorspelling = 1,
    kTypeSynthesizer = 2,
    kTypePagina = 3,
    kTypeVerkort = 4,
};

// Results of the conversions and flows (negative: the dialog's messages).
enum WordListResult : int {
    kWvCannotWrite = -1,
    kWvCannotRead = -2,
    kWvNoLink = -3,
    kWvNoStandard = -4,
    kWvNoOwn = -5,
    kWvStandardEmpty = -6,
    kWvNoWords = -8,
    kWvStandardProtected = -9,
    kWvBackupProtected = -10,
    kWvNoPages = -11,
    kWvUnknown = -100,
};

class CWordListImage {
public:
    // One image buffer: four blocks of 64 KiB.
    static constexpr int kImageSize = 262144;
    static constexpr int kBlockSize = 65536;

    explicit CWordListImage(char deviceKind = 0) : m_cDeviceKind(deviceKind) {}

    // towardsPc: a device code to Windows-1252; else the reverse.
    static unsigned char ConvertChar(unsigned char c, bool towardsPc);
    static bool IsEntryUsed(const std::uint8_t* slot);

    // The device area and its size in 64 KiB blocks; 0, or -100 for a kind or
    // type outside the tables.
    int GetDeviceArea(int fileType, int* area, int* blocks) const;

    // Appends the lines of a text file, lower-cased; the number read or -2.
    int ReadTextFile(const vesk::CString& path);
    void CleanEntries(int fileType, bool towardsPc);
    void SortEntries(int fileType);

    // Text files to a list image in `image` (kImageSize bytes): the number
    // of entries written, or a negative result (-8 when no entry is left).
    int TextToImage(int fileType, const vesk::CString& ownPath, const vesk::CString& standardPath, std::uint8_t* image);
    // A list image to text (lines ended by CR LF): the number of entries.
    int ImageToText(int fileType, std::string& text, const std::uint8_t* image);
    // A page image to text: the number of pages, or -11.
    int PagesToText(int fileType, std::string& text, const std::uint8_t* image);

    // The key an entry sorts by: all of it, or for synthesizer and
    // abbreviation entries the text before the first '='.
    static vesk::CString KeyOf(int fileType, const vesk::CString& entry);

    char m_cDeviceKind;
    std::vector<vesk::CString> m_entries;
    // Entries left out of the last image because the device holds no more.
    int m_nSurplus = 0;

private:
    struct Layout {
        int maxEntries = 0;
        int width = 0;
        std::uint32_t signature = 0;
        bool wide = false;  // 32-bit signature
    };
    bool ListLayout(int fileType, Layout& layout) const;
};
