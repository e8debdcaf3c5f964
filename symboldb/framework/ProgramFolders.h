#pragma once
// The program-files and common-files folders, a summary of the files that
// match a name or pattern, and the settings of the picture cache.

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/components/StringList.h"

namespace vesk::glarvin {

// Both end with a backslash.
CString ProgramFilesFolder();
CString CommonFilesFolder();

struct TFileInformation {
    bool found = false;
    // The sum of the matching files' sizes, held at the largest 32-bit value when it grows past it.
    std::int32_t size = 0;
    std::time_t time = 0;  // the newest modification time
    int major = 0, minor = 0, release = 0, build = 0;  // of the first match
    CString translation;
    CString comments;
};

TFileInformation GetFileInformation(const CString& nameOrPattern);

class TGraphicsCache {
public:
    TGraphicsCache();
    ~TGraphicsCache() { Clear(); }
    TGraphicsCache(const TGraphicsCache&) = delete;
    TGraphicsCache& operator=(const TGraphicsCache&) = delete;

    void Clear();

    // The cached entries; the cache owns their objects.
    TStringList Entries{true};
    std::int64_t Total = 0;
    int MaxSize = 20480;
    int HalfScreenWidth = 0;
    int HalfScreenHeight = 0;
    bool Enabled = true;
};

}  // namespace vesk::glarvin
