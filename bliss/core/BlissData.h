#pragma once
// The Bliss data files: BLISS.TBL (5-byte records, one per symbol number),
// BLISS.SYM (18-byte drawing elements, chained per symbol) and BLISS.WRD
// (32-byte words), each read whole, and the stroke font BLISS.FNT. Record 0
// of each binary file is its header (a byte, int16 StdCount, int16 LastIndex).
// Every record access is bounded by the header and by the bytes the file
// really holds, so a damaged file gives "no record", never a read past it.
//
// The Bliss library keeps one of these; the symbol-database library's Bliss
// kind can keep its own, with its own folder search (BlissFolderSearch) and
// drawing options (BlissRenderOptions, BlissPlacement::right, MeasureItem).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bliss/core/StrokeFont.h"

namespace bliss {

// Symbol numbers of the extended range start above this one.
inline constexpr int kExtendedBase = 20000;

// One binary file's image with its header.
class RecordFile {
public:
    // Refuses (false) an image shorter than one record.
    bool Assign(std::vector<std::uint8_t> bytes, int recordSize);
    void Clear();
    bool Loaded() const { return recordSize_ > 0; }

    int StdCount() const { return stdCount_; }
    int LastIndex() const { return lastIndex_; }
    // Record n, or null when n is outside 0..LastIndex or past the image.
    const std::uint8_t* Record(int index) const;
    // A SYM or WRD index as stored: above 19999 it counts from this file's
    // StdCount; null when the mapped index has no record.
    const std::uint8_t* MappedRecord(int storedIndex) const;
    // How many records the image really holds (header included).
    int RecordsInImage() const;

private:
    std::vector<std::uint8_t> bytes_;
    int recordSize_ = 0;
    int stdCount_ = 0;
    int lastIndex_ = 0;
};

// Little-endian field readers for a record.
inline int ReadInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
inline int ReadUInt16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Where the data folder may be: candidate folders in order (empty ones are
// passed over). The Bliss library asks win.ini [BLISS] BLISSPATH, then its
// program's folder.
struct BlissFolderSearch {
    std::vector<std::filesystem::path> candidates;
};

class BlissData {
public:
    static constexpr int kTblRecord = 5;
    static constexpr int kSymRecord = 18;
    static constexpr int kWrdRecord = 32;
    // Word records hold at most this many characters.
    static constexpr int kMaxWord = 30;

    // True when all four files exist in the folder (names matched without regard to case).
    static bool CheckDBFiles(const std::filesystem::path& folder);
    // The first candidate that holds all four files.
    static std::optional<std::filesystem::path> FindDBFolder(const BlissFolderSearch& search);

    // Frees what was loaded, then loads the four files of the folder. True
    // only when all three images and the font loaded; otherwise nothing stays
    // loaded, so every question answers as for missing data.
    bool LoadFromFolder(const std::filesystem::path& folder);
    // The same from images in memory (tests, and readers with their own I/O).
    bool LoadFromImages(std::vector<std::uint8_t> tbl, std::vector<std::uint8_t> sym, std::vector<std::uint8_t> wrd,
                        const std::string& fontText);
    void Free();
    bool Loaded() const { return loaded_; }
    const std::filesystem::path& Folder() const { return folder_; }

    int StdCount() const { return loaded_ ? tbl_.StdCount() : 0; }
    int LastIndex() const { return loaded_ ? tbl_.LastIndex() : 0; }
    int ExtendedCount() const { return loaded_ ? tbl_.LastIndex() - tbl_.StdCount() : 0; }

    // 1..StdCount or 20001..20000 + (LastIndex - StdCount).
    bool ValidBlissNr(int number) const;
    // The TBL record index of a number (2..LastIndex + 1), or -1.
    int TblIndex(int number) const;
    // The TBL record of a valid number whose status byte is 0, else null.
    const std::uint8_t* SymbolRecord(int number) const;
    // The first SYM index of a drawable number, or 0.
    int FirstElement(int number) const;
    // A SYM record by its stored index, or null.
    const std::uint8_t* Element(int storedIndex) const { return loaded_ ? sym_.MappedRecord(storedIndex) : nullptr; }
    // How many SYM records there are; a chain never walks more elements.
    int ElementCount() const { return loaded_ ? sym_.RecordsInImage() : 0; }
    // The raw word (code page 850, trimmed of blanks) of a number; false when it has none.
    bool RawWord(int number, std::string& word) const;

    const StrokeFont& Font() const { return font_; }

    // The linear walk: standard numbers first, then the extended ones.
    int LinearIndex(int number) const;
    int NumberOfLinear(int linear) const;

private:
    RecordFile tbl_;
    RecordFile sym_;
    RecordFile wrd_;
    StrokeFont font_;
    bool loaded_ = false;
    std::filesystem::path folder_;
};

// The data file names, as they are written.
inline constexpr const char* kDataFileNames[4] = {"BLISS.TBL", "BLISS.SYM", "BLISS.WRD", "BLISS.FNT"};

}  // namespace bliss
