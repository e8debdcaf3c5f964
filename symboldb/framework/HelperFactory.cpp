/*
 * Recognises picture formats by their signature bytes and turns dotted number lists into raw
 * bytes. The two functions share no state.
 */
#include "symboldb/framework/HelperFactory.h"

#include <cstring>

#include "platform/components/Streams.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

TGraphicKind DetectGraphicKind(TStream& stream)
{
    const std::int64_t at = stream.Position();
    unsigned char b[64] = {};
    const std::int64_t n = stream.Read(b, sizeof b);
    stream.SetPosition(at);
    auto has = [&](std::int64_t offset, const char* bytes, std::int64_t len) {
        return n >= offset + len && std::memcmp(b + offset, bytes, static_cast<size_t>(len)) == 0;
    };
    if (has(0, "BM", 2))
        return TGraphicKind::Bitmap;
    if (has(0, "\xD7\xCD\xC6\x9A", 4))
        return TGraphicKind::Metafile;
    // The first four bytes are only a little-endian 1, too weak alone, so the signature at offset
    // 40 must match too; that takes at least 44 bytes read.
    if (has(0, "\x01\x00\x00\x00", 4) && has(40, " EMF", 4))
        return TGraphicKind::Metafile;
    if (has(0, "\xFF\xD8\xFF", 3))
        return TGraphicKind::Jpeg;
    if (has(0, "GIF87a", 6) || has(0, "GIF89a", 6))
        return TGraphicKind::Gif;
    return TGraphicKind::None;
}

std::string ParseByteList(const CString& text, int capacity)
{
    std::string out;
    CString rest = text;
    while (!rest.IsEmpty()) {
        int v = 0;
        // The split comes first in the condition so that rest shrinks on each pass, even when out
        // is full; "300.65" gives the single byte 65.
        if (TryStrToInt(SplitAtChar('.', rest), v) && v >= 0 && v <= 255 && static_cast<int>(out.size()) < capacity)
            out += static_cast<char>(v);
    }
    return out;
}

}  // namespace vesk::glarvin
