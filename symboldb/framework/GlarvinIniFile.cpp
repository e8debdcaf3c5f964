/*
 * Finds the ini file that lists the databases and turns its entries into folders and file names.
 * The base and private paths are worked out at first use from the registry, then the Preferences
 * section, then default folders, and are kept until ClearPaths. TPrivateIniFile looks in its own
 * folder first, is named after its file and writes its changes back when it is destroyed.
 */
#include "symboldb/framework/GlarvinIniFile.h"

#include <filesystem>
#include <iostream>

#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "platform/components/Registry.h"
#include "platform/settings/SettingsPaths.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/ProgramFolders.h"
#include "symboldb/framework/RegistryAccess.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

bool folderExists(const CString& stored)
{
    auto p = ResolvePath(stored);
    // With an error code, is_directory answers false for a folder it cannot examine instead of
    // throwing.
    std::error_code ec;
    return p && std::filesystem::is_directory(*p, ec);
}

CString registryString(const char* name, AcceptEmpty acceptEmpty, const CString& def)
{
    TRegistry reg(RegRoot::CurrentUser);
    return ReadStringFallback(reg, kGlarvinKey, name, acceptEmpty, def);
}

// Absolute stored names: a drive, a share, or a Linux root.
bool isAbsolute(const CString& p) { return p.Find(':') >= 0 || p.Left(2) == "\\\\" || p.Left(1) == "/"; }

// A Linux folder as stored text ending in its separator.
CString folderText(const std::filesystem::path& p)
{
    CString s = ToStoredPath(p);
    // An empty name stays empty, since a separator added to it would name the root.
    return s.IsEmpty() || s[s.GetLength() - 1] == '/' ? s : s + "/";
}

CString sharedDatabasesFolder() { return CommonFilesFolder() + "Tolvanic Shared\\Databases\\"; }

// The folder installed with the suite however the settings spell it: with or
// without its separator, through a link.
bool isSharedDataFolder(const CString& stored)
{
    auto p = ResolvePath(stored);
    // A path that does not exist gives false through ec rather than an exception.
    std::error_code ec;
    return p && std::filesystem::equivalent(*p, SharedDataFolder(), ec);
}

}  // namespace

CString GetIniFileName()
{
    // Each fallback below is taken only while the name found so far does not exist, so the first
    // existing file wins. The last name is answered without a check, so the caller may get one
    // that does not exist.
    const CString base = IncludeTrailingBackslash(registryString("BasePath", AcceptEmpty::No, sharedDatabasesFolder()));
    CString f = registryString("DatabaseList", AcceptEmpty::No, base + "Glarvin.ini");
    if (!FileExists(f))
        f = base + "Glarvin.ini";
    if (f.IsEmpty() || !FileExists(f))
        f = sharedDatabasesFolder() + "Glarvin.ini";
    // The settings folder, which holds win.ini, stands in for the Windows folder.
    if (!FileExists(f))
        f = folderText(SettingsFolder()) + "Glarvin.ini";
    // Last, the configuration installed with the suite.
    if (!FileExists(f))
        f = folderText(SharedDataFolder()) + "Glarvin.ini";
    return f;
}

CString GetPrivateIniFileName(TGlarvinIniFile& ini, const CString& name) { return ini.GetPrivatePath() + name + ".ini"; }

CString TGlarvinIniFile::GetBasePath()
{
    // An empty cache means that the path has not been worked out yet. Changed settings take effect
    // only after ClearPaths.
    if (!basePath_.IsEmpty())
        return basePath_;
    CString s = IncludeTrailingBackslash(registryString("BasePath", AcceptEmpty::Yes, ""));
    if (s.IsEmpty())
        s = ReadString("Preferences", "BasePath", "");
    if (s.IsEmpty()) {
        s = sharedDatabasesFolder();
        if (!folderExists(s))
            s = folderText(SharedDataFolder());
    }
    basePath_ = IncludeTrailingBackslash(s);
    return basePath_;
}

CString TGlarvinIniFile::GetPrivatePath()
{
    if (!privatePath_.IsEmpty())
        return privatePath_;
    CString s = registryString("PrivPath", AcceptEmpty::Yes, "");
    if (s.IsEmpty())
        s = ReadString("Preferences", "PrivPath", "");
    // Only the default is built from the base path; a value found in the registry or the ini file
    // is taken as it stands.
    if (s.IsEmpty()) {
        // The databases installed with the suite are read-only and shared by
        // every user: private databases beside them go to the user's folder.
        if (isSharedDataFolder(GetBasePath()))
            s = folderText(UserFolder("Private"));
        else
            s = CombinePath(GetBasePath(), "Private\\");
    }
    privatePath_ = IncludeTrailingBackslash(s);
    return privatePath_;
}

CString TGlarvinIniFile::GetSectionPath(const CString& section)
{
    const CString v = ReadString(section, "Path", "");
    // The Path of PrivateDB is appended to the private folder, so an empty one gives that folder
    // itself. Other sections answer their Path as written, and GetDatabasePath completes it.
    if (section.EqualsNoCase("PrivateDB"))
        return IncludeTrailingBackslash(GetPrivatePath() + v);
    return IncludeTrailingBackslash(v);
}

CString TGlarvinIniFile::GetDatabasePath(const CString& section)
{
    const CString p = GetSectionPath(section);
    // A lone backslash counts as an empty Path, so such a section falls back to the base folder.
    if (p.IsEmpty() || p == "\\")
        return GetBasePath();
    if (isAbsolute(p))
        return p;
    return CombinePath(GetBasePath(), p);
}

CString TGlarvinIniFile::CombinePath(const CString& base, const CString& relative)
{
    if (base.IsEmpty())
        return relative;
    if (relative.IsEmpty())
        return base;
    const bool lead = relative[0] == '\\' || relative[0] == '/';
    return IncludeTrailingBackslash(base) + (lead ? relative.Mid(1) : relative);
}

CString TGlarvinIniFile::GetRegistryDatabasePath(const CString& section)
{
    TRegistry reg(RegRoot::CurrentUser);
    return IncludeTrailingBackslash(
        ReadStringFallback(reg, CString(kGlarvinKey) + "\\Databases", section, AcceptEmpty::Yes, ""));
}

CString TGlarvinIniFile::GetFileName(const CString& section, const CString& ident)
{
    const CString v = ReadString(section, ident, "");
    if (v.IsEmpty())
        return {};
    // An entry that exists as written comes before the folders below. It is made absolute so that
    // the answer does not depend on a later change of the current folder.
    if (FileExists(v)) {
        auto p = ResolvePath(v);
        std::error_code ec;
        const auto full = p ? std::filesystem::absolute(*p, ec) : std::filesystem::path();
        return full.empty() ? CString() : ToStoredPath(full);
    }
    // The order sets the precedence: the section's folder, the base folder, then the folder the
    // registry names for the section. All the candidates are built before the first test, so the
    // registry is read even when an earlier one matches.
    for (const CString& candidate : {CombinePath(GetDatabasePath(section), v), CombinePath(GetBasePath(), v),
                                     CombinePath(GetRegistryDatabasePath(section), v)}) {
        if (!candidate.IsEmpty() && FileExists(candidate))
            return candidate;
    }
    return {};
}

CString TGlarvinIniFile::GetName(const CString& section, std::uint16_t language)
{
    const TLibraryLanguages& langs = LibraryLanguages();
    // Language 0 asks for the library's current language.
    const std::uint16_t l = language != 0 ? language : langs.current;
    auto nameIn = [&](std::uint16_t x) {
        // The low ten bits of a language identifier hold the primary language, so regional
        // variants share one key: 0x0413 and 0x0813 both read Name13. English, 9, uses plain Name.
        const unsigned p = x & 0x3FF;
        return ReadString(section, p == 9 ? CString("Name") : CString::Format("Name%02X", p), "");
    };
    const unsigned primary = l & 0x3FF;
    CString s = nameIn(l);
    // A default language with a primary already tried is skipped, since it would read the same key
    // again.
    if (s.IsEmpty() && (langs.userDefault & 0x3FF) != primary)
        s = nameIn(langs.userDefault);
    if (s.IsEmpty() && (langs.systemDefault & 0x3FF) != primary && (langs.systemDefault & 0x3FF) != (langs.userDefault & 0x3FF))
        s = nameIn(langs.systemDefault);
    if (s.IsEmpty())
        s = nameIn(9);
    // The section's own name is the default when it has no Name key.
    if (s.IsEmpty())
        s = ReadString(section, "Name", section);
    return s;
}

bool TGlarvinIniFile::SectionHasName(const CString& section, const CString& name)
{
    if (name.IsEmpty())
        return false;
    // This is a prefix match without regard to case: sym finds Symbols. Keys such as Name13 are
    // searched as well as Name, so a name in another language also counts.
    const CString wanted = name.Lower();
    for (const CString& key : ReadSection(section)) {
        if (key.Left(4) != "Name")
            continue;
        if (ReadString(section, key, "").Lower().Left(wanted.GetLength()) == wanted)
            return true;
    }
    return false;
}

std::int32_t TGlarvinIniFile::GetCategoryDatabaseId()
{
    // The user's value comes before the machine's. A read that throws is passed over, so the
    // search goes on to the next root and ends with the fixed number.
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        TRegistry reg(root);
        try {
            if (reg.OpenKeyReadOnly(kGlarvinKey) && reg.ValueExists("PrivCat"))
                return reg.ReadInteger("PrivCat");
        } catch (const std::exception&) {
        }
    }
    return 1998121101;
}

void TGlarvinIniFile::ClearPaths()
{
    basePath_.Empty();
    privatePath_.Empty();
}

TPrivateIniFile::~TPrivateIniFile()
{
    if (modified_) {
        // A destructor has no caller to answer and must not throw, so a failed write is only
        // reported on standard error.
        const Status s = UpdateFile();
        if (!s.ok())
            std::cerr << "Glarvin32: " << FileName() << " not written: " << s.error().describe() << "\n";
    }
}

void TPrivateIniFile::WriteString(const CString& section, const CString& ident, const CString& value)
{
    // Without this flag the destructor would not write the file. It is set even when the new value
    // equals the old one.
    modified_ = true;
    TGlarvinIniFile::WriteString(section, ident, value);
}

CString TPrivateIniFile::GetName(const CString&, std::uint16_t)
{
    // The name is the text between the last separator and the last dot, whatever the section or
    // language: C:\Data\My.Parts.ini gives My.Parts.
    CString name = FileName().Mid(std::max(FileName().ReverseFind('\\'), FileName().ReverseFind('/')) + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString TPrivateIniFile::GetFileName(const CString& section, const CString& ident)
{
    const CString r = vesk::FolderOfPath(FileName()) + ReadString(section, ident, "");
    // With an empty entry r is just the folder. That case is left to the base class, so the folder
    // is not taken for the file.
    if (r != vesk::FolderOfPath(FileName()) && FileExists(r))
        return r;
    return TGlarvinIniFile::GetFileName(section, ident);
}

}  // namespace vesk::glarvin
