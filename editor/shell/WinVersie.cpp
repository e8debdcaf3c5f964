/*
 * Builds a description of an operating system as a name, a service pack text, a build text and a
 * few numbers. There are two independent routes to it: FromWindowsRecord maps a given version
 * record to a name, and FromLinux formats what ReadLinuxSystem collected from uname and
 * os-release. The default constructor takes the second route. Both mapping functions work on their
 * arguments alone, so they can be called with made-up systems.
 */
#include "editor/shell/WinVersie.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/utsname.h>

using vesk::CString;

namespace {

// The lowest major version callers treat as a modern system.
constexpr unsigned kModernMajor = 5;
constexpr std::size_t kMaxOsReleaseBytes = 64 * 1024;

// Leading decimal number of `s` from `pos`, capped so that a long digit run
// cannot overflow; advances `pos` past the digits.
unsigned NumberAt(std::string_view s, std::size_t& pos)
{
    unsigned v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // Capping after each digit keeps v at 999999 or less, so the next v * 10 + 9 is at most
        // 9999999 and cannot wrap.
        v = std::min(v * 10 + static_cast<unsigned>(s[pos] - '0'), 999999u);
        ++pos;
    }
    return v;
}

// An os-release value: quoted with " or ', backslash escapes, or bare.
std::string Unquote(std::string_view v)
{
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        const char quote = v.front();
        v = v.substr(1, v.size() - 2);
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Backslashes escape only inside double quotes: "a\"b" gives a"b, while the same
            // backslash in single quotes is kept. One at the very end has nothing to escape and
            // stays.
            if (quote == '"' && v[i] == '\\' && i + 1 < v.size())
                ++i;
            out += v[i];
        }
        return out;
    }
    return std::string(v);
}

}  // namespace

// FromLinux starts from the Blank constructor; starting from this one would make the two call each
// other without end.
CWinVersie::CWinVersie() : CWinVersie(FromLinux(ReadLinuxSystem())) {}

CWinVersie CWinVersie::FromWindowsRecord(const WindowsVersionRecord& r, std::optional<bool> wow64)
{
    CWinVersie v{Blank{}};
    v.is64_ = wow64.value_or(false);
    v.major_ = r.major;
    v.minor_ = r.minor;
    const bool workstation = r.productType == WindowsVersionRecord::kWorkstation;
    auto numbered = [&](const char* label) { return CString::Format("%s (%u.%u)", label, r.major, r.minor); };

    switch (r.platform) {
    case WindowsVersionRecord::kWin32s:
        v.name_ = "Microsoft Win32s";
        // Returns before the service pack and build are filled in, so both stay empty here, as
        // they do for an unknown platform.
        return v;
    case WindowsVersionRecord::kWindows9x:
        if (r.major == 4 && r.minor == 0) {
            v.name_ = numbered("Windows 95");
            // The release letter is looked for at index 1, the second character: " B" matches, "B"
            // does not.
            if (r.servicePack.GetAt(1) == 'C' || r.servicePack.GetAt(1) == 'B')
                v.name_ += " OSR2";
        } else if (r.major == 4 && r.minor == 10) {
            v.name_ = numbered("Windows 98");
            if (r.servicePack.GetAt(1) == 'A')
                v.name_ += " SE";
        } else if (r.major == 4 && r.minor == 90) {
            v.name_ = numbered("Windows Me");
        }
        break;
    case WindowsVersionRecord::kNt:
        v.nt_ = true;
        if (r.major <= 4) {
            v.name_ = numbered("Windows NT");
        } else if (r.major == 5 && r.minor == 0) {
            v.name_ = numbered("Windows 2000");
            if (workstation)
                v.name_ += " Professional";
            else if (r.suiteMask & WindowsVersionRecord::kDataCenter)
                v.name_ += " DataCenter Server";
            else if (r.suiteMask & WindowsVersionRecord::kEnterprise)
                v.name_ += " Advanced Server";
            else
                v.name_ += " Server";
        } else if (r.major == 5 && r.minor == 1) {
            v.name_ = numbered("Windows XP");
            v.name_ += (r.suiteMask & WindowsVersionRecord::kPersonal) ? " Home Edition" : " Professional";
        } else if (r.major == 6 && r.minor == 0) {
            v.name_ = numbered(workstation ? "Windows Vista" : "Windows Server 2008");
        } else if (r.major == 6 && r.minor == 1) {
            v.name_ = numbered(workstation ? "Windows 7" : "Windows Server 2008 R2");
        }
        // Every 6.x gets its bits, named or not.
        if (r.major == 6)
            v.name_ += v.is64_ ? " 64 bits" : " 32 bits";
        break;
    default:
        v.name_ = "Unknown Version";
        return v;
    }
    v.servicePack_ = CString::Format(", %s", r.servicePack.c_str());
    // Only the low 16 bits are the build number: 0x040A08AE gives 0x08AE, shown as 2222.
    v.build_ = CString::Format(" (Build %u)", r.build & 0xFFFFu);
    return v;
}

CWinVersie CWinVersie::FromLinux(const LinuxSystemInfo& info)
{
    CWinVersie v{Blank{}};
    const std::string_view release = info.release.view();
    std::size_t pos = 0;
    // Release "6.1.0-18-amd64" gives 6, 1 and 0; reading stops at the first character that is
    // neither a digit nor an expected dot. Missing parts stay 0.
    const unsigned major = NumberAt(release, pos);
    unsigned minor = 0;
    unsigned patch = 0;
    if (pos < release.size() && release[pos] == '.') {
        ++pos;
        minor = NumberAt(release, pos);
        if (pos < release.size() && release[pos] == '.') {
            ++pos;
            patch = NumberAt(release, pos);
        }
    }
    v.nt_ = true;
    // Only the reported number is raised: for kernel 4.19 callers get major 5 and minor 19, while
    // the name still shows (4.19).
    v.major_ = std::max(major, kModernMajor);
    v.minor_ = minor;
    // A 32-bit program on a 64-bit kernel is what the 32-on-64 check asks.
    const bool machine64 = info.machine.Find("64") >= 0;
    // False for a 64-bit program even on a 64-bit machine, where the name nevertheless says 64
    // bits.
    v.is64_ = machine64 && sizeof(void*) == 4;

    v.name_ = info.prettyName.IsEmpty() ? info.sysname : info.prettyName;
    if (v.name_.IsEmpty())
        v.name_ = "Linux";
    v.name_.AppendFormat(" (%u.%u)", major, minor);
    v.name_ += machine64 ? " 64 bits" : " 32 bits";
    v.servicePack_ = CString::Format(", %s", info.release.c_str());
    v.build_ = CString::Format(" (Build %u)", patch);
    return v;
}

LinuxSystemInfo CWinVersie::ReadLinuxSystem()
{
    LinuxSystemInfo info;
    struct utsname u {};
    // When uname fails the three texts stay empty, and FromLinux then falls back to "Linux" unless
    // os-release supplies a name.
    if (::uname(&u) == 0) {
        info.sysname = CString::FromUtf8(u.sysname);
        info.release = CString::FromUtf8(u.release);
        info.machine = CString::FromUtf8(u.machine);
    }
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::string text(kMaxOsReleaseBytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer ends the read early, so gcount gives the real length and
        // the zero padding is cut off.
        text.resize(static_cast<std::size_t>(in.gcount()));
        info.prettyName = NameFromOsRelease(text);
        // The first file that opens decides, even if no name is found in it.
        break;
    }
    return info;
}

CString CWinVersie::NameFromOsRelease(std::string_view text)
{
    std::string pretty, name, version;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A carriage return left at the end would hide the closing quote from Unquote, and the
        // quotes would end up in the name.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value = Unquote(line.substr(eq + 1));
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION")
            version = value;
    }
    // NAME=Debian with VERSION=12 gives "Debian 12"; a VERSION without a NAME gives an empty text.
    if (pretty.empty() && !name.empty())
        pretty = version.empty() ? name : name + " " + version;
    return CString::FromUtf8(pretty);
}
