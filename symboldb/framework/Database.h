#pragma once
// TDatabase: what every database of the library shares on top of its file:
// an id, an optional base database it extends, an optional record store that
// holds its data, construction from a configuration section, opening with an
// open mode, and saving under the private-database rule.

#include <array>
#include <cstdint>
#include <memory>

#include "symboldb/framework/DB.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntObjList.h"

namespace vesk::glarvin {

class TGlarvinIniFile;

// A set of ordinals 0..79: element e is bit (e mod 8) of byte (e div 8).
struct TModifiers {
    std::array<std::uint8_t, 10> bits{};
    bool Has(int e) const { return e >= 0 && e < 80 && (bits[static_cast<size_t>(e / 8)] >> (e % 8)) & 1; }
    void Include(int e)
    {
        if (e >= 0 && e < 80)
            bits[static_cast<size_t>(e / 8)] |= static_cast<std::uint8_t>(1 << (e % 8));
    }
    bool Empty() const
    {
        for (auto b : bits)
            if (b)
                return false;
        return true;
    }
};

// Bits of the open mode.
enum : std::uint8_t {
    omRead = 1,          // read the data without the edit lock
    omReadForEdit = 2,   // read the data for editing (only without omRead)
    omMergeAllowed = 4,  // imports and merges are carried out
    omNoWarnings = 8,    // no warning boxes
};

// Concept codes from this one up are made by users.
inline constexpr std::int32_t kFirstPrivateCode = 86400;

class TDatabase : public TDwFileIO {
public:
    TDatabase() = default;
    // The container goes first: its index entries point into it.
    ~TDatabase() override;

    void CreateFromFile(const CString& fileName) { SetFileName(fileName); }
    // Reads ID, the data file and Extends from the section; keeps the container.
    void CreateFromIni(TGlarvinIniFile* ini, const CString& section, std::unique_ptr<TDB> container);
    // Whether the section names an existing data file and, when it gives one, an existing folder.
    static bool CanCreateFromIni(TGlarvinIniFile& ini, const CString& section);

    virtual bool Open(std::uint8_t mode);
    // Takes a mode of open bits (omRead, ...), not the file object's for-edit flag.
    bool Save() override;
    virtual void GetSupportedModifiers(TModifiers& modifiers) { modifiers = TModifiers{}; }
    virtual void SetExtendFlags(bool baseFlag, bool useBase)
    {
        BaseFlag = baseFlag;
        UseBase = useBase;
    }
    virtual bool ImportFile(const CString& fileName) { return false; }
    virtual bool Merge(TDatabase& source) { return false; }
    // Merges the database of that id, opened through the manager and closed again; false when it does not open.
    virtual bool ImportDatabase(std::int32_t id);

    void SetExtends(std::int32_t id);
    TDB* Container() const { return container_.get(); }
    void SetContainer(std::unique_ptr<TDB> container) { container_ = std::move(container); }

    std::int32_t Extends = 0;
    bool MergeAllowed = false;
    bool BaseFlag = false;
    bool UseBase = false;
    std::int32_t ID = 0;
    TDatabase* Base = nullptr;  // opened through the manager, not owned
    bool Writable = false;
    // The concept dialog offers "&Selecteer eigenschap" for a database that sets it.
    bool PropertySelection = false;

private:
    std::unique_ptr<TDB> container_;
};

class TVocabulary : public TDatabase {
public:
    // Every code the vocabulary shows; the base gives GetCCList's.
    virtual std::unique_ptr<TIntegerList> CreateCCList();
    virtual void GetCCList(TIntegerList& list);
    // Synonyms of cc here and, when the base counts as own, in the base; -1 without a container.
    virtual std::int32_t HasCC(std::int32_t cc);
    static bool IsPrivateCC(std::int32_t cc) { return cc >= kFirstPrivateCode; }
    // The kind hands out an item, which goes back through ReleaseData.
    virtual bool GetData(std::int32_t cc, int syn, TListObject*& data) = 0;
    virtual bool GetDataType(std::int32_t cc, std::uint8_t& kind)
    {
        kind = 0;
        return true;
    }
    virtual bool ReleaseData(TListObject* data) = 0;
    virtual bool GetDescription(std::int32_t cc, int syn, CString& description);
};

}  // namespace vesk::glarvin
