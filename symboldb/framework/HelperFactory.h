#pragma once
// Telling stored picture bytes apart by their first bytes, and the dotted byte
// lists of the category files.

#include <string>

#include "platform/base/CString.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

enum class TGraphicKind { None, Bitmap, Metafile, Jpeg, Gif };

// Looks at up to 64 bytes from the stream's position and puts the position back.
TGraphicKind DetectGraphicKind(TStream& stream);

// "65.66.67" to the bytes 65, 66, 67: pieces that are no number (decimal, or
// hexadecimal after '$') or lie outside 0..255 are skipped; at most capacity bytes.
std::string ParseByteList(const CString& text, int capacity);

}  // namespace vesk::glarvin
