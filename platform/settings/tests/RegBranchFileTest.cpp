/*
 * Checks that a registry branch can be exported to a text file and imported again without loss.
 * The tests fill a hive through RegKey, run ExportBranch and ImportBranch, and compare the bytes
 * of the hive file before and after, which also catches changes in order and spelling. An import
 * replaces the branch as a whole, and one that fails must leave the hive as it was.
 */
#include "platform/settings/RegBranchFile.h"

#include <gtest/gtest.h>

#include "platform/settings/RegKey.h"
#include "platform/settings/tests/SettingsHome.h"

namespace vesk {
namespace {

using RegBranchFileTest = testing::SettingsHome;

// Fills a branch with the cases that are hard to carry through text. A failed ASSERT in here ends
// this function but not the test that called it.
void FillBranch()
{
    auto editor = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\Vesk Windows Grafische Interface\\Font");
    ASSERT_TRUE(editor.ok());
    ASSERT_TRUE(editor->SetDword("Height", static_cast<std::uint32_t>(-107)).ok());
    ASSERT_TRUE(editor->SetString("FaceName", "Arial").ok());
    auto lumio = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\lumio\\ir");
    // The value holds accents, a backslash directly before a quote and a quote at its end, so both
    // escaping and encoding are put to the test.
    ASSERT_TRUE(lumio->SetString("path", CString::FromUtf8("/home/één\\\"lib\"")).ok());
    // The length is passed because the data begins with a zero byte, where a plain literal would
    // end.
    ASSERT_TRUE(lumio->SetBinary("blob", std::string("\0\xff", 2)).ok());
    ASSERT_TRUE(lumio->SetString("regels", "a\nb").ok());
    // A key with no values and no subkeys must come through the export too.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\Leeg").ok());
    // The empty name is the key's default value, which the export writes as @.
    ASSERT_TRUE(RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin")->SetString("", "standaard").ok());
    // Outside the branch: must survive an import untouched.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Ander")->SetString("x", "y").ok());
}

TEST_F(RegBranchFileTest, AnExportReimportedGivesTheSameBranch)
{
    FillBranch();
    const std::string hiveBefore = Read(HivePath(RegRoot::CurrentUser));
    const auto file = dir() / "Vesk.reg";
    // The branch is asked for in lower case, but the heading checked next shows the spelling
    // stored in the hive.
    ASSERT_TRUE(ExportBranch(RegRoot::CurrentUser, "software\\hollarin", file).ok());
    // Calling rfind with position 0 tests for a prefix, so the rest of the file does not matter
    // here.
    EXPECT_EQ(Read(file).rfind("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Hollarin]\n@=\"standaard\"\n", 0), 0u);

    // Change the branch every way an import must undo.
    auto font = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\Vesk Windows Grafische Interface\\Font");
    ASSERT_TRUE(font->SetDword("Height", 12).ok());
    ASSERT_TRUE(font->SetString("Extra", "weg").ok());
    ASSERT_TRUE(RegKey::DeleteTree(RegRoot::CurrentUser, "Software\\Hollarin\\lumio").ok());
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\Nieuw\\Dieper").ok());

    ASSERT_TRUE(ImportBranch(RegRoot::CurrentUser, "Software\\Hollarin", file).ok());
    auto lumio = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\lumio\\ir");
    ASSERT_TRUE(lumio.ok());
    EXPECT_EQ(lumio->QueryString("path")->ToUtf8(), "/home/één\\\"lib\"");
    // The handle was opened before the import and must still find its key afterwards, now without
    // the added value.
    EXPECT_FALSE(font->ValueExists("Extra"));
    EXPECT_FALSE(RegKey::Exists(RegRoot::CurrentUser, "Software\\Hollarin\\Nieuw"));
    // Same keys, values, order and spelling: the hive reads back byte for byte.
    EXPECT_EQ(Read(HivePath(RegRoot::CurrentUser)), hiveBefore);
}

TEST_F(RegBranchFileTest, AMachineBranchRoundTripsIntoAnEmptyHive)
{
    auto glarvin = RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Glarvin\\dlgCC");
    ASSERT_TRUE(glarvin->SetDword("Version", 2004120801u).ok());
    const auto file = dir() / "Tolvanic.reg";
    ASSERT_TRUE(ExportBranch(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic", file).ok());
    const std::string hiveBefore = Read(HivePath(RegRoot::LocalMachine));
    // With the hive file gone, the import must also make the parent key SOFTWARE again, or the
    // bytes would differ.
    std::filesystem::remove(HivePath(RegRoot::LocalMachine));
    ASSERT_TRUE(ImportBranch(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic", file).ok());
    EXPECT_EQ(Read(HivePath(RegRoot::LocalMachine)), hiveBefore);
}

TEST_F(RegBranchFileTest, BadFilesLeaveTheBranchAsItWas)
{
    FillBranch();
    const std::string hiveBefore = Read(HivePath(RegRoot::CurrentUser));
    // The first four texts are well formed but name a key outside the branch: a sibling, the
    // parent, another root, and HollarinX, which merely starts with the same letters, so paths
    // must be compared by whole key names. The fifth has the right heading but a number without
    // digits.
    struct Case {
        const char* text;
        ErrorKind kind;
    } const cases[] = {
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Ander]\n\"x\"=\"z\"\n", ErrorKind::BadFormat},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n", ErrorKind::BadFormat},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Hollarin]\n", ErrorKind::BadFormat},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\HollarinX]\n", ErrorKind::BadFormat},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Hollarin]\n\"x\"=dword:\n", ErrorKind::BadFormat},
        {"geen registertekst", ErrorKind::BadFormat},
    };
    const auto file = dir() / "slecht.reg";
    for (const Case& c : cases) {
        Write(file, c.text);
        const Status s = ImportBranch(RegRoot::CurrentUser, "Software\\Hollarin", file);
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.error().kind, c.kind) << c.text;
    }
    // A missing file is reported differently from one with bad contents.
    EXPECT_EQ(ImportBranch(RegRoot::CurrentUser, "Software\\Hollarin", dir() / "ontbreekt.reg").error().kind,
              ErrorKind::NotFound);
    EXPECT_EQ(Read(HivePath(RegRoot::CurrentUser)), hiveBefore);

    EXPECT_EQ(ExportBranch(RegRoot::CurrentUser, "Software\\Nergens", dir() / "x.reg").error().kind,
              ErrorKind::NotFound);
    // The branch must be looked up before the target file is made, or a failed export would leave
    // an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir() / "x.reg"));
}

TEST_F(RegBranchFileTest, AnImportIntoAnUnwritableHiveFails)
{
    const auto file = dir() / "Tolvanic.reg";
    Write(file, "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tolvanic]\n\"a\"=\"b\"\n");
    Write(dir() / "bestand", "x");
    ::setenv("VESK_HOME", (dir() / "bestand" / "vesk").c_str(), 1);
    // The text is valid and lies outside the changed home folder, so the failure can come from the
    // hive alone, and the import must pass it on.
    EXPECT_FALSE(ImportBranch(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic", file).ok());
}

}  // namespace
}  // namespace vesk
