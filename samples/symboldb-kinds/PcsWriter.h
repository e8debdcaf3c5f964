#pragma once
// Writes picture-symbol files (".pcs") for the sample set and the tests: the
// header, the index with ten names per entry, and each bitmap packed with the
// run-length code the reader expects.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/image/Dib.h"

namespace vesk::samples {

struct PcsSymbol {
    std::string names[10];
    gfx::Dib bitmap;
};

inline void pcsPutU32(std::string& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Runs of three or more equal bytes become a repeat; the rest goes in copies of up to 15 bytes.
inline std::string pcsRunLength(const std::string& data)
{
    std::string out;
    size_t i = 0;
    std::string literal;
    auto flush = [&] {
        for (size_t at = 0; at < literal.size(); at += 15) {
            const size_t k = std::min<size_t>(15, literal.size() - at);
            out += static_cast<char>(240 + k);
            out.append(literal, at, k);
        }
        literal.clear();
    };
    while (i < data.size()) {
        size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 240)
            ++run;
        if (run >= 3) {
            flush();
            out += static_cast<char>(run);
            out += data[i];
            i += run;
        } else {
            literal.append(data, i, run);
            i += run;
        }
    }
    flush();
    out += '\0';
    return out;
}

// The packed data of one symbol: its unpacked size, then the run-length code.
inline std::string pcsPackedBlock(const gfx::Dib& dib)
{
    const auto packedDib = dib.toPacked();
    const std::string raw(packedDib.begin(), packedDib.end());
    std::string packed;
    pcsPutU32(packed, static_cast<std::uint32_t>(raw.size()));
    packed += pcsRunLength(raw);
    std::string block;
    pcsPutU32(block, static_cast<std::uint32_t>(packed.size()));
    return block + packed;
}

inline std::string pcsFile(const std::vector<PcsSymbol>& symbols)
{
    std::string index;
    std::vector<std::string> blocks;
    size_t indexSize = 0;
    for (const PcsSymbol& s : symbols) {
        indexSize += 8;
        for (const std::string& n : s.names)
            indexSize += 1 + std::min<size_t>(n.size(), 255);
        blocks.push_back(pcsPackedBlock(s.bitmap));
    }
    const std::uint32_t endOfIndex = static_cast<std::uint32_t>(24 + indexSize);
    std::uint32_t offset = endOfIndex;
    for (size_t i = 0; i < symbols.size(); ++i) {
        index += std::string(4, '\0');
        pcsPutU32(index, offset);
        for (const std::string& n : symbols[i].names) {
            const size_t l = std::min<size_t>(n.size(), 255);
            index += static_cast<char>(l);
            index.append(n, 0, l);
        }
        offset += static_cast<std::uint32_t>(blocks[i].size());
    }
    std::string file;
    pcsPutU32(file, 0x01FCA055);
    pcsPutU32(file, 0);
    pcsPutU32(file, static_cast<std::uint32_t>(symbols.size()));
    pcsPutU32(file, 0);
    pcsPutU32(file, endOfIndex);
    pcsPutU32(file, 0);
    file += index;
    for (const std::string& b : blocks)
        file += b;
    return file;
}

}  // namespace vesk::samples
