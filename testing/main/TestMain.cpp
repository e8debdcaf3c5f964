// The main of every test program. It sets the environment the tests rely on
// before anything reads it: the offscreen Qt platform, and one private folder
// per test process that holds its temporary directory (TMPDIR, where the
// tests' own folders and the program's temporary files go) and its settings
// home, so that no test touches the user's own settings or files of another
// run on the machine. Each test case then gets a temporary directory and a
// settings home of its own, and its changes to the environment and the
// current folder are undone after it, so that the cases hold in any order
// (GTEST_SHUFFLE) and repeated (GTEST_REPEAT).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/ScopedTempDir.h"

extern char** environ;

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

namespace fs = std::filesystem;

// Removed at exit, after what the tests loaded at run time has ended: a
// library that stays loaded to the end may save settings as it is unloaded.
// Clean-ups at exit run in the reverse order of their arranging, and this
// one is arranged before main.
std::optional<vesk::test::ScopedTempDir> g_root;

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos)
            vars.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return vars;
}

// Gives each test case a fresh temporary directory and settings home, and
// puts the environment and the current folder back as they were before it.
class CaseIsolation : public ::testing::EmptyTestEventListener {
public:
    CaseIsolation(fs::path root, bool ownHome) : root_(std::move(root)), ownHome_(ownHome) {}

    void OnTestStart(const ::testing::TestInfo&) override
    {
        environment_ = Environment();
        std::error_code ec;
        folder_ = fs::current_path(ec);
        case_.emplace(root_, "case");
        const fs::path tmp = *case_ / "tmp";
        fs::create_directory(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (ownHome_) {
            const fs::path home = *case_ / "home";
            fs::create_directory(home);
            ::setenv("VESK_HOME", home.c_str(), 1);
        }
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::map<std::string, std::string> now = Environment();
        for (const auto& [name, value] : now)
            if (environment_.find(name) == environment_.end())
                ::unsetenv(name.c_str());
        for (const auto& [name, value] : environment_)
            if (auto it = now.find(name); it == now.end() || it->second != value)
                ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ec;
        if (!folder_.empty())
            fs::current_path(folder_, ec);
        case_.reset();
    }

private:
    fs::path root_;
    bool ownHome_;
    std::map<std::string, std::string> environment_;
    fs::path folder_;
    std::optional<vesk::test::ScopedTempDir> case_;
};

// The brief output (--gtest_brief=1, as CTest runs the programs) leaves out
// the seed of a shuffled order; without it a failing order cannot be replayed.
class SeedNote : public ::testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const ::testing::UnitTest& unit, int) override
    {
        if (GTEST_FLAG_GET(shuffle) && GTEST_FLAG_GET(brief)) {
            std::printf("Note: Randomizing tests' orders with a seed of %d .\n", unit.random_seed());
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const vesk::test::ScopedTempDir& root = g_root.emplace("vesk-test");
    const fs::path tmp = root / "tmp";
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // A home given from outside is the caller's to keep; otherwise each case gets its own.
    bool ownHome = false;
    if (const char* given = std::getenv("VESK_HOME"); given == nullptr || *given == '\0') {
        const fs::path home = root / "home";
        fs::create_directory(home);
        ::setenv("VESK_HOME", home.c_str(), 1);
        ownHome = true;
    }

    ::testing::InitGoogleMock(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new SeedNote);
    listeners.Append(new CaseIsolation(root.path(), ownHome));
    return RUN_ALL_TESTS();
}
