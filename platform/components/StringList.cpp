/*
 * Keeps strings and their objects in one vector, where sorted mode rests on the items always being
 * ordered by compare. Find does a binary search on that order and gives AddObject its insertion
 * place, while unsorted lists append and search linearly. Changes to the order or the comparison
 * therefore re-sort the items.
 */
#include "platform/components/StringList.h"

#include <algorithm>
#include <stdexcept>

namespace vesk {

// Duplicates counts only in sorted mode. With dupAccept the new string goes in front of its
// equals, as Find gives the first of them.
int TStringList::AddObject(const CString& s, TStringObject* object)
{
    if (!sorted_) {
        items_.push_back({s, object});
        return Count() - 1;
    }
    int at = 0;
    if (Find(s, at)) {
        if (Duplicates == TDuplicates::dupIgnore) {
            if (ownsObjects_)
                delete object;
            return -1;
        }
        if (Duplicates == TDuplicates::dupError) {
            if (ownsObjects_)
                delete object;
            throw std::invalid_argument("String list does not allow duplicates");
        }
    }
    items_.insert(items_.begin() + at, {s, object});
    return at;
}

void TStringList::Insert(int index, const CString& s, TStringObject* object)
{
    // Thrown before the object is stored, so it still belongs to the caller.
    if (sorted_)
        throw std::logic_error("Operation not allowed on sorted list");
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, {s, object});
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    if (ownsObjects_)
        delete items_[static_cast<size_t>(index)].object;
    items_.erase(items_.begin() + index);
}

void TStringList::Clear()
{
    if (ownsObjects_)
        for (auto& i : items_)
            delete i.object;
    items_.clear();
}

int TStringList::IndexOf(const CString& s) const
{
    if (sorted_) {
        int at = 0;
        return Find(s, at) ? at : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (compare(items_[static_cast<size_t>(i)].s, s) == 0)
            return i;
    return -1;
}

// In Appel, banaan, peer, a search for citroen tries banaan (low becomes 2), then peer (high
// becomes 1), and ends with index 2, its insertion place.
bool TStringList::Find(const CString& s, int& index) const
{
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = compare(items_[static_cast<size_t>(middle)].s, s);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // The first of equal strings, when duplicates are kept.
                if (Duplicates != TDuplicates::dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::sort()
{
    // Stable, so equal strings keep their relative order.
    std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) { return compare(a.s, b.s) < 0; });
}

void TStringList::SetSorted(bool sorted)
{
    // Duplicates already in the list stay; only later adds are checked.
    if (sorted && !sorted_)
        sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool value)
{
    caseSensitive_ = value;
    if (sorted_)
        sort();
}

}  // namespace vesk
