// Program folders from the settings, file summaries and the picture cache's settings.

#include <gtest/gtest.h>

#include <sys/time.h>

#include "platform/settings/RegKey.h"
#include "symboldb/framework/ProgramFolders.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

TEST(ProgramFolders, DefaultsAndSettingsWithTheirBackslash)
{
    const CString key = "Software\\Microsoft\\Windows\\CurrentVersion";
    // The key is removed first so that the built-in defaults show, and again at the end so that no
    // folder setting is left behind for other tests.
    RegKey::DeleteTree(RegRoot::LocalMachine, key).ok();
    EXPECT_EQ(ProgramFilesFolder(), "C:\\Program Files\\");
    EXPECT_EQ(CommonFilesFolder(), "C:\\Program Files\\Common Files\\");
    // With only the program folder set, the common folder is derived from it: "D:\Progs" gives
    // "D:\Progs\Common Files\".
    ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, key)->SetString("ProgramFilesDir", "D:\\Progs").ok());
    EXPECT_EQ(ProgramFilesFolder(), "D:\\Progs\\");
    EXPECT_EQ(CommonFilesFolder(), "D:\\Progs\\Common Files\\");
    // The common folder's own value wins over the derived one, and a backslash that is already
    // there is not doubled.
    ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, key)->SetString("CommonFilesDir", "E:\\Gedeeld\\").ok());
    EXPECT_EQ(CommonFilesFolder(), "E:\\Gedeeld\\");
    RegKey::DeleteTree(RegRoot::LocalMachine, key).ok();
}

// The pattern ignores case, so B.DAT counts with the other two: 10 + 20 + 30 = 60, while the 40
// bytes of d.txt stay out. B.DAT also has the newest time, so missing it would spoil both results.
TEST(FileInformation, PatternSumsSizesAndTakesTheNewestTime)
{
    ScratchFolder dir;
    writeFile(dir / "a.dat", std::string(10, 'a'));
    writeFile(dir / "B.DAT", std::string(20, 'b'));
    writeFile(dir / "c.dat", std::string(30, 'c'));
    writeFile(dir / "d.txt", std::string(40, 'd'));
    const std::time_t newest = 1'700'000'000;
    for (const auto& [name, t] : {std::pair{"a.dat", newest - 50}, {"B.DAT", newest}, {"c.dat", newest - 99}}) {
        // Access and modification time are both set by hand, so the result doesn't depend on when
        // the files were written.
        struct timeval times[2] = {{t, 0}, {t, 0}};
        ::utimes((dir / name).c_str(), times);
    }
    const TFileInformation info = GetFileInformation(dir.stored("*.dat"));
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.size, 60);
    EXPECT_EQ(info.time, newest);
    EXPECT_EQ(info.major, 0);  // no version stamp in a data file

    EXPECT_FALSE(GetFileInformation(dir.stored("*.bmp")).found);
}

TEST(GraphicsCache, SettingsDecideSizeAndSwitch)
{
    const CString key = "SOFTWARE\\Tolvanic\\Glarvin";
    struct Case {
        const char* what;
        bool userKey;
        int userSize;     // -1: not set
        int machineSize;  // -1: not set
        int enabled;      // -1: not set, else the user's switch
        int maxSize;
        bool isEnabled;
    };
    // The user key's mere presence matters. Without it the size is 20480 whatever the machine
    // says; with it but no size anywhere, 51200. The user's size goes before the machine's, and
    // 10000 turns the cache off even with the switch at 1.
    const Case cases[] = {
        {"no user key, machine has settings", false, -1, 5000, -1, 20480, true},
        {"user key without values", true, -1, -1, -1, 51200, true},
        {"size from the machine", true, -1, 30000, -1, 30000, true},
        {"small size switches off", true, 10000, -1, 1, 10000, false},
        {"switched off", true, 40000, -1, 0, 40000, false},
    };
    for (const auto& c : cases) {
        // Both roots are emptied for each case, since a value left from the previous one would
        // change the fallback.
        RegKey::DeleteTree(RegRoot::CurrentUser, key).ok();
        RegKey::DeleteTree(RegRoot::LocalMachine, key).ok();
        // Creates the key even when the case puts no value in it, which is what the second case
        // needs.
        if (c.userKey) {
            ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, key).ok());
        }
        if (c.userSize >= 0) {
            ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, key)->SetDword("GraphicsCacheSize", c.userSize).ok());
        }
        if (c.machineSize >= 0) {
            ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, key)->SetDword("GraphicsCacheSize", c.machineSize).ok());
        }
        if (c.enabled >= 0) {
            ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, key)->SetDword("GraphicsCacheEnabled", c.enabled).ok());
        }
        // Constructed after the registry is filled, because the size and the switch are checked
        // straight after construction.
        TGraphicsCache cache;
        EXPECT_EQ(cache.MaxSize, c.maxSize) << c.what;
        EXPECT_EQ(cache.Enabled, c.isEnabled) << c.what;
        EXPECT_EQ(cache.Total, 0);
    }
    RegKey::DeleteTree(RegRoot::CurrentUser, key).ok();
    RegKey::DeleteTree(RegRoot::LocalMachine, key).ok();
}
