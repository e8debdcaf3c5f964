#pragma once
// The value of a module command cell: module address in bits 24..31, a 16-bit
// code in bits 8..23, the module function row in bits 4..7 and the module
// relay row in bits 0..3. The data block sends the three high bytes.

#include <cstdint>

struct ModuleCommandValue {
    int address = 0;   // 1..254
    int code = 0;      // 0..65535
    int function = 0;  // row of the module functions table
    int relay = 0;     // row of the module relays table

    // Each field is masked to its own bits, so a field out of range cannot
    // spill into its neighbour.
    std::int32_t Pack() const
    {
        const std::uint32_t v = (static_cast<std::uint32_t>(address & 0xFF) << 24) |
                                (static_cast<std::uint32_t>(code & 0xFFFF) << 8) |
                                (static_cast<std::uint32_t>(function & 0xF) << 4) |
                                static_cast<std::uint32_t>(relay & 0xF);
        return static_cast<std::int32_t>(v);
    }

    static ModuleCommandValue Unpack(std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        return {static_cast<int>(v >> 24), static_cast<int>((v >> 8) & 0xFFFF),
                static_cast<int>((v >> 4) & 0xF), static_cast<int>(v & 0xF)};
    }
};
