/*
 * Checks how the settings folder follows from VESK_HOME, XDG_CONFIG_HOME and HOME, and that a
 * relative VESK_HOME is tied to the directory in which it was first asked for. The tests change
 * the environment through scoped objects, and two of them also change the working directory, which
 * belongs to the whole process and is put back by hand at the end.
 */
#include "platform/settings/SettingsPaths.h"

#include "platform/base/Folders.h"
#include "testing/ScopedEnv.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

using vesk::test::ScopedEnv;

// VESK_HOME is used as it is, XDG_CONFIG_HOME gets "/vesk" and HOME gets "/.config/vesk". An empty
// variable counts like a null one, and a relative XDG_CONFIG_HOME is passed over.
TEST(SettingsPaths, FolderComesFromTheEnvironmentInOrder)
{
    struct Case {
        const char* veskHome;
        const char* xdg;
        const char* home;
        const char* folder;
    } const cases[] = {
        {"/t/vesk-home", "/t/xdg", "/t/home", "/t/vesk-home"},
        {nullptr, "/t/xdg", "/t/home", "/t/xdg/vesk"},
        {"", "/t/xdg", "/t/home", "/t/xdg/vesk"},
        {nullptr, nullptr, "/t/home", "/t/home/.config/vesk"},
        {nullptr, "", "/t/home", "/t/home/.config/vesk"},
        {nullptr, "relatief", "/t/home", "/t/home/.config/vesk"},
    };
    for (const Case& c : cases) {
        // The variables are set anew for each row and restored at the end of the pass, so no row
        // sees the values of the one before.
        ScopedEnv a("VESK_HOME", c.veskHome), b("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(SettingsFolder(), std::filesystem::path(c.folder)) << c.folder;
        EXPECT_EQ(HivePath(RegRoot::CurrentUser), std::filesystem::path(c.folder) / "user.reg");
        EXPECT_EQ(HivePath(RegRoot::LocalMachine), std::filesystem::path(c.folder) / "machine.reg");
        EXPECT_EQ(WinIni(), std::filesystem::path(c.folder) / "win.ini");
    }
}

TEST(SettingsPaths, ARelativeHomeStaysWhereItWasFirstSeen)
{
    const auto start = std::filesystem::current_path();
    ScopedEnv a("VESK_HOME", "instellingen-relatief");
    const auto first = SettingsFolder();
    EXPECT_EQ(first, start / "instellingen-relatief");
    // Without this move a folder worked out afresh would give the same path, and the test could
    // not tell it from a remembered one.
    std::filesystem::current_path("/");
    EXPECT_EQ(SettingsFolder(), first);
    std::filesystem::current_path(start);
}

TEST(SettingsPaths, SettingsAndUserFilesShareOneRelativeHome)
{
    const auto start = std::filesystem::current_path();
    // The name differs from the one in the test above, so an answer remembered there cannot serve
    // here.
    ScopedEnv a("VESK_HOME", "gedeeld-relatief");
    EXPECT_EQ(SettingsFolder(), start / "gedeeld-relatief");
    // The user's files are asked for only after the program moved elsewhere.
    std::filesystem::current_path("/");
    EXPECT_EQ(UserDataFolder(), start / "gedeeld-relatief");
    std::filesystem::current_path(start);
}

}  // namespace
}  // namespace vesk
