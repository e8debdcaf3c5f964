#pragma once
// The exported interface of the Bliss symbol library, bound by name at run
// time (dlopen/dlsym). Arguments and results are 32-bit; texts are
// zero-terminated Windows-1252 strings in buffers the caller owns; a flag
// counts by its low byte. Every export reports failure by its result alone.

#include <cstdint>

namespace vesk::gfx {
class DeviceContext;
}

extern "C" {
// Copies "1.2" (at most length characters and a zero); 0 for a null buffer.
std::int32_t GetDLLVersion(char* buffer, std::int32_t length);
std::int32_t ValidBlissNr(std::int32_t number);
// The word of a number into buffer (length characters and a zero); 1 or 0.
std::int32_t GetBlissWord(std::int32_t number, char* buffer, std::int32_t length);
std::int32_t GetBlissNr(const char* word);
std::int32_t GetNextBlissNr(const char* word, std::int32_t first);
std::int32_t GetBlissNrForSubstring(const char* text, std::int32_t wholeWord, std::int32_t ignoreCase);
std::int32_t GetNextBlissNrForSubstring(const char* text, std::int32_t wholeWord, std::int32_t ignoreCase,
                                        std::int32_t first);
// The drawn width in device units, 0 when nothing was drawn.
std::int32_t DrawBlissSymbol(vesk::gfx::DeviceContext* dc, std::int32_t number, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height, std::int32_t sizePercent, std::int32_t centre,
                             std::int32_t alignV, std::int32_t guides);
std::int32_t GetNrOfSymbols(std::int32_t* standardCount, std::int32_t* extendedCount);
std::int32_t SetMinPenWidth(std::int32_t width);
std::int32_t ReloadDBFiles();
}
