/*
 * Checks the program settings that Profile keeps in the current user's registry hive. Tests write
 * through one Profile and read through another, or through RegKey directly, to show that a profile
 * name leads to a key under Software\Hollarin, with one subkey for each section. Strings and
 * integers share one set of entries, so the conversions between them are checked as well.
 */
#include "platform/settings/Profile.h"

#include <climits>

#include <gtest/gtest.h>

#include "platform/settings/RegKey.h"
#include "platform/settings/tests/SettingsHome.h"

namespace vesk {
namespace {

using ProfileTest = testing::SettingsHome;

TEST_F(ProfileTest, MissingEntriesGiveTheirDefaults)
{
    const Profile p(Profile::kEditorProfileName);
    EXPECT_EQ(p.GetProfileString("flags", "info", "N"), "N");
    EXPECT_EQ(p.GetProfileString("Default", "savepath"), "");
    EXPECT_EQ(p.GetProfileInt("Font", "Height", 0), 0);
    EXPECT_EQ(p.GetProfileInt("Computer", "com", -1), -1);
    // Reading writes nothing.
    EXPECT_FALSE(std::filesystem::exists(HivePath(RegRoot::CurrentUser)));
}

TEST_F(ProfileTest, EntriesLiveUnderTheProgramsKeyAndFoldCase)
{
    const Profile editor(Profile::kEditorProfileName);
    ASSERT_TRUE(editor.WriteProfileString("Toontoolbar", "allesweergeven", "YES").ok());
    // Stored as an unsigned 32-bit number, -107 becomes 4294967189 (2^32 - 107); GetProfileInt
    // must turn it back into the signed value.
    ASSERT_TRUE(editor.WriteProfileInt("Font", "Height", -107).ok());
    ASSERT_TRUE(editor.WriteProfileInt("Computer", "com", 3).ok());

    auto font = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\Vesk Windows Grafische Interface\\Font");
    ASSERT_TRUE(font.ok());
    // Integers are stored as 32-bit numbers.
    EXPECT_EQ(*font->QueryDword("Height"), static_cast<std::uint32_t>(-107));

    // The device-link library spells the profile name in lower case.
    const Profile link("vesk windows grafische interface");
    EXPECT_EQ(link.GetProfileInt("COMPUTER", "COM", 0), 3);
    EXPECT_EQ(link.GetProfileString("toontoolbar", "AllesWeergeven", "NO"), "YES");
    EXPECT_EQ(link.GetProfileInt("Font", "Height", 0), -107);
    // An entry stored as a number can also be read as text, and the text is signed decimal.
    EXPECT_EQ(link.GetProfileString("Font", "Height"), "-107");

    // KeyPath needs no stored entry; nothing has been written for this name.
    EXPECT_EQ(Profile("lumio").KeyPath(), "Software\\Hollarin\\lumio");
    ASSERT_TRUE(editor.DeleteProfileEntry("computer", "com").ok());
    EXPECT_EQ(link.GetProfileInt("Computer", "com", 7), 7);
    ASSERT_TRUE(editor.DeleteProfileSection("FONT").ok());
    EXPECT_FALSE(RegKey::Exists(RegRoot::CurrentUser, "Software\\Hollarin\\Vesk Windows Grafische Interface\\Font"));
}

TEST_F(ProfileTest, IntegersReadFromTexts)
{
    const Profile p("vennik");
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "12abc" gives 12. Without a digit the default 99 is returned, and a number outside
    // the range of int becomes the nearest limit.
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"42", 42}, {"  -7", -7}, {"+5", 5}, {"12abc", 12}, {"abc", 99}, {"", 99}, {"-", 99},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(p.WriteProfileString("s", "n", c.text).ok());
        EXPECT_EQ(p.GetProfileInt("s", "n", 99), c.expected) << c.text;
    }
    // A value of another type reads as missing.
    auto key = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\vennik\\s");
    // The loop left a string under this name; SetBinary replaces it with a value of another type.
    ASSERT_TRUE(key->SetBinary("n", "\x01").ok());
    EXPECT_EQ(p.GetProfileInt("s", "n", 99), 99);
    EXPECT_EQ(p.GetProfileString("s", "n", "d"), "d");
}

}  // namespace
}  // namespace vesk
