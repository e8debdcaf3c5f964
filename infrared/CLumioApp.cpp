#include "infrared/CLumioApp.h"

#include <filesystem>

#include "platform/base/Paths.h"

vesk::CString CLumioApp::LibraryFolder()
{
    const vesk::CString set = Profile().GetProfileString("ir", "path");
    if (!set.IsEmpty())
        return set;
    std::error_code ec;
    const std::filesystem::path here = vesk::CurrentFolder() / "lumiolib";
    if (std::filesystem::is_directory(here, ec))
        return vesk::ToStoredPath(here);
    const std::filesystem::path beside = vesk::ExecutableFolder() / "lumiolib";
    if (std::filesystem::is_directory(beside, ec))
        return vesk::ToStoredPath(beside);
    return vesk::ToStoredPath(here);
}
