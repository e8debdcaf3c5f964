#pragma once
// Pieces of the drawn objects' records shared by the kinds.

#include <cstdint>
#include <climits>

#include "platform/gfx/GdiTypes.h"

namespace vesk {
class CArchive;
}

// Booleans and small values travel as 16-bit words: the low half is written,
// and what is read is zero-extended.
void WriteFlag(vesk::CArchive& ar, bool on);
bool ReadFlag(vesk::CArchive& ar);
void WriteWord(vesk::CArchive& ar, std::int32_t value);
std::int32_t ReadWord(vesk::CArchive& ar);
// Coordinates come from files and may be anywhere in 32 bits: sums and
// differences of them are taken in 64 bits and brought back into range.
inline int ClampToInt(std::int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}
inline int Diff(int a, int b)
{
    return ClampToInt(std::int64_t(a) - b);
}
// a + (b - a) / 2, truncated toward a as 32-bit arithmetic would.
inline int Middle(int a, int b)
{
    return ClampToInt(std::int64_t(a) + (std::int64_t(b) - a) / 2);
}

// Left, top, right, bottom as four 32-bit values.
void WriteRect(vesk::CArchive& ar, const vesk::gfx::Rect& r);
vesk::gfx::Rect ReadRect(vesk::CArchive& ar);
