#pragma once
// One named registry value: its type code and its data bytes.

#include <cstdint>
#include <string>

#include "platform/base/CString.h"

namespace vesk {

// Type codes as the registry numbers them; other codes are kept as read.
enum RegType : std::uint32_t {
    RegNone = 0,
    RegString = 1,        // text, Windows-1252, no terminator in `data`
    RegExpandString = 2,  // text with %NAME% references, stored like RegString
    RegBinary = 3,
    RegDword = 4,         // 32-bit number, four little-endian bytes in `data`
    RegMultiString = 7,
};

struct RegValue {
    CString name;  // empty for the key's default value ("@")
    std::uint32_t type = RegString;
    std::string data;

    static RegValue String(CString name, const CString& text);
    static RegValue Dword(CString name, std::uint32_t number);
    static RegValue Binary(CString name, std::string bytes);

    bool isString() const { return type == RegString || type == RegExpandString; }
    bool isDword() const { return type == RegDword && data.size() == 4; }
    CString text() const { return CString(data); }
    std::uint32_t number() const;  // 0 unless isDword()

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

}  // namespace vesk
