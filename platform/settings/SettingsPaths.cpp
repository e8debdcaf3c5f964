#include "SettingsPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vesk {

namespace {

const char* NonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    // A service started without HOME still has a password entry.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return std::filesystem::path(".");
}

}  // namespace

std::filesystem::path SettingsFolder()
{
    if (const char* home = NonEmptyEnv("VESK_HOME"))
        return home;
    if (const char* xdg = NonEmptyEnv("XDG_CONFIG_HOME"))
        return std::filesystem::path(xdg) / "vesk";
    return HomeFolder() / ".config" / "vesk";
}

std::filesystem::path HivePath(RegRoot root)
{
    return SettingsFolder() / (root == RegRoot::CurrentUser ? "user.reg" : "machine.reg");
}

std::filesystem::path WinIni()
{
    return SettingsFolder() / "win.ini";
}

}  // namespace vesk
