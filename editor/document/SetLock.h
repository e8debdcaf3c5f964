#pragma once
// SetLock: keeps a sheet set to one editor at a time. Opening a set makes a
// lock file beside it, named after the set with ".Locked" appended (as the
// symbol databases mark the files they edit): its first line is the user's
// name, then the machine, the process and the time it was taken. A lock
// whose editor has gone on this machine is taken over; one of another running
// editor refuses the open; one from another machine is taken over only when
// the user says so. Saving checks that the lock is still this editor's. A
// folder in which no lock can be made (read-only, a closed share) opens as
// before, unguarded, and the log says so.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

// Who holds a lock, as its file says.
struct SetLockOwner {
    vesk::CString user;
    vesk::CString machine;
    std::int64_t pid = 0;
    // The process's start, in clock ticks after boot (0 when unknown): a
    // process id used again by another program is not the editor.
    std::uint64_t started = 0;
    std::time_t since = 0;

    // The lock file's content for this owner.
    std::string ToText() const;
    // Reads a lock file's content; fields it lacks stay empty or 0. Never fails:
    // a lock nobody can read is still someone's lock.
    static SetLockOwner FromText(std::string_view text);
    // This editor: the logged-on user, this machine, this process, now.
    static SetLockOwner ThisEditor();
    bool SameEditor(const SetLockOwner& other) const;
};

class SetLock {
public:
    enum class Taken {
        Held,       // this editor holds the set
        Unguarded,  // no lock can be made there: the set opens as before
        Refused,    // another editor holds it: the user was told, nothing may be read
    };

    SetLock() = default;
    ~SetLock();
    SetLock(SetLock&& other) noexcept;
    SetLock& operator=(SetLock&& other) noexcept;
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // Takes the lock of the set with this base name (no extension). Asks the
    // user before it takes over a lock from another machine; tells the user
    // who holds a set that is refused. A lock this editor holds on another set
    // is given up once the new one is taken.
    Taken Take(const vesk::CString& base);
    // Removes the lock file when it is still this editor's.
    void Release();
    // Before a save: true when the set may be written (the lock is this
    // editor's, or there is no lock to hold). Otherwise the user is told once
    // and false is the answer.
    bool CheckBeforeSave();
    // The same without telling anyone, for the last check of each sheet.
    bool MayWrite();

    bool Held() const { return held_; }
    // The lock file's path while one is held or was refused.
    const std::filesystem::path& LockPath() const { return path_; }
    // The set's lock file for a base name.
    static vesk::CString LockFileOf(const vesk::CString& base);

private:
    enum class Holder { Nobody, ThisEditor, Running, Gone, Unknown };
    Holder classify(const SetLockOwner& owner) const;
    bool stillMine(bool retakeWhenGone);
    // Puts a lock of an editor that has gone aside, when it is still the one read.
    void removeGone(const std::string& seen);

    std::filesystem::path path_;
    vesk::CString base_;
    bool held_ = false;
    SetLockOwner me_;
};
