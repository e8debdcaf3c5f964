// Registry reads with the user-then-machine fallback, writes that drop defaults,
// the language table, version stamps and the debug trace.

#include <gtest/gtest.h>


#include "platform/components/Registry.h"
#include "symboldb/framework/LanguageTable.h"
#include "symboldb/framework/RegistryAccess.h"
#include "symboldb/framework/VersionInfo.h"
#include "platform/base/Paths.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Written with a leading backslash, as passed to TRegistry. RegKey gets the path without it, hence
// the Mid(1) in the helpers below.
const char* kKey = "\\SOFTWARE\\Tolvanic\\Glarvin";

class SettingsAccessTest : public ::testing::Test {
protected:
    // Both roots are cleared, since a leftover value in either could answer a fallback read.
    void SetUp() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        RegKey::DeleteTree(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic").ok();
    }
    // ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper,
    // and the calling test goes on.
    void set(RegRoot root, const char* name, std::uint32_t v)
    {
        ASSERT_TRUE(RegKey::Create(root, CString(kKey).Mid(1))->SetDword(name, v).ok());
    }
    void setText(RegRoot root, const char* name, const char* v)
    {
        ASSERT_TRUE(RegKey::Create(root, CString(kKey).Mid(1))->SetString(name, v).ok());
    }
};

}  // namespace

// Covers a value in the machine root only, in both roots, and in neither. -1 is no stored value,
// so it can only come from the default.
TEST_F(SettingsAccessTest, FallbackReadsPreferTheUser)
{
    set(RegRoot::LocalMachine, "AlleenMachine", 5);
    set(RegRoot::LocalMachine, "Beide", 6);
    set(RegRoot::CurrentUser, "Beide", 7);
    set(RegRoot::LocalMachine, "Aan", 1);
    TRegistry reg(RegRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    EXPECT_EQ(ReadIntegerFallback(reg, "AlleenMachine", -1), 5);
    EXPECT_EQ(ReadIntegerFallback(reg, "Beide", -1), 7);
    EXPECT_EQ(ReadIntegerFallback(reg, "Nergens", -1), -1);
    EXPECT_TRUE(ReadBoolFallback(reg, "Aan", false));
    // The registry object is left where it was.
    EXPECT_EQ(reg.RootKey(), RegRoot::CurrentUser);
    // The open path is reported without the leading backslash that OpenKey was given.
    EXPECT_EQ(reg.CurrentPath(), CString(kKey).Mid(1));
}

// The object starts at the machine root and no key is opened, because this read takes the key
// itself. The user's value is still tried first, and the root is put back afterwards. An empty
// user string counts as missing under AcceptEmpty::No, so "Pad" comes from the machine and "Leeg",
// set nowhere else, gives the default.
TEST_F(SettingsAccessTest, EmptyUserStringsFallBackUnlessAccepted)
{
    setText(RegRoot::CurrentUser, "Pad", "");
    setText(RegRoot::LocalMachine, "Pad", "/data");
    setText(RegRoot::CurrentUser, "Leeg", "");
    TRegistry reg(RegRoot::LocalMachine);
    EXPECT_EQ(ReadStringFallback(reg, kKey, "Pad", AcceptEmpty::No, "standaard"), "/data");
    EXPECT_EQ(ReadStringFallback(reg, kKey, "Pad", AcceptEmpty::Yes, "standaard"), "");
    EXPECT_EQ(ReadStringFallback(reg, kKey, "Leeg", AcceptEmpty::No, "standaard"), "standaard");
    EXPECT_EQ(reg.RootKey(), RegRoot::LocalMachine);
}

TEST_F(SettingsAccessTest, DefaultsAreDeletedInsteadOfWritten)
{
    TRegistry reg(RegRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    // The value comes before the default: 100 differs from 20, so it is written.
    WriteIntegerUnlessDefault(reg, "Grootte", 100, 20);
    WriteBoolUnlessDefault(reg, "Aan", true, false);
    EXPECT_EQ(reg.ReadInteger("Grootte"), 100);
    EXPECT_TRUE(reg.ReadBool("Aan"));
    // Writing the default over a stored value deletes that value, so later reads fall to whatever
    // default the reader passes.
    WriteIntegerUnlessDefault(reg, "Grootte", 20, 20);
    WriteBoolUnlessDefault(reg, "Aan", false, false);
    EXPECT_FALSE(reg.ValueExists("Grootte"));
    EXPECT_FALSE(reg.ValueExists("Aan"));
}

TEST(LanguageTable, CodesByIdAndPrimaryLanguage)
{
    EXPECT_EQ(LanguageCount(), 17);
    EXPECT_EQ(LanguageIdAt(7), 0x0413);
    EXPECT_STREQ(LanguageAt(12).translation, "041504E2");
    // The full id is matched where the table has it, which keeps 0x0413 and 0x0813 apart although
    // they share primary language 0x13. Otherwise the low ten bits decide: 0x0C07 leaves 0x07,
    // German, and 0x1009 leaves 0x09, English. 0x0411 leaves 0x11, which has no entry, and gives
    // an empty code.
    const struct {
        std::uint16_t id;
        const char* code;
    } cases[] = {{0x0C07, "de"}, {0x0413, "nl"}, {0x0813, "be"}, {0x0411, ""}, {0x0809, "uk"}, {0x1009, "uk"}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageCodeOf(c.id), c.code) << std::hex << c.id;
}

TEST(VersionInfo, StampedLibraryAndUnstampedFiles)
{
    // The shared library is built beside the test program and carries the build's stamp.
    const CString library = ToStoredPath(ExecutableFolder() / "libGlarvin32.so");
    // Starting at -1 shows that the call really fills in the zero release. Note the parameter
    // order: build comes before release.
    int major = -1, minor = -1, build = -1, release = -1;
    GetFileVersion(library, major, minor, build, release);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(build, 14);
    // The variables still hold 3, 2, 14 and 0, so a sum of 0 shows that a missing file resets
    // them.
    GetFileVersion("/etc/hostname-that-is-not-there", major, minor, build, release);
    EXPECT_EQ(major + minor + build + release, 0);
    EXPECT_EQ(GetVersionComments(library), "");
    EXPECT_EQ(CString::Format("%d", HostFileName().IsEmpty()), "0");
}

TEST(DebugTrace, LinesOnlyWhenSwitchedOn)
{
    RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    std::vector<CString> lines;
    // The sink captures lines by reference, so the previous sink must be back in place before this
    // test returns.
    auto previous = SetDebugSink([&](const CString& l) { lines.push_back(l); });
    InitDebugFlag();
    DebugOutIfActive("stil");
    EXPECT_TRUE(lines.empty());

    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic")->SetDword("OdsActive", 1).ok());
    // The switch is read when InitDebugFlag runs, so it has to run again after the value is set.
    // Once active it writes two lines itself, the program's path and its version.
    InitDebugFlag();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "*Path=" + HostFileName());
    EXPECT_EQ(lines[1].Left(9), "*Version=");
    DebugOutException("Eenheid", "Routine", std::runtime_error("kapot"));
    EXPECT_EQ(lines.back(), "*Eenheid.Routine Exception:kapot");
    SetDebugActive(false);
    SetDebugSink(previous);
}
