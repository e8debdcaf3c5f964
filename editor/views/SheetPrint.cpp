#include "editor/views/SheetPrint.h"

#include <algorithm>

#include "editor/document/SheetSetNames.h"
#include "platform/base/StringTable.h"

using vesk::CString;
using vesk::gfx::Size;

namespace sheet_print {

namespace {
const vesk::StringTableEntry kStrings[] = {
    {IDS_PRINT_HEADER, "Blad: %1 - %2"},
    {IDS_PRINT_FOOTER, "Afgedrukt met Vesk Color - Hollarin"},
};

// The page side in units of a 640-unit sheet at setup scale (1280 units).
int ScaleFor(int units) { return std::max(1, units / kPrintSetupExtent.cx); }
}  // namespace

void RegisterPrintStrings() { vesk::RegisterStringTable(kStrings); }

int SheetScale(int rightDevice) { return ScaleFor(rightDevice); }

Size SheetWindowExtent(int rightDevice)
{
    const int s = SheetScale(rightDevice);
    return {640 / s, 480 / s};
}

int LibraryScale(int rightLogical, int bottomLogical)
{
    // At setup scale a logical unit is half a device unit; a sheet printed at
    // scale d is 640 × d device units, 1280 × d logical units, wide.
    return std::min(ScaleFor(bottomLogical), ScaleFor(rightLogical));
}

Size LibraryWindowExtent(int rightLogical, int bottomLogical)
{
    const int d = LibraryScale(rightLogical, bottomLogical);
    return {640 / d, 480 / d};
}

CString HeaderText(int sheetNumber, const CString& setPath)
{
    RegisterPrintStrings();
    return vesk::FormatString(vesk::LoadString(IDS_PRINT_HEADER), CString::Format("%d", sheetNumber),
                              SheetSetNames::StripExtension(setPath));
}

CString FooterText()
{
    RegisterPrintStrings();
    return vesk::LoadString(IDS_PRINT_FOOTER);
}

}  // namespace sheet_print
