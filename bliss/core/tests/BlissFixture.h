#pragma once
// Small hand-made Bliss data for the tests: symbols described element by
// element, a tiny stroke font, and a recording device context.

#include <string>
#include <vector>

#include "bliss/core/BlissData.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "samples/bliss/BlissWriter.h"

namespace bliss_test {

using bliss_writer::Element;

// 'A' of three lines, 'B' a line and an arc, '2' a dot and a reference to 'A'.
inline const char* kFont = "#65;L0,0,32,128;L32,128,64,0;L16,64,48,64\n"
                           "'B;L0,0,0,128;A0,96,270,90,32\n"
                           "#50;D16,16;C65\n";

inline Element Line(int x, int y, int length, int angle = 0) { return {4, x, y, 256, 0, angle, length, 0, 0}; }

// Loads one symbol (number 1) made of the elements, plus any extra chains.
inline bool LoadSymbol(bliss::BlissData& data, const std::vector<Element>& elements, int stdCount = 5,
                       int extended = 0)
{
    bliss_writer::SetBuilder b(stdCount, extended);
    b.AddSymbol(1, "proef", elements);
    auto f = b.Build();
    return data.LoadFromImages(f.tbl, f.sym, f.wrd, kFont);
}

// A device context that records each call in logical units, without pen and brush.
struct Recorder {
    vesk::gfx::RecordingBackend backend{{640, 480}};
    vesk::gfx::DeviceContext dc{backend};
    Recorder() { backend.withPenAndBrush = false; }
    std::vector<std::string> calls() const { return backend.calls(); }
};

}  // namespace bliss_test
