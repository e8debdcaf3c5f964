/*
 * Checks where the program finds its shared data, private libraries and user files, both installed
 * and run from a build folder. The fixture builds a fake installation in a scratch folder and
 * points VESK_HOME at a user folder beside it; each test that needs a program folder sets one.
 * These settings belong to the whole process, so the tests must not run at the same time in one
 * process.
 */
#include <gtest/gtest.h>

#include "platform/base/Folders.h"
#include "testing/ScopedTempDir.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace vesk;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& content)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A fake installed tree <prefix>/bin + <prefix>/share/vesk and a user folder.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Having share/vesk beside bin is what marks an installed layout; the build-folder test
        // leaves it out to get the other answer.
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "prefix" / "share" / "vesk");
        if (const char* h = std::getenv("VESK_HOME"))
            oldHome_ = h;
        ::setenv("VESK_HOME", (root_ / "user").c_str(), 1);
    }
    void TearDown() override
    {
        SetProgramFolderForTests({});
        ::setenv("VESK_HOME", oldHome_.c_str(), 1);
    }
    const vesk::test::ScopedTempDir scratch_{"folders"};
    const fs::path root_ = scratch_.path();
    std::string oldHome_;
};

TEST_F(FoldersTest, InstalledTreeReadsFromShareAndLib)
{
    SetProgramFolderForTests(root_ / "prefix" / "bin");
    EXPECT_TRUE(IsInstalledLayout());
    EXPECT_EQ(SharedDataFolder(), root_ / "prefix" / "share" / "vesk");
    // The macro is a build setting relative to the prefix, so the test holds for whichever library
    // folder was configured.
    EXPECT_EQ(SharedLibraryFolder(), root_ / "prefix" / VESK_PRIVATE_LIBDIR);
}

TEST_F(FoldersTest, BuildFolderReadsBesideTheProgram)
{
    // A bin folder without share/vesk next to it is a build folder.
    fs::create_directories(root_ / "build" / "bin");
    SetProgramFolderForTests(root_ / "build" / "bin");
    EXPECT_FALSE(IsInstalledLayout());
    EXPECT_EQ(SharedDataFolder(), root_ / "build" / "bin");
    EXPECT_EQ(SharedLibraryFolder(), root_ / "build" / "bin");
}

// VESK_HOME is used as it stands. Without it comes XDG_DATA_HOME with vesk added, and then
// .local/share/vesk under HOME.
TEST_F(FoldersTest, UserFolderFollowsVeskHomeAndXdg)
{
    EXPECT_EQ(UserDataFolder(), root_ / "user");
    EXPECT_EQ(UserFolder("log"), root_ / "user" / "log");
    // Asking for a subfolder also creates it.
    EXPECT_TRUE(fs::is_directory(root_ / "user" / "log"));

    ::unsetenv("VESK_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the text getenv returned; oldXdg itself is
    // afterwards only tested for null.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), root_ / "xdg" / "vesk");
    // A relative XDG_DATA_HOME does not count.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), root_ / "home" / ".local" / "share" / "vesk");
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FoldersTest, UserCopyIsMadeOnceAndThenReadFirst)
{
    SetProgramFolderForTests(root_ / "prefix" / "bin");
    const fs::path shared = root_ / "prefix" / "share" / "vesk" / "vennik" / "vvMain.vennikinfo";
    put(shared, "shared");
    // Without write permission on the source, a copy that kept its mode could not be changed, and
    // "mine" would not arrive below.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(FindUserOrSharedFile("vennik/vvMain.vennikinfo"), shared);
    const fs::path own = CopyToUserFolder("vennik/vvMain.vennikinfo");
    EXPECT_EQ(own, root_ / "user" / "vennik" / "vvMain.vennikinfo");
    EXPECT_EQ(slurp(own), "shared");
    EXPECT_EQ(FindUserOrSharedFile("vennik/vvMain.vennikinfo"), own);

    // The user's copy is writable and a second copy does not overwrite it.
    put(own, "mine");
    EXPECT_EQ(slurp(own), "mine");
    CopyToUserFolder("vennik/vvMain.vennikinfo");
    EXPECT_EQ(slurp(own), "mine");
    EXPECT_EQ(slurp(shared), "shared");

    // No shared file: nothing copied, the user's path still given with its folder.
    const fs::path none = CopyToUserFolder("vennik/vvUser.vennikinfo");
    // The caller gets a path it can write to at once, since the folder exists even when the file
    // does not.
    EXPECT_FALSE(fs::exists(none));
    EXPECT_TRUE(fs::is_directory(none.parent_path()));
}

}  // namespace
