/*
 * Checks that CRegisterCheck saves a registry branch to a file in the current folder and puts it
 * back from there. Branch 0 is the user's Software\Hollarin, kept in "Vesk.reg"; branch 1 lies in
 * the machine hive and is kept in "Tolvanic.reg". Calls answer 0 on success and -1 on failure. The
 * tests dump a branch to text before and after, so a restore that misses or adds anything shows up
 * as a difference.
 */
#include "editor/shell/RegisterCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "platform/settings/RegKey.h"
#include "testing/ScopedTempDir.h"

using vesk::CString;
using vesk::RegKey;
using vesk::RegRoot;
namespace fs = std::filesystem;

namespace {

// A private settings folder and a private current folder for each test.
class CRegisterCheckTest : public ::testing::Test {
protected:
    // The variable and the current folder belong to the whole process, so the old ones are
    // remembered for TearDown. The folder "work" is where the backups land.
    void SetUp() override
    {
        fs::create_directory(root / "home");
        fs::create_directory(root / "work");
        if (const char* old = std::getenv("VESK_HOME"))
            oldHome = old;
        ::setenv("VESK_HOME", (root / "home").c_str(), 1);
        oldCwd = fs::current_path();
        fs::current_path(root / "work");
    }
    void TearDown() override
    {
        // Leaves the scratch folder before the members are destroyed, since TearDown runs ahead of
        // that and the folder is removed with them.
        fs::current_path(oldCwd);
        // A variable that was not set is removed again, not left behind as an empty one.
        if (oldHome)
            ::setenv("VESK_HOME", oldHome->c_str(), 1);
        else
            ::unsetenv("VESK_HOME");
    }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Everything below a key as one comparable text.
    static std::string Dump(RegRoot r, const CString& path)
    {
        // Writes the key's path in brackets, a "name=type:data" line for each value, then does the
        // same for each subkey. The type is included so that a value restored with equal data but
        // another type still differs. Order follows what RegKey returns, so two dumps match only
        // if that order does too.
        auto key = RegKey::Open(r, path);
        if (!key)
            return "<missing>";
        std::string out = "[" + path.str() + "]\n";
        const auto values = key->Values();
        const auto subs = key->SubKeyNames();
        if (!values || !subs)
            return "<unreadable>";
        for (const auto& v : *values)
            out += v.name.str() + "=" + std::to_string(static_cast<int>(v.type)) + ":" + v.data + "\n";
        for (const CString& sub : *subs)
            out += Dump(r, path + "\\" + sub);
        return out;
    }

    const vesk::test::ScopedTempDir scratch{"shell-regcheck"};
    const fs::path root = scratch.path();
    fs::path oldCwd;
    std::optional<std::string> oldHome;
};

// Fills the branch with what a backup could easily lose: accented text, a number, raw bytes, an
// unnamed value and a nested key. "Software\Other" lies outside it, to show that neighbours are
// left alone. A failed ASSERT here ends only this function, not the test that called it.
void FillEditorBranch()
{
    auto key = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\VeskColor");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetString("picture", CString::FromUtf8("C:\\Plaatjes\\één")).ok());
    ASSERT_TRUE(key->SetDword("port", 3).ok());
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    ASSERT_TRUE(key->SetBinary("font", std::string("\x00\x01\xFF", 3)).ok());
    auto vennik = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\vennik\\deep");
    ASSERT_TRUE(vennik);
    ASSERT_TRUE(vennik->SetString("", "default").ok());
    auto other = RegKey::Create(RegRoot::CurrentUser, "Software\\Other");
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->SetDword("keep", 1).ok());
}

}  // namespace

TEST_F(CRegisterCheckTest, SavedBranchRestoresExactly)
{
    FillEditorBranch();
    const std::string before = Dump(RegRoot::CurrentUser, "Software\\Hollarin");
    CRegisterCheck check;
    ASSERT_EQ(check.Save(0), 0);
    ASSERT_TRUE(fs::exists(root / "work" / "Vesk.reg"));

    // Change values, add and remove keys, then put the backup back.
    auto key = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\VeskColor");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetDword("port", 9).ok());
    ASSERT_TRUE(key->DeleteValue("font").ok());
    // An added key must disappear again: a restore that only merged the file into the branch would
    // leave it and the dumps would differ.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\added"));
    ASSERT_TRUE(RegKey::DeleteTree(RegRoot::CurrentUser, "Software\\Hollarin\\vennik").ok());
    ASSERT_TRUE(RegKey::Open(RegRoot::CurrentUser, "Software\\Other")->SetDword("keep", 2).ok());

    EXPECT_EQ(check.Restore(0), 0);
    EXPECT_EQ(Dump(RegRoot::CurrentUser, "Software\\Hollarin"), before);
    // Nothing outside the branch is touched.
    EXPECT_EQ(*RegKey::Open(RegRoot::CurrentUser, "Software\\Other")->QueryDword("keep"), 2u);
}

TEST_F(CRegisterCheckTest, ExistingBackupIsNeverOverwritten)
{
    FillEditorBranch();
    CRegisterCheck check;
    ASSERT_EQ(check.Save(0), 0);
    const std::string first = Read(root / "work" / "Vesk.reg");
    // Makes the registry differ from the backup, so that a second save that did write would change
    // the file.
    ASSERT_TRUE(RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\VeskColor")->SetDword("port", 7).ok());
    EXPECT_EQ(check.Save(0), -1);
    EXPECT_EQ(Read(root / "work" / "Vesk.reg"), first);
    // Only the backup itself is left in the folder: no work files.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "work"), fs::directory_iterator()), 1);
}

TEST_F(CRegisterCheckTest, FailuresAnswerMinusOneAndLeaveNothingBehind)
{
    CRegisterCheck check;
    // No such branch: nothing saved, no file left.
    EXPECT_EQ(check.Save(1), -1);
    EXPECT_TRUE(fs::is_empty(root / "work"));
    // No backup file to restore from.
    EXPECT_EQ(check.Restore(0), -1);
    EXPECT_EQ(check.Restore(1), -1);
    // Unknown branches and operations.
    EXPECT_EQ(check.Save(2), -1);
    // Run takes the branch first and the operation second: here the branch is out of range, in the
    // next call the operation.
    EXPECT_EQ(check.Run(-1, 1), -1);
    EXPECT_EQ(check.Run(0, 3), -1);

    // The test operation answers -1 even when file and key are there.
    FillEditorBranch();
    ASSERT_EQ(check.Save(0), 0);
    EXPECT_EQ(check.Run(0, CRegisterCheck::kTest), -1);
}

TEST_F(CRegisterCheckTest, BadBackupLeavesTheBranchAsItWas)
{
    FillEditorBranch();
    const std::string before = Dump(RegRoot::CurrentUser, "Software\\Hollarin");
    // The first file would set "keep" to 9 in a neighbouring key, the second names the right path
    // in the wrong hive, and the third is no registry text at all.
    const std::pair<const char*, std::string> files[] = {
        {"outside the branch", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"keep\"=dword:00000009\r\n"},
        {"other hive", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Hollarin]\r\n\"x\"=\"y\"\r\n"},
        {"not a registry file", std::string("\x00\xFF garbage", 10)},
    };
    CRegisterCheck check;
    for (const auto& [name, bytes] : files) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Restore reads it.
        std::ofstream(root / "work" / "Vesk.reg", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(check.Restore(0), -1) << name;
        EXPECT_EQ(Dump(RegRoot::CurrentUser, "Software\\Hollarin"), before) << name;
    }
    // Still the 1 from FillEditorBranch, so the rejected file changed nothing outside the branch
    // either.
    EXPECT_EQ(*RegKey::Open(RegRoot::CurrentUser, "Software\\Other")->QueryDword("keep"), 1u);
}

TEST_F(CRegisterCheckTest, MachineBranchRoundTripsAndFailsWhenItCannotBeWritten)
{
    auto key = RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Symbols");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetString("path", "/usr/share/symbols").ok());
    CRegisterCheck check;
    ASSERT_EQ(check.Save(1), 0);
    ASSERT_TRUE(fs::exists(root / "work" / "Tolvanic.reg"));
    // The change goes through the key opened at the start; the check after the restore opens it
    // anew and so reads what is stored.
    ASSERT_TRUE(key->SetString("path", "elsewhere").ok());
    EXPECT_EQ(check.Restore(1), 0);
    EXPECT_EQ(*RegKey::Open(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Symbols")->QueryString("path"),
              "/usr/share/symbols");

    // A settings place that cannot hold a hive: restoring answers -1.
    std::ofstream(root / "not-a-folder") << "x";
    ::setenv("VESK_HOME", (root / "not-a-folder").c_str(), 1);
    // The backup file is still in "work", so the -1 comes from the place to write to and not from
    // a missing file. TearDown puts VESK_HOME back.
    EXPECT_EQ(check.Restore(1), -1);
}
