#pragma once
// The names of the two word-form files in the data folder.

inline constexpr const char* kMainFileName = "vvMain.vennikinfo";
inline constexpr const char* kUserFileName = "vvUser.vennikinfo";
