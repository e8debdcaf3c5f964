#pragma once
// A small set of Bliss data files for the bliss fuzz target and its seeds:
// every kind of drawing element, a sub-symbol, a character of the stroke font,
// an indicator, standard and extended numbers, words with blanks and accents.

#include <cstdint>
#include <string>
#include <vector>

#include "samples/bliss/BlissWriter.h"

namespace fuzz_bliss {

struct SetFiles {
    std::vector<std::uint8_t> tbl, sym, wrd;
    std::string font;
};

inline SetFiles SmallSet()
{
    using bliss_writer::Element;
    bliss_writer::SetBuilder set(6, 2);
    const int mouth = set.AddChain({{1, 128, 128, 256, 2, 270, 96, 0, 0}});
    set.AddSymbolAt(1, "mond", mouth);
    set.AddSymbol(2, "eten  ", {{0, 0, 0, 256, 0, 0, mouth, 0, 0}, {5, 128, 224, 256, 0, 270, 96, 32, 0}});
    set.AddSymbol(3, " huis", {{7, 128, 96, 256, 0, 0, 256, 192, 0}, {8, 128, 224, 256, 1, 0, 256, 64, 0},
                               {6, 60, 60, 256, 0, 0, 40, 0, 0}});
    set.AddSymbol(4, "water (golf)", {{3, 128, 128, 256, 0, 0, 0, 0, 1}, {2, 128, 64, 256, 1, 90, 112, 100, 0},
                                      {4, 128, 128, 256, 0, 45, 200, 0, 0}});
    set.AddSymbol(5, "\x82\x82n", {{10, 96, 0, 256, 0, 0, 0, 0, 'A'}, {9, 128, 96, 256, 1, 0, 96, 0, 0}});
    set.AddSymbol(20001, "handeling", {{0, 0, 0, 256, 0, 0, mouth, 0, 0}, {11, 128, 300, 256, 0, 0, 1, 0, 0}});
    set.AddSymbol(20002, "leeg", {});
    const bliss_writer::Files f = set.Build();
    return {f.tbl, f.sym, f.wrd,
            "#65;L0,0,32,128;L32,128,64,0;L16,64,48,64\n"
            "#66;L0,0,0,128;A32,96,270,90,32;E32,32,270,90,32,16\n"
            "'\x8E;C'A;T160;D10,10;P5;Q6;R7\n"};
}

}  // namespace fuzz_bliss
