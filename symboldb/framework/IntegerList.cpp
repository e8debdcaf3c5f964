/*
 * Appends integers to an array whose size is the capacity, while count_ marks how much of it is in
 * use.
 */
#include "symboldb/framework/IntegerList.h"

#include <algorithm>

#include "symboldb/framework/IntObjList.h"
#include "symboldb/framework/NumList.h"

namespace vesk::glarvin {

// Starting from an empty list, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
int GrowthFor(int capacity)
{
    if (capacity > 64)
        return capacity / 4;
    if (capacity > 8)
        return 16;
    return 4;
}

void TIntegerList::Add(std::int32_t value)
{
    if (count_ >= Capacity())
        values_.resize(static_cast<size_t>(Capacity() + GrowthFor(Capacity())));
    values_[static_cast<size_t>(count_++)] = value;
}

std::int32_t TIntegerList::Get(int index) const
{
    return index >= 0 && index < count_ ? values_[static_cast<size_t>(index)] : 0;
}

bool TIntegerList::Contains(std::int32_t value) const
{
    // The search stops at count_ because unused slots hold values too, and a spare 0 would count
    // as present.
    return std::find(values_.begin(), values_.begin() + count_, value) != values_.begin() + count_;
}

void TIntegerList::Clear()
{
    // Emptying the vector also sets Capacity() to 0, so growth starts again at 4.
    values_.clear();
    values_.shrink_to_fit();
    count_ = 0;
}

void TIntegerList::Assign(const TIntegerList& source)
{
    if (&source == this)
        return;
    values_ = source.values_;
    count_ = source.count_;
}

void TIntegerList::Assign(const TNumList& source)
{
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Get(i));
}

void TIntegerList::Assign(const TIntObjList& source)
{
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.KeyAt(i));
}

}  // namespace vesk::glarvin
