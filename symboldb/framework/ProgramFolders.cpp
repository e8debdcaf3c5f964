/*
 * Reads folder locations and cache settings from the registry, and sums up the files that match a
 * pattern. Each folder lookup has a fixed fallback, so callers get a path even without a registry
 * value. The cache reads its limits once, in its constructor, through the readers that try the
 * user's and then the machine's values.
 */
#include "symboldb/framework/ProgramFolders.h"

#include <climits>
#include <sys/stat.h>

#include "platform/base/Paths.h"
#include "platform/components/Registry.h"
#include "platform/ui/SystemInfo.h"
#include "symboldb/framework/RegistryAccess.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/framework/VersionInfo.h"

namespace vesk::glarvin {

namespace {

CString machineFolderValue(const char* name)
{
    TRegistry reg(RegRoot::LocalMachine);
    try {
        if (reg.OpenKeyReadOnly("\\Software\\Microsoft\\Windows\\CurrentVersion") && reg.ValueExists(name))
            return reg.ReadString(name);
    } catch (const std::exception&) {
    }
    // Reached when the key or value is missing or the registry throws; the empty result makes the
    // callers use their fallback.
    return {};
}

}  // namespace

CString ProgramFilesFolder()
{
    const CString v = machineFolderValue("ProgramFilesDir");
    return v.IsEmpty() ? CString("C:\\Program Files\\") : IncludeTrailingBackslash(v);
}

CString CommonFilesFolder()
{
    const CString v = machineFolderValue("CommonFilesDir");
    return v.IsEmpty() ? ProgramFilesFolder() + "Common Files\\" : IncludeTrailingBackslash(v);
}

TFileInformation GetFileInformation(const CString& nameOrPattern)
{
    TFileInformation info;
    // With no separator cut is -1 and the folder is empty; otherwise it keeps its separator for
    // joining.
    const int cut = std::max(nameOrPattern.ReverseFind('\\'), nameOrPattern.ReverseFind('/'));
    const CString folder = nameOrPattern.Left(cut + 1);
    std::int64_t sum = 0;
    bool first = true;
    for (const CString& name : FindFiles(nameOrPattern)) {
        auto p = ResolvePath(folder + name);
        struct stat st {};
        if (!p || ::stat(p->c_str(), &st) != 0)
            continue;
        info.found = true;
        sum += st.st_size;
        info.time = std::max<std::time_t>(info.time, st.st_mtime);
        // Version details come from the first file that could be examined, so a name skipped above
        // does not use up the turn.
        if (first) {
            first = false;
            GetFileVersion(folder + name, info.major, info.minor, info.build, info.release);
            info.translation = GetVersionTranslation(folder + name);
            info.comments = GetVersionComments(folder + name);
        }
    }
    info.size = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
    return info;
}

TGraphicsCache::TGraphicsCache()
{
    HalfScreenWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
    HalfScreenHeight = GetSystemMetrics(SM_CYSCREEN) / 2;
    TRegistry reg(RegRoot::CurrentUser);
    // Without this key the header's values stay; with the key but no stored size, 51200 applies.
    if (!reg.OpenKeyReadOnly("\\SOFTWARE\\Tolvanic\\Glarvin"))
        return;
    MaxSize = ReadIntegerFallback(reg, "GraphicsCacheSize", 51200);
    // The size overrules the stored switch: with MaxSize 10000 the cache is off even when
    // GraphicsCacheEnabled is true.
    Enabled = ReadBoolFallback(reg, "GraphicsCacheEnabled", MaxSize >= 20480) && MaxSize >= 20480;
}

void TGraphicsCache::Clear()
{
    Entries.Clear();
    Total = 0;
}

}  // namespace vesk::glarvin
