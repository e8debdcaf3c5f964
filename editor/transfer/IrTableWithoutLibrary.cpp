/*
 * Gives up to 128 infrared ids a slot, yet answers each as failed to open, and copies out a table
 * of 0xFF bytes.
 */
#include "IrTableWithoutLibrary.h"

#include <cstring>

// An id seen before gets its earlier slot again; with all slots taken, a new id returns kFull and
// slot stays untouched.
int IrTableWithoutLibrary::Write(std::int32_t id, int* slot)
{
    const auto value = static_cast<std::uint32_t>(id);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == value && value != kFree) {
            if (slot)
                *slot = static_cast<int>(i) + 1;
            return kOpenFailed;
        }
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == kFree) {
            slots_[i] = value;
            if (slot)
                *slot = static_cast<int>(i) + 1;
            return kOpenFailed;
        }
    return kFull;
}

void IrTableWithoutLibrary::Copy(std::uint8_t* table) const
{
    if (table)
        std::memset(table, 0xFF, kTableSize);
}
