#pragma once
// The infrared table of a transfer while the infrared code library is not
// part of the program: ids take slots as the library's table does, but no
// code can be read, so every new code is refused (open failed) and the table
// holds no codes to send. The transfer reports the refused codes.

#include <array>
#include <cstdint>

#include "editor/document/NeighbourServices.h"

class IrTableWithoutLibrary : public IIrTable {
public:
    static constexpr int kOpenFailed = 2;
    static constexpr int kFull = 4;

    IrTableWithoutLibrary() { slots_.fill(kFree); }
    int Write(std::int32_t id, int* slot) override;
    int Count() const override { return 0; }
    void Copy(std::uint8_t* table) const override;

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    std::array<std::uint32_t, 128> slots_;
};
