/*
 * Keeps a sorted set of integers in a vector whose length is the capacity, with the live values in
 * the first count_ slots. The binary search in Find gives both the membership answer and the
 * insertion point, and Add and IndexOf rest on it, so code that writes slots directly must leave
 * them strictly ascending.
 */
#include "symboldb/framework/NumList.h"

#include <algorithm>

#include "symboldb/framework/IntObjList.h"
#include "symboldb/framework/IntegerList.h"

namespace vesk::glarvin {

TNumList::TNumList(int capacity, int step, std::int32_t fill)
    : values_(static_cast<size_t>(std::max(capacity, 0)), fill), step_(step), fill_(fill)
{
}

bool TNumList::Find(std::int32_t value, int& index) const
{
    int low = 0, high = count_ - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (values_[static_cast<size_t>(middle)] < value) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (values_[static_cast<size_t>(middle)] == value) {
                found = true;
                // Putting low on the match while high is just below it ends the loop, so index
                // names the match itself.
                low = middle;
            }
        }
    }
    index = low;
    return found;
}

void TNumList::Add(std::int32_t value)
{
    int at = 0;
    if (Find(value, at))
        return;
    // Room must exist before the shift, which writes one slot past the live values; at is an
    // index, so it survives a reallocation.
    if (count_ >= Capacity())
        SetCapacity(Capacity() + (step_ > 0 ? step_ : GrowthFor(Capacity())));
    std::move_backward(values_.begin() + at, values_.begin() + count_, values_.begin() + count_ + 1);
    values_[static_cast<size_t>(at)] = value;
    ++count_;
}

void TNumList::AddMany(std::vector<std::int32_t> values)
{
    values.insert(values.end(), values_.begin(), values_.begin() + count_);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const int needed = static_cast<int>(values.size());
    int capacity = Capacity();
    // Growing in the same steps as Add gives the same capacity: from 4 with step 4, nine values
    // lead to 8, then 12.
    while (capacity < needed)
        capacity += step_ > 0 ? step_ : GrowthFor(capacity);
    values.resize(static_cast<size_t>(capacity), fill_);
    values_ = std::move(values);
    count_ = needed;
}

int TNumList::IndexOf(std::int32_t value) const
{
    int at = 0;
    return Find(value, at) ? at : -1;
}

std::int32_t TNumList::Get(int index) const
{
    return index >= 0 && index < count_ ? values_[static_cast<size_t>(index)] : fill_;
}

void TNumList::Delete(int index)
{
    if (index < 0 || index >= count_)
        return;
    std::move(values_.begin() + index + 1, values_.begin() + count_, values_.begin() + index);
    values_[static_cast<size_t>(--count_)] = fill_;
}

// Shrinking below the count cuts off the largest values; a negative size counts as 0.
void TNumList::SetCapacity(int n)
{
    n = std::max(n, 0);
    values_.resize(static_cast<size_t>(n), fill_);
    count_ = std::min(count_, n);
}

void TNumList::Clear()
{
    std::fill(values_.begin(), values_.end(), fill_);
    count_ = 0;
}

void TNumList::Assign(const TNumList& source)
{
    if (&source == this)
        return;
    values_ = source.values_;
    count_ = source.count_;
    step_ = source.step_;
    fill_ = source.fill_;
}

void TNumList::Assign(const TIntegerList& source)
{
    Clear();
    // Add sorts and drops repeats, so a source of 5, 2, 5 becomes 2, 5.
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Get(i));
}

void TNumList::Assign(const TIntObjList& source)
{
    Clear();
    SetCapacity(std::max(source.Capacity(), source.Count()));
    step_ = source.Step();
    fill_ = source.Fill();
    // Keys are copied without sorting, so the source must already hold them ascending and unique,
    // or Find will miss values.
    for (int i = 0; i < source.Count(); ++i)
        values_[static_cast<size_t>(i)] = source.KeyAt(i);
    count_ = source.Count();
}

}  // namespace vesk::glarvin
