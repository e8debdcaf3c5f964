#pragma once
// TNumList: a sorted list of 32-bit integers without duplicates, ordered as
// signed values. A position that is not found is -1.

#include <cstdint>
#include <vector>

namespace vesk::glarvin {

class TIntegerList;
class TIntObjList;

class TNumList {
public:
    // step 0 grows by the library's rule.
    explicit TNumList(int capacity = 0, int step = 0, std::int32_t fill = 0);

    // True when present; index is its position or where it would go.
    bool Find(std::int32_t value, int& index) const;
    void Add(std::int32_t value);
    // The same as adding each in turn, in n log n: the list ends up the same, capacity included.
    void AddMany(std::vector<std::int32_t> values);
    int IndexOf(std::int32_t value) const;
    bool Contains(std::int32_t value) const { int i; return Find(value, i); }
    std::int32_t Get(int index) const;
    void Delete(int index);
    void SetCapacity(int n);
    void Clear();
    void Assign(const TNumList& source);
    void Assign(const TIntegerList& source);
    void Assign(const TIntObjList& source);

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(values_.size()); }

private:
    std::vector<std::int32_t> values_;
    int count_ = 0;
    int step_;
    std::int32_t fill_;
};

}  // namespace vesk::glarvin
