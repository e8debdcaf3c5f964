#pragma once
// Cells go on the clipboard as records in the newest layout of the sheet file,
// whatever set was read last, so that a function value above 16 bits
// survives. Every view writes and reads this one version.

inline constexpr int kClipboardVersion = 7;
