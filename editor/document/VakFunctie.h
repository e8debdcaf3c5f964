#pragma once
// CVakSpecial: what a cell does on the device: a value, a cell type (see
// CellType) and a text. Sheets and library sheets hold one per cell and write
// it inline in their files; its record depends on the file version.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Object.h"

namespace vesk {
class CArchive;
}

class CVakSpecial : public vesk::CObject {
    DECLARE_SERIAL(CVakSpecial)
public:
    // The value of a cleared cell: a space.
    static constexpr std::int32_t ClearedValue = 0x20;
    // From this file version on the value is stored in 32 bits; before it, in 16.
    static constexpr int FirstVersionWithWideValue = 6;

    // A cleared cell, so that a record that is never read still means something.
    CVakSpecial() = default;
    CVakSpecial(const CVakSpecial&) = default;
    CVakSpecial& operator=(const CVakSpecial&) = default;

    // Makes this a plain symbol cell: type 0, value 0x20, empty text.
    void Clear();

    // The record by the archive's direction, in the layout of the given sheet
    // file version. Below version 6 only the low 16 bits of the value are
    // stored, and they load zero-extended.
    using vesk::CObject::Serialize;
    virtual void Serialize(vesk::CArchive& ar, int version);

    // After loading: a synthesizer-text cell must have a first part for the
    // device to speak. A text with no separator gets one appended; a text with
    // an empty first part takes lastReadText (the word of the drawn object read
    // last) as its first part. Other types are left alone.
    void RepairSynthesizerText(const vesk::CString& lastReadText);

    std::int32_t m_nValue = ClearedValue;
    // Kept exactly as read: lookups by type check the range themselves.
    std::int32_t m_nType = 0;
    vesk::CString m_strText;
};
