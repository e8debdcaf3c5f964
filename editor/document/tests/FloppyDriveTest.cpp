/*
 * Checks that drive A exists only once the profile's floppy entry names a folder; before that,
 * mapping reports false and paths on A: do not resolve.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/document/FloppyDrive.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "testing/TempSettingsHome.h"

namespace {

TEST(FloppyDriveTest, DriveAIsTheFolderOfTheSetting)
{
    const vesk::sim::TempSettingsHome home;
    // The drive table is shared, so it is emptied before the test and again at its end.
    vesk::ClearDriveFolders();
    vesk::Profile profile(vesk::Profile::kEditorProfileName);
    EXPECT_FALSE(MapFloppyDrive(profile));
    EXPECT_FALSE(vesk::DriveFolder('A').has_value());
    EXPECT_FALSE(vesk::ResolvePath("A:\\set.K01").ok());

    ASSERT_TRUE(profile.WriteProfileString("Default", "floppy", "/media/diskette").ok());
    EXPECT_TRUE(MapFloppyDrive(profile));
    ASSERT_TRUE(vesk::DriveFolder('A').has_value());
    EXPECT_EQ(*vesk::DriveFolder('A'), std::filesystem::path("/media/diskette"));
    // A lower-case drive letter counts as the same drive.
    EXPECT_TRUE(vesk::IsOnDrive("a:\\set.K01", 'A'));
    vesk::ClearDriveFolders();
}

}  // namespace
