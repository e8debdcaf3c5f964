/*
 * Builds registry values from typed input and reads a number back from its bytes. The lowest byte
 * comes first whatever the machine's own byte order, so 42 is stored as 2a 00 00 00.
 */
#include "RegValue.h"

namespace vesk {

RegValue RegValue::String(CString name, const CString& text)
{
    return {std::move(name), RegString, text.str()};
}

RegValue RegValue::Dword(CString name, std::uint32_t number)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return {std::move(name), RegDword, std::move(bytes)};
}

RegValue RegValue::Binary(CString name, std::string bytes)
{
    return {std::move(name), RegBinary, std::move(bytes)};
}

std::uint32_t RegValue::number() const
{
    if (!isDword())
        return 0;
    std::uint32_t n = 0;
    // Goes from the highest byte down, undoing the order used in Dword().
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(data[static_cast<size_t>(i)]);
    return n;
}

}  // namespace vesk
