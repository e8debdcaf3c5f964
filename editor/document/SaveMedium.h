#pragma once
// SaveMedium: where the documents write their files. The default writes a new
// file beside the old one and renames it over it on success, so a failed save
// leaves the old file whole. Tests put a simulated disk here (capacity,
// write protection) to run the floppy sequence over a temporary folder.

#include <memory>

#include "platform/base/CString.h"
#include "platform/base/File.h"
#include "platform/base/Result.h"

class SaveMedium {
public:
    virtual ~SaveMedium() = default;
    // A file to write a document into; nothing reaches the path until Close.
    // Null (and err set) when it cannot be made.
    virtual std::unique_ptr<vesk::CFile> OpenForSave(const vesk::CString& path, vesk::CFileException* err);
    // A small file opened in place with CFile's flags (the identification file).
    virtual std::unique_ptr<vesk::CFile> OpenInPlace(const vesk::CString& path, unsigned flags,
                                                     vesk::CFileException* err);
    virtual vesk::Status Remove(const vesk::CString& path);
    virtual bool Exists(const vesk::CString& path);
};

// The installed medium; the default one when none is installed.
SaveMedium& saveMedium();
SaveMedium* SetSaveMedium(SaveMedium* medium);

// Installs a medium for a scope (tests).
class ScopedMedium {
public:
    explicit ScopedMedium(SaveMedium& medium) : previous_(SetSaveMedium(&medium)) {}
    ~ScopedMedium() { SetSaveMedium(previous_); }
    ScopedMedium(const ScopedMedium&) = delete;
    ScopedMedium& operator=(const ScopedMedium&) = delete;

private:
    SaveMedium* previous_;
};
