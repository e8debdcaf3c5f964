/*
 * Stores and loads flags, words and rectangles in an archive; flags go through the word pair, and
 * each reader takes its values in the order the writer put them.
 */
#include "editor/document/DrawObjRecord.h"

#include "platform/base/Archive.h"

using vesk::CArchive;
using vesk::gfx::Rect;

void WriteWord(CArchive& ar, std::int32_t value)
{
    // -1 goes out as 0xFFFF and comes back from ReadWord as 65535.
    ar << static_cast<std::uint16_t>(value & 0xFFFF);
}

std::int32_t ReadWord(CArchive& ar)
{
    std::uint16_t w = 0;
    ar >> w;
    return w;
}

void WriteFlag(CArchive& ar, bool on)
{
    WriteWord(ar, on ? 1 : 0);
}

bool ReadFlag(CArchive& ar)
{
    return ReadWord(ar) != 0;
}

void WriteRect(CArchive& ar, const Rect& r)
{
    ar << static_cast<std::int32_t>(r.left) << static_cast<std::int32_t>(r.top)
       << static_cast<std::int32_t>(r.right) << static_cast<std::int32_t>(r.bottom);
}

Rect ReadRect(CArchive& ar)
{
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    return Rect{l, t, r, b};
}
