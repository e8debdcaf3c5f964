#pragma once
// TIntObjList: a sorted map from 32-bit keys to objects, kept as two plain
// arrays so that look-ups by binary search allocate nothing. One slot always
// stays free. Ownership is explicit: a list that owns its objects frees them;
// a list filled by Assign from another never owns what it copied.

#include <cstdint>
#include <memory>
#include <vector>

namespace vesk::glarvin {

class TIntegerList;
class TNumList;

// The base of objects kept in the library's lists.
class TListObject {
public:
    virtual ~TListObject() = default;
};

class TIntObjList {
public:
    enum class Owns { No, Yes };
    explicit TIntObjList(int capacity = 0, int step = 0, std::int32_t fill = 0, Owns owns = Owns::No);
    ~TIntObjList();
    TIntObjList(const TIntObjList&) = delete;
    TIntObjList& operator=(const TIntObjList&) = delete;

    // False when the key is present: nothing is stored and the object stays the caller's.
    bool Add(std::int32_t key, TListObject* object);
    TListObject* GetObject(std::int32_t key) const;
    int IndexOf(std::int32_t key) const;
    TListObject* ObjectAt(int index) const;
    std::int32_t KeyAt(int index) const;
    void SetCapacity(int n);
    void Clear();
    void Assign(const TIntObjList& source);
    void Assign(const TIntegerList& source);
    void Assign(const TNumList& source);

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(keys_.size()); }
    int Step() const { return step_; }
    std::int32_t Fill() const { return fill_; }
    bool OwnsObjects() const { return owns_ == Owns::Yes; }

private:
    bool find(std::int32_t key, int& index) const;

    std::vector<std::int32_t> keys_;
    std::vector<TListObject*> objects_;
    int count_ = 0;
    int step_;
    std::int32_t fill_;
    Owns owns_;
};

}  // namespace vesk::glarvin
