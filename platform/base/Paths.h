#pragma once
// Stored paths may be Windows paths ("C:\Bladen\Set1.K01", "a:\x", any case).
// They are turned into Linux paths here and nowhere else: backslashes become
// slashes, a drive letter maps through a small table the settings fill, and
// each component that does not exist as written is matched against the folder's
// entries without regard to case (as Windows would). The path itself is never
// lower-cased: what the user's files are called is what is used.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

// The drive table. No drive is mapped until someone maps it; the editor maps
// "A:" to its removable-media folder from the settings.
void SetDriveFolder(char letter, const std::filesystem::path& folder);
void ClearDriveFolders();
std::optional<std::filesystem::path> DriveFolder(char letter);

// Resolves a stored (Windows or Linux) path, Windows-1252 bytes, to a Linux path.
// Errors: an empty path (BadArgument), an unmapped drive (NotFound), a network
// path "\\server\share" (Unsupported). Components after the first one that does
// not exist are kept as written, so the result can name a file to create.
Result<std::filesystem::path> ResolvePath(const CString& stored);

// True when the stored path is on the given drive: "a:..." or, once resolved,
// inside the folder mapped to that drive.
bool IsOnDrive(const CString& stored, char letter);

// The folder of the running program (see Folders.h for the override of
// tests), and the current folder.
std::filesystem::path ExecutableFolder();
std::filesystem::path CurrentFolder();

// TMPDIR, else TMP, else /tmp, else the current folder (the first that names an
// existing folder).
std::filesystem::path TempFolder();
// The same as Windows-1252 text ending in '/', for code that appends names.
CString GetTempPath();

// A Linux path as the suite's text (Windows-1252).
CString ToStoredPath(const std::filesystem::path& p);

// The folder part of a stored path up to its last separator ('\\' or '/'),
// that separator included and empty without one; and the name after it.
CString FolderOfPath(const CString& stored);
CString NameOfPath(const CString& stored);
// The extension of the name part after its last '.', in upper case ("BMP"),
// the word a picture is loaded by; empty without one (a dot in a folder
// name is none).
CString ExtensionWordOfPath(const CString& stored);

bool FileExists(const CString& stored);
// The read-only attribute's stand-in: the file exists and nobody may write it.
bool IsReadOnly(const CString& stored);

// The names (not paths) of the files in a folder that match a pattern with '*'
// and '?', without regard to case: "C:\\Bib\\*.ZVL" lists "Dieren.zvl".
// Sorted by name without regard to case; folders are left out. A folder that
// does not exist gives an empty list.
std::vector<CString> FindFiles(const CString& storedPattern);
// Whether a name matches a '*' / '?' pattern without regard to case.
bool MatchesPattern(const CString& name, const CString& pattern);
Status RemoveFile(const CString& stored);
// Linux replaces an existing target silently, Windows refused; callers say which they want.
enum class RenameMode { FailIfExists, Replace };
Status RenameFile(const CString& from, const CString& to, RenameMode mode = RenameMode::FailIfExists);

}  // namespace vesk
