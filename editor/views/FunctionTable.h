#pragma once
// The fixed function tables of the cell types. A cell stores the 0-based row
// of its table as its value, so the rows, placeholders included, keep their
// order for ever. The texts are Windows-1252 and each begins with a space.
// Built once, on first use, and kept until the program ends.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/CString.h"

class FunctionTable {
public:
    explicit FunctionTable(std::vector<vesk::CString> rows) : rows_(std::move(rows)) {}

    int GetCount() const { return static_cast<int>(rows_.size()); }
    bool HasRow(std::int32_t row) const { return row >= 0 && row < GetCount(); }
    // A value read from a file may name no row; that row reads as empty.
    const vesk::CString& Row(std::int32_t row) const;
    std::span<const vesk::CString> Rows() const { return rows_; }

private:
    std::vector<vesk::CString> rows_;
};

const FunctionTable& SpecialFunctions();   // type 31, 4 rows
const FunctionTable& TextFunctions();      // type 8, 38 rows
const FunctionTable& ComputerKeys();       // type 9, 86 rows
const FunctionTable& MouseFunctions();     // type 11, 32 rows
const FunctionTable& Places();             // type 10, 123 rows
const FunctionTable& Relays();             // type 25, 24 rows
const FunctionTable& RelayModes();         // type 25, 3 rows
const FunctionTable& ModuleRelays();       // type 29, 7 rows
const FunctionTable& ModuleFunctions();    // type 29, 6 rows
const FunctionTable& WordFormFunctions();  // type 28, 8 rows
const FunctionTable& GsmFunctions();       // type 30, 16 rows

// The one table whose row a cell of this type stores as its value; nullptr for
// a type without one (relay and module command cells pack two rows, see
// RelayChoice and ModuleCommandValue).
const FunctionTable* FunctionTableOfType(std::int32_t rawType);
