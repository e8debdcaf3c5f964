// The shared test main gives each test case a temporary folder and a settings
// home of its own and undoes its changes to the environment and the current
// folder: a case that leaves traces and a case that looks for them, run one
// after the other and again, in a process of their own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(CaseIsolation, DISABLED_LeavesTraces)
{
    std::ofstream(fs::path(Env("VESK_HOME")) / "spoor") << "instelling";
    std::ofstream(fs::temp_directory_path() / "spoor") << "tijdelijk";
    ::setenv("VESK_SPOOR", "1", 1);
    fs::current_path(fs::temp_directory_path());
    // As a case whose child removed the folder TMPDIR names.
    ::setenv("TMPDIR", "/weg/verdwenen", 1);
}

TEST(CaseIsolation, DISABLED_FindsNoTraces)
{
    EXPECT_FALSE(fs::exists(fs::path(Env("VESK_HOME")) / "spoor"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "spoor"));
    EXPECT_STREQ(Env("VESK_SPOOR"), "");
    EXPECT_EQ(fs::current_path(), fs::path(Env("VESK_START_FOLDER")));
}

TEST(CaseIsolation, EachCaseStartsWithoutWhatAnEarlierOneLeft)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In the order written, twice; the program makes a home of its own.
        ::unsetenv("GTEST_SHUFFLE");
        ::unsetenv("GTEST_REPEAT");
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("VESK_HOME");
        ::setenv("VESK_START_FOLDER", fs::current_path().c_str(), 1);
        char* const args[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>("--gtest_also_run_disabled_tests"),
                              const_cast<char*>("--gtest_filter=CaseIsolation.DISABLED_*"),
                              const_cast<char*>("--gtest_repeat=2"), const_cast<char*>("--gtest_brief=1"), nullptr};
        ::execv("/proc/self/exe", args);
        std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the traces found are printed above";
}

}  // namespace
