#pragma once
// A sheet set's three sheet files copied under another name.

#include <filesystem>

namespace vesk::test {

// `from` and `to` name a set without its extension.
inline void CopySheetSet(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const char* extension : {".K01", ".K02", ".K03"}) {
        std::filesystem::path source = from;
        source += extension;
        std::filesystem::path target = to;
        target += extension;
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace vesk::test
