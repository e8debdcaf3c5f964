#pragma once
// The value of a relay cell: which relay of the two modules, and how it
// switches. Bits 0..5 hold the relay row (module 0 relays 1..12, then module 1
// relays 1..12), bits 6..7 the relay mode.

#include <cstdint>

struct RelayChoice {
    int row = 0;   // 0..23
    int mode = 0;  // 0 pulse, 1 pulse and wait, 2 on/off

    static constexpr int RelaysPerModule = 12;

    int Module() const { return row / RelaysPerModule; }
    int RelayNumber() const { return row % RelaysPerModule + 1; }

    std::int32_t Pack() const { return ((mode & 3) << 6) | (row & 0x3F); }
    static RelayChoice Unpack(std::int32_t value) { return {value & 0x3F, (value >> 6) & 3}; }
};
