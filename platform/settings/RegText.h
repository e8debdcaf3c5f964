#pragma once
// Internal: the REGEDIT4 text form of keys and values, read and written.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Hollarin]
//   @="default value"
//   "name"="text with \\ and \" escaped"
//   "count"=dword:0000002a
//   "blob"=hex:01,02,ff
//   "other"=hex(7):61,00,00

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/settings/RegNode.h"

namespace vesk {

// The registry's own limits; they also bound what a hand-edited file can ask of us.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr std::size_t kMaxKeyDepth = 512;

struct RegSection {
    std::vector<CString> path;  // the root's name first ("HKEY_CURRENT_USER")
    std::vector<RegValue> values;
};

Result<std::vector<RegSection>> ParseRegText(std::string_view text);
// `fullPath` names `node` ("HKEY_CURRENT_USER\Software\Hollarin"). The node's own
// section is written when `writeSelf` is set or it has values; its subkeys always.
std::string FormatRegText(const RegNode& node, const CString& fullPath, bool writeSelf);

// Splits a key path given by a caller ("Software\Hollarin\x"); one leading or
// trailing backslash is allowed, an empty name in between is not.
Result<std::vector<CString>> SplitKeyPath(const CString& path);
Status CheckKeyName(const CString& name);
Status CheckValueName(const CString& name);

}  // namespace vesk
