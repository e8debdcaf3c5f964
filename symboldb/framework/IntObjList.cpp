/*
 * Keeps keys and objects in two parallel arrays sorted by key; slots from count_ on hold the fill
 * key and a null object. Add and the look-ups by key share one binary search, which yields either
 * the match or the place to insert.
 */
#include "symboldb/framework/IntObjList.h"

#include <algorithm>

#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/NumList.h"

namespace vesk::glarvin {

TIntObjList::TIntObjList(int capacity, int step, std::int32_t fill, Owns owns)
    : keys_(static_cast<size_t>(std::max(capacity, 0)), fill),
      objects_(static_cast<size_t>(std::max(capacity, 0)), nullptr),
      step_(step),
      fill_(fill),
      owns_(owns)
{
}

TIntObjList::~TIntObjList() { Clear(); }

// On a miss index is where key belongs: for 25 in 10, 20, 30 it ends at 2. On a hit low becomes
// middle while high drops below it, which ends the loop.
bool TIntObjList::find(std::int32_t key, int& index) const
{
    int low = 0, high = count_ - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (keys_[static_cast<size_t>(middle)] < key) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (keys_[static_cast<size_t>(middle)] == key) {
                found = true;
                low = middle;
            }
        }
    }
    index = low;
    return found;
}

bool TIntObjList::Add(std::int32_t key, TListObject* object)
{
    int at = 0;
    if (find(key, at))
        return false;
    // Growth happens before the shift, which writes to slot count_. With step 0 and 3 of 4 slots
    // used, the new capacity is 3 + 4 = 7.
    if (count_ >= Capacity() - 1)
        SetCapacity(count_ + (step_ > 0 ? step_ : GrowthFor(Capacity())));
    std::move_backward(keys_.begin() + at, keys_.begin() + count_, keys_.begin() + count_ + 1);
    std::move_backward(objects_.begin() + at, objects_.begin() + count_, objects_.begin() + count_ + 1);
    keys_[static_cast<size_t>(at)] = key;
    objects_[static_cast<size_t>(at)] = object;
    ++count_;
    return true;
}

TListObject* TIntObjList::GetObject(std::int32_t key) const
{
    int at = 0;
    return find(key, at) ? objects_[static_cast<size_t>(at)] : nullptr;
}

int TIntObjList::IndexOf(std::int32_t key) const
{
    int at = 0;
    return find(key, at) ? at : -1;
}

TListObject* TIntObjList::ObjectAt(int index) const
{
    return index >= 0 && index < count_ ? objects_[static_cast<size_t>(index)] : nullptr;
}

std::int32_t TIntObjList::KeyAt(int index) const
{
    return index >= 0 && index < count_ ? keys_[static_cast<size_t>(index)] : fill_;
}

void TIntObjList::SetCapacity(int n)
{
    // A request below count_ is raised to it, so shrinking never drops an entry.
    n = std::max(n, count_);
    keys_.resize(static_cast<size_t>(n), fill_);
    objects_.resize(static_cast<size_t>(n), nullptr);
}

void TIntObjList::Clear()
{
    for (int i = 0; i < count_; ++i) {
        if (owns_ == Owns::Yes)
            delete objects_[static_cast<size_t>(i)];
        objects_[static_cast<size_t>(i)] = nullptr;
    }
    std::fill(keys_.begin(), keys_.end(), fill_);
    count_ = 0;
}

void TIntObjList::Assign(const TIntObjList& source)
{
    if (&source == this)
        return;
    // Must run while the old owns_ still holds, or objects owned so far would leak.
    Clear();
    // The objects stay the source's: two owners would free them twice.
    owns_ = Owns::No;
    keys_ = source.keys_;
    objects_ = source.objects_;
    count_ = source.count_;
    step_ = source.step_;
    fill_ = source.fill_;
}

void TIntObjList::Assign(const TIntegerList& source)
{
    Clear();
    // Add sorts the values and refuses repeats, so 7, 3, 7 becomes 3, 7.
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Get(i), nullptr);
}

void TIntObjList::Assign(const TNumList& source)
{
    Clear();
    SetCapacity(source.Capacity());
    for (int i = 0; i < source.Count(); ++i) {
        // Keys are copied without a search, so the source must deliver them in ascending order for
        // find to work afterwards.
        keys_[static_cast<size_t>(i)] = source.Get(i);
        objects_[static_cast<size_t>(i)] = nullptr;
    }
    count_ = source.Count();
}

}  // namespace vesk::glarvin
