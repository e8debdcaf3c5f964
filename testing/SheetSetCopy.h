#pragma once
// A sheet set's three sheet files copied under another name.

#include <filesystem>
#include <string>

#include "testing/ScopedTempDir.h"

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

// A private copy of a set, gone with this object. Opening a set locks it, so
// test programs running side by side each open their own copy of a shared one.
class SheetSetCopy {
public:
    explicit SheetSetCopy(const std::filesystem::path& from, const std::string& name = "voorbeeld")
        : base_(folder_ / name)
    {
        CopySheetSet(from, base_);
    }
    // The copy's name without extension.
    std::string base() const { return base_.string(); }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    ScopedTempDir folder_{"vesk-set"};
    std::filesystem::path base_;
};

}  // namespace vesk::test
