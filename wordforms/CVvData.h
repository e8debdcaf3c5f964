#pragma once
// CVvData: every word the word-form library knows, in memory, in the order of
// reading and insertion. Each entry has a type field ("W!", "Z!", ...), eight
// forms and an origin (0 main file, 1 user file). The key word, by which an
// entry is found, is form 3 (the "wij" form) for verbs and form 0 otherwise.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"

class CFileAv;

class CVvData {
public:
    static constexpr int kForms = 8;
    static constexpr int kOrigins = 2;
    // The file's count has six digits.
    static constexpr int kMaxPerOrigin = 999999;
    using Forms = std::array<vesk::CString, kForms>;

    CVvData();
    // Saves the files whose entries changed; a failed save is reported.
    ~CVvData();
    CVvData(const CVvData&) = delete;
    CVvData& operator=(const CVvData&) = delete;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    int GetVersion() const { return version_; }
    void SetVersion(int v) { version_ = v; }
    bool IsChanged(int origin) const { return origin >= 0 && origin < kOrigins && changed_[origin]; }

    // First entry whose key word equals word (byte for byte) and, unless
    // letter is 0, whose type field begins with letter; -1 when none.
    int Find(char letter, const vesk::CString& word) const;
    int FindWord(const vesk::CString& word) const { return Find(0, word); }
    int FindOther(const vesk::CString& word, int skip) const;
    int CountWord(const vesk::CString& word) const;
    int CountOrigin(int origin) const;

    vesk::CString GetWord(int index) const;
    vesk::CString GetType(int index) const;
    int GetOrigin(int index) const;
    vesk::CString GetForm(int index, int j) const;

    bool GetEntry(const vesk::CString& type, const vesk::CString& word, Forms& out) const;
    // Stores an entry at index (index >= count appends); forms are lower-cased.
    // Returns the index, or -1 when refused: an entry that would not read back
    // from its file (see IsStorable), or a full origin.
    int SetEntry(int origin, const vesk::CString& type, int index, const Forms& forms);
    bool DeleteEntry(const vesk::CString& type, const vesk::CString& word);
    vesk::CString GetRecordString(int index) const;

    // Writes the file of each changed origin; true when both succeeded.
    bool Save();

    // Whether the file keeps these forms as they are.
    static bool FormsAreStorable(const Forms& forms);
    // Whether the file gives this entry back as it is: its type and forms
    // hold no '%' and no control byte, and it has a type or a form (an entry
    // of neither is no word and is not written).
    static bool IsStorable(const vesk::CString& type, const Forms& forms);

    // The reader's entry point: appends as read, without lower-casing and
    // without marking anything changed.
    void AppendRead(int origin, vesk::CString type, Forms forms);
    // Room for this many more entries, so that a file's records are appended
    // without the list being moved each time it grows.
    void Reserve(int more);
    // Forgets the entries from index on: what a file that could not be read
    // in full had added.
    void DropFrom(int index);
    void ClearAll();

private:
    struct Entry {
        vesk::CString word;
        vesk::CString type;
        Forms forms;
        int origin = 0;
    };
    static vesk::CString KeyOf(const vesk::CString& type, const Forms& forms);
    const std::vector<int>& IndicesOf(const vesk::CString& word) const;
    void Invalidate() { indexValid_ = false; }

    std::unique_ptr<CFileAv> file_;
    bool changed_[kOrigins] = {false, false};
    // Entries per origin, kept as entries come and go: every add checks the
    // origin's limit, and counting the table each time made adding quadratic.
    int originCount_[kOrigins] = {0, 0};
    int version_ = 0;
    std::vector<Entry> entries_;
    // Key word -> entry indices in table order, rebuilt after a change, so
    // that a lookup costs one hash however large the table is.
    mutable std::unordered_map<std::string, std::vector<int>> index_;
    mutable bool indexValid_ = false;
};
