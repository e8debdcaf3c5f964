#pragma once
// CArray: a growable array with the framework's interface, over std::vector.
// Every index is checked: an index outside the array throws std::out_of_range
// instead of reading or writing memory that is not the array's.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {

template <class T>
class CArray {
public:
    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    void SetSize(int n) { v_.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }

    const T& GetAt(int i) const { return v_.at(index(i)); }
    T& ElementAt(int i) { return v_.at(index(i)); }
    void SetAt(int i, const T& x) { v_.at(index(i)) = x; }
    // Grows the array (with default values) when i lies beyond its end.
    void SetAtGrow(int i, const T& x)
    {
        if (i < 0)
            throw std::out_of_range("negative array index");
        if (static_cast<std::size_t>(i) >= v_.size())
            v_.resize(static_cast<std::size_t>(i) + 1);
        v_[static_cast<std::size_t>(i)] = x;
    }
    const T& operator[](int i) const { return GetAt(i); }
    T& operator[](int i) { return ElementAt(i); }

    // Returns the index of the new element.
    int Add(const T& x)
    {
        v_.push_back(x);
        return GetSize() - 1;
    }
    int Append(const CArray& o)
    {
        const int at = GetSize();
        v_.insert(v_.end(), o.v_.begin(), o.v_.end());
        return at;
    }
    // Inserting at or past the end appends, growing with default values between.
    void InsertAt(int i, const T& x, int count = 1)
    {
        if (i < 0 || count < 0)
            throw std::out_of_range("negative array index");
        if (static_cast<std::size_t>(i) > v_.size())
            v_.resize(static_cast<std::size_t>(i));
        v_.insert(v_.begin() + i, static_cast<std::size_t>(count), x);
    }
    void RemoveAt(int i, int count = 1)
    {
        if (i < 0 || count < 0 || static_cast<std::size_t>(i) + static_cast<std::size_t>(count) > v_.size())
            throw std::out_of_range("array range");
        v_.erase(v_.begin() + i, v_.begin() + i + count);
    }
    void RemoveAll() { v_.clear(); }

    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<T>& vector() { return v_; }
    const std::vector<T>& vector() const { return v_; }

private:
    static std::size_t index(int i)
    {
        if (i < 0)
            throw std::out_of_range("negative array index");
        return static_cast<std::size_t>(i);
    }
    std::vector<T> v_;
};

using CStringArray = CArray<CString>;
using CDWordArray = CArray<std::uint32_t>;
using CUIntArray = CArray<unsigned>;
using CWordArray = CArray<std::uint16_t>;
using CByteArray = CArray<std::uint8_t>;

}  // namespace vesk
