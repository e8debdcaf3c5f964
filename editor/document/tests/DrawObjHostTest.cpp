/*
 * Checks how caption settings are read from the profile and how the drawing host in use is
 * swapped. Each round writes the three entries, loads them afresh and compares every field, so
 * values left by one round are overwritten by the next.
 */
#include "editor/document/DrawObjHost.h"

#include <gtest/gtest.h>

#include "platform/settings/Profile.h"
#include "testing/TempSettingsHome.h"

TEST(CaptionSettings, OnlyTheExactOnWordsCount)
{
    // Declared before the profile, so it is set up first and outlives it.
    const vesk::sim::TempSettingsHome home;
    vesk::Profile profile(vesk::Profile::kEditorProfileName);
    struct Case { const char* active; const char* place; const char* scaled; CaptionSettings want; };
    // Case matters: "yes" and "Yes" leave a switch off, and "top" gives place 0, neither above nor
    // below.
    const Case cases[] = {
        {"YES", "TOP", "YES", {true, TextPlaceAbove, true}},
        {"NO", "BOTTOM", "NO", {false, TextPlaceBelow, false}},
        {"yes", "top", "Yes", {false, 0, false}},
        {"", "NO", "", {false, 0, false}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(profile.WriteProfileString("tekst", "active", c.active).ok());
        ASSERT_TRUE(profile.WriteProfileString("tekst", "plaatsen", c.place).ok());
        ASSERT_TRUE(profile.WriteProfileString("tekst", "schalen", c.scaled).ok());
        const CaptionSettings got = LoadCaptionSettings(profile);
        EXPECT_EQ(got.active, c.want.active) << c.active;
        EXPECT_EQ(got.place, c.want.place) << c.place;
        EXPECT_EQ(got.scaled, c.want.scaled) << c.scaled;
    }
    // Missing entries: everything off.
    ASSERT_TRUE(profile.DeleteProfileSection("tekst").ok());
    const CaptionSettings none = LoadCaptionSettings(profile);
    EXPECT_FALSE(none.active);
    EXPECT_EQ(none.place, 0);
    EXPECT_FALSE(none.scaled);
}

TEST(DrawObjHost, InstalledHostIsUsedAndTheBuiltInOneReturns)
{
    DrawObjHost& builtIn = GetDrawObjHost();
    BasicDrawObjHost mine;
    {
        // Restores the earlier host when the block ends; mine is declared outside it and so
        // outlives its installation.
        ScopedDrawObjHost scoped(mine);
        EXPECT_EQ(&GetDrawObjHost(), &mine);
    }
    EXPECT_EQ(&GetDrawObjHost(), &builtIn);
}
