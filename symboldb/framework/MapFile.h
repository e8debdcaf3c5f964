#pragma once
// TicMapFile: the routines and source lines of a program, read from the text
// map its linker writes (segment table, publics by value, line numbers), to
// name the place of an unhandled error.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/CString.h"

namespace vesk::glarvin {

struct TLineNumberData {
    CString unitName;
    CString sourceName;
    std::uint32_t offset;
    int line;
};

class TicMapFile {
public:
    // Where the code segment starts in the map's addresses.
    static constexpr std::uint32_t kCodeBase = 0x401000;

    // The running program's name with ".map" for its extension.
    static CString DefaultFileName();
    // Reads the file once; a missing file leaves the map empty.
    bool LoadFromFile(const CString& fileName);
    void LoadFromText(const std::string& text);

    bool Loaded() const { return loaded_; }
    // address is in the map's addresses: the code base plus the code offset.
    bool LookupAddress(std::uint64_t address, CString& unit, int& line, CString& routine) const;
    // The same, with the address first lowered by the rounded code length.
    bool LookupAddressRelocated(std::uint64_t address, CString& unit, int& line, CString& routine) const;

    std::uint32_t CodeLength() const { return codeLength_; }
    std::size_t PublicCount() const { return publics_.size(); }
    std::size_t LineCount() const { return lines_.size(); }

private:
    struct Public {
        std::uint32_t offset;
        CString name;
    };

    std::vector<Public> publics_;
    std::vector<TLineNumberData> lines_;
    std::uint32_t codeLength_ = 0;
    CString codeSegment_;
    bool loaded_ = false;
};

}  // namespace vesk::glarvin
