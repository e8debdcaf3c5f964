// The main of every test program. It sets the environment the tests rely on
// before anything reads it: the offscreen Qt platform, and a private settings
// home per test process so that no test touches the user's own settings or
// another test's.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::string home;
    if (const char* given = std::getenv("VESK_HOME"); given == nullptr || *given == '\0') {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vesk-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            home = pattern;
            ::setenv("VESK_HOME", home.c_str(), 1);
        }
    }

    ::testing::InitGoogleMock(&argc, argv);
    const int rc = RUN_ALL_TESTS();

    if (!home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return rc;
}
