/*
 * Hands out the files documents are saved into, either an atomic one or one opened in place, and
 * routes callers to the installed medium or a standard one.
 */
#include "editor/document/SaveMedium.h"

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/Paths.h"

namespace {
// Not owned: a medium must outlive the time it is installed.
SaveMedium* g_medium = nullptr;
}

std::unique_ptr<vesk::CFile> SaveMedium::OpenForSave(const vesk::CString& path, vesk::CFileException* err)
{
    auto file = std::make_unique<vesk::CAtomicSaveFile>();
    if (!file->Open(path, vesk::CFile::modeWrite | vesk::CFile::shareExclusive, err))
        return nullptr;
    return file;
}

std::unique_ptr<vesk::CFile> SaveMedium::OpenInPlace(const vesk::CString& path, unsigned flags,
                                                     vesk::CFileException* err)
{
    auto file = std::make_unique<vesk::CFile>();
    if (!file->Open(path, flags, err))
        return nullptr;
    return file;
}

vesk::Status SaveMedium::Remove(const vesk::CString& path) { return vesk::RemoveFile(path); }

bool SaveMedium::Exists(const vesk::CString& path) { return vesk::FileExists(path); }

SaveMedium& saveMedium()
{
    static SaveMedium standard;
    return g_medium ? *g_medium : standard;
}

// The previous pointer, null for the standard medium, goes back to the caller, so nested scopes
// can restore in reverse order.
SaveMedium* SetSaveMedium(SaveMedium* medium)
{
    SaveMedium* previous = g_medium;
    g_medium = medium;
    return previous;
}
