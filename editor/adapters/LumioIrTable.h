#pragma once
// The infrared table of one transfer: the library's code table behind the
// editor's interface. A transfer makes one and drops it at its end.

#include <cstdint>

#include "editor/document/NeighbourServices.h"
#include "infrared/CIr.h"

class LumioIrTable : public IIrTable {
public:
    int Write(std::int32_t id, int* slot) override { return static_cast<int>(ir_.Write(id, slot)); }
    // Slots in use.
    int Count() const override { return ir_.Count(); }
    // The whole table, 0x20000 bytes, as the device takes it.
    void Copy(std::uint8_t* table) const override { ir_.Copy(table); }

private:
    CIr ir_;
};
