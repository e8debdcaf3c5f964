#pragma once
// Reading the component library's filer values from bytes: strings of types
// 6, 12, 18 and 20, integers of types 2, 3 and 4. Every length is checked
// against what remains; a short or malformed value throws EReadError.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

namespace vesk::glarvin {

class TFilerReader {
public:
    explicit TFilerReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t ReadByte();
    // The next byte without consuming it; throws at the end.
    std::uint8_t PeekByte() const;
    std::string ReadBytes(std::size_t count);
    CString ReadString();
    std::int32_t ReadInteger();
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

private:
    std::uint32_t readU32();
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace vesk::glarvin
