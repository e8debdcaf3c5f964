/*
 * Reads a file's version stamp or one of its times and formats it as text. The two Get methods
 * fetch the data and pass it to the static Format methods, which need no file.
 */
#include "editor/shell/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Clock.h"

using vesk::CString;

IMPLEMENT_DYNAMIC(CFileInfo, vesk::CObject)

CString CFileInfo::GetVersionText(const CString& fileName, int kind) const
{
    auto block = vesk::ReadVersionStamp(fileName.ToUtf8());
    if (!block)
        return {};
    return FormatVersion(*block, kind);
}

CString CFileInfo::FormatVersion(const vesk::FixedVersionBlock& block, int kind)
{
    if (kind != kFileVersion)
        return {};
    // Each 32-bit half holds two numbers of 16 bits: a high half of 0x00060002 gives "6.2".
    return CString::Format("%u.%u.%u.%u", block.fileVersionHigh() >> 16, block.fileVersionHigh() & 0xFFFFu,
                           block.fileVersionLow() >> 16, block.fileVersionLow() & 0xFFFFu);
}

CString CFileInfo::GetDateText(const CString& fileName, int whichTime) const
{
    if (whichTime < kCreationTime || whichTime > kWriteTime)
        return {};
    const std::string path = fileName.ToUtf8();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct statx stx {};
    // The empty name with AT_EMPTY_PATH asks for the opened file itself, so the path is not looked
    // up again.
    const int rc = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &stx);
    ::close(fd);
    if (rc != 0)
        return {};
    std::time_t t = 0;
    switch (whichTime) {
    case kCreationTime:
        // The mask tells whether the file system supplied a birth time.
        t = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : stx.stx_ctime.tv_sec;
        break;
    case kAccessTime:
        t = stx.stx_atime.tv_sec;
        break;
    default:
        t = stx.stx_mtime.tv_sec;
        break;
    }
    return FormatDate(t);
}

CString CFileInfo::FormatDate(std::time_t t)
{
    const std::tm tm = vesk::localTime(t);
    // Month before day, four-digit year, two blanks before the time.
    return CString::Format("%02d/%02d/%d  %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                           tm.tm_min, tm.tm_sec);
}
