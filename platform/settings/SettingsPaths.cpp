#include "SettingsPaths.h"

#include <cstdlib>
#include <map>
#include <mutex>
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

// The programs change their current folder as they work; a relative setting
// stays tied to the folder it was first seen in, so the hives never move.
std::filesystem::path Anchored(const std::filesystem::path& p)
{
    if (p.is_absolute())
        return p;
    static std::mutex m;
    static std::map<std::filesystem::path, std::filesystem::path> seen;
    std::lock_guard lock(m);
    auto [it, added] = seen.try_emplace(p);
    if (added) {
        std::error_code ec;
        it->second = std::filesystem::absolute(p, ec);
        if (ec)
            it->second = p;
    }
    return it->second;
}

}  // namespace

std::filesystem::path SettingsFolder()
{
    if (const char* home = NonEmptyEnv("VESK_HOME"))
        return Anchored(home);
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
    if (const char* xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "vesk";
    return Anchored(HomeFolder()) / ".config" / "vesk";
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
