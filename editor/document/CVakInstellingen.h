#pragma once
// CVakInstellingen: the colour of a cell. Sheet files hold it from version 4.

#include <cstdint>

#include "platform/base/Object.h"

namespace vesk {
class CArchive;
}

class CVakInstellingen : public vesk::CObject {
    DECLARE_SERIAL(CVakInstellingen)
public:
    // The cell has no colour of its own and shows the sheet colour.
    static constexpr std::uint32_t NoOwnColour = 0xFF000000;

    CVakInstellingen() = default;
    CVakInstellingen(const CVakInstellingen&) = default;
    CVakInstellingen& operator=(const CVakInstellingen&) = default;

    bool HasOwnColour() const { return m_crColour != NoOwnColour; }

    // The colour as 32 bits, the same in every version that stores it.
    void Serialize(vesk::CArchive& ar) override;

    std::uint32_t m_crColour = NoOwnColour;  // a COLORREF: 0x00BBGGRR
};
