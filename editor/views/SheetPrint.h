#pragma once
// The arithmetic of printed sheets and the texts on the page. A sheet prints
// at a whole multiple of its 640 by 480 view units, so that cells keep the
// device's proportions on any printer.

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"

namespace sheet_print {

// String ids of the page's header and footer.
enum : unsigned {
    IDS_PRINT_HEADER = 253,  // "Blad: %1 - %2"
    IDS_PRINT_FOOTER = 254,
};
void RegisterPrintStrings();

// The window extent a sheet view prints with while the page is set up.
inline constexpr vesk::gfx::Size kPrintSetupExtent{1280, 960};

// The sheet view: s = page right edge (device units) / 1280, at least 1; a
// page narrower than 1280 units prints at scale 1 instead of dividing by 0.
int SheetScale(int rightDevice);
// The window extent for that scale: (640 / s, 480 / s).
vesk::gfx::Size SheetWindowExtent(int rightDevice);

// The library view: d = page bottom (logical units) / 1280, at least 1, and
// no larger than the page's width allows, so the sheet is never cut off at
// the right of a portrait page.
int LibraryScale(int rightLogical, int bottomLogical);
vesk::gfx::Size LibraryWindowExtent(int rightLogical, int bottomLogical);

// "Blad: n - path" with the set's path without its file name's extension.
vesk::CString HeaderText(int sheetNumber, const vesk::CString& setPath);
vesk::CString FooterText();

}  // namespace sheet_print
