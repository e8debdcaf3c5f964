/*
 * Turns stored paths into Linux paths and builds the file operations on top of that. ResolvePath
 * first settles a starting folder (a mapped drive, the root, or an existing folder whose name
 * holds a backslash), then walks the remaining components, matching each against the disk. The
 * checks, listing, removal and renaming call it before they touch the file system. The drive table
 * and the program folder override are shared state, each behind its own mutex, and lookups return
 * copies so that no lock is held during disk access.
 */
#include "Paths.h"

#include "platform/base/Folders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vesk {

namespace {

std::mutex g_drivesMutex;
// Callers hold g_drivesMutex while they use the returned reference.
std::map<char, fs::path>& drives()
{
    static std::map<char, fs::path> m;
    return m;
}

// The cast matters because toupper is undefined for negative values, which a plain char above 127
// can have. Both cases of a letter share one entry.
char driveKey(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

bool existsNoFollow(const fs::path& p)
{
    // lstat looks at the link itself, so a symbolic link with a missing target still counts as an
    // existing entry.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The folder entry that matches name without regard to case, if any. Several
// matches (possible on Linux) resolve to the smallest name, so that the choice
// does not depend on the order the folder lists them in.
std::optional<std::string> matchNoCase(const fs::path& dir, const std::string& name)
{
    const CString wanted = CString::FromUtf8(name);
    std::optional<std::string> best;
    std::error_code ec;
    // A folder that cannot be read ends the loop through ec and gives no match instead of an
    // exception.
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const CString asText = CString::FromUtf8(entry);
        // A name the code page cannot hold would compare through '?' stand-ins.
        if (asText.ToUtf8() != entry || !asText.EqualsNoCase(wanted))
            continue;
        if (!best || entry < *best)
            best = entry;
    }
    return best;
}

}  // namespace

void SetDriveFolder(char letter, const fs::path& folder)
{
    std::lock_guard lock(g_drivesMutex);
    drives()[driveKey(letter)] = folder;
}

void ClearDriveFolders()
{
    std::lock_guard lock(g_drivesMutex);
    drives().clear();
}

std::optional<fs::path> DriveFolder(char letter)
{
    std::lock_guard lock(g_drivesMutex);
    auto it = drives().find(driveKey(letter));
    if (it == drives().end())
        return std::nullopt;
    return it->second;
}

Result<fs::path> ResolvePath(const CString& stored)
{
    if (stored.IsEmpty())
        return Error::badArgument("empty path");
    std::string s = stored.ToUtf8();
    fs::path out;
    std::string rest;
    // A folder of this system may hold a backslash in its name: where an
    // absolute path as written names an existing folder, that folder is meant.
    if (s[0] == '/' && s.find('\\') != std::string::npos)
        for (size_t cut = s.rfind('/'); cut != std::string::npos && cut > 0; cut = s.rfind('/', cut - 1)) {
            // The longest folder is tried first. For "/a\b/c\d" the cut at 4 tests "/a\b"; if that
            // exists it becomes the start and "c\d" is left to resolve, otherwise the whole path
            // is read as "/a/b/c/d".
            const std::string folder = s.substr(0, cut);
            // Shorter prefixes cannot hold a backslash either, so the ordinary rules below are
            // enough.
            if (folder.find('\\') == std::string::npos)
                break;
            std::error_code ec;
            if (fs::is_directory(folder, ec)) {
                out = folder;
                rest = s.substr(cut + 1);
                break;
            }
        }
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::replace(s.begin(), s.end(), '\\', '/');

    if (!out.empty()) {
        // Taken as written above.
    } else if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') {
        auto folder = DriveFolder(s[0]);
        if (!folder)
            return Error::notFound(std::string("drive ") + s.substr(0, 2));
        out = *folder;
        // What follows the colon is taken from the mapped folder, with or without a separator:
        // "a:\x" and "a:x" both lead to x in it, as the empty component before a slash is skipped
        // below.
        rest = s.substr(2);
    } else if (s.rfind("//", 0) == 0) {
        return Error::unsupported("network path " + s);
    } else if (s[0] == '/') {
        out = "/";
        rest = s.substr(1);
    } else {
        rest = s;
    }

    bool matching = true;
    size_t start = 0;
    // The bound includes rest.size() so that an empty rest or a trailing slash yields one last
    // empty component, which is skipped; start then passes the end and the loop stops.
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos)
            slash = rest.size();
        const std::string comp = rest.substr(start, slash - start);
        start = slash + 1;
        if (comp.empty() || comp == ".")
            continue;
        // ".." is kept instead of being cancelled against the component before it, since that
        // component may be a symbolic link and its parent lies elsewhere.
        if (comp == ".." || !matching) {
            out /= comp;
            continue;
        }
        if (existsNoFollow(out / comp)) {
            out /= comp;
        } else if (auto found = matchNoCase(out, comp)) {
            out /= *found;
        } else {
            // Nothing further down can exist; keep the rest as written.
            matching = false;
            out /= comp;
        }
    }
    // Happens for input such as "." or "./", where no component was added.
    if (out.empty())
        out = ".";
    return out;
}

bool IsOnDrive(const CString& stored, char letter)
{
    // The letter alone decides here, so this holds even for a drive that is not mapped.
    if (stored.GetLength() >= 2 && stored[1] == ':' && driveKey(stored[0]) == driveKey(letter))
        return true;
    auto folder = DriveFolder(letter);
    if (!folder)
        return false;
    auto resolved = ResolvePath(stored);
    if (!resolved)
        return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(*folder, ec);
    const fs::path p = fs::weakly_canonical(fs::absolute(*resolved, ec), ec);
    // Comparing by component keeps "/media/ab" from counting as inside "/media/a", which a plain
    // text prefix would allow.
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    // A trailing empty component of the root ("a/") does not count.
    return r == root.end() || (r->empty() && std::next(r) == root.end());
}

namespace {
std::mutex g_programFolderMutex;
fs::path& programFolderOverride()
{
    static fs::path p;
    return p;
}
}  // namespace

void SetProgramFolderForTests(const fs::path& folder)
{
    std::lock_guard lock(g_programFolderMutex);
    programFolderOverride() = folder;
}

fs::path ExecutableFolder()
{
    {
        std::lock_guard lock(g_programFolderMutex);
        // The override is copied out while the lock is still held; an empty one means the real
        // program folder is used.
        if (!programFolderOverride().empty())
            return programFolderOverride();
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? CurrentFolder() : exe.parent_path();
}

fs::path CurrentFolder()
{
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? fs::path(".") : p;
}

fs::path TempFolder()
{
    for (const char* var : {"TMPDIR", "TMP"}) {
        const char* v = std::getenv(var);
        std::error_code ec;
        if (v && *v && fs::is_directory(v, ec))
            return v;
    }
    std::error_code ec;
    if (fs::is_directory("/tmp", ec))
        return "/tmp";
    return fs::current_path(ec);
}

CString GetTempPath()
{
    CString s = ToStoredPath(TempFolder());
    if (s.IsEmpty() || s[s.GetLength() - 1] != '/')
        s += '/';
    return s;
}

CString ToStoredPath(const fs::path& p) { return CString::FromUtf8(p.string()); }

CString FolderOfPath(const CString& stored)
{
    // ReverseFind gives -1 when there is no separator, so the length becomes 0 and the folder is
    // empty. For "C:\Bib/x" the separators are at 2 and 6, and the first 7 characters are kept.
    return stored.Left(std::max(stored.ReverseFind('\\'), stored.ReverseFind('/')) + 1);
}

CString NameOfPath(const CString& stored) { return stored.Mid(FolderOfPath(stored).GetLength()); }

CString ExtensionWordOfPath(const CString& stored)
{
    const CString name = NameOfPath(stored);
    const int dot = name.ReverseFind('.');
    CString ext = dot >= 0 ? name.Mid(dot + 1) : CString();
    ext.MakeUpper();
    return ext;
}

bool FileExists(const CString& stored)
{
    auto p = ResolvePath(stored);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool IsReadOnly(const CString& stored)
{
    auto p = ResolvePath(stored);
    struct stat st {};
    // Looks at the write bits of owner, group and others, not at what the current user may do; a
    // missing file is not read-only.
    return p && ::stat(p->c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

bool MatchesPattern(const CString& name, const CString& pattern)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    const std::string& n = name.str();
    const std::string& p = pattern.str();
    std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    auto same = [](char a, char b) {
        return ToUpper1252(static_cast<unsigned char>(a)) == ToUpper1252(static_cast<unsigned char>(b));
    };
    // On a mismatch the last '*' takes one more character and matching resumes behind it. For
    // "abcb" against "*b" the first b matches too early, with the pattern used up at i = 2; the
    // star then grows until the final b matches.
    while (i < n.size()) {
        if (j < p.size() && (p[j] == '?' || (p[j] != '*' && same(p[j], n[i])))) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            star = j++;
            mark = i;
        } else if (star != std::string::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "abc" fits "abc*".
    while (j < p.size() && p[j] == '*')
        ++j;
    return j == p.size();
}

std::vector<CString> FindFiles(const CString& storedPattern)
{
    std::vector<CString> out;
    std::string s = storedPattern.str();
    std::replace(s.begin(), s.end(), '\\', '/');
    const std::size_t slash = s.rfind('/');
    const bool bareDrive = slash == std::string::npos && s.size() >= 2 && s[1] == ':';
    const std::size_t split = slash != std::string::npos ? slash + 1 : bareDrive ? 2 : 0;
    const CString folderPart(s.substr(0, split));
    const CString pattern(s.substr(split));
    auto folder = ResolvePath(folderPart.IsEmpty() ? CString(".") : folderPart);
    if (!folder)
        return out;
    std::error_code ec;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry that cannot be examined does not end the
        // listing.
        std::error_code fec;
        if (it->is_directory(fec))
            continue;
        const CString name = ToStoredPath(it->path().filename());
        if (MatchesPattern(name, pattern))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end(), [](const CString& a, const CString& b) {
        const int c = a.CompareNoCase(b);
        // Names that differ only in case are ordered by exact comparison, which keeps the result
        // independent of the folder's own order.
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

Status RemoveFile(const CString& stored)
{
    auto p = ResolvePath(stored);
    VESK_TRY(p);
    // unlink removes a symbolic link itself, not its target, and refuses folders.
    if (::unlink(p->c_str()) != 0)
        return errno == ENOENT ? Error::notFound(p->string()) : Error::os("unlink " + p->string());
    return {};
}

Status RenameFile(const CString& from, const CString& to, RenameMode mode)
{
    auto a = ResolvePath(from);
    VESK_TRY(a);
    auto b = ResolvePath(to);
    VESK_TRY(b);
    if (mode == RenameMode::FailIfExists) {
        // link + unlink refuses an existing target without a window in between.
        if (::link(a->c_str(), b->c_str()) == 0) {
            ::unlink(a->c_str());
            return {};
        }
        // errno still holds the reason link failed, so these tests must come before any other
        // system call.
        if (errno == EEXIST)
            return Error::os("rename " + a->string() + " to existing " + b->string(), EEXIST);
        if (errno == ENOENT)
            return Error::notFound(a->string());
        // File systems without hard links (removable media) fall back to a check.
        if (existsNoFollow(*b))
            return Error::os("rename " + a->string() + " to existing " + b->string(), EEXIST);
    }
    // Reached in Replace mode, where rename puts the file over an existing target in one step, or
    // when link failed for some other reason and no target was found.
    if (::rename(a->c_str(), b->c_str()) != 0)
        return errno == ENOENT ? Error::notFound(a->string()) : Error::os("rename " + a->string());
    return {};
}

}  // namespace vesk
