#pragma once
// TDualIntList: integer pairs in insertion order with an index by first and
// one by second value. A value added twice under the same first value stays in
// the list, but the index keeps the earliest pair. The third value is a number
// or an owned object, never one taken for the other.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/IntObjList.h"

namespace vesk::glarvin {

class TDualIntObject : public TListObject {
public:
    std::int32_t First = 0;
    std::int32_t Second = 0;
    std::int32_t Third = 0;
    std::unique_ptr<TListObject> ThirdObject;
};

class TDualIntList {
public:
    explicit TDualIntList(int capacity = 0, int step = 0, std::int32_t fill = 0);
    virtual ~TDualIntList() = default;
    TDualIntList(const TDualIntList&) = delete;
    TDualIntList& operator=(const TDualIntList&) = delete;

    int Add(std::int32_t first, std::int32_t second, std::int32_t third = 0);
    bool Contains(std::int32_t first) const { return byFirst_.IndexOf(first) >= 0; }
    bool Lookup(std::int32_t first, std::int32_t& second) const;
    // The earliest pair with this second value, or none.
    const TDualIntObject* FindSecond(std::int32_t second) const;
    const TDualIntObject* Items(int index) const;
    std::int32_t FirstAt(int index) const;
    std::int32_t SecondAt(int index) const;
    virtual void Clear();
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<TDualIntObject>> items_;
    int step_;
    TIntObjList byFirst_;
    TIntObjList bySecond_;
};

}  // namespace vesk::glarvin
