// The main of every test program. It sets the environment the tests rely on
// before anything reads it: the offscreen Qt platform, and one private folder
// per test process that holds its temporary directory (TMPDIR, where the
// tests' own folders and the program's temporary files go) and its settings
// home, so that no test touches the user's own settings or files of another
// run on the machine.

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/ScopedTempDir.h"

// Libraries beneath us keep a few allocations for the life of the process
// (font configuration once text has been measured, Qt's platform plugin); they
// are not ours to free and must not fail the tests. Weak, so that a test
// program can still name suppressions of its own.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

namespace {

// Removed at exit, after what the tests loaded at run time has ended: a
// library that stays loaded to the end may save settings as it is unloaded.
// Clean-ups at exit run in the reverse order of their arranging, and this
// one is arranged before main.
std::optional<vesk::test::ScopedTempDir> g_root;

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const vesk::test::ScopedTempDir& root = g_root.emplace("vesk-test");
    const std::filesystem::path tmp = root / "tmp";
    std::filesystem::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    if (const char* given = std::getenv("VESK_HOME"); given == nullptr || *given == '\0') {
        const std::filesystem::path home = root / "home";
        std::filesystem::create_directory(home);
        ::setenv("VESK_HOME", home.c_str(), 1);
    }

    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
