/*
 * Keeps a list of database classes sorted by name without regard to case and makes open databases
 * from it. Registering and finding share one binary search, which relies on that order. The
 * factory reads the class names of a section, picks one, creates the database, opens it and, under
 * strict names, imports a names file lying beside the data file. A standard exception on the way
 * ends, like a failed open, in false and a null database.
 */
#include "symboldb/framework/DatabaseClasses.h"

#include <algorithm>

#include "platform/base/Paths.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/LanguageTable.h"
#include "symboldb/framework/VersionInfo.h"

namespace vesk::glarvin {

namespace {

struct Entry {
    CString name;
    TDatabaseClass cls;
};

// Never destroyed: the library's shut-down, which empties it, may run after
// the process's static objects are gone (a library that stays loaded to the end).
std::vector<Entry>& registry()
{
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

std::vector<Entry>::iterator lowerBound(const CString& name)
{
    auto& r = registry();
    return std::lower_bound(r.begin(), r.end(), name,
                            [](const Entry& e, const CString& n) { return e.name.CompareNoCase(n) < 0; });
}

}  // namespace

void RegisterDatabaseClass(const CString& name, TDatabaseClass cls)
{
    auto it = lowerBound(name);
    // The search gives the first entry not below the name: either the same name or the place where
    // inserting keeps the order.
    if (it != registry().end() && it->name.EqualsNoCase(name))
        return;
    if (!cls.canCreateFromIni)
        cls.canCreateFromIni = [](TGlarvinIniFile& ini, const CString& section) { return TDatabase::CanCreateFromIni(ini, section); };
    registry().insert(it, {name, std::move(cls)});
}

// The pointer goes into the registry's vector, so it holds only until the next registration or
// clearing.
const TDatabaseClass* FindDatabaseClass(const CString& name)
{
    auto it = lowerBound(name);
    return it != registry().end() && it->name.EqualsNoCase(name) ? &it->cls : nullptr;
}

std::vector<CString> RegisteredDatabaseClasses()
{
    std::vector<CString> names;
    for (const auto& e : registry())
        names.push_back(e.name);
    return names;
}

void ClearDatabaseClasses() { registry().clear(); }

bool CreateDatabaseFromIni(TGlarvinIniFile& ini, const CString& section, std::unique_ptr<TDatabase>& database,
                           std::uint8_t mode)
{
    database.reset();
    const CString className = ini.ReadString(section, "Class", "");
    const CString classExName = ini.ReadString(section, "ClassEx", "");
    const TDatabaseClass* cls = FindDatabaseClass(className);
    const TDatabaseClass* clsEx = FindDatabaseClass(classExName);
    if (!cls && !clsEx)
        return false;
    bool result = false;
    try {
        CString fileName = ini.GetFileName(section, "DBFileNameEx");
        // Without DBFileNameEx the extended class is dropped too, so a section whose only known
        // class is ClassEx ends in the throw below.
        if (fileName.IsEmpty()) {
            fileName = ini.GetFileName(section, "DBFileName");
            clsEx = nullptr;
        }
        const TDatabaseClass* chosen = clsEx ? clsEx : cls;
        const CString chosenName = clsEx ? classExName : className;
        if (!chosen)
            throw std::runtime_error("Error in GlarvinIniFile");
        DebugOutIfActive("DbClass.Create: " + chosenName);
        database = chosen->createFromIni(ini, section);
        result = database && database->Open(mode);
        IDatabaseManager* manager = DatabaseManager();
        if (result && manager && manager->StrictNames()) {
            // Pictures.dat in Dutch gives Picturesnl.sna beside it.
            const int dot = fileName.ReverseFind('.');
            // A dot counts only after the last separator: in d.v/P it is at 1 and the separator at
            // 3, so the whole name is kept.
            const CString stem = dot > std::max(fileName.ReverseFind('\\'), fileName.ReverseFind('/')) ? fileName.Left(dot) : fileName;
            const CString names = stem + LanguageCodeOf(LibraryLanguages().current) + ".sna";
            if (FileExists(names))
                if (TDatabase* namesDb = manager->NamesDatabase())
                    namesDb->ImportFile(names);
        }
    } catch (const std::exception& e) {
        DebugOutIfActive(CString("CreateDatabaseFromIni: ") + e.what());
        // Reached also when the names import throws after a good open; the opened database is then
        // released below.
        result = false;
    }
    if (!result)
        database.reset();
    return result;
}

}  // namespace vesk::glarvin
