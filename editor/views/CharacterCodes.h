#pragma once
// The character of a letter/digit/sign cell. Its value is one byte: a single
// Windows-1252 character, or one of the codes that stand for a two-letter
// group ("ij" is 201). The ampersand shows as "&&" because captions are drawn
// with prefix processing, where one "&" would underline the next letter.

#include <cstdint>
#include <optional>

#include "platform/base/CString.h"

// Display text of a stored value; only its low byte counts.
vesk::CString CharacterText(std::int32_t value);

// Code of what the user typed in the character field: "&" and "&&" give 38, a
// two-letter group its code, one character its own byte (below 32 becomes 32),
// and an empty field 32. Any other text has no code.
std::optional<int> CharacterCode(const vesk::CString& text);
