#include "editor/document/FloppyDrive.h"

#include <filesystem>

#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"

bool MapFloppyDrive(const vesk::Profile& profile)
{
    const vesk::CString folder = profile.GetProfileString("Default", "floppy");
    if (folder.IsEmpty())
        return false;
    // The setting names a Linux folder (a mount point), kept as written.
    vesk::SetDriveFolder('A', std::filesystem::path(folder.ToUtf8()));
    return true;
}
