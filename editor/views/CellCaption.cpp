/*
 * Builds a cell's label from its type: most types show their fixed caption, some append a number
 * or character to it, and two make the whole label from the value.
 */
#include "editor/views/CellCaption.h"

#include "editor/document/CellType.h"
#include "editor/document/RelayChoice.h"
#include "editor/views/CellTypeText.h"
#include "editor/views/CharacterCodes.h"

using vesk::CString;

namespace {

// Places 0..119 are single places; from 120 on they are the double places.
constexpr std::int32_t kFirstDoublePlace = 120;

CString placeCaption(std::int32_t value)
{
    // 64-bit arithmetic: the value is any 32-bit number read from a file.
    const long long v = value;
    // 0 gives "Omg plaats 1" and 119 gives 120; 120 starts again as "Omg dubbel 1". Negative
    // values take the first branch.
    if (v < kFirstDoublePlace)
        return CString::Format("Omg plaats %lld", v + 1);
    return CString::Format("Omg dubbel %lld", v - (kFirstDoublePlace - 1));
}

CString relayCaption(std::int32_t value)
{
    static const char* const kModeWords[4] = {" puls", " wacht", " aan/uit", ""};
    const RelayChoice r = RelayChoice::Unpack(value);
    // The mode indexes four entries, so it must be 0 to 3; mode 3 adds no word.
    return CString::Format("M %d R %d%s", r.Module(), r.RelayNumber(), kModeWords[r.mode]);
}

}  // namespace

CString CellCaption(std::int32_t rawType, std::int32_t value)
{
    if (!IsKnownCellType(rawType))
        return CString();
    switch (static_cast<CellType>(rawType)) {
    case CellType::SheetReference:
    case CellType::Memory:
        return CellTypeCaption(rawType) + CString::Format("%d", value);
    case CellType::Character:
        return CellTypeCaption(rawType) + CharacterText(value);
    case CellType::LearnedCode:
        return placeCaption(value);
    case CellType::Relay:
        return relayCaption(value);
    default:
        return CellTypeCaption(rawType);
    }
}
