/*
 * Finds, for each device kind, the update file with the highest version by looking at file names
 * alone. FindAllUpdateFiles clears the results and runs FindUpdateFiles for each kind, which
 * gathers the folders and hands them in turn to SearchUpdateFolder, where IsNewerUpdateFile ranks
 * the names by VersionOfName. The running maximum in m_newest is shared by all folders of a kind,
 * so a later folder replaces an earlier find only with a higher version.
 */
#include "tools/CUpdateSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "tools/CFileWv.h"

using vesk::CString;

namespace {

// The prefixes are compared with lower-cased names, so they must be lower case. None may begin
// another, as KindOfName takes the first match.
struct KindRow {
    char kind;
    const char* prefix;
    const char* subfolder;
    const char* profileKey;
};
const KindRow kKinds[] = {
    {'C', "pardo", "quenbycolor", "UpdatePathQC"},
    {'V', "svport", "svportable", "UpdatePathSVP"},
    {'c', "qck", "quenbycolorkelmar4", "UpdatePathQCK"},
    {'d', "nubo2", "nubo2", "UpdatePathN"},
};

const KindRow* RowOf(char kind)
{
    for (const KindRow& r : kKinds)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

bool EndsWith(const CString& s, const char* end)
{
    const int n = static_cast<int>(std::strlen(end));
    return s.GetLength() >= n && s.Right(n) == end;
}

// Stops at the first character that is no digit, so "12." gives 12; without a leading digit the
// result is -1. The cut-off above 100000000 keeps a long run of digits from overflowing v.
long LeadingNumber(const std::string& s)
{
    long v = 0;
    bool any = false;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        any = true;
        v = v * 10 + (c - '0');
        if (v > 100000000)
            break;
    }
    return any ? v : -1;
}

// The last mounted optical disc (iso9660 or udf), as the last CD-ROM drive.
std::optional<std::filesystem::path> MountedDisc()
{
    std::ifstream mounts("/proc/mounts");
    std::string line;
    std::optional<std::filesystem::path> last;
    while (std::getline(mounts, line)) {
        std::istringstream in(line);
        std::string dev, dir, type;
        in >> dev >> dir >> type;
        if (type == "iso9660" || type == "udf")
            last = dir;
    }
    return last;
}

std::optional<std::filesystem::path> DownloadFolder()
{
    if (const char* d = std::getenv("XDG_DOWNLOAD_DIR"); d && *d)
        return std::filesystem::path(d);
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / "Downloads";
    return std::nullopt;
}

}  // namespace

CUpdateSearch::CUpdateSearch()
{
    m_cdRoot = MountedDisc;
    m_downloadFolder = DownloadFolder;
    // No archiver keeps its extract folder where we could read it.
    m_extractFolder = [] { return std::optional<std::filesystem::path>(); };
    m_tempFolder = [] { return std::optional<std::filesystem::path>(vesk::TempFolder()); };
}

char CUpdateSearch::KindOfName(const CString& name)
{
    const CString n = name.Lower();
    for (const KindRow& r : kKinds)
        if (n.Left(static_cast<int>(std::strlen(r.prefix))) == r.prefix)
            return r.kind;
    return 0;
}

long CUpdateSearch::VersionOfName(const CString& name, char kind)
{
    const KindRow* row = RowOf(kind);
    if (!row)
        return -1;
    const CString n = name.Lower();
    const int p = static_cast<int>(std::strlen(row->prefix));
    if (n.Left(p) != row->prefix)
        return -1;
    const CString rest = n.Mid(p);
    if (!(rest.Left(2) == "nl" || rest.Left(2) == "gb" || rest.Left(2) == "d-" || rest.Left(4) == "test"))
        return -1;
    if (EndsWith(n, "zavdsk") && (kind == 'C' || kind == 'V')) {
        // The two characters after each '-', joined.
        std::string digits;
        // For "pardonl-03-12.zavdsk" the pieces "03" and "12" join to "0312", which gives 312.
        for (int i = n.Find('-'); i >= 0; i = n.Find('-', i + 1))
            digits += n.Mid(i + 1, 2).str();
        return LeadingNumber(digits);
    }
    if (EndsWith(n, "binzav") && (kind == 'c' || kind == 'd')) {
        const int u = n.Find('_');
        // "qcknl_123.binzav" gives 123.
        return u < 0 ? -1 : LeadingNumber(n.Mid(u + 1, 3).str());
    }
    return -1;
}

CString CUpdateSearch::VersionText(int major, int minor) { return CString::Format("%d.%02d", major, minor); }

bool CUpdateSearch::IsNewerUpdateFile(const CString& name, char kind)
{
    // The highest version starts at 0, so both -1 and a version of 0 are turned down. Indexing
    // m_newest creates the kind's entry, so an entry with an empty path means that nothing was
    // found.
    const long v = VersionOfName(name, kind);
    if (v <= m_newest[kind].version)
        return false;
    m_newest[kind].version = v;
    return true;
}

void CUpdateSearch::SearchUpdateFolder(const std::filesystem::path& folder, char kind)
{
    // A folder that is missing or cannot be opened gives an empty iteration through ec and is
    // skipped.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file(ec))
            files.push_back(e.path());
    // Directory order is unspecified; sorting makes the first path win among files of equal
    // version.
    std::sort(files.begin(), files.end());
    std::optional<std::filesystem::path> best;
    for (const auto& f : files)
        if (IsNewerUpdateFile(FromNativePath(f.filename()), kind))
            best = f;
    if (best) {
        m_newest[kind].path = FromNativePath(*best);
        m_newest[kind].folder = FromNativePath(folder);
    }
}

void CUpdateSearch::FindUpdateFiles(char kind)
{
    const KindRow* row = RowOf(kind);
    if (!row)
        return;
    // The order settles ties: with version 312 both on the disc and in the download folder, the
    // disc's file stays. The folder from the profile comes last.
    std::vector<std::filesystem::path> folders;
    if (auto cd = m_cdRoot())
        folders.push_back(*cd / "Tramlo" / "update" / row->subfolder);
    for (auto* source : {&m_downloadFolder, &m_extractFolder, &m_tempFolder})
        if (auto f = (*source)(); f && !f->empty())
            folders.push_back(*f);
    folders.push_back(vesk::CurrentFolder() / "update" / row->subfolder);
    const CString stored = vesk::Profile(vesk::Profile::kEditorProfileName).GetProfileString("Computer", row->profileKey);
    if (!stored.IsEmpty())
        folders.push_back(ToNativePath(stored));
    for (const auto& f : folders)
        SearchUpdateFolder(f, kind);
}

void CUpdateSearch::FindAllUpdateFiles()
{
    // Without this, the maximum of an earlier search would hide files of the same or a lower
    // version.
    m_newest.clear();
    for (char k : {'C', 'c', 'V', 'd'})
        FindUpdateFiles(k);
}
