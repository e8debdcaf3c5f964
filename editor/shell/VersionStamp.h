#pragma once
// The fixed version block that cmake/VersionStamp.cmake places in every program
// and shared library we build, and the reader that finds it in a file on disk.

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/base/Result.h"

namespace vesk {

// Thirteen 32-bit fields; only the ones callers read have names.
struct FixedVersionBlock {
    static constexpr std::uint32_t kSignature = 0xFEEF04BDu;
    std::array<std::uint32_t, 13> fields{};

    std::uint32_t signature() const { return fields[0]; }
    std::uint32_t fileVersionHigh() const { return fields[2]; }
    std::uint32_t fileVersionLow() const { return fields[3]; }
};

// Finds the version record in the section ".vesk_version" of a 64-bit
// little-endian ELF file, reading only the headers and that section.
// NotFound when the file is readable but carries no record.
Result<FixedVersionBlock> ReadVersionStamp(const std::filesystem::path& path);

}  // namespace vesk
