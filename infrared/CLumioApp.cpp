/*
 * Picks the library folder: the profile's setting first, then the current folder, then the shared
 * data folder.
 */
#include "infrared/CLumioApp.h"

#include <filesystem>

#include "platform/base/Folders.h"
#include "platform/base/Paths.h"

vesk::CString CLumioApp::LibraryFolder()
{
    const vesk::CString set = Profile().GetProfileString("ir", "path");
    if (!set.IsEmpty())
        return set;
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    const std::filesystem::path here = vesk::CurrentFolder() / "lumiolib";
    if (std::filesystem::is_directory(here, ec))
        return vesk::ToStoredPath(here);
    // The library installed with the suite (read only).
    const std::filesystem::path beside = vesk::SharedDataFolder() / "lumiolib";
    if (std::filesystem::is_directory(beside, ec))
        return vesk::ToStoredPath(beside);
    return vesk::ToStoredPath(here);
}
