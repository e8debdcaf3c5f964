#pragma once
// Which sheet of the sample set a printed page shows, from what lies where
// on it: the page at 150 dots per inch holds the sheet's 640 by 480 units one
// dot each from its top left corner.

#include <functional>

#include "testing/PdfPages.h"

namespace vesk::test {

// 1 by sheet 1's pale yellow cell 0 and the red rectangle of its cell 1, 2 by
// sheet 2's pale blue sheet colour beside its three columns and its pale
// yellow cell 16; 0 for anything else.
inline int SampleSheetOn(const std::function<Rgb(int x, int y)>& pixel)
{
    if (Near(pixel(20, 20), {255, 255, 192}) && Near(pixel(240, 60), {230, 60, 60}))
        return 1;
    if (Near(pixel(600, 200), {240, 248, 255}) && Near(pixel(60, 300), {255, 255, 192}))
        return 2;
    if (Near(pixel(140, 172), {224, 240, 255}) && Near(pixel(140, 332), {255, 200, 200}))
        return 3;
    return 0;
}

inline int SampleSheetOn(const PdfPicture& page)
{
    return SampleSheetOn([&page](int x, int y) { return page.Pixel(x, y); });
}

}  // namespace vesk::test
