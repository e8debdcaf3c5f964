/*
 * Checks the settings functions by writing entries to a profile, calling them, and comparing what
 * comes back or what was stored. The fixture gives each test a profile named after that test,
 * hooks that log what loading triggers, and scripted message boxes that count what was shown.
 * LoadSettings takes the profile and the hooks together, so a test arranges both before the call
 * and then looks at the returned struct, the log and the boxes. The font tests pass a section name
 * and move a font and colour to and from it. The last two tests use no fixture and check path
 * handling alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/shell/EditorIds.h"
#include "editor/shell/EditorResources.h"
#include "editor/shell/Settings.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"

namespace {

using vesk::CString;
using vesk::Profile;

// Records what reading the settings set in motion, in order.
class RecordingHooks : public SettingsHooks {
public:
    // Control id and state are folded into one string, so comparing a single list checks which
    // control, which state and which position in the sequence.
    void SetDisplayCheck(vesk::UINT id, bool on) override { calls.push_back("check " + std::to_string(id) + (on ? " on" : " off")); }
    void ResetBlissState() override { calls.push_back("reset bliss"); }
    bool LoadBliss() override
    {
        // Logged before the answer is returned, so a load that fails still shows up in the
        // sequence.
        calls.push_back("load bliss");
        return blissLoads;
    }
    void ResetGlarvinState() override { calls.push_back("reset glarvin"); }
    bool LoadGlarvin() override
    {
        calls.push_back("load glarvin");
        return true;
    }
    bool CheckIrInstalled() override
    {
        calls.push_back("check ir");
        return irInstalled;
    }
    bool SwitchWordFormsOn() override
    {
        calls.push_back("word forms on");
        return true;
    }
    // Grows over all loads within a test and is never cleared, so a test that compares it must do
    // so before loading again.
    std::vector<std::string> calls;
    // Both answers start out as success; a test that wants a failure changes them before calling
    // LoadSettings.
    bool blissLoads = true;
    bool irInstalled = true;
};

// A new fixture object is built for each test, so the call log, the hook answers and the box count
// start fresh every time.
class SettingsTest : public ::testing::Test {
protected:
    // The messages come from the editor's string table, which the program
    // registers at start: a case run alone has no earlier case that did.
    void SetUp() override { RegisterEditorResources(); }

    // A profile of its own for each test.
    Profile profile{CString("Instellingen ") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingHooks hooks;
    vesk::ScriptedMessageBoxes boxes;
};

// Stored value -> effect. A missing entry is written as nullptr.
struct Row {
    // Section and entry together name the place in the profile; the same entry name, such as
    // "active", occurs in several sections.
    const char* section;
    const char* entry;
    const char* stored;
    // A pointer to member lets one loop check many different flags: s.*(r.flag) picks the field
    // this row is about.
    bool EditorSettings::*flag;
    bool expected;
};

// The word for on depends on the entry: "Y" under flags, "THICK" for the pen, "YES" elsewhere.
// Other case, a leading space or the word of another section leaves the flag off.
TEST_F(SettingsTest, OnlyTheExactOnWordSwitchesASettingOn)
{
    // For example, "YES" under flags/info gives false because that section wants "Y", while "Y"
    // under Toontoolbar/allesweergeven gives false because that one wants "YES".
    const Row rows[] = {
        {"flags", "info", "Y", &EditorSettings::cellInfo, true},
        {"flags", "info", "YES", &EditorSettings::cellInfo, false},
        {"flags", "info", "y", &EditorSettings::cellInfo, false},
        {"flags", "info", nullptr, &EditorSettings::cellInfo, false},
        {"flags", "tekenhoek", "Y", &EditorSettings::cornerMarks, true},
        {"flags", "allegegevens", "Y", &EditorSettings::allData, true},
        {"flags", "allegegevens", "N", &EditorSettings::allData, false},
        {"Toontoolbar", "allesweergeven", "YES", &EditorSettings::showAll, true},
        {"Toontoolbar", "allesweergeven", "yes", &EditorSettings::showAll, false},
        {"Toontoolbar", "allesweergeven", "Y", &EditorSettings::showAll, false},
        {"Toontoolbar", "directweergeven", "YES", &EditorSettings::direct, true},
        {"Toontoolbar", "naastweergeven", "YES", &EditorSettings::sideBySide, true},
        {"Toontoolbar", "naastweergeven", nullptr, &EditorSettings::sideBySide, false},
        {"bliss", "active", "YES", &EditorSettings::blissActive, true},
        {"bliss", "active", "Yes", &EditorSettings::blissActive, false},
        {"bliss", "pen", "THICK", &EditorSettings::thickPen, true},
        {"bliss", "pen", "thick", &EditorSettings::thickPen, false},
        {"bliss", "pen", nullptr, &EditorSettings::thickPen, false},
        {"glarvin", "activeCW", "YES", &EditorSettings::glarvinActive, true},
        {"glarvin", "kleurCW", "YES", &EditorSettings::glarvinColour, true},
        {"glarvin", "kleurCW", "NO", &EditorSettings::glarvinColour, false},
        {"tekst", "active", "YES", &EditorSettings::textActive, true},
        {"tekst", "schalen", "YES", &EditorSettings::textScaled, true},
        {"tekst", "schalen", " YES", &EditorSettings::textScaled, false},
        {"WoordVv", "active", "YES", &EditorSettings::wordFormsOn, true},
        {"WoordVv", "tekst", "YES", &EditorSettings::wordFormText, true},
        {"WoordVv", "tekst", "Y", &EditorSettings::wordFormText, false},
    };
    // The entry is deleted before and after each row. The first makes a nullptr row really read a
    // missing entry; the second keeps a word such as "YES" from still being on when later rows
    // load.
    for (const Row& r : rows) {
        (void)profile.DeleteProfileEntry(r.section, r.entry);
        if (r.stored) {
            ASSERT_TRUE(profile.WriteProfileString(r.section, r.entry, r.stored).ok());
        }
        // The hooks report success here, so the blissActive rows depend on the stored word alone
        // and not on a failed load.
        const EditorSettings s = settings::LoadSettings(profile, hooks);
        EXPECT_EQ(s.*(r.flag), r.expected) << r.section << "/" << r.entry << " = " << (r.stored ? r.stored : "(missing)");
        (void)profile.DeleteProfileEntry(r.section, r.entry);
    }
}

TEST_F(SettingsTest, TextPlacementAndDialogFolder)
{
    // Matching is exact here too: "top" gives 0 just like an unknown word, so only the upper-case
    // words set a bit.
    const std::pair<const char*, std::int32_t> rows[] = {{"TOP", 0x80}, {"BOTTOM", 0x40}, {"top", 0}, {"NO", 0}, {"MIDDEN", 0}};
    for (const auto& [stored, place] : rows) {
        // Each write replaces the word of the previous round, so no entry has to be deleted in
        // between.
        ASSERT_TRUE(profile.WriteProfileString("tekst", "plaatsen", stored).ok());
        EXPECT_EQ(settings::LoadSettings(profile, hooks).textPlace, place) << stored;
    }
    ASSERT_TRUE(profile.WriteProfileString("Default", "savepath", "C:\\Bladen\\").ok());
    // The folder comes back with its trailing backslash, exactly as stored.
    EXPECT_EQ(settings::LoadSettings(profile, hooks).dialogFolder, "C:\\Bladen\\");
}

TEST_F(SettingsTest, ReadingFollowsTheStartUpOrderAndWritesNothing)
{
    // Five switches are stored as on. Side by side is left out on purpose, so its control must
    // still be set, to off.
    ASSERT_TRUE(profile.WriteProfileString("Toontoolbar", "allesweergeven", "YES").ok());
    ASSERT_TRUE(profile.WriteProfileString("Toontoolbar", "directweergeven", "YES").ok());
    ASSERT_TRUE(profile.WriteProfileString("bliss", "active", "YES").ok());
    ASSERT_TRUE(profile.WriteProfileString("glarvin", "activeCW", "YES").ok());
    ASSERT_TRUE(profile.WriteProfileString("WoordVv", "active", "YES").ok());
    // Set before loading, because the hook is asked during LoadSettings; this answer is what
    // brings up the message checked below.
    hooks.irInstalled = false;
    const EditorSettings s = settings::LoadSettings(profile, hooks);
    using namespace editor_ids;
    // Each library is reset before it is loaded, and the word forms are still switched on after
    // the check for IR has answered no.
    const std::vector<std::string> expected = {
        "check " + std::to_string(IDC_TOON_ALLES) + " on",
        "check " + std::to_string(IDC_TOON_DIRECT) + " on",
        "check " + std::to_string(IDC_TOON_NAAST) + " off",
        "reset bliss", "load bliss", "reset glarvin", "load glarvin", "check ir", "word forms on",
    };
    EXPECT_EQ(hooks.calls, expected);
    // Both view modes stand as read; the next view-mode command sorts them out.
    EXPECT_TRUE(s.showAll);
    EXPECT_TRUE(s.direct);
    // No entry for this is written here, so 5 is what loading gives without one.
    EXPECT_EQ(s.connectAttempts, 5);
    // Asserted rather than expected, since the next line reads the text of a box that must exist.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), CString::FromUtf8("IR bibliotheek niet goed geïnstalleerd!"));
    // A library that fails to load stays off.
    hooks.blissLoads = false;
    // The profile still says "YES" for bliss, so the false comes from the hook's answer. This
    // second load adds to the log, which is why it follows the checks above.
    EXPECT_FALSE(settings::LoadSettings(profile, hooks).blissActive);
}

TEST_F(SettingsTest, OnOffWordsAreWrittenPerSection)
{
    // The same true becomes "Y" under flags but "YES" under tekst, matching the words that loading
    // accepts for those sections.
    settings::WriteOnOff(profile, "flags", "info", true);
    settings::WriteOnOff(profile, "Toontoolbar", "allesweergeven", false);
    settings::WriteOnOff(profile, "tekst", "active", true);
    EXPECT_EQ(profile.GetProfileString("flags", "info"), "Y");
    EXPECT_EQ(profile.GetProfileString("Toontoolbar", "allesweergeven"), "NO");
    EXPECT_EQ(profile.GetProfileString("tekst", "active"), "YES");
}

TEST_F(SettingsTest, DefaultFontIsWrittenOnlyWhenTheHeightIsMissingOrZero)
{
    settings::SetDefaultFontProfile(profile, "Font");
    // The fallback of 0 differs from each expected number, so an entry that was not written fails
    // the check.
    EXPECT_EQ(profile.GetProfileInt("Font", "Height", 0), -107);
    EXPECT_EQ(profile.GetProfileInt("Font", "Weight", 0), 700);
    EXPECT_EQ(profile.GetProfileInt("Font", "PitchAndFamily", 0), 0x12);
    EXPECT_EQ(profile.GetProfileString("Font", "FaceName"), "Arial");

    ASSERT_TRUE(profile.WriteProfileString("Font", "FaceName", "Verdana").ok());
    // Height is still -107 from the first call, so the font counts as present and the changed face
    // name survives.
    settings::SetDefaultFontProfile(profile, "Font");
    EXPECT_EQ(profile.GetProfileString("Font", "FaceName"), "Verdana");

    ASSERT_TRUE(profile.WriteProfileInt("Font", "Height", 0).ok());
    // With height 0 the whole default is written again, which replaces Verdana although a face
    // name was present.
    settings::SetDefaultFontProfile(profile, "Font");
    EXPECT_EQ(profile.GetProfileString("Font", "FaceName"), "Arial");
}

TEST_F(SettingsTest, FontReadsBackWhatWasWrittenAndCutsLongFaceNames)
{
    vesk::gfx::LOGFONT lf;
    // A recognisable colour, so that an unwanted write to it would show.
    vesk::COLORREF colour = 0x123456;
    // Height 0 in the profile: the font stays as it was.
    lf.lfFaceName = "Ongewijzigd";
    EXPECT_FALSE(settings::ReadFontProfile(profile, "Font", lf, colour));
    EXPECT_EQ(lf.lfFaceName, "Ongewijzigd");
    EXPECT_EQ(colour, 0x123456u);

    vesk::gfx::LOGFONT written;
    // A negative height has to keep its sign through the profile, and any height but 0 marks the
    // font as present.
    written.lfHeight = -40;
    written.lfWeight = 400;
    written.lfItalic = 1;
    written.lfUnderline = 1;
    written.lfStrikeOut = 0;
    written.lfPitchAndFamily = 0x22;
    written.lfFaceName = "Liberation Sans";
    ASSERT_TRUE(settings::WriteFontProfile(profile, "Font", written, 0x0000FF));
    vesk::gfx::LOGFONT read;
    ASSERT_TRUE(settings::ReadFontProfile(profile, "Font", read, colour));
    EXPECT_EQ(read, written);
    EXPECT_EQ(colour, 0x0000FFu);

    ASSERT_TRUE(profile.WriteProfileString("Font", "FaceName", std::string(40, 'x')).ok());
    ASSERT_TRUE(settings::ReadFontProfile(profile, "Font", read, colour));
    // The Windows LOGFONT holds 32 characters for the name including the terminator, so 40 are cut
    // to 31.
    EXPECT_EQ(read.lfFaceName, std::string(31, 'x'));
    // A face name missing from the profile reads as "System".
    ASSERT_TRUE(profile.DeleteProfileEntry("Font", "FaceName").ok());
    ASSERT_TRUE(settings::ReadFontProfile(profile, "Font", read, colour));
    EXPECT_EQ(read.lfFaceName, "System");

    // A font without a height is not written.
    vesk::gfx::LOGFONT none;
    none.lfFaceName = "Niet";
    EXPECT_FALSE(settings::WriteFontProfile(profile, "Leeg", none, 0));
    // The fallback "-" comes back only when the entry does not exist, which tells a refused write
    // from a stored empty name.
    EXPECT_EQ(profile.GetProfileString("Leeg", "FaceName", "-"), "-");
}

// The separator follows the folder's own style: a backslash for "C:\Bib", a slash for "/home/bib",
// and none when one already ends the folder. An empty folder gives the bare name, not a path from
// the root.
TEST(LibraryFolder, FolderAndNameAreJoinedWithOneSeparator)
{
    EXPECT_EQ(settings::JoinFolder("C:\\Bib\\", "*.ZVL"), "C:\\Bib\\*.ZVL");
    EXPECT_EQ(settings::JoinFolder("C:\\Bib", "*.ZVL"), "C:\\Bib\\*.ZVL");
    EXPECT_EQ(settings::JoinFolder("/home/bib", "*.ZVL"), "/home/bib/*.ZVL");
    EXPECT_EQ(settings::JoinFolder("/home/bib/", "*.ZVL"), "/home/bib/*.ZVL");
    EXPECT_EQ(settings::JoinFolder("", "*.ZVL"), "*.ZVL");
}

// Compared with the standard library's answer, so a folder path of any length must come back
// whole.
TEST(CurrentFolder, IsNotCutShort)
{
    EXPECT_EQ(GetCurrentFolder().str(), std::filesystem::current_path().string());
}

}  // namespace
