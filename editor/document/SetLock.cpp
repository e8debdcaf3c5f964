/*
 * Guards a sheet set with a lock file that names the user, machine, process and start time of the
 * editor holding it. Take creates the file or, when one is in the way, classifies its owner and
 * then holds, clears, asks or refuses. While the lock is held, MayWrite and CheckBeforeSave read
 * the file again, since another editor may have taken it over, and Release deletes it only if it
 * still names this editor. Where no lock can be made, Take answers Unguarded instead of refusing
 * the set.
 */
#include "editor/document/SetLock.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

#include "editor/document/SheetApp.h"
#include "editor/document/SheetSetNames.h"
#include "platform/base/Clock.h"
#include "platform/base/LockFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"

using vesk::CString;

namespace {

enum : unsigned {
    IDS_LOCK_IN_USE = 61960,
    IDS_LOCK_TAKE_OVER = 61961,
    IDS_LOCK_NOT_SAVED = 61962,
    IDS_LOCK_UNKNOWN = 61963,
};

// The three owner messages take their %s in the order lockOwnerMessage fills them: set, user,
// machine, time. A reworded text must keep that order.
constexpr vesk::StringTableEntry kSetLockStrings[] = {
    {IDS_LOCK_IN_USE,
     "De bladen %s zijn niet geopend.\n\nZe zijn al geopend door %s op de computer %s, sinds %s. Sluit de bladen "
     "daar eerst."},
    {IDS_LOCK_TAKE_OVER,
     "De bladen %s zijn in gebruik door %s op de computer %s, sinds %s.\n\nZijn de bladen daar niet meer geopend "
     "(de computer is bijvoorbeeld uitgezet zonder de bladen te sluiten), dan kunnen ze hier worden geopend. LET OP: "
     "zijn ze daar wel geopend, dan gaan wijzigingen verloren.\n\nDe bladen toch openen?"},
    {IDS_LOCK_NOT_SAVED,
     "De bladen zijn niet opgeslagen: %s zijn nu in gebruik door %s op de computer %s, sinds %s.\n\nSla de bladen "
     "op onder een andere naam, of sluit ze zonder op te slaan."},
    {IDS_LOCK_UNKNOWN, "onbekend"},
};

void registerLockStrings()
{
    // The static initialiser registers the table once, on the first call. Take and CheckBeforeSave
    // call this before they load any of the texts.
    static const bool done = (vesk::RegisterStringTable(kSetLockStrings), true);
    (void)done;
}

// A lock is a few short lines; a longer field is cut, control bytes shown as '?'.
constexpr std::size_t kMaxField = 256;

// The cut counts bytes. The unsigned cast matters where char is signed: bytes from 0x80 up would
// otherwise compare below 0x20, and accented names would turn into '?'.
CString lockField(std::string_view s)
{
    std::string out(s.substr(0, kMaxField));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return CString(out);
}

// The whole text must be one number in T's range: "12" parses, while "", " 12", "12x" and an
// overflowing value give nullopt.
template <class T>
std::optional<T> parseLockNumber(std::string_view s)
{
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

CString lockHostName()
{
    // The zeroed buffer and the size less one keep the name terminated even when it is cut. On
    // failure the empty name makes classify answer Unknown.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return lockField(name);
}

// started is in clock ticks since boot, as /proc gives it; 0 stands for not known.
struct LockProcessInfo {
    char state = 0;
    std::uint64_t started = 0;
};

// The state and start of a process from /proc; nullopt when it cannot be read.
std::optional<LockProcessInfo> lockProcessInfo(std::int64_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    // The name in parentheses may hold blanks and parentheses: the fields
    // follow the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest(line);
    rest.remove_prefix(close + 1);
    LockProcessInfo info;
    // Field 3 is the state, field 22 the start time.
    int field = 2;
    // Counting starts at 2 because the pid and the name lie before the ')'. In "812 (a b) S 1 ..."
    // the first word met here is S, field 3.
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end);
        if (word.empty())
            break;
        ++field;
        if (field == 3)
            info.state = word.front();
        if (field == 22) {
            info.started = parseLockNumber<std::uint64_t>(word).value_or(0);
            return info;
        }
    }
    // A line that ends before field 22 counts as unreadable, even if the state was seen.
    return std::nullopt;
}

bool lockProcessRunning(std::int64_t pid, std::uint64_t started)
{
    // kill gives 0 and negative pids a meaning of their own, addressing groups of processes, and a
    // value above pid_t's range would change in the cast below.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 delivers nothing and only tests that the process exists. EPERM means it does exist
    // but belongs to another user.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    if (auto info = lockProcessInfo(pid)) {
        // A process that has ended but was not yet waited for runs no more.
        if (info->state == 'Z' || info->state == 'X')
            return false;
        // Pids are reused: the same pid with another start time is a different process, so the
        // lock's owner has ended. If either time is 0, the pid alone decides.
        if (started != 0 && info->started != 0 && info->started != started)
            return false;
    }
    // Also reached when /proc could not be read: in doubt the owner counts as running, so its lock
    // is not removed.
    return true;
}

CString lockSinceText(std::time_t since)
{
    // A missing or malformed time is parsed as 0 and shown as unknown, not as a date in 1970.
    if (since <= 0)
        return vesk::LoadString(IDS_LOCK_UNKNOWN);
    std::tm local{};
    if (!::localtime_r(&since, &local))
        return vesk::LoadString(IDS_LOCK_UNKNOWN);
    char text[64] = {};
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &local);
    return text;
}

CString lockOrUnknown(const CString& s) { return s.IsEmpty() ? vesk::LoadString(IDS_LOCK_UNKNOWN) : s; }

CString lockOwnerMessage(unsigned id, const CString& base, const SetLockOwner& owner)
{
    return vesk::FillInString(id, {base, lockOrUnknown(owner.user), lockOrUnknown(owner.machine), lockSinceText(owner.since)});
}

std::optional<std::string> readLockText(const std::filesystem::path& path)
{
    auto bytes = vesk::ReadLockFile(path);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

void setLockNote(const CString& text)
{
    if (const auto& log = sheetApp().m_log)
        log(text);
}

}  // namespace

// --- the owner ------------------------------------------------------------------------

std::string SetLockOwner::ToText() const
{
    // The first line is the user, as in the symbol databases' lock files, so
    // that whoever reads only that line still learns who holds the set.
    std::string text = user.str() + "\r\n";
    text += "machine=" + machine.str() + "\r\n";
    text += "pid=" + std::to_string(pid) + "\r\n";
    text += "started=" + std::to_string(started) + "\r\n";
    text += "since=" + std::to_string(static_cast<long long>(since)) + "\r\n";
    return text;
}

// After the user line the order of keys is free. Lines without '=' and unknown keys are skipped,
// and a number that does not parse becomes 0.
SetLockOwner SetLockOwner::FromText(std::string_view text)
{
    SetLockOwner owner;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The min covers a last line without a newline, where end + 1 would pass the end of the
        // text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            owner.user = lockField(line);
            first = false;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "machine")
            owner.machine = lockField(value);
        else if (key == "pid")
            owner.pid = parseLockNumber<std::int64_t>(value).value_or(0);
        else if (key == "started")
            owner.started = parseLockNumber<std::uint64_t>(value).value_or(0);
        else if (key == "since")
            owner.since = static_cast<std::time_t>(parseLockNumber<long long>(value).value_or(0));
    }
    return owner;
}

SetLockOwner SetLockOwner::ThisEditor()
{
    SetLockOwner me;
    me.user = vesk::LoginUserName();
    me.machine = lockHostName();
    me.pid = ::getpid();
    if (auto info = lockProcessInfo(me.pid))
        me.started = info->started;
    me.since = vesk::clock().wallTime();
    return me;
}

// user and since are left out, so a lock this process wrote earlier still matches. A start time of
// 0 on either side matches any other.
bool SetLockOwner::SameEditor(const SetLockOwner& other) const
{
    return machine == other.machine && pid == other.pid && (started == 0 || other.started == 0 || started == other.started);
}

// --- the lock ---------------------------------------------------------------------------

SetLock::~SetLock() { Release(); }

SetLock::SetLock(SetLock&& other) noexcept
    : path_(std::move(other.path_)), base_(std::move(other.base_)), held_(other.held_), me_(std::move(other.me_))
{
    // Only one of the two objects may stay the holder, or the moved-from one's destructor would
    // delete the lock file.
    other.held_ = false;
}

SetLock& SetLock::operator=(SetLock&& other) noexcept
{
    if (this != &other) {
        // Must come before path_ is overwritten, or the file of the lock held until now would stay
        // behind on disk.
        Release();
        path_ = std::move(other.path_);
        base_ = std::move(other.base_);
        held_ = other.held_;
        me_ = std::move(other.me_);
        other.held_ = false;
    }
    return *this;
}

CString SetLock::LockFileOf(const CString& base)
{
    // Named as the first sheet's file is spelt on disk, so that two editors
    // that name the set in another case meet at one lock.
    const CString first = SheetSetNames::SheetFile(base, 1);
    // If the first sheet does not exist yet, or its path does not resolve, the base is used as the
    // caller spelt it.
    CString onDisk = base;
    if (vesk::FileExists(first)) {
        if (auto resolved = vesk::ResolvePath(first))
            onDisk = vesk::FolderOfPath(base) + SheetSetNames::StripExtension(vesk::ToStoredPath(resolved->filename()));
    }
    return vesk::LockFileNameOf(onDisk);
}

// A pid means something only on its own machine, so an owner elsewhere is Unknown and the user has
// to decide. This editor is tested before Running, because its own process is running too.
SetLock::Holder SetLock::classify(const SetLockOwner& owner) const
{
    if (owner.machine.IsEmpty() || owner.pid <= 0)
        return Holder::Unknown;
    if (owner.machine != me_.machine)
        return Holder::Unknown;
    if (owner.SameEditor(me_))
        return Holder::ThisEditor;
    return lockProcessRunning(owner.pid, owner.started) ? Holder::Running : Holder::Gone;
}

void SetLock::removeGone(const std::string& seen)
{
    // Another editor may take the same lock over at this moment: only the
    // lock that was read is removed, never one just made in its place.
    std::filesystem::path aside = path_;
    // The pid in the name keeps two editors clearing the same lock from using one aside file.
    aside += "." + std::to_string(::getpid()) + ".gone";
    // If the rename fails nothing has changed, and Take meets whatever is there in its next round.
    if (::rename(path_.c_str(), aside.c_str()) != 0)
        return;
    // Different or unreadable content means the file is not the one that was judged, so it goes
    // back. link fails if the name is taken again, where a rename would overwrite the newer lock.
    if (readLockText(aside) != seen)
        (void)::link(aside.c_str(), path_.c_str());
    ::unlink(aside.c_str());
}

SetLock::Taken SetLock::Take(const CString& base)
{
    registerLockStrings();
    const CString lockName = LockFileOf(base);
    auto resolved = vesk::ResolvePath(lockName);
    if (!resolved) {
        setLockNote("Bladen " + base + " geopend zonder slot: " + CString(resolved.error().describe()));
        return Taken::Unguarded;
    }
    // Taking the same set again keeps the lock, and puts the file back if it had been removed.
    if (held_ && *resolved == path_ && stillMine(true))
        return Taken::Held;

    // The new lock is built in a separate object, so Refused and Unguarded leave this object's own
    // state as it was. Until held_ is set, the destructor of next deletes nothing.
    SetLock next;
    next.path_ = *resolved;
    next.base_ = base;
    next.me_ = SetLockOwner::ThisEditor();
    const std::string mine = next.me_.ToText();
    // A few rounds: a lock that is removed or taken over between our reads is met again.
    for (int round = 0; round < 8; ++round) {
        // Creation comes first and reading only after it finds a file: checking beforehand would
        // let two editors both see no lock.
        const vesk::LockCreateResult made = vesk::CreateLockFile(next.path_, mine);
        if (made.what == vesk::LockCreate::Created) {
            next.held_ = true;
            *this = std::move(next);
            return Taken::Held;
        }
        if (made.what == vesk::LockCreate::Failed) {
            // No such folder: there is no set to open either.
            if (made.error != ENOENT)
                setLockNote("Bladen " + base + " geopend zonder slot: in de map kan geen slotbestand " + lockName +
                    " worden gemaakt (" + CString(std::strerror(made.error)) + ").");
            return Taken::Unguarded;
        }
        const std::optional<std::string> seen = readLockText(next.path_);
        if (!seen) {
            // Removed since, or no file at all (a folder at its name).
            std::error_code ec;
            // Tells something that is no regular file, which would block every round, from a lock
            // that just vanished and is worth another try.
            if (std::filesystem::exists(next.path_, ec) && !std::filesystem::is_regular_file(next.path_, ec)) {
                setLockNote("Bladen " + base + " geopend zonder slot: " + lockName + " is geen bestand.");
                return Taken::Unguarded;
            }
            continue;
        }
        const SetLockOwner owner = SetLockOwner::FromText(*seen);
        switch (next.classify(owner)) {
        // The file already names this process, so it counts as held without being rewritten.
        case Holder::ThisEditor:
            next.held_ = true;
            *this = std::move(next);
            return Taken::Held;
        // The next round creates the lock, or meets one that another editor made in the meantime.
        case Holder::Gone:
            next.removeGone(*seen);
            continue;
        case Holder::Running:
            vesk::AfxMessageBox(lockOwnerMessage(IDS_LOCK_IN_USE, base, owner), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
            return Taken::Refused;
        case Holder::Unknown:
        case Holder::Nobody: {
            // No is the default: a box nobody reads must not take someone's set.
            const int answer = vesk::AfxMessageBox(lockOwnerMessage(IDS_LOCK_TAKE_OVER, base, owner),
                                                   vesk::MB_YESNO | vesk::MB_ICONQUESTION | vesk::MB_DEFBUTTON2);
            if (answer != vesk::IDYES)
                return Taken::Refused;
            if (!vesk::ReplaceLockFile(next.path_, mine)) {
                setLockNote("Bladen " + base + " geopend zonder slot: " + lockName + " kan niet worden vervangen.");
                return Taken::Unguarded;
            }
            next.held_ = true;
            *this = std::move(next);
            return Taken::Held;
        }
        }
    }
    // Eight rounds without a result end in a refusal. The file is read once more to name its
    // present owner; if that fails, user and machine show as unknown.
    vesk::AfxMessageBox(lockOwnerMessage(IDS_LOCK_IN_USE, base, SetLockOwner::FromText(readLockText(next.path_).value_or(""))),
                        vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
    return Taken::Refused;
}

void SetLock::Release()
{
    if (!held_)
        return;
    // Cleared first, so a second call, such as the destructor's after an explicit Release, does
    // nothing.
    held_ = false;
    // A lock that another editor took over is theirs now.
    if (auto seen = readLockText(path_); seen && SetLockOwner::FromText(*seen).SameEditor(me_))
        vesk::RemoveLockFile(path_);
}

bool SetLock::stillMine(bool retakeWhenGone)
{
    if (!held_)
        return false;
    // A file that names someone else is a lost lock. held_ stays set, so later checks keep failing
    // while that file is there.
    if (auto seen = readLockText(path_))
        return SetLockOwner::FromText(*seen).SameEditor(me_);
    // Someone removed it: it is taken again, unless another editor was quicker.
    return retakeWhenGone && vesk::CreateLockFile(path_, me_.ToText()).what == vesk::LockCreate::Created;
}

// With no lock held writing is allowed, which keeps a set that was opened unguarded writable.
bool SetLock::MayWrite() { return !held_ || stillMine(true); }

// The same test as MayWrite, but a lost lock is also reported to the user, with the owner read
// afresh from the file. On false the caller must not write the set.
bool SetLock::CheckBeforeSave()
{
    if (!held_)
        return true;
    if (stillMine(true))
        return true;
    registerLockStrings();
    const SetLockOwner owner = SetLockOwner::FromText(readLockText(path_).value_or(""));
    vesk::AfxMessageBox(lockOwnerMessage(IDS_LOCK_NOT_SAVED, base_, owner), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
    return false;
}
