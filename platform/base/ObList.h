#pragma once
// Object lists with the framework's position-based interface.
//
// CTypedObList<T> owns its elements: removing one hands it back as a
// unique_ptr (dropped, it is deleted), RemoveAll and the destructor delete
// them. CTypedRefList<T> only refers to objects owned elsewhere (a view's
// selection). CObList is the owning list of CObject.
//
// A POSITION names one element and stays valid until that element is removed,
// so the usual loop may remove the element it just got:
//     for (POSITION pos = list.GetHeadPosition(); pos;) {
//         POSITION cur = pos;
//         T* p = list.GetNext(pos);
//         if (...) list.RemoveAt(cur);
//     }

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Archive.h"

namespace vesk {

struct PositionTag;
using POSITION = PositionTag*;

enum class ListOwnership { Owning, Referencing };

template <class T, ListOwnership O>
class BasicObList {
    struct Node {
        Node* prev;
        Node* next;
        T* data;
    };
    static Node* node(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION pos(Node* n) { return reinterpret_cast<POSITION>(n); }

public:
    static constexpr bool kOwning = O == ListOwnership::Owning;
    // What a removal hands back: ownership for an owning list.
    using Removed = std::conditional_t<kOwning, std::unique_ptr<T>, T*>;

    BasicObList() = default;
    // The framework's allocation block size; nodes are allocated one by one here.
    explicit BasicObList(int /*blockSize*/) {}
    ~BasicObList() { RemoveAll(); }
    BasicObList(const BasicObList&) = delete;
    BasicObList& operator=(const BasicObList&) = delete;
    BasicObList(BasicObList&& o) noexcept { swap(o); }
    BasicObList& operator=(BasicObList&& o) noexcept
    {
        if (this != &o) {
            RemoveAll();
            swap(o);
        }
        return *this;
    }

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // Null when the list is empty.
    T* GetHead() const { return head_ ? head_->data : nullptr; }
    T* GetTail() const { return tail_ ? tail_->data : nullptr; }
    POSITION GetHeadPosition() const { return pos(head_); }
    POSITION GetTailPosition() const { return pos(tail_); }
    // The element at pos; pos moves to the next (previous) one, null past the end.
    T* GetNext(POSITION& p) const
    {
        Node* n = node(p);
        p = pos(n->next);
        return n->data;
    }
    T* GetPrev(POSITION& p) const
    {
        Node* n = node(p);
        p = pos(n->prev);
        return n->data;
    }
    T* GetAt(POSITION p) const { return node(p)->data; }
    // Replaces the element at pos; the old one is handed back.
    Removed SetAt(POSITION p, T* ob)
    {
        T* old = node(p)->data;
        node(p)->data = ob;
        return Removed(old);
    }

    // An owning list takes over the objects it is given.
    POSITION AddHead(T* ob) { return insert(nullptr, head_, ob); }
    POSITION AddTail(T* ob) { return insert(tail_, nullptr, ob); }
    template <class U>
    POSITION AddHead(std::unique_ptr<U> ob) { return AddHead(ob.release()); }
    template <class U>
    POSITION AddTail(std::unique_ptr<U> ob) { return AddTail(ob.release()); }
    // Null pos inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION p, T* ob) { return p ? insert(node(p)->prev, node(p), ob) : AddHead(ob); }
    POSITION InsertAfter(POSITION p, T* ob) { return p ? insert(node(p), node(p)->next, ob) : AddTail(ob); }

    Removed RemoveHead() { return RemoveAt(pos(head_)); }
    Removed RemoveTail() { return RemoveAt(pos(tail_)); }
    Removed RemoveAt(POSITION p)
    {
        Node* n = node(p);
        if (!n)
            return Removed(nullptr);
        (n->prev ? n->prev->next : head_) = n->next;
        (n->next ? n->next->prev : tail_) = n->prev;
        T* data = n->data;
        delete n;
        --count_;
        return Removed(data);
    }
    void RemoveAll()
    {
        while (head_)
            RemoveAt(pos(head_));
    }
    // Moves every element of other to the end of this list.
    void MoveAllFrom(BasicObList& other)
    {
        while (!other.IsEmpty()) {
            Removed r = other.RemoveHead();
            if constexpr (kOwning)
                AddTail(r.release());
            else
                AddTail(r);
        }
    }

    // Stable sort by less(a, b); positions keep naming the same elements.
    template <class Less>
    void Sort(Less less)
    {
        std::vector<Node*> nodes;
        nodes.reserve(static_cast<std::size_t>(count_));
        for (Node* n = head_; n; n = n->next)
            nodes.push_back(n);
        std::stable_sort(nodes.begin(), nodes.end(), [&](const Node* a, const Node* b) { return less(a->data, b->data); });
        Node* prev = nullptr;
        for (Node* n : nodes) {
            n->prev = prev;
            (prev ? prev->next : head_) = n;
            prev = n;
        }
        tail_ = prev;
        if (prev)
            prev->next = nullptr;
    }

    // The first position holding ob, searching after pos (from the head when null).
    POSITION Find(const T* ob, POSITION after = nullptr) const
    {
        for (Node* n = after ? node(after)->next : head_; n; n = n->next)
            if (n->data == ob)
                return pos(n);
        return nullptr;
    }
    // The position of the index-th element, null when out of range.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= count_)
            return nullptr;
        Node* n = head_;
        while (index-- > 0)
            n = n->next;
        return pos(n);
    }

    // Forward iteration for range-for; do not remove elements inside it.
    class iterator {
    public:
        explicit iterator(Node* n) : n_(n) {}
        T* operator*() const { return n_->data; }
        iterator& operator++()
        {
            n_ = n_->next;
            return *this;
        }
        bool operator==(const iterator& o) const { return n_ == o.n_; }

    private:
        Node* n_;
    };
    iterator begin() const { return iterator(head_); }
    iterator end() const { return iterator(nullptr); }

    // The element count, then each element through the archive's object tags.
    // Loading appends. A reference list creates the new objects it reads, and
    // its filler must hand them to an owner. An owning list accepts only new objects: a null or a
    // reference to an object read before would leave one object with two
    // owners, or a hole in the list, and is refused as a broken file.
    void Serialize(CArchive& ar)
    {
        static_assert(std::is_base_of_v<CObject, T>);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<std::uint32_t>(count_));
            for (Node* n = head_; n; n = n->next)
                ar.WriteObject(n->data);
            return;
        }
        const std::uint32_t n = ar.ReadCount();
        // Each element takes at least its two-byte tag.
        if (n > ar.BytesLeft() / 2)
            throw CArchiveException(CArchiveException::endOfFile, "list count beyond the data");
        for (std::uint32_t i = 0; i < n; ++i) {
            CObject* ob = kOwning ? ar.ReadOwnedObject(RUNTIME_CLASS(T)) : ar.ReadObject(RUNTIME_CLASS(T));
            AddTail(static_cast<T*>(ob));
        }
    }

private:
    POSITION insert(Node* after, Node* before, T* ob)
    {
        Node* n = new Node{after, before, ob};
        (after ? after->next : head_) = n;
        (before ? before->prev : tail_) = n;
        ++count_;
        return pos(n);
    }
    void swap(BasicObList& o) noexcept
    {
        std::swap(head_, o.head_);
        std::swap(tail_, o.tail_);
        std::swap(count_, o.count_);
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};

template <class T>
using CTypedObList = BasicObList<T, ListOwnership::Owning>;
template <class T>
using CTypedRefList = BasicObList<T, ListOwnership::Referencing>;
using CObList = CTypedObList<CObject>;

}  // namespace vesk
