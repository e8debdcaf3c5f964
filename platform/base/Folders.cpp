#include "platform/base/Folders.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

#include "platform/base/Paths.h"

namespace fs = std::filesystem;

namespace vesk {

namespace {

const char* nonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

fs::path homeFolder()
{
    if (const char* home = nonEmptyEnv("HOME"))
        return home;
    // A service started without HOME still has a password entry.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return fs::path(".");
}

// The programs change their current folder as they work; a relative VESK_HOME
// stays tied to the folder it was first seen in, so that the settings and the
// user's files never move.
fs::path anchored(const fs::path& p)
{
    if (p.is_absolute())
        return p;
    static std::mutex m;
    static std::map<fs::path, fs::path> seen;
    std::lock_guard lock(m);
    auto [it, added] = seen.try_emplace(p);
    if (added) {
        std::error_code ec;
        it->second = fs::absolute(p, ec);
        if (ec)
            it->second = p;
    }
    return it->second;
}

fs::path installedPrefix()
{
    const fs::path bin = ProgramFolder();
    return bin.parent_path();
}

}  // namespace

fs::path ProgramFolder() { return ExecutableFolder(); }

bool IsInstalledLayout()
{
    std::error_code ec;
    return ProgramFolder().filename() == "bin" && fs::is_directory(installedPrefix() / "share" / "vesk", ec);
}

fs::path SharedDataFolder() { return IsInstalledLayout() ? installedPrefix() / "share" / "vesk" : ProgramFolder(); }

// A folder of their own, so that the suite's libraries never mix with the
// system's.
fs::path SharedLibraryFolder() { return IsInstalledLayout() ? installedPrefix() / VESK_PRIVATE_LIBDIR : ProgramFolder(); }

fs::path UserRootFolder(const char* xdgVariable, const fs::path& underHome)
{
    if (const char* home = nonEmptyEnv("VESK_HOME"))
        return anchored(home);
    // A relative XDG folder is to be ignored, as the base-directory rules say.
    if (const char* xdg = nonEmptyEnv(xdgVariable); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "vesk";
    return anchored(homeFolder()) / underHome / "vesk";
}

fs::path UserDataFolder() { return UserRootFolder("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path UserFolder(const fs::path& sub)
{
    fs::path p = sub.empty() ? UserDataFolder() : UserDataFolder() / sub;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

fs::path FindUserOrSharedFile(const fs::path& relative)
{
    const fs::path own = UserDataFolder() / relative;
    std::error_code ec;
    if (fs::exists(own, ec))
        return own;
    return SharedDataFolder() / relative;
}

fs::path CopyToUserFolder(const fs::path& relative)
{
    const fs::path own = UserDataFolder() / relative;
    std::error_code ec;
    fs::create_directories(own.parent_path(), ec);
    const fs::path shared = SharedDataFolder() / relative;
    if (!fs::exists(own, ec) && fs::is_regular_file(shared, ec)) {
        // Copied under a temporary name and renamed, so that a half copy never
        // stands in for the user's list.
        const fs::path temp = own.parent_path() / ("." + own.filename().string() + ".copy");
        if (fs::copy_file(shared, temp, fs::copy_options::overwrite_existing, ec)) {
            // The shared file is read-only; the user's copy is the user's to change.
            fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
            fs::rename(temp, own, ec);
        }
        if (ec)
            fs::remove(temp, ec);
    }
    return own;
}

}  // namespace vesk
