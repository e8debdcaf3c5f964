#pragma once
// The function of a cell on the device: its type, what its value field holds,
// and the byte that splits its text. The type is stored as a raw 32-bit value
// that a file may set to anything, so every lookup by type goes through
// IsKnownCellType and answers "nothing" for an unknown one.

#include <cstdint>

enum class CellType : std::int32_t {
    Symbol = 0,
    VolumeUp = 1,
    VolumeDown = 2,
    Correction = 3,
    Speak = 4,
    Exit = 5,
    SheetReference = 6,
    Character = 7,
    TextFunction = 8,
    ComputerKey = 9,
    LearnedCode = 10,
    MouseFunction = 11,
    Lock = 12,
    DirectSpeak = 13,
    SynthesizerText = 14,
    Print = 15,
    Compose = 16,
    CorrectLine = 17,
    NewPage = 18,
    GoBack = 19,
    Memory = 20,
    Recall = 21,
    Store = 22,
    ScanStepFast = 23,
    ScanStepSlow = 24,
    Relay = 25,
    LibraryCode = 26,
    WordFormText = 27,
    WordFormFunction = 28,
    ModuleCommand = 29,
    GsmFunction = 30,
    Special = 31,
};

inline constexpr int CellTypeCount = 32;

// Joins the type-specific first part of a cell text to its general text.
inline constexpr char TextSeparator = '\xFE';

constexpr bool IsKnownCellType(std::int32_t raw) { return raw >= 0 && raw < CellTypeCount; }
constexpr std::int32_t ToRaw(CellType type) { return static_cast<std::int32_t>(type); }

// What the value field of a cell holds for its type.
enum class CellValueKind {
    Nothing,          // the value is kept but means nothing
    SheetNumber,      // 1 .. number of sheets of the open set
    CharacterCode,    // one Windows-1252 byte or a two-letter group code
    TableRow,         // a row of the type's function table
    PlaceRow,         // a row of the places table, 0 .. 122
    MemoryNumber,     // 1 .. 30
    PackedRelay,      // relay row and relay mode, see RelayChoice
    InfraredCodeId,   // an id of the infrared code library
    PackedModuleCommand,  // see ModuleCommandValue
};

// Nothing for a type outside 0..31.
CellValueKind CellTypeValueKind(std::int32_t rawType);

// The type's name as the code spells it ("SheetReference"); nullptr when unknown.
const char* CellTypeName(std::int32_t rawType);
