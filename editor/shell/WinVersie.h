#pragma once
// CWinVersie: which operating system the suite runs on, described in words.
// On Linux it describes the running system; the major version it reports is
// at least 5, so that callers that branch on old systems take the modern path.
// The naming of the older systems' version records is kept as a pure function.

#include <optional>
#include <string_view>

#include "platform/base/CString.h"

// The fields of a version record of the older systems that the naming reads.
struct WindowsVersionRecord {
    enum Platform : unsigned { kWin32s = 0, kWindows9x = 1, kNt = 2 };
    enum Suite : unsigned { kEnterprise = 0x2, kDataCenter = 0x80, kPersonal = 0x200 };
    enum ProductType : unsigned { kWorkstation = 1, kDomainController = 2, kServer = 3 };

    unsigned platform = kNt;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    vesk::CString servicePack;
    unsigned suiteMask = 0;
    unsigned productType = kWorkstation;
};

// What the running Linux system says about itself.
struct LinuxSystemInfo {
    vesk::CString sysname;     // "Linux"
    vesk::CString release;     // kernel release, "6.1.0-18-amd64"
    vesk::CString machine;     // "x86_64"
    vesk::CString prettyName;  // from os-release, may be empty
};

class CWinVersie {
public:
    // Describes the running system.
    CWinVersie();

    // wow64 is the answer of the 32-on-64 check, or nothing when the system
    // lacks that check.
    static CWinVersie FromWindowsRecord(const WindowsVersionRecord& record, std::optional<bool> wow64);
    static CWinVersie FromLinux(const LinuxSystemInfo& info);
    static LinuxSystemInfo ReadLinuxSystem();
    // The display name in an os-release text: PRETTY_NAME, else NAME and VERSION.
    static vesk::CString NameFromOsRelease(std::string_view text);

    const vesk::CString& GetName() const { return name_; }
    const vesk::CString& GetServicePack() const { return servicePack_; }
    const vesk::CString& GetBuild() const { return build_; }
    bool IsNT() const { return nt_; }
    unsigned GetMajorVersion() const { return major_; }
    unsigned GetMinorVersion() const { return minor_; }
    bool Is64Bit() const { return is64_; }

private:
    struct Blank {};
    explicit CWinVersie(Blank) {}

    vesk::CString name_;
    vesk::CString servicePack_;
    vesk::CString build_;
    bool nt_ = false;
    unsigned major_ = 0;
    unsigned minor_ = 0;
    bool is64_ = false;
};
