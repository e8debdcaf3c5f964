// The private folder every test and benchmark writes in: unique, closed to
// other users, and gone afterwards with all it held.
#include "testing/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;
using vesk::test::ScopedTempDir;

namespace {

TEST(ScopedTempDir, EachIsANewFolderOnlyItsUserMayEnter)
{
    const ScopedTempDir a("vesk-probe"), b("vesk-probe");
    EXPECT_NE(a.path(), b.path());
    for (const ScopedTempDir* d : {&a, &b}) {
        ASSERT_TRUE(fs::is_directory(d->path()));
        EXPECT_TRUE(fs::is_empty(d->path()));
        EXPECT_TRUE(fs::equivalent(d->path().parent_path(), fs::temp_directory_path())) << d->path();
        EXPECT_EQ(d->path().filename().string().rfind("vesk-probe-", 0), 0u) << d->path();
        EXPECT_EQ(fs::status(d->path()).permissions(), fs::perms::owner_all) << d->path();
    }
}

TEST(ScopedTempDir, GoesWithEverythingInItEvenFoldersMadeReadOnly)
{
    fs::path kept;
    {
        const ScopedTempDir d("vesk-probe");
        kept = d.path();
        fs::create_directories(d / "a" / "b");
        std::ofstream(d / "a" / "b" / "blad.K01") << "x";
        std::ofstream(d / "los.txt") << "x";
        // As a test of a failing save leaves it: nothing may be added or removed.
        fs::permissions(d / "a" / "b", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(d / "a", fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ScopedTempDir, AMovedFolderIsRemovedOnceByItsNewOwner)
{
    fs::path kept;
    {
        ScopedTempDir first("vesk-probe");
        kept = first.path();
        ScopedTempDir second(std::move(first));
        EXPECT_TRUE(first.path().empty());
        EXPECT_EQ(second.path(), kept);
        {
            ScopedTempDir gone(std::move(first));
        }
        EXPECT_TRUE(fs::is_directory(kept)) << "an emptied owner removes nothing";

        ScopedTempDir other("vesk-probe");
        const fs::path replaced = other.path();
        other = std::move(second);
        EXPECT_FALSE(fs::exists(replaced)) << "the folder it held before goes";
        EXPECT_EQ(other.path(), kept);
    }
    EXPECT_FALSE(fs::exists(kept));
}

// A child that ends through exit() runs the clean-ups of the statics it was
// forked with; a folder they hold stays for the parent that made it.
TEST(ScopedTempDir, AForkedChildEndingThroughExitLeavesItsParentsFolder)
{
    ScopedTempDir d("vesk-probe");
    const fs::path kept = d.path();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the test main holds its process's folder.
        static const ScopedTempDir inherited(std::move(d));
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(fs::is_directory(kept));
}

TEST(ScopedTempDir, AParentThatIsNotThereIsAnError)
{
    const ScopedTempDir d("vesk-probe");
    EXPECT_THROW(ScopedTempDir(d / "weg", "vesk-probe"), std::system_error);
}

}  // namespace
