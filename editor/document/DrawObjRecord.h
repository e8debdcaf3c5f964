#pragma once
// Pieces of the drawn objects' records shared by the kinds.

#include <cstdint>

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
// Left, top, right, bottom as four 32-bit values.
void WriteRect(vesk::CArchive& ar, const vesk::gfx::Rect& r);
vesk::gfx::Rect ReadRect(vesk::CArchive& ar);
