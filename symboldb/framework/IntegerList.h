#pragma once
// TIntegerList: a growable list of 32-bit integers in insertion order,
// duplicates allowed. Grows by 4, by 16 above a capacity of 8, and by a
// quarter above 64.

#include <cstdint>
#include <vector>

namespace vesk::glarvin {

class TNumList;
class TIntObjList;

// The growth step of the library's lists for a full list of this capacity.
int GrowthFor(int capacity);

class TIntegerList {
public:
    void Add(std::int32_t value);
    // Out of range gives 0 instead of reading past the list.
    std::int32_t Get(int index) const;
    bool Contains(std::int32_t value) const;
    void Clear();
    void Assign(const TIntegerList& source);
    void Assign(const TNumList& source);
    void Assign(const TIntObjList& source);

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(values_.size()); }

private:
    std::vector<std::int32_t> values_;
    int count_ = 0;
};

}  // namespace vesk::glarvin
