/*
 * Answers what a raw cell type is called and what its value field means, from one constant table
 * indexed by the type. Both lookups check the range first, because the raw number may come from a
 * file and would otherwise read outside the table.
 */
#include "editor/document/CellType.h"

namespace {

// One row per type, in the order of CellType. A row left out would still compile: later rows would
// shift and the last would have a null name.
struct TypeEntry {
    const char* name;
    CellValueKind kind;
};

// Indexed by the type value; the order is the device's and never changes.
constexpr TypeEntry kTypes[CellTypeCount] = {
    {"Symbol", CellValueKind::Nothing},
    {"VolumeUp", CellValueKind::Nothing},
    {"VolumeDown", CellValueKind::Nothing},
    {"Correction", CellValueKind::Nothing},
    {"Speak", CellValueKind::Nothing},
    {"Exit", CellValueKind::Nothing},
    {"SheetReference", CellValueKind::SheetNumber},
    {"Character", CellValueKind::CharacterCode},
    {"TextFunction", CellValueKind::TableRow},
    {"ComputerKey", CellValueKind::TableRow},
    {"LearnedCode", CellValueKind::PlaceRow},
    {"MouseFunction", CellValueKind::TableRow},
    {"Lock", CellValueKind::Nothing},
    {"DirectSpeak", CellValueKind::Nothing},
    {"SynthesizerText", CellValueKind::Nothing},
    {"Print", CellValueKind::Nothing},
    {"Compose", CellValueKind::Nothing},
    {"CorrectLine", CellValueKind::Nothing},
    {"NewPage", CellValueKind::Nothing},
    {"GoBack", CellValueKind::Nothing},
    {"Memory", CellValueKind::MemoryNumber},
    {"Recall", CellValueKind::Nothing},
    {"Store", CellValueKind::Nothing},
    {"ScanStepFast", CellValueKind::Nothing},
    {"ScanStepSlow", CellValueKind::Nothing},
    {"Relay", CellValueKind::PackedRelay},
    {"LibraryCode", CellValueKind::InfraredCodeId},
    {"WordFormText", CellValueKind::Nothing},
    {"WordFormFunction", CellValueKind::TableRow},
    {"ModuleCommand", CellValueKind::PackedModuleCommand},
    {"GsmFunction", CellValueKind::TableRow},
    {"Special", CellValueKind::TableRow},
};

}  // namespace

// Type 25 gives PackedRelay; 32 and -1 give Nothing, the same answer as a known type without a
// value, such as 0.
CellValueKind CellTypeValueKind(std::int32_t rawType)
{
    return IsKnownCellType(rawType) ? kTypes[rawType].kind : CellValueKind::Nothing;
}

// A null result is what tells an unknown type from a known one.
const char* CellTypeName(std::int32_t rawType)
{
    return IsKnownCellType(rawType) ? kTypes[rawType].name : nullptr;
}
