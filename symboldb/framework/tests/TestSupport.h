/*
 * Gives the framework's tests their input files and a way to build and check binary layouts byte
 * by byte. Content is put together in a Bytes or a plain string, written into a ScratchFolder, and
 * handed to the code under test under its stored name. Multi-byte numbers are little-endian
 * throughout, both when built and when patched or read back at an offset.
 */
#pragma once
// Temporary folders and container bytes built by hand for the framework's tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Paths.h"
#include "testing/ScopedTempDir.h"

namespace vesk::glarvin::testing {

// A private folder that also gives its files' names as the databases store them.
class ScratchFolder : public vesk::test::ScopedTempDir {
public:
    ScratchFolder() : ScopedTempDir("glarvin") {}
    CString stored(const std::string& name) const { return ToStoredPath(path() / name); }
};

// Replaces what the file held. Binary mode keeps line ends and zero bytes as given.
inline void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian byte building.
struct Bytes {
    std::string b;
    Bytes& u8(std::uint8_t v) { b += static_cast<char>(v); return *this; }
    // The low byte goes first: 0x1234 becomes 34 12. u32 does the same with its two halves.
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(std::string_view s) { b += s; return *this; }
    Bytes& zeros(size_t n) { b.append(n, '\0'); return *this; }
    size_t size() const { return b.size(); }
};

// Overwrites four bytes in place, so at + 4 may not pass the end of b.
inline void putU32(std::string& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Works from the highest byte down. The cast to unsigned char keeps bytes above 0x7F from being
// sign-extended into the result.
inline std::uint32_t u32At(std::string_view b, size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// A 64-byte first-format index record (or, with code/syn ignored, a data index record).
inline std::string indexRecord(std::uint32_t length, std::uint32_t id, std::uint16_t cc, std::uint32_t offset,
                               std::uint32_t itemSize, std::uint32_t storedSize, std::string_view description,
                               std::uint8_t method)
{
    // The sizes add up to 64: 24 bytes of numbers, a length byte with 30 for the description, the
    // method byte and two closing numbers of 4. The description may be at most 30 bytes, as a
    // longer one would make the padding size wrap around.
    Bytes r;
    r.u32(length).u32(id).u16(cc).u16(1).u32(offset).u32(itemSize).u32(storedSize);
    r.u8(static_cast<std::uint8_t>(description.size())).raw(description).zeros(30 - description.size());
    r.u8(method).u32(0).u32(0);
    return r.b;
}

}  // namespace vesk::glarvin::testing
