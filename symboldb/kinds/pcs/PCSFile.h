#pragma once
// TPCSFile: one read-only picture-symbol file (".pcs"): a header, an index of
// entries with a name in each of ten languages, and per symbol a run-length
// packed device-independent bitmap.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {
class TFileStream;
}

namespace vesk::glarvin {

class TGraphic;

// The errors of a broken picture-symbol file: "Not a PCS file", "PCS file index corrupt", "Error in symbol data".
class TPCSException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPCSIndexEntry {
    std::uint16_t Value1 = 0;
    std::uint16_t Value2 = 0;
    std::uint32_t DataOffset = 0;
    CString Names[10];
};

class TPCSFile {
public:
    static constexpr std::uint32_t kMagic = 0x01FCA055;
    static constexpr int kLanguages = 10;
    // No symbol of the set comes near this; a larger size is a broken file.
    static constexpr std::uint32_t kMaxUnpackedSize = 64u * 1024 * 1024;

    // Opens the file and reads header and index; throws TPCSException or the stream's errors.
    explicit TPCSFile(const CString& fileName);
    ~TPCSFile();
    TPCSFile(const TPCSFile&) = delete;
    TPCSFile& operator=(const TPCSFile&) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    const TPCSIndexEntry* GetEntry(int index) const;
    // The name in the language (clamped to 0..9); an empty one falls back to language 0.
    void GetName(int index, int language, CString& name) const;
    // The symbol as a bitmap owned by the caller; none when the index has no entry.
    std::unique_ptr<TGraphic> GetBitmap(int index);

    std::int32_t EntryCount = 0;
    std::uint32_t Kept12 = 0;
    std::uint32_t EndOfIndex = 0;
    std::uint32_t Kept20 = 0;

private:
    void readHeader();
    void readIndex();

    std::unique_ptr<TFileStream> stream_;
    std::vector<TPCSIndexEntry> entries_;
};

// Unpacks run-length data: a 4-byte unpacked size, then control bytes (0 ends,
// 1..240 repeat the next byte, 241..255 copy n - 240 bytes). Throws "Error in
// symbol data" when the output would not be exactly the announced size.
std::string UnpackPCSData(const std::string& packed);

}  // namespace vesk::glarvin
