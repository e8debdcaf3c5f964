#pragma once
// TTextDB: the text vocabulary. Every concept code has one text, kept in
// memory sorted by code and read and written as a text file of lines
// "code TAB text". The comma-separated words of a text count as the code's
// synonyms.

#include <cstdint>
#include <string>
#include <vector>

#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

class TTextFile;

struct TTextItem {
    std::int32_t CC = 0;
    CString Text;
};

class TTextDB : public TTextVocabulary {
public:
    TTextDB();

    void InitIOHandlers() override;
    // Reads the file as a names vocabulary and merges it.
    bool ImportFile(const CString& fileName) override;
    bool Merge(TDatabase& source) override;

    // Codes above 0 only.
    void GetCCList(TIntegerList& list) override;
    // The number of comma-separated words of the text.
    std::int32_t HasCC(std::int32_t cc) override;
    std::int32_t ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC);
    bool GetData(std::int32_t cc, int syn, TListObject*& data) override
    {
        data = nullptr;
        return false;
    }
    bool ReleaseData(TListObject* data) override { return false; }
    bool GetDescription(std::int32_t cc, int syn, CString& description) override;

    bool GetText(std::int32_t cc, CString& text) override;
    bool GetTextWide(std::int32_t cc, std::u16string& text);
    // Replaces an existing text, else adds it.
    bool SetText(std::int32_t cc, const CString& text);
    bool SetTextWide(std::int32_t cc, const std::u16string& text);
    bool StoreText(std::int32_t cc, const CString& text) override { return SetText(cc, text); }
    // Only a code without a text gets one.
    bool Add(std::int32_t cc, const CString& text);
    bool AddWide(std::int32_t cc, const std::u16string& text);
    bool Delete(std::int32_t cc);
    // The first item of the code, or where it would go.
    bool Find(std::int32_t cc, int& index) const;
    // Sorts after items were appended unsorted.
    void Sort();

    bool ReadTexts(TTextFile& file);
    bool WriteTexts(TTextFile& file);

    const std::vector<TTextItem>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Appends without sorting; for builders that sort once at the end.
    void Append(std::int32_t cc, const CString& text) { items_.push_back({cc, text}); }

    // Private codes (86400 and up) are written only when set.
    bool KeepPrivateCodes = false;

private:
    std::vector<TTextItem> items_;
};

// Makes "TTextDB" known to the registry of database kinds.
void RegisterTextDB();

}  // namespace vesk::glarvin
