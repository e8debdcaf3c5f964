#pragma once
// Words of Bliss numbers and the searches over them. Texts are Windows-1252;
// the data files' words are code page 850 and converted on the way out.

#include <string>
#include <string_view>

#include "bliss/core/BlissData.h"

namespace bliss {

// The word of a number: leading and trailing blanks dropped, at most
// maxLength characters, converted to Windows-1252. False when the number has
// no word (an empty word of blanks only still answers true).
bool BlissWord(const BlissData& data, int number, int maxLength, std::string& word);

// The first number from `first` on (standard numbers first, then from 20001)
// whose word equals the text, letters compared without regard to case; -1 when none.
int NextBlissNr(const BlissData& data, std::string_view word, int first);

// The first number from `first` on whose word contains the text. With
// wholeWord the first occurrence must stand alone (blank, bracket or comma
// around it); with ignoreCase both are lower-cased first. -1 when none.
int NextBlissNrForSubstring(const BlissData& data, std::string_view text, bool wholeWord, bool ignoreCase, int first);

// Windows-1252 lower case.
unsigned char LowerCp1252(unsigned char c);

}  // namespace bliss
