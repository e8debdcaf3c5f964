#pragma once
// The sheet settings the device needs, with the values a new sheet starts with.

#include <array>
#include <cstdint>

struct BladInstellingen {
    std::int32_t columns = 8;          // 1..16
    std::int32_t rows = 8;             // 1..16
    std::int32_t displayRows = 0;      // rows the device display takes; low byte counts
    std::int32_t displayType = 0;      // 0 none, 1 symbol display, 2 text display
    std::int32_t displayFontSize = 1;  // 0..5
    std::int32_t displayOnTop = 0;
    std::int32_t symbolsAlongFrame = 0;
    std::int32_t gridWidth = 1;        // 0 none, 1 normal, 3 thick
    std::uint32_t gridColour = 0x000000;
    std::uint32_t displayColour = 0xFFFFFF;
    std::uint32_t textColour = 0x000000;
    std::array<std::uint32_t, 16> customColours = WhiteCustomColours();
    std::int32_t selectionThickness = 4;  // 2, 4, 8, 16, 32
    std::int32_t selectionKind = 0;       // 0 bar, 1 point
    // Bottom, top, left and right side, in this order.
    std::array<std::int32_t, 4> selectionPlace = {1, 1, 1, 1};
    std::uint32_t selectionColour = 0x0000FF;
    std::int32_t changeCounter = 0;
    std::int32_t sheetNumber = 0;
    std::uint32_t sheetColour = 0xFFFFFF;

    static constexpr std::array<std::uint32_t, 16> WhiteCustomColours()
    {
        std::array<std::uint32_t, 16> a{};
        a.fill(0xFFFFFF);
        return a;
    }
    // Cell rows below the display: the rows that hold cells.
    int UsedRows() const { return rows - (displayRows & 0xFF); }
    // The first grid row drawn: the display rows sit above it when on top.
    int FirstRow() const { return displayOnTop ? (displayRows & 0xFF) : 0; }
};
