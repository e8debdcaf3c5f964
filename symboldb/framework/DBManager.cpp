/*
 * Turns configuration sections into database records, opens the databases behind them on demand
 * and shares them by count. Initialize comes before lookups: it closes everything, reads the
 * public and then the private sections, opens the names, category and Bliss databases and builds
 * the language index. A successful OpenDatabase takes a reference that the caller gives back
 * through CloseDatabase or hands to KeepOpen. The records in list_ own the databases, while live_
 * holds their addresses so that handles can be checked.
 */
#include "symboldb/framework/DBManager.h"

#include <cstdlib>
#include <ctime>

#include "platform/base/Paths.h"
#include "platform/components/MemIniFile.h"
#include "platform/components/Registry.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/RegistryAccess.h"
#include "symboldb/framework/VersionInfo.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

TDialectFactory& dialectFactory()
{
    // A function-local static exists from its first use, so a dialect kind may register during
    // static initialization, whatever the order.
    static TDialectFactory factory;
    return factory;
}

void SetDialectFactory(TDialectFactory factory) { dialectFactory() = std::move(factory); }

// A missing ID throws to the handler below, so its reason reaches the debug output; an unknown
// class or a refused section returns null quietly. No database object is made yet, that waits for
// Open.
std::unique_ptr<TDBInfo> TDBInfo::CreateFromIni(TDBManager& manager, TGlarvinIniFile& ini, const CString& section,
                                                bool isPrivate)
{
    try {
        std::unique_ptr<TDBInfo> info(new TDBInfo(manager));
        info->id = ini.ReadInteger(section, "ID", -1);
        if (info->id == -1)
            throw std::runtime_error("ID must be defined");
        info->section = section;
        info->className = ini.ReadString(section, "Class", "");
        info->isPrivate = isPrivate;
        info->name = ini.GetName(section, 0);
        const TDatabaseClass* cls = FindDatabaseClass(info->className);
        if (!cls || !cls->canCreateFromIni || !cls->canCreateFromIni(ini, section))
            return nullptr;
        return info;
    } catch (const std::exception& e) {
        DebugOutIfActive(CString("TDBInfo.CreateFromIni ") + section + ": " + e.what());
        return nullptr;
    }
}

TDBInfo::~TDBInfo()
{
    if (database)
        manager_.live_.erase(database.get());
}

// Makes the database on the first call and reuses it afterwards, raising the count only when there
// is an object to return. An existing one is opened if its file is not in the read state, or moved
// to edit mode if only that is lacking. An exception while making it becomes null, and a later
// call tries again.
TDatabase* TDBInfo::Open(std::uint8_t mode)
{
    if (!database && making_) {
        DebugOutIfActive(CString::Format("Database %d extends itself through its bases", id));
        return nullptr;
    }
    if (!database) {
        making_ = true;
        // Lowers the flag on every way out, so a failed attempt does not make the next Open look
        // like a cycle.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{making_};
        try {
            std::unique_ptr<TDatabase> made;
            if (isPrivate) {
                TPrivateIniFile privateIni(GetPrivateIniFileName(manager_.ini_, GetName()));
                CreateDatabaseFromIni(privateIni, section, made, mode);
            } else {
                CreateDatabaseFromIni(manager_.ini_, section, made, mode);
            }
            database = std::move(made);
        } catch (const std::exception&) {
            database.reset();
        }
        referenceCount = 0;
        if (database)
            manager_.live_.insert(database.get());
    } else if ((mode & (omRead | omReadForEdit)) && database->FileState() != TDwFileIO::TFileState::Read) {
        database->Open(mode);
    } else if ((mode & omReadForEdit) && !database->ForEdit()) {
        database->EnterEditMode();
    }
    if (database)
        ++referenceCount;
    return database.get();
}

TDBInfo* TDBInfo::Release()
{
    // A count never goes below zero: a close too many finds nothing to free.
    if (referenceCount > 0)
        --referenceCount;
    if (referenceCount <= 0) {
        // The address leaves live_ before the object goes, so IsLiveDatabase does not accept a
        // database that is being destroyed.
        if (database)
            manager_.live_.erase(database.get());
        database.reset();
        return nullptr;
    }
    return this;
}

TDBManager::TDBManager(TGlarvinIniFile& ini) : ini_(ini)
{
    readBlockedIds();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SetDatabaseManager(this);
}

TDBManager::~TDBManager()
{
    // Has to run in the destructor body: live_ is declared after list_ and so destroyed before it,
    // yet a TDBInfo with an open database still erases from live_.
    CloseAll();
    if (DatabaseManager() == this)
        SetDatabaseManager(nullptr);
}

// Collects the ids that OpenDatabase refuses. It runs once, in the constructor; Initialize and
// CloseAll leave the list alone. The fixed limit keeps an absurd count in the file from running
// on.
void TDBManager::readBlockedIds()
{
    TMemIniFile dwdb(ini_.GetPrivatePath() + "DWDB.ini");
    const int n = dwdb.ReadInteger("General", "cnt", 0);
    for (int i = 0; i < n && i < 100000; ++i)
        blocked_.Add(dwdb.ReadInteger("General", CString::Format("ID%d", i), 0));
}

void TDBManager::readDatabaseList()
{
    try {
        const int n = ini_.ReadInteger("Databases", "Count", 0);
        for (int i = 0; i < n; ++i) {
            const CString section = ini_.ReadString("Databases", CString::Format("DB%d", i), "");
            if (section.IsEmpty())
                continue;
            if (auto info = TDBInfo::CreateFromIni(*this, ini_, section, false))
                list_.push_back(std::move(info));
        }
    } catch (const std::exception&) {
    }
}

// Adds a record for each private .ini file whose data file exists. Public records are already in
// list_ by then, and FindDBInfo takes the first match, so they win on an equal id.
void TDBManager::loadPrivateDatabases(bool merge)
{
    const CString folder = ini_.GetPrivatePath();
    for (const CString& file : FindFiles(folder + "*.ini")) {
        const int dot = file.ReverseFind('.');
        const CString base = dot >= 0 ? file.Left(dot) : file;
        TPrivateIniFile privateIni(GetPrivateIniFileName(ini_, base));
        const CString value = privateIni.ReadString("PrivateDB", "DBFileName", "");
        const CString dataFile = folder + value;
        if (value.IsEmpty() || !FileExists(dataFile))
            continue;
        auto info = TDBInfo::CreateFromIni(*this, privateIni, "PrivateDB", true);
        if (!info)
            continue;
        const std::int32_t id = info->id;
        list_.push_back(std::move(info));
        // The private database given to Initialize is not imported here, which is why privateId_
        // and privateName_ are set before this call.
        if (merge && id != privateId_ && !value.EqualsNoCase(privateName_)) {
            if (categoryDatabase_)
                categoryDatabase_->ImportFile(folder + base + ".cat");
            if (namesDatabase_)
                namesDatabase_->ImportFile(folder + base + ".Names");
        }
    }
}

// Can be called again, as it starts from CloseAll. The names and category databases open first
// because the private and Bliss steps merge into them; the language comes after both because its
// index also draws on those sources.
void TDBManager::Initialize(const CString& privateName, std::int32_t privateId, bool merge)
{
    CloseAll();
    ini_.ClearPaths();
    readDatabaseList();
    const std::uint8_t m = merge ? (omRead | omMergeAllowed) : omRead;
    namesDatabase_ = OpenDatabase(kNamesDatabaseId, m);
    TDatabase* cat = OpenDatabase(ini_.GetCategoryDatabaseId(), m);
    if (!cat)
        cat = OpenDatabase(kDefaultCategoryDatabaseId, m);
    categoryDatabase_ = dynamic_cast<TCategoryDB*>(cat);
    // The low ten bits of a Windows language id are the primary language: 0x0409 gives 0x009.
    if (categoryDatabase_)
        categoryDatabase_->Language = LibraryLanguages().current & 0x3FF;
    if (const TDialectFactory& make = dialectFactory(); make) {
        baseDialect_ = make(ini_.GetBasePath() + "Dialect.dat");
        privateDialect_ = make(ini_.GetPrivatePath() + "Dialect.dat");
    }
    privateName_ = privateName;
    privateId_ = privateId;
    loadPrivateDatabases(merge);
    if (privateId != kBlissDatabaseId && !privateName.EqualsNoCase("Bliss")) {
        try {
            blissDatabase_ = OpenDatabase(kBlissDatabaseId, m);
            // The words of the user's own Bliss symbols join the names, their category the tree.
            if (merge && blissDatabase_) {
                if (auto* own = dynamic_cast<TOwnWordsSource*>(blissDatabase_)) {
                    if (TTextVocabulary* words = own->GetTextDB())
                        MergeNames(*words);
                    if (TCategoryDB* categories = own->GetCategoryDB())
                        MergeCategories(*categories);
                } else if (auto* blissCats = dynamic_cast<TCategoryDB*>(blissDatabase_)) {
                    MergeCategories(*blissCats);
                }
            }
        } catch (const std::exception&) {
        }
    }
    const std::uint16_t language = LibraryLanguages().current;
    LibraryLanguages().current = 0;  // so that SetLanguage sees a change and refreshes the names
    SetLanguage(language);
    TRegistry reg(RegRoot::CurrentUser);
    strictNamesSetting_ = false;
    // The user's setting wins; the machine-wide key is read only when the user's key is absent,
    // lacks the value or cannot be read.
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        TRegistry r(root);
        try {
            if (r.OpenKeyReadOnly("\\SOFTWARE\\Tolvanic\\Plovek") && r.ValueExists("UseStrictNames")) {
                strictNamesSetting_ = r.ReadBool("UseStrictNames");
                break;
            }
        } catch (const std::exception&) {
        }
    }
    strictNames_ = strictNamesSetting_;
    // What was merged above is not an edit by the user, so the flags are cleared once all merging
    // is done.
    if (categoryDatabase_)
        categoryDatabase_->SetModified(false);
    if (namesDatabase_)
        namesDatabase_->SetModified(false);
}

TDatabase* TDBManager::OpenDatabase(std::int32_t id, std::uint8_t mode)
{
    TDBInfo* info = FindDBInfo(id);
    if (!info || blocked_.Contains(id))
        return nullptr;
    return info->Open(mode);
}

void TDBManager::CloseDatabase(std::int32_t id)
{
    if (TDBInfo* info = FindDBInfo(id))
        info->Release();
}

CString TDBManager::DataFileName(std::int32_t id, const CString& key) const
{
    const TDBInfo* info = FindDBInfo(id);
    if (!info)
        return {};
    if (info->isPrivate) {
        TPrivateIniFile privateIni(GetPrivateIniFileName(ini_, info->GetName()));
        return privateIni.GetFileName(info->section, key);
    }
    return ini_.GetFileName(info->section, key);
}

// Takes over the reference of a preceding OpenDatabase. The first call for an id keeps it, later
// ones give the extra one back: open (1), keep (1), open (2), keep (1). Repeated use therefore
// leaves the database open with a steady count until CloseAll.
void TDBManager::KeepOpen(std::int32_t id)
{
    if (!keptOpen_.Contains(id)) {
        keptOpen_.Add(id);
        return;
    }
    TDBInfo* info = FindDBInfo(id);
    if (info && info->referenceCount > 1)
        info->Release();
}

void TDBManager::CloseAll()
{
    // The ids are all copied into the list before the first close, so no ID is read from an object
    // already freed.
    for (std::int32_t id : {kBlissDatabaseId, categoryDatabase_ ? categoryDatabase_->ID : 0, namesDatabase_ ? namesDatabase_->ID : 0})
        if (id > 0 && ((id == kBlissDatabaseId && blissDatabase_) || id != kBlissDatabaseId))
            CloseDatabase(id);
    blissDatabase_ = nullptr;
    categoryDatabase_ = nullptr;
    namesDatabase_ = nullptr;
    privateDialect_.reset();
    baseDialect_.reset();
    textIndex_.Clear();
    // This points into a names database that may be held only by keptOpen_, so it is dropped
    // before those references go.
    languageTextIndex_ = nullptr;
    for (int i = 0; i < keptOpen_.Count(); ++i)
        if (keptOpen_.Get(i) > 0)
            CloseDatabase(keptOpen_.Get(i));
    keptOpen_.Clear();
    // Databases that extend others go first, while their bases still stand.
    for (auto& info : list_)
        if (info->database && info->database->Base)
            info->database.reset();
    list_.clear();
    // The direct resets above do not pass through Release, so their addresses are still here.
    live_.clear();
}

bool TDBManager::HasRecord(std::int32_t id, bool& isPrivate) const
{
    const TDBInfo* info = FindDBInfo(id);
    isPrivate = info && info->isPrivate;
    return info != nullptr;
}

TDBInfo* TDBManager::FindDBInfo(std::int32_t id) const
{
    // A suppressed concept carries the id -1 and so finds nothing here.
    if (id <= 0)
        return nullptr;
    for (const auto& info : list_)
        if (info->id == id)
            return info.get();
    return nullptr;
}

TDBInfo* TDBManager::FindDBInfoByName(const CString& name) const
{
    for (const auto& info : list_)
        if (info->GetName() == name || ini_.SectionHasName(info->section, name))
            return info.get();
    return nullptr;
}

TDBInfo* TDBManager::Items(int index) const
{
    return index >= 0 && index < Count() ? list_[static_cast<size_t>(index)].get() : nullptr;
}

std::int32_t TDBManager::IdOf(int index) const
{
    const TDBInfo* info = Items(index);
    return info ? info->id : 0;
}

CString TDBManager::NameOf(int index) const
{
    const TDBInfo* info = Items(index);
    return info ? info->GetName() : CString();
}

bool TDBManager::IsDatabaseOfClass(std::int32_t id, int family) const
{
    const TDBInfo* info = FindDBInfo(id);
    if (!info)
        return false;
    const TDatabaseClass* cls = FindDatabaseClass(info->className);
    return cls && cls->family == family;
}

// Private databases keep the name from their own file; only public ones are renamed from the
// configuration. An unchanged language still builds the index when there is none.
void TDBManager::SetLanguage(std::uint16_t language)
{
    TLibraryLanguages& langs = LibraryLanguages();
    const bool changed = language != langs.current;
    if (changed) {
        langs.current = language;
        const std::uint16_t primary = language & 0x3FF;
        if (categoryDatabase_)
            categoryDatabase_->Language = primary;
        for (auto& info : list_)
            if (!info->isPrivate)
                info->name = ini_.GetName(info->section, primary);
    }
    if (changed || !languageTextIndex_)
        BuildLanguageIndex(language);
}

// Only the address is compared and nothing behind it is read, so a stale handle can be asked about
// too.
bool TDBManager::IsLiveDatabase(const void* object) const { return object && live_.count(object) > 0; }

}  // namespace vesk::glarvin
