/*
 * Keeps the Bliss files as raw images and answers questions about symbol numbers by arithmetic on
 * fixed-size records. LoadFromFolder reads the four files and passes them to LoadFromImages, which
 * either fills everything or leaves everything empty. A lookup goes from a number to its TBL
 * record, and from there by stored 16-bit indexes to the SYM chain or the WRD word. TBL records
 * are found through TblIndex, SYM and WRD records through MappedRecord, and the two count
 * differently. Record pointers point into the images, so the next load or Free ends their life.
 */
#include "bliss/core/BlissData.h"

#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"

namespace bliss {

bool RecordFile::Assign(std::vector<std::uint8_t> bytes, int recordSize)
{
    // Clearing comes before the size check, so a refused image also removes the previous one. A
    // record needs at least 5 bytes because the header fields reach byte 4.
    Clear();
    // Without a whole header there is nothing to trust.
    if (recordSize < 5 || bytes.size() < static_cast<std::size_t>(recordSize))
        return false;
    bytes_ = std::move(bytes);
    recordSize_ = recordSize;
    stdCount_ = ReadInt16(&bytes_[1]);
    lastIndex_ = ReadInt16(&bytes_[3]);
    return true;
}

void RecordFile::Clear()
{
    bytes_.clear();
    recordSize_ = 0;
    stdCount_ = 0;
    lastIndex_ = 0;
}

int RecordFile::RecordsInImage() const
{
    return recordSize_ > 0 ? static_cast<int>(bytes_.size() / static_cast<std::size_t>(recordSize_)) : 0;
}

const std::uint8_t* RecordFile::Record(int index) const
{
    if (recordSize_ == 0 || index < 0)
        return nullptr;
    // The header's count and the bytes really read must both allow it.
    if (index >= RecordsInImage())
        return nullptr;
    return bytes_.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(recordSize_);
}

const std::uint8_t* RecordFile::MappedRecord(int stored) const
{
    // With a StdCount of 1500, stored 20001 becomes record 1501, the first after the standard
    // ones. Index 0 is the header and is refused; LastIndex is checked here, the image's length in
    // Record.
    const int index = stored > kExtendedBase - 1 ? stored + stdCount_ - kExtendedBase : stored;
    if (index <= 0 || index > lastIndex_)
        return nullptr;
    return Record(index);
}

bool BlissData::CheckDBFiles(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    for (const char* name : kDataFileNames) {
        auto path = vesk::ResolvePath(vesk::ToStoredPath(folder / name));
        std::error_code ec;
        if (!path.ok() || !std::filesystem::is_regular_file(*path, ec))
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> BlissData::FindDBFolder(const BlissFolderSearch& search)
{
    for (const auto& folder : search.candidates)
        if (CheckDBFiles(folder))
            return folder;
    return std::nullopt;
}

bool BlissData::LoadFromFolder(const std::filesystem::path& folder)
{
    Free();
    std::vector<std::uint8_t> images[3];
    for (int i = 0; i < 3; ++i) {
        auto path = vesk::ResolvePath(vesk::ToStoredPath(folder / kDataFileNames[i]));
        if (!path.ok())
            return false;
        auto bytes = vesk::ReadWholeFile(*path);
        if (!bytes.ok())
            return false;
        images[i].assign(bytes->begin(), bytes->end());
    }
    auto fontPath = vesk::ResolvePath(vesk::ToStoredPath(folder / kDataFileNames[3]));
    if (!fontPath.ok())
        return false;
    auto fontText = vesk::ReadWholeFile(*fontPath);
    if (!fontText.ok())
        return false;
    if (!LoadFromImages(std::move(images[0]), std::move(images[1]), std::move(images[2]), *fontText))
        return false;
    // Set last, because LoadFromImages calls Free, which clears folder_.
    folder_ = folder;
    return true;
}

bool BlissData::LoadFromImages(std::vector<std::uint8_t> tbl, std::vector<std::uint8_t> sym,
                               std::vector<std::uint8_t> wrd, const std::string& fontText)
{
    Free();
    if (!tbl_.Assign(std::move(tbl), kTblRecord) || !sym_.Assign(std::move(sym), kSymRecord) ||
        !wrd_.Assign(std::move(wrd), kWrdRecord) || !font_.Parse(fontText)) {
        Free();
        return false;
    }
    // A standard range reaching 20000 would share its numbers with the
    // extended range: no number would be one symbol, and a walk over both
    // ranges would go round for ever.
    if (tbl_.StdCount() >= kExtendedBase) {
        Free();
        return false;
    }
    loaded_ = true;
    return true;
}

void BlissData::Free()
{
    tbl_.Clear();
    sym_.Clear();
    wrd_.Clear();
    font_.Clear();
    loaded_ = false;
    folder_.clear();
}

bool BlissData::ValidBlissNr(int n) const
{
    if (!loaded_)
        return false;
    const int std = tbl_.StdCount();
    const int last = tbl_.LastIndex();
    return (n >= 1 && n <= std) || (n >= kExtendedBase + 1 && n <= last - std + kExtendedBase);
}

int BlissData::TblIndex(int n) const
{
    if (!loaded_)
        return -1;
    // TBL records lie one place further than the linear index: number 1 is record 2, and with a
    // StdCount of 1500 number 20001 is record 1502. The upper bound is therefore LastIndex + 1.
    const long index = n > kExtendedBase - 1 ? long(n) + tbl_.StdCount() - (kExtendedBase - 1) : long(n) + 1;
    if (index < 2 || index > long(tbl_.LastIndex()) + 1)
        return -1;
    return static_cast<int>(index);
}

const std::uint8_t* BlissData::SymbolRecord(int n) const
{
    if (!ValidBlissNr(n))
        return nullptr;
    // A header whose StdCount exceeds LastIndex lets a number pass ValidBlissNr and still get -1
    // from TblIndex; Record answers null for that.
    const std::uint8_t* rec = tbl_.Record(TblIndex(n));
    return rec && rec[0] == 0 ? rec : nullptr;
}

int BlissData::FirstElement(int n) const
{
    const std::uint8_t* rec = SymbolRecord(n);
    return rec ? ReadInt16(rec + 1) : 0;
}

bool BlissData::RawWord(int n, std::string& word) const
{
    word.clear();
    const std::uint8_t* rec = SymbolRecord(n);
    if (!rec)
        return false;
    const std::uint8_t* w = wrd_.MappedRecord(ReadInt16(rec + 3));
    if (!w || w[0] != 0)
        return false;
    // A length past the record's room is damage: the record holds 30.
    const int length = w[1] > kMaxWord ? kMaxWord : w[1];
    // The text starts at byte 2. The two ends move towards each other, so a word of blanks alone
    // gives an empty string and still returns true.
    int begin = 0, end = length;
    while (begin < end && w[2 + begin] == ' ')
        ++begin;
    while (end > begin && w[2 + end - 1] == ' ')
        --end;
    word.assign(reinterpret_cast<const char*>(w + 2 + begin), static_cast<std::size_t>(end - begin));
    return true;
}

int BlissData::LinearIndex(int n) const { return n < kExtendedBase ? n : n - kExtendedBase + StdCount(); }

// The inverse of LinearIndex: with a StdCount of 1500, 1500 stays 1500 and 1501 becomes 20001.
// Neither direction checks that the number exists.
int BlissData::NumberOfLinear(int i) const { return i <= StdCount() ? i : i - StdCount() + kExtendedBase; }

}  // namespace bliss
