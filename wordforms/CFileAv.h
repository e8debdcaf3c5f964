#pragma once
// CFileAv: reads a word-form file into the table and writes the entries of one
// origin back. Layout: an eight-digit header value, a line end, a six-digit
// count, a line end, then one record string per line. From the count on,
// everything but the line ends may be scrambled with a six-value additive key.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

class CVvData;

class CFileAv {
public:
    // Header values: the low twelve bits are the format version, 0x1000 in
    // the next four bits marks a scrambled file.
    static constexpr int kVersionMask = 0xFFF;
    static constexpr int kScrambledMask = 0xF000;
    static constexpr int kScrambledFlag = 0x1000;
    static constexpr int kWrittenVersion = 2 | kScrambledFlag;

    explicit CFileAv(CVvData* table) : table_(table) {}

    // Reads one file into the table (origin 0 empties it first, origin 1
    // appends). False with the error text on failure; a missing user file is
    // no error, and a file cut short gives its complete records (CutShort).
    bool ReadFileVervoeg(const vesk::CString& fileName, int origin, vesk::CString* error);
    // Writes the entries of one origin when that origin changed.
    bool WriteFileVervoeg(const vesk::CString& fileName, int origin);

    // Where a list is read from and written to: the profile's "file"/"path"
    // when set; else read from the user's "vennik" folder when the user has
    // changed the list, from the one installed with the suite otherwise, and
    // written only into the user's folder.
    static vesk::CString ReadPath(const vesk::CString& fileName);
    static vesk::CString WritePath(const vesk::CString& fileName);
    // The folder shown to the user: the one the main list is read from.
    static vesk::CString GetDataFolder();

    // The byte-level pieces, public for the tests of the format.
    void ResetKey() { keyIndex_ = 0; }
    void SetInput(std::vector<std::uint8_t> bytes);
    int ReadByte();  // 0..254, or -1 at the end (a byte 0xFF ends the file)
    void WriteBackByte(int byte);
    int SkipLineEnds();  // 0, or -1 at the end
    // -1 at the end, -2 for a byte that is not a digit.
    int ReadNumber(int digits, bool scrambled);
    // The byte that ended the field, or -1 at the end of the file.
    int ReadField(char separator, bool scrambled, vesk::CString* text);
    // Parses the whole input; the reader's result and error text.
    bool ParseInto(int origin, vesk::CString* error);
    // After a successful read: empty, or the text saying that the file ended
    // before its count of records (its complete records were read).
    const vesk::CString& CutShort() const { return cutShort_; }

    std::vector<std::uint8_t> Encode(int origin);

private:
    std::uint8_t Unscramble(std::uint8_t raw);
    std::uint8_t Scramble(std::uint8_t plain);
    void PutNumber(std::vector<std::uint8_t>& out, int value, int digits, bool scrambled);
    void PutText(std::vector<std::uint8_t>& out, const vesk::CString& text, bool scrambled);
    bool IsEmptyEntry(int index) const;

    CVvData* table_;
    std::vector<std::uint8_t> input_;
    size_t pos_ = 0;
    bool scrambled_ = false;
    bool version1_ = false;
    int keyIndex_ = 0;
    vesk::CString cutShort_;
};
