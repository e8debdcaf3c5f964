#pragma once
// TStringList: strings with an object each, in insertion order or kept sorted.
// Compares without regard to case unless told otherwise. A list that owns its
// objects frees them when they leave it.

#include <memory>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {

// The base of objects kept beside strings.
class TStringObject {
public:
    virtual ~TStringObject() = default;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    ~TStringList() { Clear(); }
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    // The index of the new string; -1 when a sorted list ignores a duplicate
    // (an owned object given with it is freed then). dupError throws std::invalid_argument.
    int Add(const CString& s) { return AddObject(s, nullptr); }
    int AddObject(const CString& s, TStringObject* object);
    // Only for unsorted lists.
    void Insert(int index, const CString& s, TStringObject* object = nullptr);
    void Delete(int index);
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    const CString& Strings(int index) const { return items_.at(static_cast<size_t>(index)).s; }
    TStringObject* Objects(int index) const { return items_.at(static_cast<size_t>(index)).object; }
    int IndexOf(const CString& s) const;
    // Sorted lists: true when present; index is where it is or would go.
    bool Find(const CString& s, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    TDuplicates Duplicates = TDuplicates::dupIgnore;

private:
    struct Item {
        CString s;
        TStringObject* object;
    };
    int compare(const CString& a, const CString& b) const { return caseSensitive_ ? a.Compare(b) : a.CompareNoCase(b); }
    void sort();

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
};

}  // namespace vesk
