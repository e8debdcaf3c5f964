/*
 * Checks registry keys that are kept in one text file for each root. Tests work through RegKey
 * handles and look at the hive file itself with Read or StampOf, since several handles and several
 * processes share it. They cover name matching, typed values, changes by other programs, writes
 * that alter nothing, and writing at the same time. The later tests put a damaged hive in place
 * and follow how it is set aside, what the user is told, and what happens when that cannot be
 * done.
 */
#include "platform/settings/RegKey.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/SharedFile.h"
#include "platform/settings/tests/SettingsHome.h"

namespace vesk {
namespace {

using RegKeyTest = testing::SettingsHome;

// Asked for at each use and not kept in a constant, since the place of the hives follows
// VESK_HOME, which a test can change.
std::filesystem::path UserHive() { return HivePath(RegRoot::CurrentUser); }

TEST_F(RegKeyTest, NamesMatchWithoutRegardToCase)
{
    auto key = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\Vesk");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->SetString("Path", "c:\\vesk").ok());

    auto again = RegKey::Open(RegRoot::CurrentUser, "SOFTWARE\\hollarin\\VESK");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again->QueryString("PATH"), "c:\\vesk");
    // Writing under another spelling changes the value, not its name.
    ASSERT_TRUE(again->SetString("PATH", "d:\\").ok());
    // The path exists under other capitals, so this adds Sub alone; a second Hollarin or Vesk
    // would show up in the checks below.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "software\\HOLLARIN\\vesk\\Sub").ok());
    // Read through the first handle, although the last write went through the second.
    auto values = key->Values();
    ASSERT_TRUE(values.ok());
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ((*values)[0].name, "Path");
    EXPECT_EQ((*values)[0].text(), "d:\\");
    EXPECT_EQ(*RegKey::Open(RegRoot::CurrentUser, "Software")->SubKeyNames(), std::vector<CString>{"Hollarin"});
    EXPECT_EQ(Read(UserHive()),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Hollarin]\n\n"
              "[HKEY_CURRENT_USER\\Software\\Hollarin\\Vesk]\n"
              "\"Path\"=\"d:\\\\\"\n\n"
              "[HKEY_CURRENT_USER\\Software\\Hollarin\\Vesk\\Sub]\n\n");
}

TEST_F(RegKeyTest, TypedValuesAndTheirErrors)
{
    auto key = RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Glarvin");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->SetString("BasePath", CString::FromUtf8("/opt/glarvin/één")).ok());
    ASSERT_TRUE(key->SetDword("PrivCat", 1998121101u).ok());
    // The explicit length keeps the zero byte at the start as part of the data.
    ASSERT_TRUE(key->SetBinary("Blob", std::string("\0\1", 2)).ok());
    ASSERT_TRUE(key->SetString("", "standaard").ok());

    EXPECT_EQ(key->QueryString("basepath")->ToUtf8(), "/opt/glarvin/één");
    EXPECT_EQ(*key->QueryDword("privcat"), 1998121101u);
    EXPECT_EQ(*key->QueryBinary("BLOB"), std::string("\0\1", 2));
    EXPECT_EQ(*key->QueryString(""), "standaard");
    // A value of another type gives BadFormat and an absent one NotFound, so a caller can tell the
    // two apart.
    EXPECT_EQ(key->QueryDword("BasePath").error().kind, ErrorKind::BadFormat);
    EXPECT_EQ(key->QueryString("PrivCat").error().kind, ErrorKind::BadFormat);
    EXPECT_EQ(key->QueryString("Ontbreekt").error().kind, ErrorKind::NotFound);
    EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, "SOFTWARE\\Nergens").error().kind, ErrorKind::NotFound);
    // The two hives are separate.
    EXPECT_FALSE(RegKey::Exists(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic"));

    ASSERT_TRUE(key->DeleteValue("BLOB").ok());
    EXPECT_FALSE(key->ValueExists("Blob"));
    EXPECT_EQ(key->DeleteValue("Blob").error().kind, ErrorKind::NotFound);
    // A line break is refused in a name, although it is allowed in a string's text.
    EXPECT_EQ(key->SetString("a\nb", "x").error().kind, ErrorKind::BadArgument);

    ASSERT_TRUE(RegKey::DeleteTree(RegRoot::LocalMachine, "software\\tolvanic").ok());
    // A handle to a deleted key neither reads nor brings the key back.
    EXPECT_EQ(key->QueryString("BasePath").error().kind, ErrorKind::NotFound);
    EXPECT_EQ(key->SetString("BasePath", "x").error().kind, ErrorKind::NotFound);
    EXPECT_EQ(key->CreateSubKey("Sub").error().kind, ErrorKind::NotFound);
    EXPECT_FALSE(RegKey::Exists(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic"));
    EXPECT_EQ(RegKey::DeleteTree(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic").error().kind, ErrorKind::NotFound);
    // An empty path stands for the root itself, and deleting a whole hive this way is refused.
    EXPECT_EQ(RegKey::DeleteTree(RegRoot::LocalMachine, "").error().kind, ErrorKind::BadArgument);
}

TEST_F(RegKeyTest, SeesWhatAnotherProgramSaved)
{
    auto key = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\lumio\\ir");
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->SetString("path", "/oud").ok());
    // Reading once before the outside change gives the handle an old answer that it must then
    // drop.
    EXPECT_EQ(*key->QueryString("path"), "/oud");
    // This text has no headings for the parent keys, yet the open handle must find its key in it.
    Write(UserHive(), "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Hollarin\\lumio\\ir]\n\"path\"=\"/nieuw\"\n");
    EXPECT_EQ(*key->QueryString("path"), "/nieuw");
}

// The serial-port list is refreshed at every start; an unchanged list must not rewrite the hive.
TEST_F(RegKeyTest, ChangesThatAlterNothingWriteNothing)
{
    auto key = RegKey::Create(RegRoot::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM");
    ASSERT_TRUE(key.ok());
    const std::vector<RegValue> ports = {RegValue::String("\\Device\\Serial0", "COM1"),
                                         RegValue::String("\\Device\\ProlificSerial0", "COM3")};
    ASSERT_TRUE(key->ReplaceValues(ports).ok());
    // A rewrite replaces the file by rename, which gives a new inode, so an equal stamp shows that
    // nothing was written, even if the bytes would have been the same.
    const FileStamp before = StampOf(HivePath(RegRoot::LocalMachine));
    ASSERT_TRUE(before.exists);

    // Three calls that could each write: the same list, the same single value, and a key that
    // already exists.
    ASSERT_TRUE(key->ReplaceValues(ports).ok());
    ASSERT_TRUE(key->SetString("\\Device\\Serial0", "COM1").ok());
    ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM").ok());
    EXPECT_EQ(StampOf(HivePath(RegRoot::LocalMachine)), before);

    // Values that are not in the new list are removed, so COM1 goes and COM3 stays.
    ASSERT_TRUE(key->ReplaceValues({ports[1]}).ok());
    EXPECT_NE(StampOf(HivePath(RegRoot::LocalMachine)), before);
    EXPECT_EQ(*key->Values(), std::vector<RegValue>{ports[1]});
    // Two names in one list that differ only in case are the same name, and the whole list is
    // refused.
    EXPECT_EQ(key->ReplaceValues({ports[0], RegValue::String("\\DEVICE\\serial0", "COM2")}).error().kind,
              ErrorKind::BadArgument);
}

TEST_F(RegKeyTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 200;
    // Made before the fork, because the children use Open, which fails on a missing key.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\Test").ok());
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child reports through its exit status, since a failed gtest check in the child would
        // not reach the parent's result. A key that did not open counts as a failure as well.
        if (children[c] == 0) {
            int failures = 0;
            auto key = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\Test");
            for (int i = 0; i < kWrites && key.ok(); ++i)
                failures += key->SetDword(CString::Format("p%d-%d", c, i), static_cast<std::uint32_t>(i)).ok() ? 0 : 1;
            ::_exit(key.ok() && failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto values = RegKey::Open(RegRoot::CurrentUser, "Software\\Hollarin\\Test")->Values();
    ASSERT_TRUE(values.ok());
    // Two children with 200 values each must leave 400; a write based on an outdated copy of the
    // file would drop some of the other's.
    ASSERT_EQ(values->size(), 2u * kWrites);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i) {
            const CString name = CString::Format("p%d-%d", c, i);
            auto it = std::find_if(values->begin(), values->end(), [&](const RegValue& v) { return v.name == name; });
            ASSERT_NE(it, values->end()) << name.str();
            EXPECT_EQ(it->number(), static_cast<std::uint32_t>(i));
        }
}

class DamagedHive : public RegKeyTest {
protected:
    static constexpr const char* kDamaged = "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:xyz\n";
    ScriptedMessageBoxes boxes_;
};

TEST_F(DamagedHive, IsSetAsideAndAFreshOneBegins)
{
    // The fake clock keeps the time still, so the suffix built here matches the one the hive code
    // makes, however slowly the test runs.
    FakeClock fake;
    ScopedClock scoped(fake);
    const std::tm t = localTime(fake.wallTime());
    char suffix[64];
    // The year in tm counts from 1900 and the month from 0, so tm_year 124 and tm_mon 4 on day 7
    // give ".corrupt-20240507-" followed by the time.
    std::snprintf(suffix, sizeof suffix, ".corrupt-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    Write(UserHive(), kDamaged);

    EXPECT_FALSE(RegKey::Exists(RegRoot::CurrentUser, "Software"));
    const std::filesystem::path aside = UserHive().string() + suffix;
    EXPECT_EQ(Read(aside), kDamaged);
    // The reading call moves the damaged file away but does not write a new one; the Create below
    // does.
    EXPECT_FALSE(std::filesystem::exists(UserHive()));
    ASSERT_EQ(boxes_.count(), 1u);
    // The notice must name the file that was set aside, so the user can find it; Find gives -1
    // when the text is absent.
    EXPECT_NE(boxes_.lastText().Find(CString::FromUtf8(aside.string()).view()), -1) << boxes_.lastText().str();

    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Nieuw").ok());
    EXPECT_TRUE(RegKey::Exists(RegRoot::CurrentUser, "Software\\Nieuw"));
    // A second damaged file in the same second gets its own name.
    Write(UserHive(), kDamaged);
    EXPECT_FALSE(RegKey::Exists(RegRoot::CurrentUser, "Software"));
    EXPECT_EQ(Read(aside.string() + "-2"), kDamaged);
    EXPECT_EQ(boxes_.count(), 2u);
}

TEST_F(DamagedHive, ThatCannotBeSetAsideIsNeverOverwritten)
{
    Write(UserHive(), kDamaged);
    // A lock that cannot be taken stands for a folder this process may not change.
    std::filesystem::create_directories(UserHive().string() + ".lock");

    // Three attempts meet the same damaged file. Each must fail, Create included, because writing
    // a fresh hive would destroy the only copy, yet the user is told just once.
    EXPECT_FALSE(RegKey::Open(RegRoot::CurrentUser, "Software").ok());
    EXPECT_FALSE(RegKey::Create(RegRoot::CurrentUser, "Software\\Nieuw").ok());
    EXPECT_FALSE(RegKey::Open(RegRoot::CurrentUser, "Software").ok());
    EXPECT_EQ(Read(UserHive()), kDamaged);
    EXPECT_EQ(boxes_.count(), 1u);
}

// A message box may stay open for minutes; no other program may wait on it.
class LockProbe : public MessageBoxService {
public:
    // Runs in the middle of the RegKey call that shows the notice, and tries whether the lock
    // could be taken at that moment.
    int Show(const CString&, const CString&, unsigned) override
    {
        // An flock belongs to the open file, not to the process, so a descriptor opened anew here
        // collides even with a lock held by this same process. There is no O_CREAT: the lock file
        // must already exist, and if it does not, lockFree stays false.
        const int fd = ::open((UserHive().string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        // LOCK_NB gives an answer at once; a waiting call would hang for good if the caller still
        // held the lock.
        lockFree = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Closing gives the probe's own lock back, which the interrupted call may need in order to
        // go on.
        if (fd >= 0)
            ::close(fd);
        ++shown;
        return IDOK;
    }
    bool lockFree = false;
    int shown = 0;
};

TEST_F(RegKeyTest, TheDamageNoticeIsShownWithTheLockReleased)
{
    Write(UserHive(), "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:xyz\n");
    LockProbe probe;
    // The probe is a local object, so the earlier service must be put back before the test
    // returns. The check in between is an EXPECT for that reason: a failed ASSERT would leave the
    // test at once and skip the restore.
    MessageBoxService* previous = setMessageBoxService(&probe);
    EXPECT_TRUE(RegKey::Create(RegRoot::CurrentUser, "Software\\Nieuw").ok());
    setMessageBoxService(previous);
    EXPECT_EQ(probe.shown, 1);
    EXPECT_TRUE(probe.lockFree);
}

TEST_F(RegKeyTest, AHiveThatCannotBeWrittenReportsFailure)
{
    // A settings folder below a plain file can be neither made nor written, even by root.
    Write(dir() / "bestand", "x");
    ::setenv("VESK_HOME", (dir() / "bestand" / "vesk").c_str(), 1);
    EXPECT_FALSE(RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic").ok());
    // A key whose write failed may not live on in memory as if it existed.
    EXPECT_FALSE(RegKey::Exists(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic"));
}

}  // namespace
}  // namespace vesk
