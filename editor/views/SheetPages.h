#pragma once
// What the three sheet property pages (cell layout, colour, selection) show
// and give back. The view fills them from its sheet and writes them back
// (CVeskView::ApplySheetPages); each page marks itself opened when shown.

#include <array>
#include <cstdint>

struct LayoutPageData {
    bool opened = false;
    int columns = 8, rows = 8, displayRows = 0, displayType = 0, displayFontSize = 1;
    int displayOnTop = 0, symbolsAlongFrame = 0;
    bool applyToAll = false;
    bool clearInvisibleCells = false;
};

struct ColourPageData {
    bool opened = false;
    std::uint32_t sheetColour = 0xFFFFFF, gridColour = 0, displayColour = 0xFFFFFF, textColour = 0;
    int gridWidth = 1;   // given to the page
    int gridRadio = 1;   // given back: 0 none, 1 normal, 2 thick
    std::array<std::uint32_t, 16> customColours{};
    bool resetCellColours = false;
    bool applyToAll = false;
};

struct SelectionPageData {
    bool opened = false;
    int thickness = 4;       // given to the page
    int thicknessIndex = 1;  // given back: 2, 4, 8, 16 or 32
    int kind = 0;            // 0 bar, 1 point
    int corner = 0;          // kind 1: 0 left, 1 right, 2 top, 3 bottom
    std::array<int, 4> places{1, 1, 1, 1};  // bottom, top, left, right
    std::uint32_t colour = 0x0000FF;
    std::array<std::uint32_t, 16> customColours{};
    bool applyToAll = false;
};

struct SheetPages {
    LayoutPageData layout;
    ColourPageData colour;
    SelectionPageData selection;
};
