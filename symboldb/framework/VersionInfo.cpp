/*
 * Finds a four-number version by mapping a program file and searching it for a marked stamp, and
 * keeps the switch and destination of the debug trace. Every failed step in the stamp reader ends
 * in an all-zero version, so callers get numbers and no error. The host functions run the same
 * reader on the executable behind /proc/self/exe. Trace lines go through DebugOut to one shared
 * sink guarded by a mutex; the conditional variants first test a process-wide flag, which starts
 * false until InitDebugFlag or SetDebugActive changes it.
 */
#include "symboldb/framework/VersionInfo.h"

#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Endian.h"
#include "platform/base/Paths.h"
#include "platform/components/Registry.h"

namespace vesk::glarvin {

namespace {

struct Version {
    int major = 0, minor = 0, release = 0, build = 0;
};

// The build's stamp: "VESKVER1" followed by the fixed version block (signature
// 0xFEEF04BD, layout, file version high and low words).
Version readStamp(const std::filesystem::path& path)
{
    Version v;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return v;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            const auto* bytes = static_cast<const unsigned char*>(map);
            const size_t size = static_cast<size_t>(st.st_size);
            size_t from = 0;
            // A stamp needs 8 marker bytes and 16 block bytes, so with fewer than 24 left the
            // search ends.
            while (from + 8 + 16 <= size) {
                const void* hit = ::memmem(bytes + from, size - from, "VESKVER1", 8);
                if (!hit)
                    break;
                const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes);
                // The marker text alone can occur elsewhere in a file, so a hit counts only when
                // the signature follows it directly and the whole block lies inside the mapping.
                if (at + 8 + 16 <= size && vesk::LoadLe32(bytes + at + 8) == 0xFEEF04BDu) {
                    const std::uint32_t high = vesk::LoadLe32(bytes + at + 16), low = vesk::LoadLe32(bytes + at + 20);
                    // Each word holds two 16-bit numbers, the upper half first: high 0x00020005
                    // gives major 2 and minor 5.
                    v = {static_cast<int>(high >> 16), static_cast<int>(high & 0xFFFF), static_cast<int>(low >> 16),
                         static_cast<int>(low & 0xFFFF)};
                    break;
                }
                // A rejected hit moves the search on by one byte, so a real stamp further on is
                // still found.
                from = at + 1;
            }
            ::munmap(map, size);
        }
    }
    ::close(fd);
    return v;
}

Version versionOf(const CString& fileName)
{
    auto p = ResolvePath(fileName);
    return p ? readStamp(*p) : Version{};
}

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

DebugSink& sink()
{
    static DebugSink s;
    return s;
}

bool& debugFlag()
{
    static bool flag = false;
    return flag;
}

}  // namespace

CString HostFileName()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : ToStoredPath(exe);
}

// All four outputs are plain int references, so the compiler does not catch a call that mixes this
// order with GetHostVersion's.
void GetFileVersion(const CString& fileName, int& major, int& minor, int& build, int& release)
{
    const Version v = versionOf(fileName);
    major = v.major;
    minor = v.minor;
    build = v.build;
    release = v.release;
}

void GetHostVersion(int& major, int& minor, int& release, int& build)
{
    const Version v = versionOf(HostFileName());
    major = v.major;
    minor = v.minor;
    release = v.release;
    build = v.build;
}

// The format must take exactly four int arguments.
CString FormatHostVersion(const char* format)
{
    int major, minor, release, build;
    GetHostVersion(major, minor, release, build);
    return CString::Format(format, major, minor, release, build);
}

CString HostVersionText() { return FormatHostVersion("Versie %d.%d, release %d build %d"); }

CString GetVersionString(const CString& fileName, const CString& key)
{
    // Our stamp carries the numbers only: no translation table and no string values.
    (void)fileName;
    (void)key;
    return {};
}

CString GetVersionComments(const CString& fileName) { return GetVersionString(fileName, "Comments"); }

CString GetVersionTranslation(const CString& fileName) { return GetVersionString(fileName, "Translation"); }

void DebugOut(const CString& text)
{
    const CString line = "*" + text;
    // The lock is held while the sink runs, so a sink must not call DebugOut or SetDebugSink:
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink())
        sink()(line);
    else
        std::cerr << line << "\n";
}

void DebugOutIfActive(const CString& text)
{
    if (debugFlag())
        DebugOut(text);
}

void DebugOutException(const CString& unit, const CString& routine, const std::exception& e)
{
    if (debugFlag())
        DebugOut(unit + "." + routine + " Exception:" + e.what());
}

bool DebugActive() { return debugFlag(); }

void SetDebugActive(bool active) { debugFlag() = active; }

void InitDebugFlag()
{
    TRegistry reg(RegRoot::CurrentUser);
    try {
        // A missing key or value leaves the flag as it was; only an exception while reading
        // switches it off.
        if (reg.OpenKeyReadOnly("\\SOFTWARE\\Tolvanic") && reg.ValueExists("OdsActive"))
            debugFlag() = reg.ReadBool("OdsActive");
    } catch (const std::exception&) {
        debugFlag() = false;
    }
    if (debugFlag()) {
        DebugOut("Path=" + HostFileName());
        DebugOut("Version=" + FormatHostVersion("%d.%d.%d.%d"));
    }
}

DebugSink SetDebugSink(DebugSink s)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    DebugSink previous = std::move(sink());
    // The moved-from function has an unspecified state, so it is replaced under the same lock
    // before another thread can use it.
    sink() = std::move(s);
    return previous;
}

}  // namespace vesk::glarvin
