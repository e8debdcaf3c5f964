/*
 * Keeps integer pairs in insertion order and finds them by either value. Add creates each pair
 * once and enters the same pointer in both indexes, so lookups hand out pairs that items_ owns;
 * they stay valid until Clear or destruction.
 */
#include "symboldb/framework/DualIntList.h"

namespace vesk::glarvin {

TDualIntList::TDualIntList(int capacity, int step, std::int32_t fill)
    : step_(step), byFirst_(capacity, step, fill), bySecond_(capacity, step, fill)
{
    items_.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

int TDualIntList::Add(std::int32_t first, std::int32_t second, std::int32_t third)
{
    // A full list grows by step_ pairs: with step 16, a full capacity of 32 becomes at least 48.
    // With a step of 0 or less the vector chooses its own growth.
    if (items_.size() == items_.capacity() && step_ > 0)
        items_.reserve(items_.capacity() + static_cast<size_t>(step_));
    auto pair = std::make_unique<TDualIntObject>();
    pair->First = first;
    pair->Second = second;
    pair->Third = third;
    byFirst_.Add(first, pair.get());
    bySecond_.Add(second, pair.get());
    items_.push_back(std::move(pair));
    return Count() - 1;
}

bool TDualIntList::Lookup(std::int32_t first, std::int32_t& second) const
{
    const auto* pair = static_cast<const TDualIntObject*>(byFirst_.GetObject(first));
    if (!pair)
        return false;
    second = pair->Second;
    return true;
}

const TDualIntObject* TDualIntList::FindSecond(std::int32_t second) const
{
    return static_cast<const TDualIntObject*>(bySecond_.GetObject(second));
}

const TDualIntObject* TDualIntList::Items(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

std::int32_t TDualIntList::FirstAt(int index) const
{
    const auto* p = Items(index);
    return p ? p->First : 0;
}

std::int32_t TDualIntList::SecondAt(int index) const
{
    const auto* p = Items(index);
    return p ? p->Second : 0;
}

void TDualIntList::Clear()
{
    // The indexes were given raw pointers to the pairs, so they are emptied before items_ destroys
    // them.
    byFirst_.Clear();
    bySecond_.Clear();
    items_.clear();
}

}  // namespace vesk::glarvin
