/*
 * Builds the paths of both hive files and win.ini from one folder, which is asked for anew on each
 * call.
 */
#include "SettingsPaths.h"

#include "platform/base/Folders.h"

namespace vesk {

std::filesystem::path SettingsFolder() { return UserRootFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path HivePath(RegRoot root)
{
    return SettingsFolder() / (root == RegRoot::CurrentUser ? "user.reg" : "machine.reg");
}

std::filesystem::path WinIni()
{
    return SettingsFolder() / "win.ini";
}

}  // namespace vesk
