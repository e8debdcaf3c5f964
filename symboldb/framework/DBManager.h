#pragma once
// TDBManager: the one object through which the library knows which databases
// are installed and opens them. One TDBInfo per configured database (public
// ones from the configuration, private ones from the private folder); each
// database object is made on first open and shared by reference counting.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "symboldb/framework/Category.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/NumList.h"
#include "symboldb/framework/T2CTree.h"
#include "platform/components/Canvas.h"

namespace vesk::glarvin {

class TDBManager;
class TVocabulary;

// One dialect substitution: kind 2 suppresses the concept; an id, code or
// synonym above 0 replaces the caller's; the text replaces a concept's text.
struct TDialectEntry {
    int kind = 0;
    std::int32_t id = 0;
    std::int32_t cc = 0;
    std::int32_t syn = 0;
    CString text;
};

// A dialect file ("Dialect.dat"); the dialect kind provides it.
class IDialectSource {
public:
    virtual ~IDialectSource() = default;
    // mode 0 for drawing, 1 for texts.
    virtual bool Find(std::int32_t id, std::int32_t cc, std::int32_t syn, int mode, TDialectEntry& entry) = 0;
};
using TDialectFactory = std::function<std::unique_ptr<IDialectSource>(const CString& fileName)>;
// Set by the dialect kind when it registers; without it no dialect applies.
void SetDialectFactory(TDialectFactory factory);
TDialectFactory& dialectFactory();

// Synonym syn of a comma-separated name list (0: the whole list).
CString NameFromList(const CString& list, int syn);

// Database ids of fixed meaning.
inline constexpr std::int32_t kNamesDatabaseId = 1998102801;
inline constexpr std::int32_t kBlissDatabaseId = 1998102802;
inline constexpr std::int32_t kDefaultCategoryDatabaseId = 1998121101;

class TDBInfo {
public:
    // The record of a section, or null when the section cannot stand (no ID, unknown class, missing files).
    static std::unique_ptr<TDBInfo> CreateFromIni(TDBManager& manager, TGlarvinIniFile& ini, const CString& section,
                                                  bool isPrivate);
    ~TDBInfo();

    TDatabase* Open(std::uint8_t mode);
    // One reference less; the object goes at zero. Null once no references remain.
    TDBInfo* Release();
    CString GetName() const { return name.IsEmpty() ? section : name; }

    CString name;
    std::int32_t id = -1;
    std::int32_t referenceCount = 0;
    std::unique_ptr<TDatabase> database;
    CString section;
    CString className;
    bool isPrivate = false;

private:
    explicit TDBInfo(TDBManager& manager) : manager_(manager) {}
    // Set while the object is being made: a base chain that comes back here is a cycle.
    bool making_ = false;
    TDBManager& manager_;
};

class TDBManager : public IDatabaseManager {
public:
    explicit TDBManager(TGlarvinIniFile& ini);
    ~TDBManager() override;
    TDBManager(const TDBManager&) = delete;
    TDBManager& operator=(const TDBManager&) = delete;

    void Initialize(const CString& privateName, std::int32_t privateId, bool merge);
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t mode) override;
    void CloseDatabase(std::int32_t id) override;
    CString DataFileName(std::int32_t id, const CString& key) const override;
    void KeepOpen(std::int32_t id) override;
    void CloseAll();
    bool HasRecord(std::int32_t id, bool& isPrivate) const override;
    bool StrictNames() const override { return strictNames_; }
    TDatabase* NamesDatabase() override { return namesDatabase_; }
    TDatabase* CategoryDatabase() override { return categoryDatabase_; }
    TCategoryDB* CategoryDB() const { return categoryDatabase_; }

    TDBInfo* FindDBInfo(std::int32_t id) const;
    TDBInfo* FindDBInfoByName(const CString& name) const;
    int Count() const { return static_cast<int>(list_.size()); }
    TDBInfo* Items(int index) const;
    std::int32_t IdOf(int index) const;
    CString NameOf(int index) const;
    bool IsDatabaseOfClass(std::int32_t id, int family) const;
    std::uint16_t GetLanguage() const { return LibraryLanguages().current; }
    void SetLanguage(std::uint16_t language);
    void SetStrictNames(bool value) { strictNames_ = value; }
    bool IsBlocked(std::int32_t id) const { return blocked_.Contains(id); }
    // Whether the object is a database the manager holds open right now: handles are checked against it.
    bool IsLiveDatabase(const void* object) const;
    TT2CTree& TextIndex() { return textIndex_; }

    // Naming, dialects and private additions.
    void TranslateDialect(std::int32_t& id, std::int32_t& cc, std::int32_t& syn);
    // True when a dialect entry applied (a text, or a suppression that leaves id and cc at -1).
    bool DialectText(std::int32_t& id, std::int32_t& cc, std::int32_t syn, CString& text);
    bool DrawConcept(TCanvas& canvas, const TRect& rect, std::int32_t id, std::int32_t cc, std::int32_t syn,
                     const TModifiers& modifiers, void* extra, std::uint8_t flag);
    bool ConceptText(TDatabase* db, TDatabase* otherDb, std::int32_t cc, std::int32_t syn, CString& text);
    bool ConceptTexts(TDatabase* db, std::int32_t cc, CString& text);
    int SynonymCount(std::int32_t id, std::int32_t cc);
    // Seconds since 2000-01-01 00:00 local time, bumped past codes the names database holds.
    std::int32_t NewPrivateCode();
    void AddPrivateCategory(TCategoryDB& privateCategories, const CString& parentKey, const CString& name, bool merged,
                            CString& newKey);
    std::int32_t AddPrivateConcept(TVocabulary& privateNames, TCategoryDB& categories, const CString& key,
                                   const CString& name);
    void MergeNames(TDatabase& db);
    void MergeCategories(TCategoryDB& categoryDb);
    void MergeCategoryFile(const CString& fileName);
    void MergeNamesFile(const CString& fileName);
    void BuildLanguageIndex(std::uint16_t language);
    TT2CTree* LanguageTextIndex() const { return languageTextIndex_; }
    void SetDialects(std::unique_ptr<IDialectSource> privateDialect, std::unique_ptr<IDialectSource> baseDialect);

    bool DialectsEnabled = true;
    bool LanguageDatabases = true;
    static constexpr std::uint16_t kFallbackLanguage = 9;
    TGlarvinIniFile& Ini() const { return ini_; }

private:
    friend class TDBInfo;
    void readBlockedIds();
    void readDatabaseList();
    void loadPrivateDatabases(bool merge);
    bool findDialect(std::int32_t id, std::int32_t cc, std::int32_t syn, int mode, TDialectEntry& entry);
    bool tryDatabase(TDatabase* db, std::int32_t cc, std::int32_t syn, CString& text);
    bool tryOne(TDatabase* db, std::int32_t cc, std::int32_t syn, CString& text);
    bool namesLookup(std::int32_t cc, std::int32_t syn, CString& text);
    void addNamesSource(TDatabase& db, std::int32_t id);
    void mergeNewName(TVocabulary& privateNames, std::int32_t code);

    TGlarvinIniFile& ini_;
    TDatabase* blissDatabase_ = nullptr;
    TNumList keptOpen_{10, 0, 5};
    TCategoryDB* categoryDatabase_ = nullptr;
    TDatabase* namesDatabase_ = nullptr;
    std::vector<std::unique_ptr<TDBInfo>> list_;
    bool strictNamesSetting_ = false;
    std::int32_t privateId_ = 0;
    CString privateName_;
    TNumList blocked_{10, 0, 5};
    TT2CTree textIndex_;
    bool strictNames_ = false;
    std::unordered_set<const void*> live_;
    std::unique_ptr<IDialectSource> privateDialect_;
    std::unique_ptr<IDialectSource> baseDialect_;
    TT2CTree* languageTextIndex_ = nullptr;
};

}  // namespace vesk::glarvin
