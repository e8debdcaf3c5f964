/*
 * Decodes strings and integers from a byte view, each introduced by a type byte that selects its
 * layout. The reads check the remaining length before they move pos_. The view does not own its
 * bytes, so they must outlive the reader. A throw does not put the position back: what was
 * consumed before the failure, such as the type byte, stays consumed.
 */
#include "symboldb/framework/FilerReader.h"

#include "platform/components/Streams.h"

namespace vesk::glarvin {

namespace {
[[noreturn]] void fail(const char* what) { throw EReadError(std::string("Error reading stream: ") + what); }
}  // namespace

std::uint8_t TFilerReader::ReadByte()
{
    if (Remaining() < 1)
        fail("unexpected end");
    return static_cast<std::uint8_t>(bytes_[pos_++]);
}

std::uint8_t TFilerReader::PeekByte() const
{
    if (Remaining() < 1)
        fail("unexpected end");
    return static_cast<std::uint8_t>(bytes_[pos_]);
}

std::string TFilerReader::ReadBytes(std::size_t count)
{
    // Comparing with the remainder instead of adding count to pos_ keeps a huge count from
    // overflowing.
    if (count > Remaining())
        fail("length beyond the data");
    std::string out(bytes_.substr(pos_, count));
    pos_ += count;
    return out;
}

std::uint32_t TFilerReader::readU32()
{
    // The lowest byte comes first: 01 02 00 00 gives 513. The unsigned casts keep bytes from 0x80
    // up from being sign-extended.
    const std::string b = ReadBytes(4);
    return static_cast<std::uint8_t>(b[0]) | (static_cast<std::uint8_t>(b[1]) << 8) |
           (static_cast<std::uint8_t>(b[2]) << 16) | (std::uint32_t{static_cast<std::uint8_t>(b[3])} << 24);
}

CString TFilerReader::ReadString()
{
    switch (ReadByte()) {
    case 6:
        return CString(ReadBytes(ReadByte()));
    case 12:
        return CString(ReadBytes(readU32()));
    case 18: {
        const std::uint32_t units = readU32();
        // Halving the remainder avoids doubling units, which could overflow a 32-bit size.
        if (units > Remaining() / 2)
            fail("length beyond the data");
        std::string utf8;
        const std::string raw = ReadBytes(std::size_t{units} * 2);
        for (std::size_t i = 0; i < raw.size(); i += 2) {
            // Each unit becomes one to three UTF-8 bytes: 0x20AC gives E2 82 AC.
            const unsigned u = static_cast<std::uint8_t>(raw[i]) | (static_cast<std::uint8_t>(raw[i + 1]) << 8);
            if (u < 0x80) {
                utf8 += static_cast<char>(u);
            } else if (u < 0x800) {
                utf8 += static_cast<char>(0xC0 | (u >> 6));
                utf8 += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (u >> 12));
                utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return CString::FromUtf8(utf8);
    }
    case 20:
        return CString::FromUtf8(ReadBytes(readU32()));
    default:
        fail("a string was expected");
    }
}

std::int32_t TFilerReader::ReadInteger()
{
    switch (ReadByte()) {
    case 2:
        // The signed cast carries the sign into the wider result: FF gives -1.
        return static_cast<std::int8_t>(ReadByte());
    case 3: {
        const std::string b = ReadBytes(2);
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[0]) | (static_cast<std::uint8_t>(b[1]) << 8));
    }
    case 4:
        return static_cast<std::int32_t>(readU32());
    default:
        fail("an integer was expected");
    }
}

}  // namespace vesk::glarvin
