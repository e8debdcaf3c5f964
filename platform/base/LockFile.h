#pragma once
// Lock files beside the files they guard: the guarded file's name with
// ".Locked" appended. Whoever writes one first holds the file; the others read
// who that is. The content is the caller's (the symbol databases keep a user
// name, the sheet editor adds its machine, process and time); this file only
// makes and reads the lock in ways that two writers at once cannot spoil.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

inline constexpr const char* kLockFileSuffix = ".Locked";

// The stored name of the lock file that guards a stored name.
inline CString LockFileNameOf(const CString& guarded) { return guarded + kLockFileSuffix; }

enum class LockCreate {
    Created,  // the lock is ours, with its whole content
    Exists,   // someone else's lock is there (or was made a moment ago)
    Failed,   // no lock could be made (a folder we may not write in, no such folder, a full disk)
};

struct LockCreateResult {
    LockCreate what = LockCreate::Failed;
    int error = 0;  // errno of a failure
};

// Makes the lock file with its content in one step when no lock file is there:
// the content is written beside it first and then linked to the lock's name,
// so a reader never sees a lock half written. Where the file system has no
// links the lock is made with an exclusive create and written at once.
LockCreateResult CreateLockFile(const std::filesystem::path& lock, std::string_view content);

// Puts this content in place of whatever lock file is there, in one step.
Status ReplaceLockFile(const std::filesystem::path& lock, std::string_view content);

// The content of a lock file, at most maxBytes of it (a lock is a few short
// lines; anything longer is not read further). NotFound when there is none.
Result<std::string> ReadLockFile(const std::filesystem::path& lock, std::size_t maxBytes = 4096);

// Removes a lock file; true when it was there and is gone.
bool RemoveLockFile(const std::filesystem::path& lock);

// The name of the logged-on user as lock files show it (the first letter in
// upper case, as the system the files are shared with shows user names).
CString LoginUserName();

}  // namespace vesk
