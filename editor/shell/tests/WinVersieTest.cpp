/*
 * Checks the text and numbers that CWinVersie derives from a description of a system.
 * FromWindowsRecord and FromLinux take that description as an argument, so the expected strings do
 * not depend on the machine running the tests. NameFromOsRelease is tested on its own with raw
 * text, and a default-constructed object gets only loose checks.
 */
#include "editor/shell/WinVersie.h"

#include <gtest/gtest.h>

using W = WindowsVersionRecord;

TEST(CWinVersie, NamesTheOlderSystems)
{
    struct Case {
        // Values run platform, major, minor, build, service pack text, suite bits, product type.
        // The text can decide the name: 4.0 with " C" gives OSR2, while " A" adds SE to 4.10 but
        // nothing to 4.0. With both suite bits set, kDataCenter wins over kEnterprise.
        W record;
        // Supplies the bits in 6.x names: true gives 64, while false and nullopt both give 32.
        std::optional<bool> wow64;
        const char* name;
    } cases[] = {
        {{W::kWin32s, 3, 10, 0, "", 0, 1}, false, "Microsoft Win32s"},
        {{W::kWindows9x, 4, 0, 950, " C", 0, 1}, false, "Windows 95 (4.0) OSR2"},
        {{W::kWindows9x, 4, 0, 950, " A", 0, 1}, false, "Windows 95 (4.0)"},
        {{W::kWindows9x, 4, 10, 2222, " A", 0, 1}, false, "Windows 98 (4.10) SE"},
        {{W::kWindows9x, 4, 90, 3000, "", 0, 1}, false, "Windows Me (4.90)"},
        {{W::kNt, 4, 0, 1381, "Service Pack 6", 0, 1}, false, "Windows NT (4.0)"},
        {{W::kNt, 5, 0, 2195, "", 0, W::kWorkstation}, false, "Windows 2000 (5.0) Professional"},
        {{W::kNt, 5, 0, 2195, "", W::kDataCenter | W::kEnterprise, W::kServer}, false,
         "Windows 2000 (5.0) DataCenter Server"},
        {{W::kNt, 5, 0, 2195, "", W::kEnterprise, W::kServer}, false, "Windows 2000 (5.0) Advanced Server"},
        {{W::kNt, 5, 0, 2195, "", 0, W::kServer}, false, "Windows 2000 (5.0) Server"},
        {{W::kNt, 5, 1, 2600, "Service Pack 3", W::kPersonal, 1}, false, "Windows XP (5.1) Home Edition"},
        {{W::kNt, 5, 1, 2600, "", 0, 1}, false, "Windows XP (5.1) Professional"},
        {{W::kNt, 6, 0, 6002, "", 0, 1}, false, "Windows Vista (6.0) 32 bits"},
        {{W::kNt, 6, 0, 6002, "", 0, W::kServer}, true, "Windows Server 2008 (6.0) 64 bits"},
        {{W::kNt, 6, 1, 7601, "", 0, 1}, true, "Windows 7 (6.1) 64 bits"},
        {{W::kNt, 6, 1, 7601, "", 0, W::kServer}, std::nullopt, "Windows Server 2008 R2 (6.1) 32 bits"},
        // Systems without a row keep an empty name; 6.x still gets its bits.
        {{W::kNt, 6, 2, 9200, "", 0, 1}, true, " 64 bits"},
        {{W::kNt, 5, 2, 3790, "", 0, 1}, true, ""},
        {{W::kWindows9x, 4, 3, 0, "", 0, 1}, false, ""},
        {{7, 1, 0, 0, "", 0, 1}, false, "Unknown Version"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row.
    for (const Case& c : cases)
        EXPECT_EQ(CWinVersie::FromWindowsRecord(c.record, c.wow64).GetName(), c.name) << c.name;
}

TEST(CWinVersie, NtRecordsCarryServicePackBuildAndBits)
{
    const auto seven = CWinVersie::FromWindowsRecord({W::kNt, 6, 1, 0x12341DB1, "Service Pack 1", 0, 1}, true);
    EXPECT_EQ(seven.GetServicePack(), ", Service Pack 1");
    // Only the low 16 bits of the build count: 0x12341DB1 & 0xFFFF is 0x1DB1, or 7601.
    EXPECT_EQ(seven.GetBuild(), " (Build 7601)");
    EXPECT_TRUE(seven.IsNT());
    EXPECT_TRUE(seven.Is64Bit());
    EXPECT_EQ(seven.GetMajorVersion(), 6u);
    EXPECT_EQ(seven.GetMinorVersion(), 1u);

    // Without the 32-on-64 check the program counts as 32-bit.
    EXPECT_FALSE(CWinVersie::FromWindowsRecord({W::kNt, 6, 1, 7601, "", 0, 1}, std::nullopt).Is64Bit());
    const auto me = CWinVersie::FromWindowsRecord({W::kWindows9x, 4, 90, 3000, " ", 0, 1}, false);
    EXPECT_FALSE(me.IsNT());
    // The text is not trimmed: the separator ", " plus the single space from the record makes a
    // comma and two spaces.
    EXPECT_EQ(me.GetServicePack(), ",  ");
    const auto win32s = CWinVersie::FromWindowsRecord({W::kWin32s, 3, 10, 0, "x", 0, 1}, false);
    // Win32s drops the service pack text even when the record holds one, here "x".
    EXPECT_EQ(win32s.GetServicePack(), "");
    EXPECT_EQ(win32s.GetBuild(), "");
}

TEST(CWinVersie, DescribesLinuxAsAModernSystem)
{
    const auto v = CWinVersie::FromLinux({"Linux", "6.1.0-18-amd64", "x86_64", "Debian GNU/Linux 12 (bookworm)"});
    EXPECT_EQ(v.GetName(), "Debian GNU/Linux 12 (bookworm) (6.1) 64 bits");
    // The whole kernel release takes the service pack's place, while its third number, 0, becomes
    // the build.
    EXPECT_EQ(v.GetServicePack(), ", 6.1.0-18-amd64");
    EXPECT_EQ(v.GetBuild(), " (Build 0)");
    EXPECT_TRUE(v.IsNT());
    EXPECT_EQ(v.GetMajorVersion(), 6u);
    EXPECT_EQ(v.GetMinorVersion(), 1u);

    // An old or unreadable kernel release still reports a modern major version.
    const auto old = CWinVersie::FromLinux({"Linux", "4.19.260", "i686", ""});
    // With no distribution name the system name is used. The name keeps the real 4.19, although
    // GetMajorVersion is raised to 5.
    EXPECT_EQ(old.GetName(), "Linux (4.19) 32 bits");
    EXPECT_EQ(old.GetMajorVersion(), 5u);
    EXPECT_EQ(old.GetBuild(), " (Build 260)");
    EXPECT_EQ(CWinVersie::FromLinux({"", "garbage", "", ""}).GetMajorVersion(), 5u);

    // Its values depend on the host, so only a lower bound and a non-empty name can be asserted.
    const CWinVersie running;
    EXPECT_GE(running.GetMajorVersion(), 5u);
    EXPECT_FALSE(running.GetName().IsEmpty());
}

TEST(CWinVersie, ReadsTheNameFromOsRelease)
{
    // PRETTY_NAME wins over NAME; without it NAME and VERSION are joined by a space. Enclosing
    // quotes of either kind, carriage returns and backslash escapes are removed, but a lone quote
    // has no partner and stays. Lines without a key or an equals sign yield nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\r\nVERSION='39 (Workstation)'\r\n", "Fedora 39 (Workstation)"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"", "Say \"hi\""},
        {"PRETTY_NAME=\"", "\""},
        {"garbage without equals\n\n=\n", ""},
        {"", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(CWinVersie::NameFromOsRelease(text), name) << text;
}
