#pragma once
// The search for the newest update file of a device kind: the names by which
// Tramlo knows an update file and its version, and the folders it looks in.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/base/CString.h"

class CUpdateSearch {
public:
    CUpdateSearch();

    // The kind of an update file's name (lower-cased first), or 0.
    static char KindOfName(const vesk::CString& name);
    // The version in an update file's name for its kind; -1 when the name is
    // no update file of that kind.
    static long VersionOfName(const vesk::CString& name, char kind);
    // "3.12" for 3 and 12.
    static vesk::CString VersionText(int major, int minor);

    // True when the name is an update file of the kind whose version is above
    // the kind's highest so far, which it becomes.
    bool IsNewerUpdateFile(const vesk::CString& name, char kind);
    void SearchUpdateFolder(const std::filesystem::path& folder, char kind);
    void FindUpdateFiles(char kind);
    // All four kinds, from scratch.
    void FindAllUpdateFiles();

    struct Newest {
        vesk::CString path;
        vesk::CString folder;
        long version = 0;
    };
    std::map<char, Newest> m_newest;

    // Where the search looks besides the current folder and the profile: a
    // mounted CD-ROM, the download folder, an archiver's extract folder, the
    // temporary folder. Replaceable (tests); each may be empty.
    std::function<std::optional<std::filesystem::path>()> m_cdRoot;
    std::function<std::optional<std::filesystem::path>()> m_downloadFolder;
    std::function<std::optional<std::filesystem::path>()> m_extractFolder;
    std::function<std::optional<std::filesystem::path>()> m_tempFolder;
};
