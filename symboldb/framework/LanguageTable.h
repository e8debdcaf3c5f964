#pragma once
// The 17 languages the library knows, with their version-resource translation codes.

#include <cstdint>

#include "platform/base/CString.h"

namespace vesk::glarvin {

struct RLanguageData {
    const char* code;         // two letters
    const char* translation;  // language id and code page as 8 hexadecimal characters
    std::uint16_t languageId;
    std::uint16_t codePage;
};

int LanguageCount();
const RLanguageData& LanguageAt(int index);
std::uint16_t LanguageIdAt(int index);
// The exact id, else the first entry of the same primary language (low byte), else empty.
CString LanguageCodeOf(std::uint16_t languageId);

}  // namespace vesk::glarvin
