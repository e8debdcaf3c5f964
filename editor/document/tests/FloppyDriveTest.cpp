#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "editor/document/FloppyDrive.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"

namespace {

TEST(FloppyDriveTest, DriveAIsTheFolderOfTheSetting)
{
    const auto home = std::filesystem::temp_directory_path() / ("floppy-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    const char* before = std::getenv("VESK_HOME");
    const std::string previous = before ? before : "";
    ::setenv("VESK_HOME", home.c_str(), 1);
    vesk::ClearDriveFolders();
    vesk::Profile profile(vesk::Profile::kEditorProfileName);
    EXPECT_FALSE(MapFloppyDrive(profile));
    EXPECT_FALSE(vesk::DriveFolder('A').has_value());
    EXPECT_FALSE(vesk::ResolvePath("A:\\set.K01").ok());

    ASSERT_TRUE(profile.WriteProfileString("Default", "floppy", "/media/diskette").ok());
    EXPECT_TRUE(MapFloppyDrive(profile));
    ASSERT_TRUE(vesk::DriveFolder('A').has_value());
    EXPECT_EQ(*vesk::DriveFolder('A'), std::filesystem::path("/media/diskette"));
    EXPECT_TRUE(vesk::IsOnDrive("a:\\set.K01", 'A'));
    vesk::ClearDriveFolders();
    std::filesystem::remove_all(home);
    if (before)
        ::setenv("VESK_HOME", previous.c_str(), 1);
    else
        ::unsetenv("VESK_HOME");
}

}  // namespace
