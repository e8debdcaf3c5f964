#pragma once
// CAtomicSaveFile: a CFile for saving. Open writes into a new file beside the
// target; Close syncs it and renames it over the target, then syncs the
// folder so that the rename survives a power cut (or, inside a
// FolderSyncBatch, leaves the folder to the batch). A save that fails at any
// point (a full disk included) leaves the old file as it was. Abort, or
// destruction without Close, throws the new file away.

#include "platform/base/File.h"

namespace vesk {

class CAtomicSaveFile : public CFile {
public:
    CAtomicSaveFile() = default;
    ~CAtomicSaveFile() override;

    // flags: the write modes of CFile (create is implied); modeCreateNew fails
    // when the target exists.
    bool Open(const CString& path, unsigned flags, CFileException* error = nullptr) override;
    // As Open, for a Linux path taken as it is.
    bool OpenNative(const std::filesystem::path& target, unsigned flags, CFileException* error = nullptr);
    void Write(const void* buffer, unsigned count) override;
    void Flush() override;
    // Commits: keep the target's permissions, sync, rename over it, sync the
    // folder (or defer it to the thread's FolderSyncBatch). Throws on failure.
    void Close() override;
    void Abort() override;

    const std::filesystem::path& TargetPath() const { return target_; }

private:
    bool openTarget(const std::filesystem::path& target, const CString& path, unsigned flags, CFileException* error);

    std::filesystem::path target_;
    std::filesystem::path temp_;
};

}  // namespace vesk
