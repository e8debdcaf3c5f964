#include "Hive.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/settings/RegText.h"
#include "platform/base/MessageBox.h"

namespace vesk {

namespace {

Result<RegNode> BuildTree(std::string_view text, const CString& rootName)
{
    auto sections = ParseRegText(text);
    if (!sections)
        return std::move(sections).takeError();
    RegNode root{rootName, {}, {}};
    for (RegSection& s : *sections) {
        if (!s.path.front().EqualsNoCase(rootName))
            return Error::badFormat("a key outside " + rootName.str() + ": " + s.path.front().str());
        RegNode& node = root.walkOrCreate(std::vector<CString>(s.path.begin() + 1, s.path.end()));
        for (RegValue& v : s.values)
            node.setValue(std::move(v));
    }
    return root;
}

// A file that has never been written, or was emptied by hand, holds no keys.
Result<RegNode> TreeOf(const FileSnapshot& snap, const CString& rootName)
{
    if (snap.bytes.empty())
        return RegNode{rootName, {}, {}};
    return BuildTree(snap.bytes, rootName);
}

void Tell(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::filesystem::path AsideName(const std::filesystem::path& file)
{
    const std::tm t = localTime(clock().wallTime());
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::filesystem::path aside = file.string() + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = file.string() + stamp + "-" + std::to_string(n);
    return aside;
}

}  // namespace

std::shared_ptr<Hive> Hive::For(RegRoot root)
{
    static std::mutex m;
    static std::map<std::filesystem::path, std::shared_ptr<Hive>> hives;
    const std::filesystem::path file = HivePath(root);
    std::lock_guard lock(m);
    std::shared_ptr<Hive>& h = hives[file];
    if (!h)
        h = std::make_shared<Hive>(file, root == RegRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE");
    return h;
}

Hive::Hive(std::filesystem::path file, CString rootName)
    : file_(std::move(file)), rootName_(std::move(rootName)), root_{rootName_, {}, {}}
{
}

Status Hive::read(const std::function<void(const RegNode&)>& fn)
{
    Status status;
    std::optional<CString> notice;
    {
        std::lock_guard lock(mutex_);
        status = refresh(false);
        if (status.ok())
            fn(root_);
        notice = std::exchange(notice_, std::nullopt);
    }
    if (notice)
        Tell(*notice);
    return status;
}

Status Hive::modify(const std::function<Result<bool>(RegNode&)>& fn)
{
    Status status;
    std::optional<CString> notice;
    {
        std::lock_guard lock(mutex_);
        status = modifyLocked(fn);
        notice = std::exchange(notice_, std::nullopt);
    }
    if (notice)
        Tell(*notice);
    return status;
}

Status Hive::modifyLocked(const std::function<Result<bool>(RegNode&)>& fn)
{
    auto fileLock = FileLock::Acquire(file_);
    if (!fileLock)
        return std::move(fileLock).takeError();
    VESK_TRY(refresh(true));
    RegNode work = root_;
    auto changed = fn(work);
    if (!changed)
        return std::move(changed).takeError();
    if (!*changed)
        return {};
    std::string text = FormatRegText(work, rootName_, false);
    VESK_TRY(WriteFileAtomic(file_, text));
    root_ = std::move(work);
    bytes_ = std::move(text);
    // No other writer can have replaced the file while we hold the lock.
    stamp_ = StampOf(file_);
    return {};
}

Status Hive::refresh(bool haveFileLock)
{
    // A reader may trust the stamp. A writer reads the bytes every time: a freed
    // inode can come back with the same size within one clock tick, and a
    // change applied to a stale tree would undo another program's write.
    if (!haveFileLock && loaded_ && StampOf(file_) == stamp_)
        return damaged_ ? Error::badFormat(file_.string() + " is damaged and could not be set aside") : Status();
    auto snap = ReadSnapshot(file_);
    if (!snap)
        return std::move(snap).takeError();
    if (loaded_ && !damaged_ && snap->bytes == bytes_) {
        stamp_ = snap->stamp;
        return {};
    }
    auto tree = TreeOf(*snap, rootName_);
    bool setAsideDone = false;
    if (!tree && !haveFileLock) {
        // Look again under the lock: another process may have just replaced
        // the file, and only the lock holder may set it aside.
        if (auto fileLock = FileLock::Acquire(file_)) {
            auto again = ReadSnapshot(file_);
            if (!again)
                return std::move(again).takeError();
            *snap = std::move(*again);
            tree = TreeOf(*snap, rootName_);
            if (!tree)
                setAsideDone = setAside(*snap, tree.error(), true);
        } else {
            setAsideDone = setAside(*snap, tree.error(), false);
        }
    } else if (!tree) {
        setAsideDone = setAside(*snap, tree.error(), true);
    }
    loaded_ = true;
    if (!tree) {
        root_ = RegNode{rootName_, {}, {}};
        bytes_.clear();
        // A damaged file left in place must never be overwritten by a fresh hive.
        damaged_ = !setAsideDone;
        return damaged_ ? Error::badFormat(file_.string() + " is damaged and could not be set aside") : Status();
    }
    root_ = std::move(*tree);
    bytes_ = std::move(snap->bytes);
    stamp_ = snap->stamp;
    damaged_ = false;
    return {};
}

// Renames a damaged hive so that nothing in it is lost and lets a fresh hive
// begin. Without the lock (a folder we cannot write) the file stays where it
// is and this process works without its values. The user is told once the
// locks are released, so that an open message box holds up no other program.
bool Hive::setAside(const FileSnapshot& snap, const Error& why, bool haveFileLock)
{
    stamp_ = snap.stamp;
    const CString damaged = CString::FromUtf8("Het instellingenbestand \"") + CString::FromUtf8(file_.string()) +
                            CString::FromUtf8("\" is beschadigd (") + CString(why.detail) + ")";
    if (haveFileLock) {
        const std::filesystem::path aside = AsideName(file_);
        if (::rename(file_.c_str(), aside.c_str()) == 0) {
            stamp_ = StampOf(file_);
            notice_ = damaged + CString::FromUtf8(". Het is bewaard als \"") + CString::FromUtf8(aside.string()) +
                      CString::FromUtf8("\"; er is een nieuw instellingenbestand begonnen.");
            return true;
        }
    }
    notice_ = damaged + CString::FromUtf8(" en kan niet opzij gezet worden; de instellingen worden niet gebruikt.");
    return false;
}

}  // namespace vesk
