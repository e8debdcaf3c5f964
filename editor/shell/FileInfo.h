#pragma once
// CFileInfo: the file version and the file times of a program file on disk, as
// texts. Every failure gives an empty text; callers show their own zero value.

#include <ctime>

#include "editor/shell/VersionStamp.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"

class CFileInfo : public vesk::CObject {
    DECLARE_DYNAMIC(CFileInfo)

public:
    enum VersionKind { kFileVersion = 1 };
    enum WhichTime { kCreationTime = 1, kAccessTime = 2, kWriteTime = 3 };

    // "a.b.c.d" from the version record stamped into the file at build time.
    vesk::CString GetVersionText(const vesk::CString& fileName, int kind) const;
    static vesk::CString FormatVersion(const vesk::FixedVersionBlock& block, int kind);

    // "MM/DD/YYYY  hh:mm:ss" in local time. The creation time is the birth
    // time where the file system records one, else the last status change.
    vesk::CString GetDateText(const vesk::CString& fileName, int whichTime) const;
    static vesk::CString FormatDate(std::time_t t);
};
