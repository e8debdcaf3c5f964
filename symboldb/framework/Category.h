#pragma once
// The category tree: categories with a name per language, their concept codes
// and sub-categories, addressed by keys of one key character per level, and
// the category database that reads and writes the tree as a ".cat" file.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "symboldb/framework/Database.h"
#include "symboldb/framework/NumList.h"

namespace vesk::glarvin {

class TCategoryDB;
class TVocabulary;

inline constexpr int kMaxKeyLength = 10;

class TCategory {
public:
    TCategory(TCategory* parent, TCategoryDB* database, std::uint8_t keyChar);
    virtual ~TCategory() = default;
    TCategory(const TCategory&) = delete;
    TCategory& operator=(const TCategory&) = delete;

    // The parent's key and this key character, at most 10 characters; empty for the root.
    virtual CString GetKey() const;
    // The key characters as decimal numbers joined by ".".
    virtual CString GetKeyText() const;
    virtual int GetLevel() const;
    virtual void Changed();

    bool AddCC(std::int32_t cc);
    void AddCCs(const TNumList& list);
    bool HasCC(std::int32_t cc, bool recursive) const;
    void GetCCs(TNumList& list, bool recursive) const;
    std::unique_ptr<TNumList> GetCCList(bool recursive) const;
    int CCCount() const { return Codes.Count(); }
    std::int32_t GetCC(int index) const { return index >= 0 && index < Codes.Count() ? Codes.Get(index) : 0; }

    int SubCategoryCount() const { return static_cast<int>(subCategories_.size()); }
    TCategory* GetSubCategory(int index) const;
    TCategory* FindSubCategory(std::uint8_t keyChar) const;
    bool GetFreeKeyChar(std::uint8_t& keyChar) const;
    TCategory* AddSubCategory(std::uint8_t keyChar, const CString& name, bool merged);
    // Takes a sub-category out of the tree, freeing it.
    void DeleteSubCategory(int index);

    bool GetName(std::uint16_t language, CString& name) const;
    CString GetDisplayName() const;
    void SetName(std::uint16_t language, const CString& name);
    void SetCurrentName(const CString& name);
    void SetKeyChar(std::uint8_t keyChar);
    void SortSubCategories();
    void CollectCategoriesOfCC(std::int32_t cc, std::vector<TCategory*>& list);
    std::unique_ptr<TCategory> Clone(TCategory* newParent, TCategoryDB* newDatabase) const;

    std::uint8_t KeyChar() const { return keyChar_; }
    TCategory* Parent() const { return parent_; }
    TCategoryDB* Database() const { return database_; }
    // The names in insertion order, with their language ids.
    const std::vector<std::pair<CString, std::uint16_t>>& Names() const { return names_; }

    TNumList Codes{10};
    bool Merged = false;

private:
    void collectCodes(std::vector<std::int32_t>& codes, bool recursive) const;

    std::vector<std::pair<CString, std::uint16_t>> names_;
    std::uint8_t keyChar_;
    TCategoryDB* database_;
    TCategory* parent_;
    std::vector<std::unique_ptr<TCategory>> subCategories_;
};

class TCategoryDB : public TDatabase {
public:
    TCategoryDB();
    static std::unique_ptr<TCategoryDB> CreateFromFileName(const CString& fileName);
    static std::unique_ptr<TCategoryDB> MakeFromIni(TGlarvinIniFile* ini, const CString& section);

    TCategory* FindCategory(const CString& key) const;
    std::vector<TCategory*> FindCategoriesOfCC(std::int32_t cc) const;
    TCategory* AddCategory(const CString& key, const CString& name, bool merged);
    TCategory* AddNewSubCategory(const CString& parentKey, const CString& name);
    bool AddCCToCategory(const CString& key, std::int32_t cc);
    std::unique_ptr<TCategoryDB> Clone() const;
    bool ImportFile(const CString& fileName) override;
    bool Merge(TDatabase& source) override;

    // Writes the tree; without full, merged categories and private codes are left out.
    bool WriteCatFile(TTextFile& file, bool full);
    bool ReadCatFile(TTextFile& file);

    TCategory& Root() const { return *root_; }
    std::vector<CString> Header;
    std::uint16_t Language = 9;
    std::int32_t Version = 1;
    std::function<void(TCategoryDB&)> OnChange;

private:
    void writeCategory(TTextFile& file, const TCategory& c, bool full);
    void mergeCategory(TCategory& d, const TCategory& s);
    void fireChange();

    std::unique_ptr<TCategory> root_;
};

// A copy of the tree with only the vocabulary's codes; categories left with
// fewer than minCount codes and no sub-categories go into their parent.
std::unique_ptr<TCategoryDB> CloneForVocabulary(const TCategoryDB* categoryDB, TVocabulary* vocabulary, int minCount);
bool FilterCategory(TCategory& category, const TIntegerList& codes, int minCount);

// Registers the kinds the framework itself makes (the category database).
void RegisterDatabaseClasses();

}  // namespace vesk::glarvin
