#pragma once
// Internal: one hive file shared by every process of the suite. Reads see the
// latest saved version; each change is applied to a fresh read of the file
// under the file lock and saved by write-then-rename.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Result.h"
#include "platform/settings/RegNode.h"
#include "platform/settings/SettingsPaths.h"
#include "platform/settings/SharedFile.h"

namespace vesk {

class Hive {
public:
    // The hive of `root` in the current settings folder; one object per file and process.
    static std::shared_ptr<Hive> For(RegRoot root);

    Hive(std::filesystem::path file, CString rootName);

    const CString& rootName() const { return rootName_; }

    // Calls `fn` with the latest tree.
    Status read(const std::function<void(const RegNode&)>& fn);
    // `fn` changes a copy of the latest tree and says whether it changed
    // anything; only then is the file written.
    Status modify(const std::function<Result<bool>(RegNode&)>& fn);

private:
    Status modifyLocked(const std::function<Result<bool>(RegNode&)>& fn);
    Status refresh(bool haveFileLock);
    // True when the damaged file was renamed out of the way.
    bool setAside(const FileSnapshot& snap, const Error& why, bool haveFileLock);

    std::mutex mutex_;
    std::filesystem::path file_;
    CString rootName_;
    RegNode root_;
    std::string bytes_;  // the file's text that root_ was read from or saved as
    FileStamp stamp_;
    bool loaded_ = false;
    bool damaged_ = false;  // the file at stamp_ is damaged and still in place
    std::optional<CString> notice_;  // for the user, once the locks are released
};

}  // namespace vesk
