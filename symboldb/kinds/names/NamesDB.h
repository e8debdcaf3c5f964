#pragma once
// TNamesDB: the names vocabulary. Every concept code has one or more names
// (its synonyms, numbered from 1), each with an optional description, kept in
// memory sorted by code and synonym and read and written as a text file.
// TNamesDBEx adds a fourth column per name and the text-to-concept tree of a
// companion "_T2C.dat" archive.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/T2CTree.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

class TTextFile;

// One name of a concept.
struct TNameItem {
    std::int32_t CC = 0;
    std::int32_t Syn = 0;
    CString Name;
    CString Extra;  // used by TNamesDBEx only
    CString Rest;   // the description: TAB-separated columns
};

class TNamesDB : public TNamesVocabulary {
public:
    TNamesDB();

    void InitIOHandlers() override;
    bool ImportFile(const CString& fileName) override;
    bool Merge(TDatabase& source) override;

    void GetCCList(TIntegerList& list) override;
    std::int32_t HasCC(std::int32_t cc) override;
    virtual std::int32_t ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC);
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override
    {
        data = nullptr;
        return false;
    }
    bool GetDataType(std::int32_t cc, std::uint8_t& kind) override
    {
        kind = 1;  // text
        return true;
    }
    bool ReleaseData(TListObject* data) override { return false; }
    bool GetDescription(std::int32_t cc, int syn, CString& description) override;

    // Syn 0 or less joins all names of the code with ", ".
    bool GetName(std::int32_t cc, int syn, CString& name) override;
    // Syn 0 or less replaces all names by the comma-separated list in text.
    virtual bool SetName(std::int32_t cc, int syn, const CString& text);
    virtual bool Insert(std::int32_t cc, int syn, const CString& text);
    bool StoreName(std::int32_t cc, int syn, const CString& name) override { return SetName(cc, syn, name); }
    // A negative syn removes every name of the code.
    bool DeleteName(std::int32_t cc, int syn);
    bool GetExtra(std::int32_t cc, int syn, bool expand, CString& s);
    virtual bool SetExtra(std::int32_t cc, int syn, const CString& s) { return false; }
    // One item from the part of a numbered line after its code.
    virtual void AddLine(std::int32_t cc, const CString& rest);
    virtual bool Locate(std::int32_t cc, int syn, int& index) const;
    bool FindFirst(std::int32_t cc, int& index) const;

    // Reads and writes the names file.
    bool ReadNames(TTextFile& file);
    virtual bool WriteNames(TTextFile& file);

    const std::vector<TNameItem>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }

    bool Numbered = false;
    CString Header;
    // Private codes (86400 and up) are written only when set.
    bool KeepPrivateCodes = false;

protected:
    // Splits a user text into the item's fields: "; " stands for a TAB.
    virtual void SetItemText(TNameItem& item, const CString& text) const;
    void Sort();
    bool writes(const TNameItem& item) const { return KeepPrivateCodes || !IsPrivateCC(item.CC); }

    std::vector<TNameItem> items_;
};

class TNamesDBEx : public TNamesDB {
public:
    TNamesDBEx();

    void SetFileName(const CString& name) override;
    void InitIOHandlers() override;
    bool SetExtra(std::int32_t cc, int syn, const CString& s) override;
    void AddLine(std::int32_t cc, const CString& rest) override;
    bool Locate(std::int32_t cc, int syn, int& index) const override;
    bool WriteNames(TTextFile& file) override;
    // The names, then the companion tree when its file exists.
    bool ReadNamesEx(TTextFile& file);

    TT2CTree* Tree() const { return tree_.get(); }
    CString T2CFileName;

protected:
    void SetItemText(TNameItem& item, const CString& text) const override;

private:
    std::unique_ptr<TT2CTree> tree_;
};

// Makes "TNamesDB", "TConceptDB" and "TNamesDBEx" known to the registry of database kinds.
void RegisterNamesDB();

}  // namespace vesk::glarvin
